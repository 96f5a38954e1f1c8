#pragma once

// The trip registry: one dated departure of a schedule with its vehicle type, seat map and
// reference sections, and the stops it serves with their times. Trips normally come from "Gerar
// viagens"; one typed here is filled from its schedule inside the INSERT's own transaction. A
// confirmed trip keeps its line, schedule, type and departure, changes its vehicle type only after
// the password is typed again, and cannot be deleted.

#include "KyEventos.h"
#include "uBaseAssDBMap.h"

class QAction;
class QMenu;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;
class TKywwNavButton;
class TPaginaRestricao;

class TFCadViagem : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadViagem(QWidget* AOwner = nullptr);

    void Preparar() override;

    // The current trip's id (0 when none or not saved yet) and whether it is confirmed.
    int ViagemAtual() const;
    bool Confirmado() const;
    QString LinhaTipo() const;

    // Along the route each stop must arrive after the previous one's departure.
    static void ClassVerificarTempo(int Viagem_Id);

    // The line typed or chosen: its type with the sale flags it implies, then the schedule again.
    void AtualizarTipoLinha();
    // The confirmed schedule of line, time and direction, with what the trip takes from it.
    void DerivarHorario();
    // Read-only fields and buttons as the current trip asks.
    void AtualizarEdicao();

    void mniConfirmarClick();
    void mniGerarViagensClick();
    void mniPassagensClick();

    // The stops page.
    void navItemNovoClick();
    void navItemExcluirClick();
    // 0: the current stop; 1: it and every stop above; 2: it and every stop below. One transaction.
    void ExcluirItens(int Modo);
    void navItemRestaurarClick();
    void navItemAjustarClick();
    void navItemDataHoraClick();
    void navItemOpcoesClick();

    TKyDBComboEdit* edtLinha_Codigo = nullptr;
    TKyDBComboEdit* edtHorario_HoraSaida = nullptr;
    TKyDBComboBox* cbxHorario_Sentido = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBEdit* edtDataSaida = nullptr;
    TKyDBEdit* edtHoraSaida = nullptr;
    TKyDBComboEdit* edtTipoVeiculo_Id = nullptr;
    TKyDBComboEdit* edtVizoPoltrona_Id = nullptr;
    TKyDBEdit* edtVizoPoltrona_Descricao = nullptr;
    TKyDBEdit* edtVizoPoltrona_Poltronas = nullptr;
    TKyDBComboBox* cbxVendaPassagem = nullptr;
    TKyDBComboBox* cbxIntermediaria = nullptr;
    QAction* mniConfirmar = nullptr;
    QAction* mniGerarViagens = nullptr;
    QMenu* mniConsultas = nullptr;
    QAction* mniPassagens = nullptr;
    QAction* mniConsViagens = nullptr;

    WizardPage* pagItem = nullptr;
    TKyZDataSet* dsItem = nullptr;
    TKyDataSource* dtsItem = nullptr;
    TKyDBGrid* grdItem = nullptr;
    TKywwNavButton* navItemNovo = nullptr;
    TKywwNavButton* navItemExcluir = nullptr;
    TKywwNavButton* navItemRestaurar = nullptr;
    TKywwNavButton* navItemAjustar = nullptr;
    TKywwNavButton* navItemDataHora = nullptr;
    TKywwNavButton* navItemOpcoes = nullptr;

    // The restrictions page.
    WizardPage* pagRestricao = nullptr;
    TKyZDataSet* dsRestricao = nullptr;
    TKyDataSource* dtsRestricao = nullptr;
    TKyDBGrid* grdRestricao = nullptr;
    TKywwNavButton* navRestricaoAssistente = nullptr;
    TKywwNavButton* navRestricaoRestaurar = nullptr;
    TKywwNavButton* navRestricaoLimpar = nullptr;
    TPaginaRestricao* FPaginaRestricao = nullptr;
    // Raises the refusal unless the user may change restrictions.
    void VerificarAlterarRestricao();
    void navRestricaoAssistenteClick();
    void navRestricaoRestaurarClick();
    void navRestricaoLimparClick();

    // The driver beds and special seats pages.
    WizardPage* pagCamaMotorista = nullptr;
    TKyZDataSet* dsCamaMotorista = nullptr;
    TKyDataSource* dtsCamaMotorista = nullptr;
    TKyZDataSet* dsCamaMotoristaTrecho = nullptr;
    TKyDataSource* dtsCamaMotoristaTrecho = nullptr;
    TKyDBGrid* grdCamaMotorista = nullptr;
    TKyDBGrid* grdCamaMotoristaTrecho = nullptr;
    WizardPage* pagPoltronaEspecial = nullptr;
    TKyZDataSet* dsPoltronaEspecial = nullptr;
    TKyDataSource* dtsPoltronaEspecial = nullptr;
    TKyZDataSet* dsPoltronaEspecialNumero = nullptr;
    TKyDataSource* dtsPoltronaEspecialNumero = nullptr;
    TKyDBGrid* grdPoltronaEspecial = nullptr;
    TKyDBGrid* grdPoltronaEspecialNumero = nullptr;
    void grdCamaMotoristaTrechoEditButtonClick();
    void grdPoltronaEspecialEditButtonClick();

    // The situations page: the history, newest last.
    WizardPage* pagSituacao = nullptr;
    TKyZDataSet* dsSituacao = nullptr;
    TKyDataSource* dtsSituacao = nullptr;
    TKyDBGrid* grdSituacao = nullptr;
    TKywwNavButton* navSituacaoNova = nullptr;
    void navSituacaoNovaClick();
    // A new situation of the current trip, refused when it is the current one already.
    void AdicionarSituacao(const QString& Situacao, const QString& TipoBloqueio, int Seccionamento_Id,
                           const QString& Obs);

    void HabilitarPaginas() override;
    void dtsMestreStateChange() override;
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;

protected:
    void FormCreate() override;

private:
    void CriarPaginaItem();
    void PrepararItem();
    void CriarPaginaRestricao();
    void PrepararRestricao();
    void VerificarFimRestricao();
    void CriarPaginaCama();
    void PrepararCama();
    void VerificarCamaMotorista();
    void VerificarPoltronaEspecial();
    void VerificarPoltronaEspecialNumero();
    void CriarPaginaSituacao();
    void PrepararSituacao();
    void AuditarExclusaoViagem(int Viagem_Id);
    void Linha_CodigoSetText(const QString& Text);
    void TipoVeiculo_IdSetText(const QString& Text);
    void VerificarSalvarMestre();
    void VerificarDuplicidade();
    void GerarDadosViagem(int Viagem_Id);
    void ExcluirDadosViagem(int Viagem_Id);
    void navMestreLocalizarClick();
    void edtLinha_CodigoButtonClick();
    void edtHorario_HoraSaidaButtonClick();
    void edtTipoVeiculo_IdButtonClick();
    void edtVizoPoltrona_IdButtonClick();
    void AjustarPassagens();

    TKyEventos FEventos; // the last member
};

// Opens the registry empty, or brings the open one forward.
TFCadViagem* ExibirCadViagem();
