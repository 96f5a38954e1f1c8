#pragma once

// "ALP - Autorização para Liberação de Passagem": the agency screen of a voucher. It creates cash
// remittances, edits a pending voucher (agencies, agent, client, collector, manual form, cash,
// discount, notes), shows its lines with their reservations, its issued tickets, refund,
// counter-entry, contest and validity history, and confirms it with its finish button
// "Confirmar". The rules live in the engines beside this file (AgenciaAlp, AlpModelo,
// VerificacaoAlp, ConfirmacaoAlp); the screen only wires them to its controls.
//
// Opened by AbrirAlp (registered as IAbrirAlp "AbrirAlp"): modal on one voucher, or modeless and
// empty.

#include "KyEventos.h"
#include "VerificacaoAlp.h"
#include "uBaseAssDB.h"

#include <QPointer>
#include <QString>

#include <optional>

class QAction;
class QLabel;
class QMenu;
class TFConsHorarioDlg;
class TKyButton;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;
class TKywwDBDateTimePicker;

class TFAlpAgencia : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFAlpAgencia(QWidget* AOwner = nullptr);
    ~TFAlpAgencia() override;

    void FormCreate() override;
    void Preparar() override;
    // The base rule, and the manual-form page only while "Informatizada" is not "SIM", the refund
    // page only for a refunded voucher.
    void HabilitarPaginas() override;
    void dtsMestreStateChange() override;
    // Entering the lines page shows their total again.
    void AssistenteActivePageChanged() override;
    // A cancelled insert leaves the screen empty, as it opened.
    void dsMestreAfterCancel() override;

    // The voucher the screen shows: nothing empties it; an id is bound into the master's filter.
    void Abrir(std::optional<int> Alp_Id);
    // The current voucher's id; 0 when there is none or it is being inserted.
    int AlpAtual() const;

    // "Localizar": the voucher search, the expired refusal, then the voucher.
    void navMestreLocalizarClick();
    // "Confirmar": the confirmation dialogue on the current voucher.
    void AssistenteFinishButtonClick();
    // Popup "Imprimir" (Ctrl+P): the receipt of the confirmed voucher.
    void mniImprimirClick();
    // The discount's button: a percentage of the tickets' total.
    void edtValorDescontoButtonClick();
    void edtAgenciaEmitente_CodigoButtonClick();
    void edtAgenteEmitente_CodigoButtonClick();
    void edtAgenciaDestino_CodigoButtonClick();
    void edtPessoa_CPFCNPJ_ClienteButtonClick();
    void edtColetorDocumentoButtonClick();
    void edtEmpresa_CodigoButtonClick();
    // Issued tickets: "Novo" links a ticket through the ticket dialog; "Detalhes" opens it.
    void navPassagemNovoClick();
    void navPassagemDetalhesClick();

    // The after-sale and support commands of the popup and of the pages: each runs its operation
    // (PosVendaAlp) on the current voucher after pending edits are settled, then refreshes the
    // screen, also when the operation stopped half-way with an error.
    void mniDevolverClick();
    void mniImprimirDevolucaoClick();
    void mniAlterarOrigemClick();
    void mniAlterarDestinoClick();
    void mniVoltarPendenteClick();
    void mniContestarCompraClick();
    void mniHistoricoClick();
    void mniComprovanteClick();
    void btnAlterarDataCaixaClick();
    void btnAlterarTaxaDespesaClick();
    void btnProrrogarValidadeClick();
    void btnDevolucaoAgenciaEmitenteClick();
    void btnDevolucaoDataCaixaClick();
    void btnContraPartidaGerarClick();
    void btnContraPartidaAgenciaEmitenteClick();
    void btnContraPartidaDataOperacaoClick();
    void btnContraPartidaDataCaixaClick();
    void btnContraPartidaExcluirClick();
    // The voucher and the open pages' rows read again, the pages and the rights' controls after.
    void AtualizarTela();

    // The lines page (uAlpAgenciaLinhas.cpp). "Novo": the guard, then reserved seats or an open
    // line; "Excluir": the refusals, the linked reservations' question and the delete; the line's
    // discounts, add-ons and web credit; the grid's "Alterar tarifa" and the limit discount's
    // button. The rules are LinhasAlp's.
    void navLinhaNovoClick();
    void navLinhaExcluirClick();
    void navLinhaDescontosClick();
    void navLinhaAdicionalClick();
    void navLinhaDetalhesClick();
    void mniAlterarTarifaClick();
    void grdPassagemEditButtonClick();
    // The reservations of the current line: more seats for it (replacing it), the ticket's detail,
    // its cancel and its transfer.
    void navReservaFazerClick();
    void navReservaDetalhesClick();
    void navReservaCancelarClick();
    void navReservaTransferirClick();
    // The lines and their reservations read again (the line with that id current when it is
    // there), the voucher's totals and the lines' total after.
    void RecarregarLinhas(int Linha_Id = 0);
    // "Total": the sum of the lines' totals.
    void AtualizarTotalLinhas();
    // The screen's own schedule-and-seat lookup, created on first use and freed with the screen.
    TFConsHorarioDlg* ConsHorario();
    // The limit discount typed (empty clears it) or computed, checked by the limit rule.
    void DescontoLimiteSetText(Field& Sender, const QString& Texto);

    // The labels and the controls that follow the rights and the current voucher.
    void AtualizarRotulos();
    // The read-only rule of the computerised flag on the date, agent and agency edits.
    void AtualizarInformatizada();
    // The three collector edits bound to the fields the collector rules chose.
    void AplicarLigacaoColetor();

    TVerificacaoAlp Verificacao;

    WizardPage* pagAlpManual = nullptr;
    WizardPage* pagItinerarios = nullptr;
    WizardPage* pagFechamento = nullptr;
    WizardPage* pagValidade = nullptr;
    WizardPage* pagContestada = nullptr;
    WizardPage* pagDevolucao = nullptr;
    WizardPage* pagContraPartida = nullptr;
    WizardPage* pagPassagens = nullptr;

    TKyZDataSet* dsAlpManual = nullptr;
    TKyDataSource* dtsAlpManual = nullptr;
    TKyZDataSet* dsAlpPassagem = nullptr;
    TKyDataSource* dtsAlpPassagem = nullptr;
    TKyZDataSet* dsAlpPassagemReserva = nullptr;
    TKyDataSource* dtsAlpPassagemReserva = nullptr;
    TKyZDataSet* dsAlpValidade = nullptr;
    TKyDataSource* dtsAlpValidade = nullptr;
    TKyZDataSet* dsAlpContestada = nullptr;
    TKyDataSource* dtsAlpContestada = nullptr;
    TKyZDataSet* dsAlpDevolucao = nullptr;
    TKyDataSource* dtsAlpDevolucao = nullptr;
    TKyZDataSet* dsAlpContraPartida = nullptr;
    TKyDataSource* dtsAlpContraPartida = nullptr;
    TKyZDataSet* dsAlpContraPartidaManual = nullptr;
    TKyDataSource* dtsAlpContraPartidaManual = nullptr;
    TKyZDataSet* dsAlpPassagemEmitida = nullptr;
    TKyDataSource* dtsAlpPassagemEmitida = nullptr;
    // The counter-entry page's list: the counter-entry with its agent, agency, user and form.
    TKyZDataSet* dsConsContraPartida = nullptr;
    TKyDataSource* dtsConsContraPartida = nullptr;

    TKyDBComboBox* cbxInformatizada = nullptr;
    TKywwDBDateTimePicker* edtDataOperacao = nullptr;
    TKyDBComboEdit* edtAgenciaEmitente_Codigo = nullptr;
    TKyDBComboEdit* edtAgenteEmitente_Codigo = nullptr;
    TKyDBComboEdit* edtAgenciaDestino_Codigo = nullptr;
    TKyDBComboEdit* edtPessoa_CPFCNPJ_Cliente = nullptr;
    TKyDBComboEdit* edtColetorDocumento = nullptr;
    TKyDBEdit* edtColetorNome = nullptr;
    TKyDBEdit* edtColetorTelefone = nullptr;
    TKyDBEdit* edtValorDinheiro = nullptr;
    TKyDBComboEdit* edtValorDesconto = nullptr;
    TKyDBGrid* grdPassagem = nullptr;
    TKyDBGrid* grdPassagemEmitida = nullptr;
    TKywwNavButton* navPassagemNovo = nullptr;
    TKywwNavButton* navPassagemExcluir = nullptr;
    TKywwNavButton* navPassagemDetalhes = nullptr;
    QLabel* lblContestada = nullptr;
    QLabel* lblEstornoSite = nullptr;
    QLabel* lblEstornoImpressao = nullptr;
    QAction* mniDevolver = nullptr;
    QAction* mniImprimirDevolucao = nullptr;
    QAction* mniAlterarOrigem = nullptr;
    QAction* mniAlterarDestino = nullptr;
    QAction* mniVoltarPendente = nullptr;
    QAction* mniContestarCompra = nullptr;
    QAction* mniImprimir = nullptr;
    QAction* mniHistorico = nullptr;
    QAction* mniComprovante = nullptr;
    TKyButton* btnAlterarDataCaixa = nullptr;
    TKyButton* btnAlterarTaxaDespesa = nullptr;
    TKyButton* btnProrrogarValidade = nullptr;
    TKyButton* btnDevolucaoAgenciaEmitente = nullptr;
    TKyButton* btnDevolucaoDataCaixa = nullptr;
    TKyButton* btnContraPartidaGerar = nullptr;
    TKyButton* btnContraPartidaAgenciaEmitente = nullptr;
    TKyButton* btnContraPartidaDataOperacao = nullptr;
    TKyButton* btnContraPartidaDataCaixa = nullptr;
    TKyButton* btnContraPartidaExcluir = nullptr;
    QMenu* mniRelatorios = nullptr;
    QAction* mniTotalPorAgencia = nullptr;
    TKyDBGrid* grdPassagemReserva = nullptr;
    TKywwNavButton* navLinhaNovo = nullptr;
    TKywwNavButton* navLinhaExcluir = nullptr;
    TKywwNavButton* navLinhaSalvar = nullptr;
    TKywwNavButton* navLinhaDescontos = nullptr;
    TKywwNavButton* navLinhaAdicional = nullptr;
    TKywwNavButton* navLinhaDetalhes = nullptr;
    TKywwNavButton* navReservaFazer = nullptr;
    TKywwNavButton* navReservaDetalhes = nullptr;
    TKywwNavButton* navReservaCancelar = nullptr;
    TKywwNavButton* navReservaTransferir = nullptr;
    QMenu* popPassagem = nullptr;
    QAction* mniAlterarTarifa = nullptr;
    QLabel* lblCreditoSite = nullptr;
    QLabel* lblTotalLinhas = nullptr;

private:
    // The itineraries' navigators, which the lines' buttons join.
    TKywwDBNavigator* navAlpPassagem = nullptr;
    TKywwDBNavigator* navAlpPassagemReserva = nullptr;

    void criarPaginas();
    void ligarEventos();
    void prepararMestre();
    void prepararDetalhes();
    void novaAlp();
    void verificarEdicao();
    void verificarGravacao();
    void verificarExclusao();
    void confirmar();
    QString agenciaEmitente() const;
    // Runs one after-sale or support operation on the current voucher (see the commands above).
    void executarPosVenda(bool (*Operacao)(int Alp_Id));
    void criarLinhas();
    void ligarLinhas();
    void atualizarLinhas();
    int linhaAtual() const;
    void novaLinhaAberta(int Alp_Id);
    // Runs the reservation window set up by the caller, its rows made the voucher's lines (replacing
    // the line given), and reads the lines again after, also when it failed.
    void reservar(class TFReservarPoltrona& Janela, int Alp_Id, int LinhaSubstituida_Id);
    void aplicarDescontoLimite(Currency Valor);

    // The kind chosen for the voucher being inserted.
    QString FTipoNovo;
    // The cancel under way drops an insert: the screen is emptied after it.
    bool FInsercaoCancelada = false;
    // The height without the refund labels: at least the classic one, or what the pages need.
    int FAlturaBase = 497;
    // Forms are freed on their own too (a test frees them all): the screen forgets a lookup gone.
    QPointer<TFConsHorarioDlg> FConsHorario;

    TKyEventos FEventos; // the last member
};

// The agency screen of the voucher with that id (modal), or an empty one (modeless). A text that is
// no whole number, or a negative one, is refused ("Id de ALP inválido: %s").
void AbrirAlp(const QString& Alp_Id);
// Registers AbrirAlp as IAbrirAlp "AbrirAlp"; the subsystem's registration calls it.
void RegistrarAlp();
