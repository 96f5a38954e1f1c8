/*
 * Drives the transfer of sold tickets to other seats, on the same departure or another. The first
 * page takes the ticket key; leaving it loads the ticket, opens the schedule dialog modally and
 * lets that dialog's events check and pair the marked seats with tickets. The pairs land in
 * cdsPassagem, one record per ticket, and each record gets a wizard page, all of them sharing a
 * single panel of edits. Finishing the last page gathers the dialog's departure and the pairs and
 * passes them to the transactional write. FPassagem, the dialog's marks and FOperacaoConcluida
 * carry the state between these steps, so the pages have to be entered in order.
 */
#include "uLigarCodigo.h"
#include "uTransferirPassagem.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "JanelaPoltronas.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "LinhasPassagem.h"
#include "ParametrosGestao.h"
#include "ParametrosPassagem.h"
#include "VerificacaoVenda.h"
#include "uAbridores.h"
#include "uConsHorarioAlvos.h"
#include "uConsHorarioDlg.h"
#include "uEvento.h"
#include "uFrameVizoPoltrona.h"
#include "uLayoutPagina.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <QLabel>
#include <QLayout>
#include <QTimer>

#include <memory>

// Named, not anonymous: the library is compiled in batches of files.
namespace transferir_passagem {

const QString SCancelarOperacao = QStringLiteral("Deseja cancelar esta operação?");
const QString SBuscandoDados = QStringLiteral("Aguarde enquanto o sistema busca os dados...");
const QString SGravandoDados = QStringLiteral("Aguarde enquanto o sistema grava os dados...");
// The minimum is filled in when the error is raised: ConfirmarPoltronas passes 1.
const QString SMarquePoltrona = QStringLiteral("Marque pelo menos %d poltrona(s).");

// A code edit of the schedule dialog the user may not change.
void travar(TKyComboEdit* Codigo, bool Travado)
{
    // Read-only stops typing, but the lookup button could still change the code, so it is hidden
    // as well, and the field leaves the tab order. Passing false undoes all three, which lets
    // ConfigurarConsHorario reuse a dialog locked for an earlier ticket.
    Codigo->setReadOnly(Travado);
    Codigo->setButtonVisible(!Travado);
    Codigo->Editor()->setFocusPolicy(Travado ? Qt::NoFocus : Qt::StrongFocus);
}

void travar(TKyEdit* Edit, bool Travado)
{
    // The same lock for a plain edit, which has no lookup button to hide.
    Edit->setReadOnly(Travado);
    Edit->setFocusPolicy(Travado ? Qt::NoFocus : Qt::StrongFocus);
}

void definir(TKyComboEdit* Codigo, TKyEdit* Nome, const QString& Valor, const QString& Texto)
{
    // Code and name both come from the loaded ticket, so the code is marked as validated instead
    // of being looked up again. The mark is set last, after the text has changed.
    Codigo->setText(Valor.trimmed());
    Nome->setText(Texto);
    Codigo->setValidated(true);
}

QString codigoNome(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    // Gives the "code - name" text of the read-only stop fields; a blank code or name still leaves
    // the separator in place.
    return Codigo->Text().trimmed() + QStringLiteral(" - ") + Nome->Text();
}

} // namespace transferir_passagem

using namespace transferir_passagem;
using namespace transferenciaPassagem;

TFTransferirPassagem::TFTransferirPassagem(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FTransferirPassagem"));
    setWindowTitle(QStringLiteral("Transferir passagens"));
    // Holds the paired tickets in memory, one record each. It is filled by ConfirmarPoltronas
    // while the schedule dialog is open, edited through the ticket pages and read by Transferir.
    cdsPassagem = new TKyClientDataSet(this);
    cdsPassagem->setObjectName(QStringLiteral("cdsPassagem"));
    dtsPassagem = new TKyDataSource(cdsPassagem, this);
    dtsPassagem->setObjectName(QStringLiteral("dtsPassagem"));
    // Shared by model, series and ticket number, so the key is looked at after whichever of them
    // is filled last; the company gets the same call further down.
    const TNotifyEvent validado = [this](QObject*) { ParametroValidado(); };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros solicitados e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .CharCase = ecUpperCase,
                              .StrZero = 5, .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_NomeUsual", &edtEmpresa_NomeUsual),
            {{.Name = "edtModelo", .Caption = "Modelo", .Width = 12, .CharCase = ecUpperCase, .OnValidate = validado,
              .Into = &edtModelo},
             {.Name = "edtSerie", .Caption = "Série", .Width = 7, .Beside = true, .CharCase = ecUpperCase,
              .OnValidate = validado, .Into = &edtSerie},
             {.Name = "edtBilheteInicial", .Caption = "Bilhete inicial", .Width = 12, .Beside = true,
              .StrZero = 10, .ValidChars = "0123456789", .OnValidate = validado, .Into = &edtBilheteInicial},
             {.Kind = ckCheckBox, .Name = "chkAlterarPoltrona", .Caption = "Desejo alterar apenas a poltrona",
              .Into = &chkAlterarPoltrona},
             {.Kind = ckCheckBox, .Name = "chkAlterarEmbarqueDesembarque",
              .Caption = "Desejo alterar o itinerário de embarque e desembarque",
              .Into = &chkAlterarEmbarqueDesembarque}},
        })});
    const WizardButtons botoes = {K::Back, K::Next, K::Finish, K::Cancel};
    // The one ticket page that lives as long as the form. It serves the first ticket, and
    // CriarPaginas adds further pages when more than one seat was marked. The panel built next is
    // moved from page to page rather than repeated.
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagem",
        .Subtitle = "Confira os dados da passagem e clique em Concluir.",
        .VisibleButtons = botoes, .EnabledButtons = {K::Back, K::Finish, K::Cancel}});
    // The departure shown from the dialog, and the ticket's record.
    pnlPassagem = MontarControles(pagPassagem, {
        LinhaLeitura({.Name = "edtLinha", .Caption = "Linha", .Width = 6, .Into = &edtLinha}),
        LinhaLeitura({.Name = "edtDescricao", .Caption = "Descrição", .Width = 40, .Beside = true, .Into = &edtDescricao}),
        LinhaLeitura({.Name = "edtEmpresa", .Caption = "Empresa", .Width = 24, .Beside = true, .Into = &edtEmpresa}),
        LinhaLeitura({.Name = "edtCategoria", .Caption = "Categoria", .Width = 4, .Beside = true, .Into = &edtCategoria}),
        LinhaLeitura({.Name = "edtOrigem", .Caption = "Origem", .Width = 34, .Into = &edtOrigem}),
        LinhaLeitura({.Name = "edtDestino", .Caption = "Destino", .Width = 34, .Beside = true, .Into = &edtDestino}),
        LinhaLeitura({.Name = "edtEmbarque", .Caption = "Embarque", .Width = 34, .Into = &edtEmbarque}),
        LinhaLeitura({.Name = "edtDesembarque", .Caption = "Desembarque", .Width = 34, .Beside = true, .Into = &edtDesembarque}),
        LinhaLeitura({.Name = "edtDataSaida", .Caption = "Data da saída", .Width = 11, .Into = &edtDataSaida}),
        LinhaLeitura({.Name = "edtHoraSaida", .Caption = "Hora da saída", .Width = 6, .Beside = true, .Into = &edtHoraSaida}),
        LinhaLeitura({.Name = "edtDataViagem", .Caption = "Data do embarque", .Width = 11, .Beside = true, .Into = &edtDataViagem}),
        LinhaLeitura({.Name = "edtHoraViagem", .Caption = "Hora do embarque", .Width = 6, .Beside = true, .Into = &edtHoraViagem}),
        LinhaLeitura({.Name = "edtBilhete", .Field = "Bilhete", .Caption = "Bilhete", .Width = 11, .Into = &edtBilhete}),
        LinhaLeitura({.Name = "edtPoltrona", .Field = "Poltrona", .Caption = "Poltrona", .Width = 4, .Beside = true, .Into = &edtPoltrona}),
        {.Name = "edtPassageiro_Nome", .Field = "Passageiro_Nome", .Caption = "Nome do passageiro", .Width = 32, .CharCase = ecUpperCase, .Into = &edtPassageiro_Nome},
        {.Name = "edtPassageiro_Telefone", .Field = "Passageiro_Telefone", .Caption = "Telefone", .Width = 17, .Beside = true, .CharCase = ecUpperCase, .Into = &edtPassageiro_Telefone},
        {.Name = "edtPassageiro_OrgaoExpedidor", .Field = "Passageiro_OrgaoExpedidor", .Caption = "Tipo de documento", .Width = 14, .CharCase = ecUpperCase, .Into = &edtPassageiro_OrgaoExpedidor},
        {.Name = "edtPassageiro_Identidade", .Field = "Passageiro_Identidade", .Caption = "Número de documento", .Width = 17, .Beside = true, .CharCase = ecUpperCase, .Into = &edtPassageiro_Identidade},
    }, dtsPassagem);
    // clang-format on
    pnlPassagem->setObjectName(QStringLiteral("pnlPassagem"));
    // The code's link comes first because the next statement wraps the handler found on the field.
    // The old handler is copied into the new one and runs before ParametroValidado; in the reverse
    // order, a handler set by the link could displace the check of the key.
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_NomeUsual}, ligacaoCodigo::Empresa());
    edtEmpresa_Codigo->OnValidate = [this, nome = edtEmpresa_Codigo->OnValidate](QObject* Sender) {
        nome(Sender);
        ParametroValidado();
    };
    // Hidden from users without the right. ConfigurarConsHorario reads the box's state and keeps
    // the boarding and alighting codes locked while it is unticked.
    chkAlterarEmbarqueDesembarque->setVisible(dialogosPassagem::Direito("actAlterarEmbarqueDesembarque"));

    Relogio = [] { return TDateTime::now(); };
    // The countdown asks for the time through the member, not a copy of it, so a clock put into
    // Relogio later is the one it uses.
    FContagem = new TContagemSemaforo(this, QStringLiteral("lblTimerSemaforo"), [this] { return Relogio(); });
    lblTimerSemaforo = FContagem->Rotulo();
    TimerSemaforo = FContagem->Timer();
    QPalette vermelho = lblTimerSemaforo->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lblTimerSemaforo->setPalette(vermelho);
    lblTimerSemaforo->hide();

    // Created once and kept with its state between tickets. That is why ConfigurarConsHorario has
    // to undo earlier locks, and why Transferir can still read the chosen departure after the
    // dialog has closed.
    FConsHorario = CreateForm<TFConsHorarioDlg>(this);
    FConsHorario->setWindowTitle(windowTitle() + QStringLiteral(" :: ") + FConsHorario->windowTitle());
    // Marking a seat runs the check for the loaded ticket; confirming runs the whole pairing. Both
    // handlers work on FPassagem, which CarregarPassagem sets before it shows the dialog.
    FEventos.Ligar(FConsHorario, &TFConsHorarioDlg::OnMarcarPoltrona,
                   [this](QObject* Sender) { VerificarMarcacaoPoltrona(Sender); });
    FEventos.Ligar(FConsHorario, &TFConsHorarioDlg::OnConfirmar, [this](QObject*) { ConfirmarPoltronas(); });
    Preparar();
}

TFTransferirPassagem::~TFTransferirPassagem()
{
    // The countdown holds a callback that reads Relogio through this form, so it is stopped before
    // the form's members are destroyed.
    TimerSemaforo->stop();
}

void TFTransferirPassagem::Preparar()
{
    // The string sizes here (30, 12, 15 and 10) are the lengths ConfirmarPoltronas cuts the stored
    // passenger data to. Change one side and the other has to follow. Semaforo_Id has no caption:
    // it carries the seat's hold along to the write.
    cdsPassagem->Criar({
        {"Id", ftInteger},
        {"Bilhete", ftInteger, 0, "Bilhete", 8},
        {"Poltrona", ftInteger, 0, "Poltrona", 2},
        {"Passageiro_Nome", ftString, 30, "Nome do passageiro", 30},
        {"Passageiro_Telefone", ftString, 12, "Telefone", 15},
        {"Passageiro_Identidade", ftString, 15, "Número de documento", 15},
        {"Passageiro_OrgaoExpedidor", ftString, 10, "Tipo de documento", 10},
        {"Semaforo_Id", ftInteger},
    });
    cdsPassagem->FieldByName("Poltrona").setDisplayFormat(QStringLiteral("00"));
    // Text entered for the passenger goes through the shared event handlers, so names, telephones
    // and documents follow one set of rules. The record filling in ConfirmarPoltronas assigns with
    // setAsString instead, to keep the values as stored.
    cdsPassagem->FieldByName("Passageiro_Nome").OnSetText = [](Field& f, const QString& t) {
        GetEvento().NomePessoaSetText(f, t);
    };
    cdsPassagem->FieldByName("Passageiro_Telefone").OnSetText = [](Field& f, const QString& t) {
        GetEvento().TelefoneSetText(f, t);
    };
    cdsPassagem->FieldByName("Passageiro_Identidade").OnSetText = [](Field& f, const QString& t) {
        GetEvento().IdentidadeSetText(f, t);
    };
    cdsPassagem->FieldByName("Passageiro_OrgaoExpedidor").OnSetText = [](Field& f, const QString& t) {
        GetEvento().OrgaoExpedidorSetText(f, t);
    };
}

TDateTime TFTransferirPassagem::HoraSemaforoFinal() const
{
    return FContagem->Final();
}

TChavePassagem TFTransferirPassagem::Digitada() const
{
    // The key as typed, merely trimmed. Callers that need the normalised form build it with
    // TChavePassagem::De; CarregarPassagem passes both forms to the loader.
    return {edtEmpresa_Codigo->Text().trimmed(), edtModelo->Text().trimmed(), edtSerie->Text().trimmed(),
            edtBilheteInicial->Text().trimmed()};
}

TDireitosCarga TFTransferirPassagem::Direitos() const
{
    using dialogosPassagem::Direito;
    // Read again at each call, for the load and for each seat marking, rather than cached.
    // ForaPrazo passes the extra true argument, as TarifaMaior does in Transferir.
    return {.NaoEmbarcada = Direito("actMarcarPassagemNaoEmbarcada"),
            .EmAberto = Direito("actMarcarPassagemEmAberto"),
            .Vencida = Direito("actMarcarPassagemVencida"),
            .EstadualAposEmbarque = Direito("actDesmarcarTransferirPassEstAposHorEmb"),
            .LimiteTempoExcedido = Direito("actDesmarcarPassagemLimiteTempoExcedido"),
            .EmpresaDiferente = Direito("actTransferirPassagemEmpresaDiferenteImpresso"),
            .ForaPrazo = Direito("actMarcarPassagemIdosoDeficienteForaPrazo", true)};
}

void TFTransferirPassagem::FormShow()
{
    // Continues by itself when an opener has filled the four fields before ShowModal. The step is
    // queued with a zero timer so that this form is shown before the next modal dialog opens on
    // top of it. KyGuarded surrounds it because the page change can throw, and an exception must
    // not escape into Qt's event loop. One empty field leaves the user on the first page.
    TFBaseAssMap::FormShow();
    // Shown modally with the whole key, the checks of the first page run at once.
    if (IsShowingModal() && Assistente->activePage() == pagMestre && !edtEmpresa_Codigo->Text().isEmpty()
        && !edtModelo->Text().isEmpty() && !edtSerie->Text().isEmpty() && !edtBilheteInicial->Text().isEmpty())
        QTimer::singleShot(0, this, [this] { KyGuarded([this] { Assistente->selectNextPage(); }); });
}

// ---- Parameters

void TFTransferirPassagem::ParametroValidado()
{
    // Runs after each validated field but does nothing until all four parts of the key are
    // present. With company, model and series filled and the ticket number blank, it returns here.
    const TChavePassagem d = Digitada();
    if (d.Codigo.isEmpty() || d.Modelo.isEmpty() || d.Serie.isEmpty() || d.Bilhete.isEmpty())
        return;
    // Checked before the voucher lookup; if it throws, the itinerary box keeps its previous state.
    TCargaTransferencia::VerificarVendaPendente(d);
    const bool voucher =
        TCargaTransferencia::ReservaVoucher(TChavePassagem::De(d.Codigo, d.Modelo, d.Serie, d.Bilhete));
    // A voucher reservation keeps its stops: the box is unticked as well as disabled, since
    // ConfigurarConsHorario looks at its tick and not at whether it is enabled. A later key
    // without a voucher enables it again but does not restore the tick.
    if (voucher)
        chkAlterarEmbarqueDesembarque->setChecked(false);
    chkAlterarEmbarqueDesembarque->setEnabled(!voucher);
}

void TFTransferirPassagem::VerificarParametros()
{
    // The checks follow the order of the fields, and the first failure ends the method by
    // exception, which also stops the page change that called it. Model and series are required
    // before the checks that use them.
    dialogosPassagem::ExigirEmpresa(edtEmpresa_Codigo, edtEmpresa_NomeUsual);
    parametrosGestao::ExigirPreenchido(edtModelo);
    TCargaTransferencia::VerificarModelo(edtModelo->Text());
    parametrosGestao::ExigirPreenchido(edtSerie);
    TCargaTransferencia::VerificarReserva(edtModelo->Text(), edtSerie->Text());
    // Validated before the emptiness check. The field's handler is ParametroValidado, so the
    // pending-sale check and the voucher rule come ahead of loading the ticket.
    edtBilheteInicial->Validate();
    parametrosGestao::ExigirPreenchido(edtBilheteInicial);
    TCargaTransferencia::VerificarModeloEspecial(edtModelo->Text());
}

bool TFTransferirPassagem::CarregarPassagem()
{
    // Cleared first, so a load that fails or is given up does not leave the previous ticket's data
    // behind. A false result from this method becomes an EAbort in the page change, and the wizard
    // stays on the parameters.
    FPassagem = {};
    FConsHorario->HabilitarItinerario(true);
    const TChavePassagem d = Digitada();
    const std::optional<TPassagemCarregada> p = FCarga.Carregar(
        TChavePassagem::De(d.Codigo, d.Modelo, d.Serie, d.Bilhete), d, chkAlterarPoltrona->isChecked(), Direitos());
    if (!p)
        return false;
    // Stored before the dialog is set up and shown, because the dialog's events read it while
    // ShowModal is still running.
    FPassagem = *p;
    ConfigurarConsHorario();
    if (cdsPassagem->IsEditing())
        cdsPassagem->Cancel();
    // Emptied before the dialog opens, so that records found after it can have come from this
    // run's ConfirmarPoltronas alone. The emptiness test below depends on it.
    cdsPassagem->EmptyDataSet();
    if (FConsHorario->ShowModal() != mrOk)
        return false;
    // A connection's legs close the dialog by themselves: no ticket was paired, nothing is moved.
    if (cdsPassagem->IsEmpty()) {
        // The dialog was accepted without any pair being made, so its marks are given up before
        // returning to the first page.
        FConsHorario->DesmarcarPoltronas();
        return false;
    }
    return true;
}

void TFTransferirPassagem::ConfigurarConsHorario()
{
    TFConsHorarioDlg* c = FConsHorario;
    const TPassagemCarregada& p = FPassagem;
    // The two boxes steer the whole setup: one opens the stops for change, the other pins the
    // departure to the ticket's own.
    const bool itinerario = chkAlterarEmbarqueDesembarque->isChecked();
    const bool poltrona = chkAlterarPoltrona->isChecked();
    // The dialog is kept between tickets: what an earlier one locked is opened first.
    travar(c->edtLinha_Codigo, false);
    // These unlocks undo the seat-only branch below. Without them, a ticket handled after a
    // seat-only one would find line, time, direction and dates still fixed.
    travar(c->edtViagem_HoraSaida, false);
    c->cbxHorario_Sentido->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(c->edtDataViagem), static_cast<QWidget*>(c->edtHorarioDataViagem),
                       static_cast<QWidget*>(c->btnDiaAnterior), static_cast<QWidget*>(c->btnProximoDia)})
        w->setEnabled(true);
    // A ticket without a seat keeps its line and date open. Its origin and destination open up
    // when the itinerary box is ticked and the seat-only box is not; with both ticked they are
    // locked.
    if (p.Poltrona.isEmpty()) {
        for (TKyComboEdit* e : {c->edtOrigem_Codigo, c->edtDestino_Codigo})
            travar(e, !(itinerario && !poltrona));
    } else if (poltrona) {
        // Only the seat changes: the ticket's own departure.
        c->edtLinha_Codigo->setText(p.CodLin);
        // Validated explicitly because just the code is supplied here, unlike the stops below,
        // which arrive with their names and are marked as validated.
        c->edtLinha_Codigo->Validate();
        travar(c->edtLinha_Codigo, true);
        // The ticket stores the direction as a code: "1" shows as Ida, any other value as Volta.
        c->cbxHorario_Sentido->setText(p.Sentido == QStringLiteral("1") ? QStringLiteral("Ida")
                                                                        : QStringLiteral("Volta"));
        c->cbxHorario_Sentido->setEnabled(false);
        for (TKyComboEdit* e : {c->edtOrigem_Codigo, c->edtDestino_Codigo})
            travar(e, !itinerario);
        // Both date fields, the travel date and the schedule's own, get the boarding day without
        // its time; the departure time goes into its own field below.
        c->edtDataViagem->setAsDate(p.Embarque.datePart());
        c->edtHorarioDataViagem->setAsDate(p.Embarque.datePart());
        for (QWidget* w : {static_cast<QWidget*>(c->edtDataViagem), static_cast<QWidget*>(c->edtHorarioDataViagem),
                           static_cast<QWidget*>(c->btnDiaAnterior), static_cast<QWidget*>(c->btnProximoDia)})
            w->setEnabled(false);
        c->edtViagem_HoraSaida->setAsTime(p.HorInic);
        travar(c->edtViagem_HoraSaida, true);
    }
    // The seat frame learns which ticket is being moved when the itinerary may change; otherwise
    // it gets 0. Transferir reads the value back from the frame, so both the seat map and the
    // write work with the same one.
    c->FrameVizoPoltrona->Passagem_Id = itinerario ? p.Id : 0;
    // The stops are filled after the line, so the ticket's own values replace anything that
    // validating the line may have put there.
    definir(c->edtOrigem_Codigo, c->edtOrigem_Nome, p.Origem_Codigo, p.Origem_Nome);
    definir(c->edtDestino_Codigo, c->edtDestino_Nome, p.Destino_Codigo, p.Destino_Nome);
    definir(c->edtEmbarque_Codigo, c->edtEmbarque_Nome, p.Embarque_Codigo, p.Embarque_Nome);
    definir(c->edtDesembarque_Codigo, c->edtDesembarque_Nome, p.Desembarque_Codigo, p.Desembarque_Nome);
    // Boarding and alighting follow the itinerary box alone, whether or not the ticket has a seat.
    for (TKyComboEdit* e : {c->edtEmbarque_Codigo, c->edtDesembarque_Codigo})
        travar(e, !itinerario);
    c->LinhaPermitida = p.CodLin.toUpper();
    c->HabilitarAgencia(false);
    c->MinMarcacaoPoltrona = 1;
    // The upper limit depends on the typed key, the first ticket number and the itinerary choice,
    // so it is worked out for each ticket. The lower limit of one seat is checked again in
    // ConfirmarPoltronas.
    c->MaxMarcacaoPoltrona =
        TCargaTransferencia::MaxMarcacao(Digitada(), edtBilheteInicial->Text().toInt(), itinerario);
    c->PodeSobreporReserva = true;
    c->IncluirCarroDigitado = true;
    // The dialog may have been left on a later page by the previous ticket, so it starts again
    // from its first.
    c->Assistente->setActivePage(c->pagMestre);
}

// ---- The schedule dialog's events

TMarcacaoTransferencia TFTransferirPassagem::Marcacao() const
{
    // A snapshot of the dialog's current row, edits and seat counts, taken afresh at each marking
    // and at the confirmation. Empresa is the typed company of the ticket, while Empresa_Codigo is
    // the company of the chosen departure; the two can differ.
    TFConsHorarioDlg* c = FConsHorario;
    const auto dado = [c](const char* campo) { return c->PegaDado(QLatin1String(campo)); };
    return {.Empresa = edtEmpresa_Codigo->Text().trimmed(),
            .Empresa_Codigo = dado("Empresa_Codigo").toString(),
            .Categoria_Codigo = dado("Categoria_Codigo").toString(),
            .Linha_Codigo = dado("Linha_Codigo").toString(),
            .Sentido = dado("Sentido").toString(),
            .DataHoraSaida = dado("DataHoraSaida").toDateTime(),
            .DataHoraViagem = dado("DataHoraViagem").toDateTime(),
            .DataHoraInicial = dado("DataHoraInicial").toDateTime(),
            .PoltronaEspecialIdoso = dado("PoltronaEspecialIdoso").toInt(),
            .PoltronaEspecialJovem = dado("PoltronaEspecialJovem").toInt(),
            .PoltronaEspecialDeficiente = dado("PoltronaEspecialDeficiente").toInt(),
            .Embarque_Codigo = c->edtEmbarque_Codigo->Text().trimmed(),
            .Agencia_Codigo = c->edtAgencia_Codigo->Text().trimmed(),
            .PoltronasLivres = c->QuantidadePoltronaLivre(),
            .MarcacoesNovas = c->QuantidadePoltronaMarcada(QStringLiteral("Nova"))};
}

void TFTransferirPassagem::VerificarMarcacaoPoltrona(QObject*)
{
    // Called while the schedule dialog is open. The loaded ticket, the departure as it stands and
    // the current rights go in together, so a change of departure between two markings is taken
    // into account.
    FCarga.VerificarMarcacao(FPassagem, Marcacao(), Direitos());
}

void TFTransferirPassagem::ConfirmarPoltronas()
{
    // Runs inside the schedule dialog's confirmation. An exception at any step leaves before the
    // later ones, so the quota, the connection test and the seat checks come before any ticket
    // record is written.
    TFConsHorarioDlg* c = FConsHorario;
    TKyWaitDlg espera;
    espera.Show(SBuscandoDados);
    const TMarcacaoTransferencia m = Marcacao();
    TCargaTransferencia::VerificarQuota(FPassagem, m);

    // The departure fields of the ticket page are not bound to the dataset. They are copied here
    // once and stay the same while the pages move through the tickets.
    edtLinha->setText(m.Linha_Codigo);
    edtDescricao->setText(c->PegaDado(QStringLiteral("Descricao")).toString());
    edtEmpresa->setText(c->PegaDado(QStringLiteral("Empresa_Nome")).toString());
    edtCategoria->setText(m.Categoria_Codigo);
    edtOrigem->setText(codigoNome(c->edtOrigem_Codigo, c->edtOrigem_Nome));
    edtDestino->setText(codigoNome(c->edtDestino_Codigo, c->edtDestino_Nome));
    edtEmbarque->setText(codigoNome(c->edtEmbarque_Codigo, c->edtEmbarque_Nome));
    edtDesembarque->setText(codigoNome(c->edtDesembarque_Codigo, c->edtDesembarque_Nome));
    edtDataSaida->setText(DateToStr(m.DataHoraSaida));
    edtHoraSaida->setText(FormatDateTime(QStringLiteral("hh:nn"), m.DataHoraSaida));
    edtDataViagem->setText(DateToStr(m.DataHoraViagem));
    edtHoraViagem->setText(FormatDateTime(QStringLiteral("hh:nn"), m.DataHoraViagem));

    // Each seat verified again and its hold stamped, then the countdown of the holds.
    const std::vector<TMarcacaoLinha> novas = MarcacoesNovas(*c->FrameVizoPoltrona->cdsMarcacaoNova);
    // The seats of the chosen departure itself: a connection's legs are not a transfer's target.
    if (c->EhConexao() || novas.empty())
        RaiseErrorFmt(SMarquePoltrona, {1});
    // One verification object serves all the marked seats, with the agency of the dialog, the
    // session's employee and the seat frame's permission to override reservations.
    const TVerificacaoVenda verificacao(TDateTime(), m.Agencia_Codigo,
                                        GetSession().GetAsString("Funcionario_CodigoZVD"),
                                        c->FrameVizoPoltrona->PodeSobreporReserva);
    std::vector<TMarcacaoNova> marcacoes;
    // Each seat is verified before its hold is renewed. When the third of three seats fails, the
    // first two holds have already been stamped, but no countdown starts and no ticket is paired.
    for (const TMarcacaoLinha& n : novas) {
        verificacao.VerificarPoltrona(n);
        DM->AtualizarSemaforo(n.Semaforo_Id);
        marcacoes.push_back({n.Poltrona, n.Semaforo_Id});
    }
    // Started after the last hold is stamped, so the time shown does not run ahead of the
    // stamping.
    FContagem->Iniciar();

    // Pairing starts from the typed key and the first ticket number, and receives the seats with
    // their holds. Each pair becomes one record, and CriarPaginas later makes one page per record.
    const std::vector<TPassagemPareada> pares =
        TCargaTransferencia::Parear(Digitada(), edtBilheteInicial->Text().toInt(), marcacoes);
    if (cdsPassagem->IsEditing())
        cdsPassagem->Cancel();
    // A stored ticket may have no passenger name, and a required field would then refuse the Post
    // below. The requirement returns in AssistenteActivePageChanged, when the user reaches a
    // ticket page.
    cdsPassagem->FieldByName("Passageiro_Nome").setRequired(false);
    // Keeps the bound edits from following each appended record while the loop runs.
    const DisabledControls quieto(*cdsPassagem);
    try {
        cdsPassagem->EmptyDataSet();
        for (const TPassagemPareada& p : pares) {
            cdsPassagem->Append();
            cdsPassagem->FieldByName("Id").setAsInteger(p.Id);
            cdsPassagem->FieldByName("Bilhete").setAsInteger(p.Bilhete);
            cdsPassagem->FieldByName("Poltrona").setAsInteger(p.Poltrona);
            cdsPassagem->FieldByName("Semaforo_Id").setAsInteger(p.Semaforo_Id);
            // As stored: the record's passenger was checked where it was typed.
            cdsPassagem->FieldByName("Passageiro_Nome").setAsString(p.Passageiro_Nome.left(30));
            cdsPassagem->FieldByName("Passageiro_Telefone").setAsString(p.Passageiro_Telefone.left(12));
            cdsPassagem->FieldByName("Passageiro_Identidade").setAsString(p.Passageiro_Identidade.left(15));
            cdsPassagem->FieldByName("Passageiro_OrgaoExpedidor").setAsString(p.Passageiro_OrgaoExpedidor.left(10));
            cdsPassagem->Post();
        }
        // Back on the first ticket, which is the one pagPassagem shows.
        cdsPassagem->First();
    } catch (...) {
        // A record left half filled is dropped before the error goes on, so the dataset is not
        // stuck in edit mode.
        if (cdsPassagem->IsEditing())
            cdsPassagem->Cancel();
        throw;
    }
}

// ---- Ticket pages

void TFTransferirPassagem::CriarPaginas()
{
    // Pages of an earlier run are removed first; otherwise the new ones would be added beside
    // them.
    LiberarPaginas();
    using K = WizardButtonKind;
    // At least 1 here, because CarregarPassagem refuses an empty dataset. With three tickets, the
    // fixed page is joined by pagPassagem2 and pagPassagem3; with one, the loop adds nothing.
    const int n = cdsPassagem->RecordCount();
    FPaginas.push_back(pagPassagem);
    for (int i = 1; i < n; ++i) {
        WizardPage* p = NovaPaginaPoltrona(Assistente, pagMestre, QStringLiteral("pagPassagem%1").arg(i + 1));
        p->setVisibleButtons(pagMestre->visibleButtons());
        p->setEnabledButtons(pagMestre->enabledButtons());
        FPaginas.push_back(p);
    }
    int i = 0;
    // Records and pages advance together, so the order of FPaginas must match that of the dataset.
    // Seat 7 titles its page as "07".
    for (cdsPassagem->First(); !cdsPassagem->Eof(); cdsPassagem->Next(), ++i) {
        WizardPage* p = FPaginas[std::size_t(i)];
        const bool ultima = i == n - 1;
        TitularPaginaPoltrona(p, FormatFloat(QStringLiteral("00"), cdsPassagem->FieldByName("Poltrona").AsInteger()),
                              ultima);
        p->setVisibleButtons({K::Back, K::Next, K::Finish, K::Cancel});
        // Next and Finish exclude each other: the last ticket has Finish, the ones before it have
        // Next. A single ticket is first and last at once, so it gets Finish straight away.
        p->setEnabledButtons(WizardButtons{K::Cancel, K::Back}.with(K::Next, !ultima).with(K::Finish, ultima));
        // The handler sets parar because Transferir decides itself where the wizard goes: back to
        // the parameters after a successful write, or nowhere if the user declines or an error is
        // thrown.
        p->onFinishButtonClick = [this](bool& parar) {
            parar = true;
            Transferir();
        };
    }
    cdsPassagem->First();
    AtualizarBotoes();
}

void TFTransferirPassagem::LiberarPaginas()
{
    pagPassagem->setTitle(QStringLiteral("Passagem"));
    // The panel has to return to the fixed page before the others are deleted: a Qt parent deletes
    // its children, and the shared edits would go with the page. Changing the parent also hides a
    // widget, hence the show.
    if (pnlPassagem->parent() != pagPassagem) {
        pnlPassagem->setParent(pagPassagem);
        pagPassagem->layout()->addWidget(pnlPassagem);
        pnlPassagem->show();
    }
    // Walks from the last page down to index 1 and spares index 0, the page built in the
    // constructor. With three entries it deletes 2 and then 1; with one or none it does not enter
    // the body.
    for (std::size_t i = FPaginas.size(); i-- > 1;) {
        WizardPage* p = FPaginas[i];
        Assistente->removePage(p);
        delete p;
    }
    FPaginas.clear();
}

bool TFTransferirPassagem::CancelarOperacao()
{
    // After a finished transfer there is nothing left to give up, so Transferir can return to the
    // first page without a question.
    if (FOperacaoConcluida)
        return true;
    // No is the default button, so an accidental Enter keeps the operation going.
    if (MessageDlgDef(SCancelarOperacao, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return false;
    if (cdsPassagem->IsEditing())
        cdsPassagem->Cancel();
    // The marked seats are given up after the user has agreed; answering No keeps them, along with
    // the edit in progress.
    FConsHorario->DesmarcarPoltronas();
    return true;
}

void TFTransferirPassagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Taken before the base method runs, so the tests below compare against the page being left.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (daPagina == pagMestre && ToPage == pagPassagem) {
        // The countdown stays hidden while a new ticket is checked and chosen, and comes back once
        // seats have been paired. If anything throws in between, the wizard remains on the
        // parameters with the label hidden.
        lblTimerSemaforo->hide();
        VerificarParametros();
        if (!CarregarPassagem())
            throw EAbort();
        lblTimerSemaforo->show();
        // The ticket pages are built before pagPassagem becomes active, so its title and buttons
        // already fit the number of tickets.
        CriarPaginas();
        return;
    }
    // Reached both by the user going back and by Transferir at its end. In the second case
    // CancelarOperacao returns at once, because the operation is already marked as concluded.
    if (ToPage == pagMestre) {
        if (!CancelarOperacao())
            throw EAbort();
        return;
    }
    // Forward, the record of the page posted; back, its edit given up with the page.
    if (Assistente->indexOf(ToPage) > Assistente->indexOf(daPagina))
        SalvarTudo({cdsPassagem});
    else if (cdsPassagem->IsEditing())
        cdsPassagem->Cancel();
}

void TFTransferirPassagem::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    WizardPage* a = Assistente->activePage();
    // The extra pages are removed after the change and not during it, when one of them could still
    // be the active page. The name requirement is lifted too, since the next pairing may post
    // records without a name.
    if (a == pagMestre) {
        if (cdsPassagem->IsEditing())
            cdsPassagem->Cancel();
        cdsPassagem->FieldByName("Passageiro_Nome").setRequired(false);
        LiberarPaginas();
        return;
    }
    // A new operation begins with the first ticket page, so leaving it asks for confirmation again
    // even if the previous transfer was completed.
    if (a == pagPassagem)
        FOperacaoConcluida = false;
    // The shared panel follows the active page; nothing is done when it is already there.
    if (pnlPassagem->parent() != a) {
        pnlPassagem->setParent(a);
        a->layout()->addWidget(pnlPassagem);
        pnlPassagem->show();
    }
    cdsPassagem->FieldByName("Passageiro_Nome").setRequired(true);
    // The parameters page has index 0, so a ticket page's index equals its record number: the
    // second ticket is on page index 2 and in record 2. A page inserted before the ticket pages
    // would break this match.
    const int registro = Assistente->indexOf(a);
    if (registro >= 1 && registro <= cdsPassagem->RecordCount()) {
        cdsPassagem->setRecNo(registro);
        // Opened for editing at once. Going forward posts the record, and going back cancels the
        // edit.
        cdsPassagem->Edit();
    }
    if (isVisible())
        edtPassageiro_Nome->Editor()->setFocus();
}

void TFTransferirPassagem::FormCloseQuery(bool& CanClose)
{
    TFBaseAssMap::FormCloseQuery(CanClose);
    // On the first page no seats are waiting to be given up, so the form closes without a
    // question. On a ticket page, closing takes the same route as going back to the parameters.
    if (!CanClose || Assistente->activePage() == pagMestre)
        return;
    if (!CancelarOperacao())
        CanClose = false;
}

// ---- Finish

void TFTransferirPassagem::Transferir()
{
    // Posts the last ticket's record first. Finish does not change the page, so the posting done
    // on the way forward has not happened for it, and the required passenger name is enforced
    // here.
    SalvarTudo({cdsPassagem});
    if (!ConfirmMsg(dialogosPassagem::SConfirmarOperacao))
        return;
    TFConsHorarioDlg* c = FConsHorario;
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(SGravandoDados);
    // The schedule dialog is closed by now but keeps its chosen row and edits, and the departure
    // is read from them again. It must not be reset between the pairing and this point.
    const auto dado = [c](const char* campo) { return c->PegaDado(QLatin1String(campo)); };
    TTransferencia t;
    const TChavePassagem d = Digitada();
    t.Empresa = d.Codigo;
    t.Modelo = d.Modelo;
    t.Serie = d.Serie;
    t.AlterarPoltrona = chkAlterarPoltrona->isChecked();
    t.Partida = {.Empresa_Codigo = dado("Empresa_Codigo").toString(),
                 .Linha_Codigo = dado("Linha_Codigo").toString(),
                 .Linha_Descricao = dado("Linha_Descricao").toString(),
                 .Sentido = dado("Sentido").toString(),
                 .Categoria_Codigo = dado("Categoria_Codigo").toString(),
                 .DataHoraSaida = dado("DataHoraSaida").toDateTime(),
                 .DataHoraViagem = dado("DataHoraViagem").toDateTime(),
                 .Origem_Codigo = c->edtOrigem_Codigo->Text().trimmed(),
                 .Destino_Codigo = c->edtDestino_Codigo->Text().trimmed(),
                 .Embarque_Codigo = c->edtEmbarque_Codigo->Text().trimmed(),
                 .Desembarque_Codigo = c->edtDesembarque_Codigo->Text().trimmed(),
                 .Agencia_Codigo = c->edtAgencia_Codigo->Text().trimmed(),
                 .DataViagem = c->edtDataViagem->IsNull() ? TDateTime() : c->edtDataViagem->AsDate().datePart(),
                 .Passagem_Id = c->FrameVizoPoltrona->Passagem_Id,
                 .PodeSobreporReserva = c->FrameVizoPoltrona->PodeSobreporReserva};
    {
        // The loop walks through all the tickets, and the cursor is then put back on the record of
        // the page on screen. If the write fails, that page stays open and must still show its own
        // ticket.
        const DisabledControls quieto(*cdsPassagem, DisabledControls::RestoreCursor);
        for (cdsPassagem->First(); !cdsPassagem->Eof(); cdsPassagem->Next())
            t.Passagens.push_back({.Id = cdsPassagem->FieldByName("Id").AsInteger(),
                                   .Bilhete = cdsPassagem->FieldByName("Bilhete").AsInteger(),
                                   .Poltrona = cdsPassagem->FieldByName("Poltrona").AsInteger(),
                                   .Semaforo_Id = cdsPassagem->FieldByName("Semaforo_Id").AsInteger()});
    }
    // Rights are read at the moment of writing and not reused from the load, so the write decides
    // with the current ones.
    t.Direitos = {.Vencida = dialogosPassagem::Direito("actMarcarPassagemVencida"),
                  .ComAtraso = dialogosPassagem::Direito("actDesmarcarPassagemComAtraso"),
                  .LimiteTempoExcedido = dialogosPassagem::Direito("actDesmarcarPassagemLimiteTempoExcedido"),
                  .EstadualAposEmbarque = dialogosPassagem::Direito("actDesmarcarTransferirPassEstAposHorEmb"),
                  .TarifaMaior = dialogosPassagem::Direito("actMarcarPassagemTarifaMaior", true)};
    FGravacao.Cancelado = [&espera, cancelado = FGravacao.Cancelado] {
        espera.Update(false);
        return espera.Canceled() || (cancelado && cancelado());
    };
    struct Restaurar {
        TTransferenciaPassagem& g;
        std::function<bool()> antes;
        ~Restaurar() { g.Cancelado = antes; }
    } restaurar{FGravacao, FGravacao.Cancelado};
    // The question of a ticket whose boarding is configured is asked over the wait window.
    FGravacao.Transferir(t);
    // Reached when the write has returned normally. An exception skips everything from here on:
    // the seats stay marked, the operation is not flagged as concluded and the ticket page remains
    // open.
    espera.Close();
    c->DesmarcarPoltronas();
    // Must come before the page change below, which would otherwise ask whether to cancel a
    // transfer that has already been written.
    FOperacaoConcluida = true;
    dialogosPassagem::InformarConcluido();
    Assistente->setActivePage(pagMestre);
}

// ---- Openers

namespace {

int abrirTransferencia(const TChavePassagem& Chave, bool ValidarEmpresa)
{
    // A fresh form for each call, destroyed when its modal run ends. It is separate from the
    // modeless one that ExibirTransferirPassagem shows.
    std::unique_ptr<TFTransferirPassagem> f(CreateForm<TFTransferirPassagem>());
    f->LimparParametros();
    f->Assistente->setActivePage(f->pagMestre);
    f->edtEmpresa_Codigo->setText(Chave.Codigo);
    // With false, the company code is just marked as not validated, which leaves its check to the
    // first page's own verification.
    if (ValidarEmpresa)
        f->edtEmpresa_Codigo->Validate();
    else
        f->edtEmpresa_Codigo->setValidated(false);
    // The ticket number goes last. ParametroValidado needs all four parts, so its checks run when
    // the key is complete and not on a partial one.
    for (auto [edit, valor] : {std::pair{f->edtModelo, Chave.Modelo}, std::pair{f->edtSerie, Chave.Serie},
                               std::pair{f->edtBilheteInicial, Chave.Bilhete}}) {
        edit->setText(valor);
        edit->Validate();
    }
    // Once shown, FormShow finds the filled key and moves on to the schedule dialog without a
    // click.
    return f->ShowModal();
}

class TTransferenciaPassagemServico : public ITransferenciaPassagem {
public:
    // The interface returns nothing, so the modal result is dropped, and the caller's company code
    // is not validated on opening.
    void AbrirTransferenciaPassagem(const TChavePassagem& Passagem) override { abrirTransferencia(Passagem, false); }
};

class TAbrirTransferirPassagem : public TAbrirDialogoPassagem {
public:
    bool Abrir(const TChavePassagem& Passagem) override
    {
        abrirTransferencia(Passagem, false);
        // The connection dialog reloads its seat map after it, whatever happened.
        return true;
    }
};

} // namespace

int AbrirTransferenciaPassagem(const QString& Empresa, const QString& Modelo, const QString& Serie,
                               const QString& Bilhete)
{
    // Unlike the two services, this entry validates the company code before the form is shown, and
    // it returns the modal result.
    return abrirTransferencia({Empresa, Modelo, Serie, Bilhete}, true);
}

TFTransferirPassagem* ExibirTransferirPassagem()
{
    return ShowForm<TFTransferirPassagem>(nullptr);
}

void RegistrarTransferenciaPassagem()
{
    // Other screens reach this form through these registrations, by interface or by name, without
    // including its header. Until this has run, they cannot find it. The modal services use
    // abrirTransferencia, while the named opener shows the modeless form.
    TServico<ITransferenciaPassagem>::Registrar(std::make_unique<TTransferenciaPassagemServico>());
    TServico<TAbrirDialogoPassagem>::Registrar(QStringLiteral("TFTransferirPassagem"),
                                               std::make_unique<TAbrirTransferirPassagem>());
    RegistrarAbridor(QStringLiteral("ExibirTransferirPassagem"), [] { ExibirTransferirPassagem(); });
}
