#pragma once

// "Gerar conexões": the dated connections of one confirmed matrix over a range of departure dates.
// The parameters page names the matrix and the dates; the list page shows day by day the
// connections of the matrix that exist (green), the new ones, and in red those lacking a trip;
// "Concluir" writes the complete new ones, all or nothing.

#include "GeracaoConexao.h"
#include "uBaseAssMap.h"

#include <QPointer>

#include <memory>

class QPushButton;
class TFCadHorarioConexao;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;

class TFGerarConexaoDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFGerarConexaoDlg(QWidget* AOwner = nullptr);

    // The registry whose master shows the new connections afterwards.
    QPointer<TFCadHorarioConexao> FormHorarioConexao;
    // The connections the last "Concluir" wrote.
    QList<int> Geradas;

    void Preparar() override;
    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    void edtConexao_IdValidate();
    void edtConexao_IdButtonClick();
    void ValidarParametros();
    // Builds the list under the progress window; false when it was cancelled.
    bool GerarLista();
    void Concluir();
    void btnExcluirClick();
    void btnDetalhesClick();

    TKyComboEdit* edtConexao_Id = nullptr;
    TKyEdit* edtConexao_Descricao = nullptr;
    TKyEdit* edtConexao_DataSaida = nullptr;
    TKyEdit* edtConexao_HoraSaida = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    WizardPage* pagConexao = nullptr;
    TKyDBGrid* grdConexao = nullptr;
    TKyClientDataSet* cdsConexao = nullptr;
    TKyDataSource* dtsConexao = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnDetalhes = nullptr;
    QPushButton* btnAtualizar = nullptr;

private:
    void AtualizarBotoesLista();
    std::unique_ptr<TGeracaoConexao> FGeracao;
    std::vector<TConexaoGerada> FLista;
};

// The dialog for the registry (or none), run modally and freed.
void AbrirGerarConexao(TFCadHorarioConexao* Cadastro);
