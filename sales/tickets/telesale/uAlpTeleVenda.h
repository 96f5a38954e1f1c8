#pragma once

// "Televenda": the wizard of a tele-sale, an ALP of kind "Televenda" taken by telephone and paid by
// card. It creates a pending tele-sale for a paying client and the person who collects the
// tickets, adds its itinerary lines (open, or from seats reserved through the reservation window)
// under the credit limit of parameter "ValorLimiteTelevenda", links the tickets issued later,
// prints its receipt, history and refund, contests it and corrects its agencies and cash date.
// The rules are the agency voucher's engines (AlpModelo, VerificacaoAlp, LinhasAlp, AgenciaAlp,
// PosVendaAlp) and the tele-sale's own (TeleVenda); the screen only wires them to its controls.
//
// From its confirmation on (uAlpTeleVendaPosVenda.cpp, rules in PosVendaTelevenda): the card
// confirmation of the finish button with the purchase e-mail and the receipt, the counter-entry and
// its corrections, the refunds through the card program or later, their corrections, the support
// toggle, the validity extension, and a new tele-sale copied from an unfinished web ALP.
//
// Opened by AbrirTelevenda (registered as IAbrirAlp "AbrirTelevenda"): modal on one tele-sale, or
// modeless and empty.

#include "KyEventos.h"
#include "VerificacaoAlp.h"
#include "uAlpTelevendaClienteEmailDlg.h"
#include "uBaseAssDBMap.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace linhasAlp {
class TReservaLinhasAlp;
}

class QAction;
class QLabel;
class QMenu;
class TFConsHorarioDlg;
class TFReservarPoltrona;
class TKyButton;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;

class TFAlpTeleVenda : public TFBaseAssDBMap, public ITelevendaClienteEmail {
    Q_OBJECT
public:
    explicit TFAlpTeleVenda(QWidget* AOwner = nullptr);
    ~TFAlpTeleVenda() override;

    void FormCreate() override;
    void Preparar() override;
    // The base rule, and the refund page only for a refunded tele-sale.
    void HabilitarPaginas() override;
    void dtsMestreStateChange() override;
    // Entering the itinerary page shows the lines' total and the limit warning again.
    void AssistenteActivePageChanged() override;
    // Any cancel leaves the screen without a record.
    void dsMestreAfterCancel() override;

    // The tele-sale the screen shows: nothing empties it; an id is bound into the master's filter
    // (which then shows an ALP of any kind).
    void Abrir(std::optional<int> Alp_Id);
    // The current tele-sale's id; 0 when there is none or it is being inserted.
    int AlpAtual() const;

    // "Novo" and "Localizar" of the master's navigator: refused with the right that keeps
    // tele-sales to the point-of-sale program; "Localizar" then searches tele-sales only.
    void navMestreNovoClick();
    void navMestreLocalizarClick();

    // The rights of the catalogue applied to the controls they switch.
    void AplicarPermissoes();
    // The limit warning under the itinerary grid and the lines' total.
    void AtualizarLimite();
    // The change guard of the tele-sale with that id (and the current line when the itinerary page
    // is open).
    void VerificarAlteracao(int Alp_Id);
    // The debt check of the client.
    void VerificarPendenciaCliente(int Pessoa_Id);

    // Look-ups of the main page.
    void edtAgenciaDestino_CodigoButtonClick();
    void edtPessoa_CPFCNPJ_ClienteButtonClick();
    void edtPessoaPassageiro_CPFCNPJButtonClick();
    void edtPessoa_eMail_ClienteButtonClick();

    // The popup's commands and the closing page's button; each settles pending edits first and
    // reads the tele-sale again after, also when it stopped half-way.
    void ImprimirRecibo();
    void mniHistoricoClick();
    void ImprimirDevolucao();
    void mniAlterarOrigemClick();
    void mniAlterarDestinoClick();
    void mniContestarCompraClick();
    void btnAlterarDataCaixaClick();
    // The tele-sale and the open pages' rows read again, the pages and the rights after.
    void AtualizarTela();

    // ---- From the confirmation on (uAlpTeleVendaPosVenda.cpp)

    // The finish button "Confirmar": the checks, the card validation and hand-off, the settlement
    // read back and the validity pushed, the success box, the purchase e-mail (its failure shown,
    // the confirmation kept) and the receipt. A connection lost on the way is opened again and the
    // step runs anew; steps a loss cut short run when the screen shows the tele-sale again.
    void ConfirmarTelevenda();

    // The purchase e-mail of the current tele-sale: without a client e-mail, the offer to register
    // one; still without one, nothing is queued.
    void EnviarEmailCompra();
    void mniDevolverClick();
    void mniDevolucaoPosteriorClick();
    void mniVoltarPendenteClick();
    // "Clonar ALP WEB": the id asked, the web ALP's checks and question, the copy, the new tele-sale
    // shown and the offer to change its destination agency.
    void ClonarAlpWeb();
    void btnContraPartidaGerarClick();
    void btnContraPartidaAgenciaEmitenteClick();
    void btnContraPartidaDataOperacaoClick();
    void btnContraPartidaDataCaixaClick();
    void btnContraPartidaExcluirClick();
    void btnDevolucaoAgenciaEmitenteClick();
    void btnDevolucaoDataCaixaClick();
    void btnProrrogarValidadeClick();

    // ITelevendaClienteEmail: the client's e-mail as the screen shows it, and its change (the
    // person's e-mail written at once; the screen's field too while inserting).
    QString ClienteEmail() const override;
    int ClienteId() const override;
    bool EmInclusao() const override;
    void AtualizarClienteEmail(const QString& email) override;

    // ---- The itinerary page (uAlpTeleVendaItinerarios.cpp)

    // "Novo": the guard, then reserved seats or an open line.
    void navItinerariosNovoClick();
    void NovoItinerarioAberto();
    void NovoItinerarioReservado();
    // The schedule dialog's confirmation hook: the schedule's sale checks and its resource.
    void VerificarHorario();
    // "Excluir": a line with a reservation still in situation "N" is only told so.
    void navItinerariosExcluirClick();
    void navItinerariosDescontosClick();
    void navItinerariosAdicionalClick();
    void navItinerariosPassageirosClick();
    // The limit discount's ellipsis: a percentage of the fare.
    void grdItinerariosEditButtonClick();
    void DescontoLimiteSetText(Field& Sender, const QString& Texto);
    // The limit rule on the current line's value (to cents): the value kept or reset to 0 with
    // its refusal.
    void VerificarDescontoLimite(Currency Valor);
    // Reservations: more seats for the current open line (replacing it), the ticket's detail, its
    // cancel and its transfer through ticket management.
    void navReservaFazerClick();
    void navReservaDetalhesClick();
    void navReservaCancelarClick();
    void navReservaTransferirClick();
    // The reservation window's OnGravar: the line of one reserved seat, in the save's transaction.
    void GravarReservaItinerario(QObject* Sender, int Reserva_Id, int ConexaoViagem_Id, const QString& ConexaoEmbarque,
                                 const QString& ConexaoDesembarque);
    // The lines and reservations read again (the line with that id current when it is there), then
    // the tele-sale, its limit and the rights.
    void RecarregarItinerarios(int Linha_Id = 0);
    // The live reservations of a line.
    int ContarReservasAtivas(int Linha_Id);
    TFConsHorarioDlg* ConsHorario();

    // Issued tickets: "Novo" links a ticket through the ticket dialog; "Detalhes" opens it.
    void navPassagemNovoClick();
    void navPassagemDetalhesClick();

    TVerificacaoAlp Verificacao;

    WizardPage* pagItinerario = nullptr;
    WizardPage* pagFechamento = nullptr;
    WizardPage* pagContraPartida = nullptr;
    WizardPage* pagDevolucao = nullptr;
    WizardPage* pagPassagem = nullptr;
    WizardPage* pagValidade = nullptr;

    TKyZDataSet* dsItinerario = nullptr;
    TKyDataSource* dtsItinerario = nullptr;
    TKyZDataSet* dsReserva = nullptr;
    TKyDataSource* dtsReserva = nullptr;
    TKyZDataSet* dsPassagem = nullptr;
    TKyDataSource* dtsPassagem = nullptr;
    TKyZDataSet* dsContraPartida = nullptr;
    TKyDataSource* dtsContraPartida = nullptr;
    TKyZDataSet* dsDevolucao = nullptr;
    TKyDataSource* dtsDevolucao = nullptr;
    TKyZDataSet* dsValidade = nullptr;
    TKyDataSource* dtsValidade = nullptr;

    TKyDBComboEdit* edtAgenciaDestino_Codigo = nullptr;
    TKyDBComboEdit* edtPessoa_CPFCNPJ_Cliente = nullptr;
    TKyDBComboEdit* edtPessoa_eMail_Cliente = nullptr;
    TKyDBComboEdit* edtPessoaPassageiro_CPFCNPJ = nullptr;
    TKyDBGrid* grdItinerarios = nullptr;
    TKyDBGrid* grdReserva = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    QLabel* lblLimite = nullptr;
    QLabel* lblTotal = nullptr;

    TKywwNavButton* navItinerariosNovo = nullptr;
    TKywwNavButton* navItinerariosExcluir = nullptr;
    TKywwNavButton* navItinerariosSalvar = nullptr;
    TKywwNavButton* navItinerariosDescontos = nullptr;
    TKywwNavButton* navItinerariosAdicional = nullptr;
    TKywwNavButton* navItinerariosPassageiros = nullptr;
    TKywwNavButton* navReservaFazer = nullptr;
    TKywwNavButton* navReservaDetalhes = nullptr;
    TKywwNavButton* navReservaCancelar = nullptr;
    TKywwNavButton* navReservaTransferir = nullptr;
    TKywwNavButton* navPassagemNovo = nullptr;
    TKywwNavButton* navPassagemExcluir = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;

    QAction* mniDevolver = nullptr;
    QAction* mniDevolucaoPosterior = nullptr;
    QAction* mniImprimirDevolucao = nullptr;
    QAction* mniAlterarOrigem = nullptr;
    QAction* mniAlterarDestino = nullptr;
    QAction* mniVoltarPendente = nullptr;
    QAction* mniContestarCompra = nullptr;
    QAction* mniClonarAlpWeb = nullptr;
    QAction* mniImprimir = nullptr;
    QAction* mniHistorico = nullptr;
    QMenu* mniRelatorios = nullptr;
    QAction* mniRelatorioTotalizacao = nullptr;

    TKyButton* btnAlterarDataCaixa = nullptr;
    TKyButton* btnContraPartidaGerar = nullptr;
    TKyButton* btnContraPartidaAgenciaEmitente = nullptr;
    TKyButton* btnContraPartidaDataOperacao = nullptr;
    TKyButton* btnContraPartidaDataCaixa = nullptr;
    TKyButton* btnContraPartidaExcluir = nullptr;
    TKyButton* btnDevolucaoAgenciaEmitente = nullptr;
    TKyButton* btnDevolucaoDataCaixa = nullptr;
    TKyButton* btnProrrogarValidade = nullptr;

private:
    // The steps after the card program confirmed the tele-sale: the success box, the screen read
    // again, the purchase e-mail and the receipt, then the tele-sale unmarked.
    void concluirConfirmacao(int Alp_Id);
    // Those steps for a confirmed tele-sale the screen shows still marked.
    void retomarConclusao(int Alp_Id);
    // A confirmation or its steps are running: a record shown meanwhile starts none of its own.
    bool FConfirmando = false;
    void criarPaginas();
    void criarMenu();
    void prepararMestre();
    void prepararDetalhes();
    void ligarEventos();
    // The itineraries', reservations' and issued tickets' own buttons on their navigators.
    void criarItinerarios(TKywwDBNavigator* Itinerarios, TKywwDBNavigator* Reserva, TKywwDBNavigator* Passagem);
    void ligarItinerarios();
    void atualizarItinerarios();
    int linhaAtual() const;
    // Runs one command on the current tele-sale after pending edits are settled, then reads the
    // screen again (also after an error, the first error being the one raised).
    void executar(const std::function<bool(int Alp_Id)>& Comando);
    // The collector's lookup typed or searched: the record saved and read again once the edit that
    // typed it is done.
    void gravarColetor();
    // Runs the reservation window set up by the caller, its rows made lines (replacing the line
    // given), and reads the lines again after, also when it failed. True when rows were saved.
    bool reservar(TFReservarPoltrona& Janela, int LinhaSubstituida_Id);

    // A cancel or a delete under way empties the screen after it.
    bool FEsvaziar = false;
    // The reserved lines of the reservation window's save under way.
    std::shared_ptr<linhasAlp::TReservaLinhasAlp> FReservas;
    QPointer<TFConsHorarioDlg> FConsHorario;

    TKyEventos FEventos; // the last member
};

// The tele-sale screen of the ALP with that id (modal), or an empty one (modeless). A text that is
// no whole number, or a negative one, is refused ("Id de ALP inválido: %s").
void AbrirTelevenda(const QString& Alp_Id);
// Registers AbrirTelevenda as IAbrirAlp "AbrirTelevenda"; the subsystem's registration calls it.
void RegistrarTelevenda();
