#pragma once

// "Consulta de viagens": the trips that match the optional parameters, with marks the user sets
// row by row, and the bulk operations of the trip update engine over the marked trips (confirm
// them; copy again from their schedules what the menu names). One console at a time, modeless.

#include "uBaseAssMap.h"

#include <QList>

class QMenu;
class QAction;
class QPushButton;
class QLabel;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyListaMarcada;
class TKyZReadOnlyQuery;

class TFConsViagemDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsViagemDlg(QWidget* AOwner = nullptr);

    void Preparar() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtHorario = nullptr;
    TKyComboBox* cbxSentido = nullptr;
    TKyComboBox* cbxTipo = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyComboEdit* edtTipoVeiculo_Id = nullptr;
    TKyEdit* edtTipoVeiculo_Descricao = nullptr;
    TKyComboBox* cbxIntermediaria = nullptr;
    TKyComboBox* cbxConfirmada = nullptr;

    WizardPage* pagViagem = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    QLabel* lblRodape = nullptr;
    QPushButton* btnAtualizar = nullptr;
    QPushButton* btnDetalhes = nullptr;
    QPushButton* btnVeiculos = nullptr;
    QPushButton* btnTodas = nullptr;
    QPushButton* btnNenhuma = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnMenu = nullptr;
    QMenu* popMenu = nullptr;
    QAction* mniAtualizarIntermediaria = nullptr;
    QAction* mniAtualizarTipoVeiculo = nullptr;
    QAction* mniAtualizarVizoPoltrona = nullptr;
    QAction* mniAtualizarSeccionamentos = nullptr;
    QAction* mniAtualizarTempos = nullptr;
    QAction* mniAtualizarRestricoes = nullptr;
    QAction* mniAtualizarCamaMotorista = nullptr;
    QAction* mniAtualizarPoltronasEspeciais = nullptr;
    QAction* mniAlterarSituacao = nullptr;

    void ValidarParametros();
    void CarregarViagens();
    void MarcarTodas(bool Marcar);
    // The ids of the marked rows; only the confirmed ones, or only those not confirmed.
    QList<int> ListaMarcadas() const;
    QList<int> ListaConfirmadas() const;
    // The marked rows read again by id in one query: their values replaced, vanished trips removed.
    void AtualizarMarcadas();

    void edtLinha_CodigoValidate();
    void btnDetalhesClick();
    void btnVeiculosClick();
    void btnConfirmarClick();
    void btnMenuClick();
    // A bulk operation of the menu: the confirmed marked trips, the password, the engine, the refresh.
    void ExecutarOperacao(void (*Operacao)(const QList<int>&, bool));
    // A new situation for the confirmed marked trips, chosen once in the situation dialog.
    void AlterarSituacao();

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void HabilitarBotoes();

private:
    void preencher(const TKyZReadOnlyQuery& q);
    TKyListaMarcada* FLista = nullptr;
};

// The open console (or a new one) with its parameters set from the texts given (empty: cleared),
// on its parameters page, shown.
TFConsViagemDlg* ExibirConsViagem(const QString& Linha_Codigo, const QString& HoraSaida, const QString& Sentido,
                                  const QString& DataInicial, const QString& DataFinal, const QString& Tipo);
// The open console (or a new one) with its parameters as they stand, on its parameters page.
TFConsViagemDlg* ExibirConsViagem();
