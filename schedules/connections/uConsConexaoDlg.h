#pragma once

// "Consulta de conexão": the connections that match the optional parameters over their first
// stretch, their matrix and their state, with marks the user sets row by row, and the operations
// over the marked ones (confirm, back to pending, delete, a new situation), each all or nothing.
// One console at a time, modeless.

#include "uBaseAssMap.h"

#include <QList>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TKyClientDataSet;
class TKyComboBox;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyListaMarcada;
class TKyZReadOnlyQuery;

class TFConsConexaoDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsConexaoDlg(QWidget* AOwner = nullptr);

    void Preparar() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyComboEdit* edtHorario = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    TKyComboBox* cbxConfirmada = nullptr;
    TKyComboBox* cbxMatriz = nullptr;
    TKyComboEdit* edtConexao_Id = nullptr;
    TKyEdit* edtConexao_Descricao = nullptr;
    TKyEdit* edtConexao_DataSaida = nullptr;
    TKyEdit* edtConexao_HoraSaida = nullptr;

    WizardPage* pagConexao = nullptr;
    TKyClientDataSet* cdsConexao = nullptr;
    TKyDataSource* dtsConexao = nullptr;
    TKyDBGrid* grdConexao = nullptr;
    QLabel* lblRodape = nullptr;
    QPushButton* btnAtualizar = nullptr;
    QPushButton* btnDetalhes = nullptr;
    QPushButton* btnTodas = nullptr;
    QPushButton* btnNenhuma = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnMenu = nullptr;
    QMenu* popMenu = nullptr;
    QAction* mniAlterarSituacao = nullptr;
    QAction* mniVoltarPendente = nullptr;
    QAction* mniExcluir = nullptr;

    void ValidarParametros();
    void CarregarConexoes();
    void MarcarTodas(bool Marcar);
    // The ids of the marked rows: all, only the confirmed ones (1) or only the pending ones (0).
    QList<int> ListaMarcadas(int Confirmada = -1) const;
    // The marked rows read again by id in one query: their values replaced, vanished ones removed.
    void AtualizarMarcadas();

    void edtLinha_CodigoValidate();
    void edtConexao_IdValidate();
    void btnDetalhesClick();
    void btnConfirmarClick();
    void btnMenuClick();
    void mniAlterarSituacaoClick();
    void mniVoltarPendenteClick();
    void mniExcluirClick();

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void HabilitarBotoes();

private:
    // "Marque um ou mais itens." without marks; then the question (No preselected) and the
    // password; false when either is declined.
    bool Perguntar(const QString& Pergunta);
    void preencher(const TKyZReadOnlyQuery& q);
    TKyListaMarcada* FLista = nullptr;
};

// The open console (or a new one) on its parameters page, shown.
TFConsConexaoDlg* ExibirConsConexao();
