#pragma once

// "Verificar os horários das passagens": the sold tickets of a range of departure dates whose
// departure no longer passes the chosen sale checks, each with the reason, found ticket by ticket
// with a progress bar that can be cancelled. The run is VerificacaoHorarios.h's.

#include "VerificacaoHorarios.h"
#include "uBaseAssMap.h"

#include <memory>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class TKyCheckBox;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFVerificarHorarioPas : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFVerificarHorarioPas(QWidget* AOwner = nullptr);
    ~TFVerificarHorarioPas() override;

    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyComboEdit* edtEmpresa_Codigo = nullptr;
    TKyEdit* edtEmpresa_Nome = nullptr;
    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtHoraSaida = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    TKyCheckBox* chkVerificarECF = nullptr;
    TKyCheckBox* chkVerificarReserva = nullptr;
    TKyCheckBox* chkVerificarSemPoltrona = nullptr;
    TKyCheckBox* chkParalisado = nullptr;
    TKyCheckBox* chkBloqueado = nullptr;
    TKyCheckBox* chkSemFreq = nullptr;
    TKyCheckBox* chkCancelado = nullptr;
    TKyCheckBox* chkConcluido = nullptr;
    QGroupBox* grpProgresso = nullptr;
    QProgressBar* barProgresso = nullptr;
    QPushButton* btnCancelar = nullptr;

    WizardPage* pagPassagem = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    QStatusBar* stbStatus = nullptr;
    QLabel* pnlTotal = nullptr;
    QLabel* pnlProcessadas = nullptr;
    QLabel* pnlProblemas = nullptr;

    TKyClientDataSet& cdsPassagem() const { return *FPassagem; }
    const TResultadoVerificacaoHorarios& Resultado() const { return FResultado; }

    // The parameters as the page holds them.
    TParametrosVerificacaoHorarios Parametros() const;
    void ValidarParametros();
    // The run with the progress group; false when cancelled, the status bar then as it was.
    bool VerificarPassagens();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void FormCloseQuery(bool& CanClose) override;
    void btnCancelarClick();
    void edtHoraSaidaButtonClick();

private:
    void MontarParametros();
    void MontarResultado();
    void linhaEscolhida();
    // The controls of the parameters page while a run goes on (or not).
    void emExecucao(bool Executando);

    std::unique_ptr<TKyClientDataSet> FPassagem;
    TResultadoVerificacaoHorarios FResultado;
    bool FCancelar = false;
    bool FExecutando = false;
};

TFVerificarHorarioPas* ExibirVerificarHorarioPas();
