#pragma once

// "Programação de viagens": for a period and optionally one line, the confirmed schedules that run
// on its dates and, per schedule, each running date with its "Normal" trips (or "Não existe"),
// their situation and confirmation; marked trips are confirmed, missing ones generated, and the
// schedule or trip registry opened on the row. One modeless instance.

#include "uBaseAssMap.h"

#include <QList>

class QCheckBox;
class QPushButton;
class TKyClientDataSet;
class TKyComboEdit;
class TKyDataSource;
class TKyDBGrid;
class TKyEdit;
class TKyZReadOnlyQuery;
struct TParametrosProgViagem;

class TFConsProgViagem : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsProgViagem(QWidget* AOwner = nullptr);

    void Preparar() override;

    TKyComboEdit* edtLinha_Codigo = nullptr;
    TKyEdit* edtLinha_Descricao = nullptr;
    TKyEdit* edtDataInicial = nullptr;
    TKyEdit* edtDataFinal = nullptr;
    QCheckBox* chkIncluirParalisado = nullptr;
    QCheckBox* chkIncluirBloqueado = nullptr;
    QCheckBox* chkIncluirCancelado = nullptr;

    WizardPage* pagProgramacao = nullptr;
    TKyClientDataSet* cdsHorario = nullptr;
    TKyDataSource* dtsHorario = nullptr;
    TKyDBGrid* grdHorario = nullptr;
    TKyClientDataSet* cdsViagem = nullptr;
    TKyDataSource* dtsViagem = nullptr;
    TKyDBGrid* grdViagem = nullptr;
    QPushButton* navHorarioAtualizar = nullptr;
    QPushButton* navHorarioDetalhes = nullptr;
    QPushButton* navHorarioGerar = nullptr;
    QPushButton* navViagemAtualizar = nullptr;
    QPushButton* navViagemDetalhes = nullptr;
    QPushButton* navViagemTodas = nullptr;
    QPushButton* navViagemNenhuma = nullptr;
    QPushButton* navViagemConfirmar = nullptr;

    void ValidarParametros();
    void CarregarProgramacao();
    // The trip rows of the current schedule read again.
    void CarregarViagens();
    void AtualizarPendencia();
    void MarcarViagens(bool Marcar);
    void AtualizarBotoes();

    void edtLinha_CodigoValidate();
    void navHorarioDetalhesClick();
    void navHorarioGerarClick();
    void navViagemDetalhesClick();
    void navViagemConfirmarClick();

    void FormShow() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

private:
    TParametrosProgViagem Parametros() const;
    // Appends the rows of the query (a trip statement) to cdsViagem, stepping the dialog per row,
    // and sets each schedule's pendency.
    void AcrescentarViagens(TKyZReadOnlyQuery& Q);
    bool FCarregando = false;
};

TFConsProgViagem* ExibirConsProgViagem();
