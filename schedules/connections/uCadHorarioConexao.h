#pragma once

// "Conexões de horários": a matrix connection built stretch by stretch from trips picked in the
// departure lookup, confirmed (then frozen), returned to pending, deleted whole and given
// situations; from here the dated connections of a matrix are generated.

#include "DateTime.h"
#include "KyEventos.h"
#include "uBaseAssDBMap.h"

#include <QPointer>

class QAction;
class TFConsHorarioDlg;
class TKyDBGrid;
class TKywwNavButton;

// The departure the lookup handed back for a new stretch.
struct TTrechoEscolhido {
    QString Origem_Codigo, Origem_Nome;
    QString Destino_Codigo, Destino_Nome;
    int Viagem_Id = 0;
    TDateTime DataHoraViagem;
    TDateTime DataHoraSaida;
    TDateTime DataHoraChegada;
    QString Sentido;
    QString Linha_Codigo;
    QString Linha_Descricao;
};

class TFCadHorarioConexao : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadHorarioConexao(QWidget* AOwner = nullptr);

    void Preparar() override;

    // The current connection's id (0 when none or not saved yet).
    int ConexaoAtual() const;
    // "Nenhum registro encontrado." without a current connection, "Este registro já foi
    // confirmado." on a confirmed one.
    void VerificarAntes();

    // "Novo" on "Trechos": the lookup, then AdicionarTrecho with its pick.
    void navTrechoNovoClick();
    // Appends the pick as a stretch, unless it leaves before the previous stretch's arrival (the
    // warning, and false).
    bool AdicionarTrecho(const TTrechoEscolhido& Escolha);
    void navTrechoDetalhesClick();
    // A new situation through the situation dialog, which appends it.
    void navSituacaoNovaClick();

    void mniConfirmarClick();
    void mniConfirmarTudoClick();
    void mniVoltarPendenteClick();
    void mniGerarConexaoClick();
    void mniConsConexaoClick();
    void navMestreLocalizarClick();

    void HabilitarPaginas() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

    QAction* mniConfirmar = nullptr;
    QAction* mniConfirmarTudo = nullptr;
    QAction* mniVoltarPendente = nullptr;
    QAction* mniGerarConexao = nullptr;
    QAction* mniConsConexao = nullptr;

    WizardPage* pagTrecho = nullptr;
    TKyZDataSet* dsTrecho = nullptr;
    TKyDataSource* dtsTrecho = nullptr;
    TKyDBGrid* grdTrecho = nullptr;
    TKywwNavButton* navTrechoNovo = nullptr;
    TKywwNavButton* navTrechoDetalhes = nullptr;

    WizardPage* pagSituacao = nullptr;
    TKyZDataSet* dsSituacao = nullptr;
    TKyDataSource* dtsSituacao = nullptr;
    TKyDBGrid* grdSituacao = nullptr;
    TKywwNavButton* navSituacaoNova = nullptr;

    // The one lookup of every new stretch, owned by the form.
    TFConsHorarioDlg* ConsHorarioDlg();

protected:
    void FormCreate() override;

private:
    void AtualizarMenu();
    void RecarregarSituacao();
    QPointer<TFConsHorarioDlg> FConsHorarioDlg;

    TKyEventos FEventos; // the last member
};

// Opens the registry empty, or brings the open one forward.
TFCadHorarioConexao* ExibirCadHorarioConexao();
