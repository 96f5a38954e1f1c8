// The departure lookup's result and marking menus: each item follows the user's rights (the main
// menu's item of its target, or a catalogue action), the selected row and whether its target
// screen is in the program, and opens that screen pre-filled from the row or the marking.

#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyConnect.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "Principal.h"
#include "uCadHorario.h"
#include "uCadLinha.h"
#include "uConsHorarioAlvos.h"
#include "uConsHorarioDlg.h"
#include "uConsHorarioItens.h"
#include "uConsHorarioServicos.h"
#include "uFrameVizoPoltrona.h"

#include <QAction>
#include <QMenu>

namespace {

const QString SMsgSemMotoristas = QStringLiteral("Não existem motoristas escalados nessa viagem. Verifique!");
const QString SMsgPrecificacao = QStringLiteral(
    "Este horário contém tarifa com precificação dinâmica!\rAcesse o Tramela PDV e Verifique o vizo de lugares.");
const QString SMsgReservaOutraAgencia = QStringLiteral("Não é permitido cancelar reserva de outra agência.");
const QString SMsgTipoPassagem = QStringLiteral("Operação não permitida para este tipo de passagem.");

// Names under which target screens are registered as services. They let one interface serve
// several screens, so they must match the registered names exactly; an unmatched name makes
// AtualizarMenu hide the item.
const QString SCancelarReserva = QStringLiteral("TFCancelarReservaDlg");
const QString SPassagemPassageiro = QStringLiteral("TFPassagemPassageiroDlg");
const QString SDemoPasHorario = QStringLiteral("TFDemoPasHorario");
const QString SDemoPasTrecho = QStringLiteral("TFDemoPasTrecho");
const QString SCadViagem = QStringLiteral("TFCadViagem");
const QString SCadHorarioConexao = QStringLiteral("TFCadHorarioConexao");

// A row's key that points at no record: null, or the 0 the search leaves for a schedule without trip.
bool SemRegistro(const Field& f)
{
    return f.IsNull() || f.AsInteger() == 0;
}

} // namespace

// Builds both menus, then connects the signals that refresh them. The order matters: AtualizarMenu
// takes a non-null popHorario as proof that the items exist and uses their pointers unchecked, so
// it must not run halfway through.
void TFConsHorarioDlg::criarMenus()
{
    // Creates one item and stores it in the member passed by reference, which is how AtualizarMenu
    // later reaches it. The handler is a member function pointer, called on this form when the
    // item is triggered.
    const auto item = [this](QMenu* menu, QAction*& a, const char* nome, const char* texto, QKeySequence tecla,
                             void (TFConsHorarioDlg::*clique)()) {
        a = menu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QLatin1String(nome));
        if (!tecla.isEmpty()) {
            a->setShortcut(tecla);
            // The window context makes the key work wherever the focus is in this window. An item
            // without a key is not added to the form and is reached through its menu alone.
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a); // the keys work with the menu closed
        }
        KyConnect(a, &QAction::triggered, this, [this, clique] { (this->*clique)(); });
    };
    using T = TFConsHorarioDlg;
    popHorario = new QMenu(this);
    popHorario->setObjectName(QStringLiteral("popHorario"));
    item(popHorario, mniFichaMovimentacao, "mniFichaMovimentacao", "Ficha de Movimentação", {},
         &T::mniFichaMovimentacaoClick);
    popHorario->addSeparator();
    item(popHorario, mniDemoPasHorario, "mniDemoPasHorario", "Passagens por horário", {}, &T::mniDemoPasHorarioClick);
    item(popHorario, mniDemoPasTrecho, "mniDemoPasTrecho", "Passagens por trecho", Qt::Key_F5,
         &T::mniDemoPasTrechoClick);
    item(popHorario, mniConsultaEscala, "mniConsultaEscala", "Consulta de escala", {}, &T::mniConsultaEscalaClick);
    item(popHorario, mniConsCarroTransito, "mniConsCarroTransito", "Consulta de carro em trânsito", Qt::Key_F7,
         &T::mniConsCarroTransitoClick);
    item(popHorario, mniConsTarifa, "mniConsTarifa", "Tarifa", Qt::Key_F8, &T::mniConsTarifaClick);
    item(popHorario, mniResumoViagem, "mniResumoViagem", "Resumo da viagem", Qt::CTRL | Qt::Key_F5,
         &T::mniResumoViagemClick);
    item(popHorario, mniConsPasHorario, "mniConsPasHorario", "Passagens", Qt::CTRL | Qt::Key_F6,
         &T::mniConsPasHorarioClick);
    item(popHorario, mniTrechosTemposViagem, "mniTrechosTemposViagem", "Trechos e tempos da viagem",
         Qt::CTRL | Qt::Key_F7, &T::mniTrechosTemposViagemClick);
    // Called at this point so that the connection item lands at the end of the first group; it
    // needs popHorario to exist already.
    criarMenuConexao();
    popHorario->addSeparator();
    item(popHorario, mniDetalhesHorario, "mniDetalhesHorario", "Detalhes do horário", Qt::SHIFT | Qt::Key_F5,
         &T::mniDetalhesHorarioClick);
    item(popHorario, mniDetalhesViagem, "mniDetalhesViagem", "Detalhes da viagem", Qt::SHIFT | Qt::Key_F6,
         &T::mniDetalhesViagemClick);
    item(popHorario, mniDetalhesLinha, "mniDetalhesLinha", "Detalhes da linha", Qt::SHIFT | Qt::Key_F7,
         &T::mniDetalhesLinhaClick);
    item(popHorario, mniDetalhesConexao, "mniDetalhesConexao", "Detalhes da conexão de horários",
         Qt::SHIFT | Qt::Key_F8, &T::mniDetalhesConexaoClick);
    // Goes straight to the method the form also offers to its callers, so this item has no click
    // handler of its own.
    item(popHorario, mniDetalhesRegraDesconto, "mniDetalhesRegraDesconto", "Detalhes da regra de desconto",
         Qt::SHIFT | Qt::Key_F9, &T::ConsultarRegraDesconto);
    item(popHorario, mniConsultarRegraDesconto, "mniConsultarRegraDesconto", "Consultar regra de desconto", {},
         &T::mniConsultarRegraDescontoClick);
    grdHorario->setPopupMenu(popHorario);

    popMarcacao = new QMenu(this);
    popMarcacao->setObjectName(QStringLiteral("popMarcacao"));
    // The marking items have no keys, so they run from the popup of the markings grid.
    item(popMarcacao, mniCancelarReserva, "mniCancelarReserva", "Cancelar reserva", {}, &T::mniCancelarReservaClick);
    item(popMarcacao, mniPassagemPassageiro, "mniPassagemPassageiro", "Dados do passageiro", {},
         &T::mniPassagemPassageiroClick);
    item(popMarcacao, mniConsDetalhePassagem, "mniConsDetalhePassagem", "Detalhes da passagem", {},
         &T::mniConsDetalhePassagemClick);
    grdMarcacao->setPopupMenu(popMarcacao);

    // The movement sheet's right is read once, at creation.
    FFichaMovimentacaoPermitida = DM->ActionList.Permitido("actPermitirFichaMovimentacao");

    // Connected after both menus are complete. A change that names a field is an edit within the
    // row and is ignored; one without a field means the row or the whole set changed, which can
    // alter what the items allow.
    for (TKyDataSource* d : {dtsHorario, dtsMarcacao}) {
        connect(d, &DataSource::dataChange, this, [this](Field* f) {
            if (!f)
                AtualizarMenu();
        });
        connect(d, &DataSource::dataSetChange, this, &TFConsHorarioDlg::AtualizarMenu);
        // The source may be given another data set, so AtualizarMenu asks dtsMarcacao for its
        // current one at each run and does not keep a pointer.
        connect(d, &DataSource::dataSetReplaced, this, &TFConsHorarioDlg::AtualizarMenu);
    }
    // Targets registered or rights changed since the last row change.
    connect(popHorario, &QMenu::aboutToShow, this, &TFConsHorarioDlg::AtualizarMenu);
    // Refreshing on opening covers changes that raise no data signal.
    connect(popMarcacao, &QMenu::aboutToShow, this, &TFConsHorarioDlg::AtualizarMenu);
    // Sets the starting state, before a row has been loaded or a menu opened.
    AtualizarMenu();
}

// Recomputes every item from scratch, so it can run at any time and in any number. Ajustar
// receives, in order, whether the target exists, whether the item shows and whether it is enabled;
// a missing target hides the item, and a hidden item is also disabled, which stops its key.
void TFConsHorarioDlg::AtualizarMenu()
{
    if (!popHorario)
        return;
    const bool linha = cdsHorario->Active() && !cdsHorario->IsEmpty();
    const auto campo = [this](const char* f) -> const Field& { return cdsHorario->FieldByName(QLatin1String(f)); };
    // The row test comes first because the field may be read only when there is a row; the &&
    // keeps that order.
    const bool conexao = linha && campo("Conexao_Id").AsInteger() != 0;
    const bool encomenda = ModoEncomenda();
    // Combines the right with a selected row. An item that is visible in the main menu but
    // disabled there therefore shows greyed here, and so does one with full rights while the
    // search has no rows.
    const auto direitoLinha = [linha](const char* m) { return linha && itensConsulta::Direito(m); };

    // Shown even without the right, and then greyed. It does not depend on a row here; the handler
    // aborts if there is none.
    itensConsulta::Ajustar(mniFichaMovimentacao, itensConsulta::Registrado<TAbrirFichaMovimentacao>(), true,
                           FFichaMovimentacaoPermitida);
    // The pattern of most items below: hidden in parcels mode or when the main menu hides its
    // counterpart, greyed without a row or when that counterpart is disabled.
    itensConsulta::Ajustar(mniDemoPasHorario, itensConsulta::Registrado<TAbrirDemoPassagens>(SDemoPasHorario),
                           !encomenda && itensConsulta::PrincipalVisivel("mniDemoPasHorario"),
                           direitoLinha("mniDemoPasHorario"));
    itensConsulta::Ajustar(mniDemoPasTrecho, itensConsulta::Registrado<TAbrirDemoPassagens>(SDemoPasTrecho),
                           !encomenda && itensConsulta::PrincipalVisivel("mniDemoPasTrecho"),
                           direitoLinha("mniDemoPasTrecho"));
    // The right is read from the main menu's mniViagemEscala, whose name differs from this item's.
    // It stays available in parcels mode.
    itensConsulta::Ajustar(mniConsultaEscala, itensConsulta::Registrado<TAbrirViagemEscala>(),
                           itensConsulta::PrincipalVisivel("mniViagemEscala"), direitoLinha("mniViagemEscala"));
    itensConsulta::Ajustar(mniConsCarroTransito, itensConsulta::Registrado<TAbrirConsCarroTransito>(),
                           itensConsulta::PrincipalVisivel("mniConsCarroTransito"),
                           direitoLinha("mniConsCarroTransito"));
    // Besides the usual rules, a blocked fare hides the item altogether instead of greying it.
    itensConsulta::Ajustar(mniConsTarifa, itensConsulta::Registrado<TAbrirConsTarifa>(),
                           !encomenda && itensConsulta::PrincipalVisivel("mniConsTarifa") && !tarifaBloqueada(),
                           direitoLinha("mniConsTarifa"));
    // No right is consulted: a registered target and a selected row are enough.
    itensConsulta::Ajustar(mniResumoViagem, itensConsulta::Registrado<TAbrirResumoViagem>(), true, linha);
    itensConsulta::Ajustar(mniConsPasHorario, itensConsulta::Registrado<TConsultarPassagensHorario>(),
                           !encomenda && itensConsulta::PrincipalVisivel("mniConsPasHorario"),
                           direitoLinha("mniConsPasHorario"));
    // Enabled even without a row; the handler's read through Campo then aborts.
    itensConsulta::Ajustar(mniTrechosTemposViagem, itensConsulta::Registrado<TAbrirTrechosTemposViagem>(), true, true);
    AtualizarMenuConexao();
    // The target counts as present because the handler opens TFCadHorario directly by its class,
    // not through a registered service. The line details below work the same way.
    itensConsulta::Ajustar(mniDetalhesHorario, true, itensConsulta::PrincipalVisivel("mniCadHorario"),
                           direitoLinha("mniCadHorario"));
    // A schedule without a trip has no record to show, so the item is greyed for it. The right,
    // which includes the row test, stands before the && so that Viagem_Id is not read on an empty
    // search.
    itensConsulta::Ajustar(mniDetalhesViagem, itensConsulta::Registrado<TExibirCadastroFiltrado>(SCadViagem),
                           itensConsulta::PrincipalVisivel("mniCadViagem"),
                           direitoLinha("mniCadViagem") && !SemRegistro(campo("Viagem_Id")));
    itensConsulta::Ajustar(mniDetalhesLinha, true, itensConsulta::PrincipalVisivel("mnicdLinhas"),
                           direitoLinha("mnicdLinhas") && !SemRegistro(campo("Linha_Id")));
    // Needs a connection row, not just a row: with Conexao_Id at 0 the item is visible but greyed.
    itensConsulta::Ajustar(mniDetalhesConexao, itensConsulta::Registrado<TExibirCadastroFiltrado>(SCadHorarioConexao),
                           !encomenda && itensConsulta::PrincipalVisivel("mniCadHorarioConexao"),
                           conexao && itensConsulta::Direito("mniCadHorarioConexao"));
    itensConsulta::Ajustar(mniDetalhesRegraDesconto, itensConsulta::Registrado<TExibirRegraDesconto>(),
                           !encomenda && itensConsulta::PrincipalVisivel("mniRegraDesconto"),
                           direitoLinha("mniRegraDesconto"));
    itensConsulta::Ajustar(mniConsultarRegraDesconto, itensConsulta::Registrado<TAbrirConsDesconto>(),
                           !encomenda && itensConsulta::PrincipalVisivel("mniConsRegraDesconto"),
                           direitoLinha("mniConsRegraDesconto"));

    const DataSet* m = dtsMarcacao->DataSet();
    // The frame may not have supplied a data set yet, so the pointer is checked before its state.
    const bool marcacao = m && m->Active() && !m->IsEmpty();
    // Stays enabled whatever the current marking is. The checks on agency and kind of marking are
    // made in mniCancelarReservaClick, which explains a refusal with a message.
    itensConsulta::Ajustar(mniCancelarReserva, itensConsulta::Registrado<TAbrirDialogoPassagem>(SCancelarReserva), true,
                           true);
    itensConsulta::Ajustar(mniPassagemPassageiro, itensConsulta::Registrado<TAbrirDialogoPassagem>(SPassagemPassageiro),
                           DM->ActionList.Permitido("actPermitirAlterarDadosPassageiro"), true);
    // Of the marking items, this is the one greyed when no marking is selected.
    itensConsulta::Ajustar(mniConsDetalhePassagem, itensConsulta::Registrado<IDetalhePassagem>(),
                           itensConsulta::PrincipalVisivel("mniConsDetalhePassagem"),
                           marcacao && itensConsulta::Direito("mniConsDetalhePassagem"));
}

namespace {

// The selected row's value, or throws when there is no row (an item run by its key).
const Field& Campo(TKyClientDataSet* cds, const char* nome)
{
    // Throwing here lets the handlers chain several reads without testing for a row each time: the
    // first read ends the handler before its target screen is opened.
    if (!cds->Active() || cds->IsEmpty())
        throw EAbort();
    return cds->FieldByName(QLatin1String(nome));
}

// The current marking's keys, model and series trimmed; throws when there is none.
TChavePassagem ChaveMarcacao(const DataSet* m)
{
    // The same guard as in Campo, for the markings.
    if (!m || !m->Active() || m->IsEmpty())
        throw EAbort();
    const auto v = [m](const char* f) { return m->FieldByName(QLatin1String(f)).AsString(); };
    // The key is built from texts taken here, so the handlers pass it on without going back to the
    // data set.
    return {v("Codigo"), v("Modelo").trimmed(), v("Serie").trimmed(), v("Bilhete")};
}

} // namespace

// The service answers whether it could open the sheet; a false answer is reported as a trip
// without rostered drivers.
void TFConsHorarioDlg::mniFichaMovimentacaoClick()
{
    if (!TServico<TAbrirFichaMovimentacao>::Obter().Abrir(Campo(cdsHorario, "Viagem_Id").AsInteger()))
        WarningMsg(SMsgSemMotoristas);
}

void TFConsHorarioDlg::mniDemoPasHorarioClick()
{
    // Date and time come from the departure's own DataHoraSaida. The date is passed twice, as both
    // ends of a one-day period: a departure on the 10th at 22:30 asks for the 10th to the 10th, at
    // 22:30.
    const TDateTime saida = Campo(cdsHorario, "DataHoraSaida").AsDateTime();
    TServico<TAbrirDemoPassagens>::Obter(SDemoPasHorario)
        .Abrir(Campo(cdsHorario, "Linha_Codigo").AsString(), Campo(cdsHorario, "Sentido").AsString(), saida.datePart(),
               saida.datePart(), saida.timePart());
}

void TFConsHorarioDlg::mniDemoPasTrechoClick()
{
    // Same parameters as the report by schedule; the registered name alone selects the other
    // screen.
    const TDateTime saida = Campo(cdsHorario, "DataHoraSaida").AsDateTime();
    TServico<TAbrirDemoPassagens>::Obter(SDemoPasTrecho)
        .Abrir(Campo(cdsHorario, "Linha_Codigo").AsString(), Campo(cdsHorario, "Sentido").AsString(), saida.datePart(),
               saida.datePart(), saida.timePart());
}

void TFConsHorarioDlg::mniConsultaEscalaClick()
{
    // Read first, so that without a row the handler aborts before anything else.
    const int viagem = Campo(cdsHorario, "Viagem_Id").AsInteger();
    // The period is the travel date typed on the parameters page, used for both ends, not the
    // departure date of the row as in the neighbouring handlers.
    const TDateTime data = edtDataViagem->AsDate();
    TServico<TAbrirViagemEscala>::Obter().Abrir(data, data, viagem);
}

void TFConsHorarioDlg::mniConsCarroTransitoClick()
{
    // The line's description goes along with its code, so both reach the target screen from the
    // same row.
    const TDateTime saida = Campo(cdsHorario, "DataHoraSaida").AsDateTime();
    TServico<TAbrirConsCarroTransito>::Obter().Abrir(
        Campo(cdsHorario, "Linha_Codigo").AsString(), Campo(cdsHorario, "Linha_Descricao").AsString(),
        Campo(cdsHorario, "Sentido").AsString(), saida.datePart(), saida.timePart());
}

// Opens the fare screen in three steps: it turns away departures with dynamic pricing, verifies
// the schedule, and then fills in the parameters from the row, the parameters page and the trip.
void TFConsHorarioDlg::mniConsTarifaClick()
{
    const auto campo = [this](const char* f) -> const Field& { return Campo(cdsHorario, f); };
    const TDateTime saida = campo("DataHoraSaida").AsDateTime();
    const int viagem = campo("Viagem_Id").AsInteger();
    const TDateTime hoje = TDateTime::today();
    // Uses today as the sale date and the session's agency. A hit ends the handler with a message,
    // before the verification and before the fare screen.
    if (DM->ePrecificacao(hoje, saida, edtOrigem_Codigo->Text().trimmed(), edtDestino_Codigo->Text().trimmed(),
                          edtEmbarque_Codigo->Text().trimmed(), edtDesembarque_Codigo->Text().trimmed(),
                          GetSession().GetAsString("Seccionamento_Codigo"), campo("Linha_Codigo").AsString(),
                          campo("Horario_Id").AsInteger(), viagem, campo("TipoVeiculo_Id").AsInteger())) {
        InfoMsg(SMsgPrecificacao);
        return;
    }
    // The restriction check is asked for only when the user lacks the right to consult fares of
    // restricted schedules. Seat 0 is passed because the consultation is not about a particular
    // seat; the last argument marks it as a fare consultation.
    VerificarHorario(0, !DM->ActionList.Permitido("actConsultarTarifaHorarioRestrito"), true);

    TConsTarifaParametros p;
    p.Linha_Codigo = campo("Linha_Codigo").AsString();
    p.Sentido = campo("Sentido").AsString();
    p.DataSaida = saida.datePart();
    // This screen takes the time as text with seconds, so 22:30 goes as "22:30:00". In this format
    // nn stands for minutes.
    p.HoraSaida = FormatDateTime(QStringLiteral("hh:nn:ss"), saida);
    p.Origem_Codigo = edtOrigem_Codigo->Text().trimmed();
    p.Destino_Codigo = edtDestino_Codigo->Text().trimmed();
    p.Embarque_Codigo = edtEmbarque_Codigo->Text().trimmed();
    p.Desembarque_Codigo = edtDesembarque_Codigo->Text().trimmed();
    p.TipoVeiculo_Id = campo("TipoVeiculo_Id").AsInteger();
    p.DataVenda = hoje;
    // The travel date is the typed one, while DataSaida above comes from the row; they are
    // separate parameters and must not be swapped.
    p.DataViagem = edtDataViagem->AsDate();
    p.TaxaEmbarque = true;
    // The seat map's id is looked up in the trip record by the row's Viagem_Id, because the
    // category list on the next step is asked for by that id.
    const int vizo =
        KyScalar(DM->Connection, QStringLiteral("SELECT VizoPoltrona_Id FROM Viagem WHERE Id = :Id"), {{"Id", viagem}})
            .toInt();
    p.CategoriaZVD_Lista = DM->CategoriaZVD_Lista(vizo);
    // Asked by schedule, not by trip, so it also has a key to work with when the row has no trip.
    p.MostrarMultiplasTarifas = DM->VerificarVendaMultiplasTarifas(campo("Horario_Id").AsInteger());
    TServico<TAbrirConsTarifa>::Obter().Abrir(p);
}

// Passes the trip's key as it stands in the row; a missing row aborts in Campo.
void TFConsHorarioDlg::mniResumoViagemClick()
{
    TServico<TAbrirResumoViagem>::Obter().Abrir(Campo(cdsHorario, "Viagem_Id").AsInteger());
}

void TFConsHorarioDlg::mniConsPasHorarioClick()
{
    const TDateTime saida = Campo(cdsHorario, "DataHoraSaida").AsDateTime();
    // Here the time goes as text without seconds, "22:30" for a 22:30 departure, and the departure
    // date again fills both ends of the period.
    TServico<TConsultarPassagensHorario>::Obter().Abrir(
        Campo(cdsHorario, "Linha_Codigo").AsString(), Campo(cdsHorario, "Sentido").AsString(),
        FormatDateTime(QStringLiteral("hh:nn"), saida), saida.datePart(), saida.datePart(), true);
}

// The item can be triggered with no row selected, so the guard in Campo is what ends the handler
// in that case.
void TFConsHorarioDlg::mniTrechosTemposViagemClick()
{
    TServico<TAbrirTrechosTemposViagem>::Obter().Abrir(Campo(cdsHorario, "Viagem_Id").AsInteger());
}

void TFConsHorarioDlg::mniDetalhesHorarioClick()
{
    // Opens the schedule's form filtered to one record, for example "Horario.Id = 15". The key is
    // written as an integer, so no quoting is needed in the filter.
    TFBaseAssDB::ClassExibir<TFCadHorario>(QStringLiteral("Horario.Id = ")
                                           + QString::number(Campo(cdsHorario, "Horario_Id").AsInteger()));
}

void TFConsHorarioDlg::mniDetalhesViagemClick()
{
    const Field& viagem = Campo(cdsHorario, "Viagem_Id");
    // AtualizarMenu greys the item for such a row, but the handler tests again so that it does not
    // open the form filtered on a key of 0.
    if (SemRegistro(viagem))
        return;
    TServico<TExibirCadastroFiltrado>::Obter(SCadViagem)
        .Exibir(QStringLiteral("Viagem.Id = ") + QString::number(viagem.AsInteger()));
}

void TFConsHorarioDlg::mniDetalhesLinhaClick()
{
    const Field& linha = Campo(cdsHorario, "Linha_Id");
    // A null or zero line key ends the handler quietly, as with the trip.
    if (SemRegistro(linha))
        return;
    TFBaseAssDB::ClassExibir<TFCadLinha>(QStringLiteral("Linha.Id = ") + QString::number(linha.AsInteger()));
}

void TFConsHorarioDlg::mniDetalhesConexaoClick()
{
    const int conexao = Campo(cdsHorario, "Conexao_Id").AsInteger();
    // Zero marks a row that is not a connection, the same rule EhConexao uses.
    if (conexao == 0)
        return;
    TServico<TExibirCadastroFiltrado>::Obter(SCadHorarioConexao)
        .Exibir(QStringLiteral("HorarioConexao.Id = ") + QString::number(conexao));
}

// Hands the discount screen codes together with their names, so its fields can be shown filled in.
// Names are passed as displayed, while the codes taken from the page are trimmed.
void TFConsHorarioDlg::mniConsultarRegraDescontoClick()
{
    const auto campo = [this](const char* f) -> const Field& { return Campo(cdsHorario, f); };
    const TDateTime saida = campo("DataHoraSaida").AsDateTime();
    TConsDescontoParametros p;
    p.Linha_Codigo = campo("Linha_Codigo").AsString();
    p.Linha_Descricao = campo("Linha_Descricao").AsString();
    p.DataSaida = saida.datePart();
    p.HoraSaida = saida.timePart();
    // The direction becomes a number: "Ida" gives 0, and other text, an empty one included, gives
    // 1.
    p.Sentido = campo("Sentido").AsString() == QStringLiteral("Ida") ? 0 : 1;
    p.DataVenda = TDateTime::today();
    // The time of day is dropped, since the screen takes a travel date.
    p.DataViagem = campo("DataHoraViagem").AsDateTime().datePart();
    p.Origem_Codigo = edtOrigem_Codigo->Text().trimmed();
    p.Origem_Nome = edtOrigem_Nome->Text();
    p.Destino_Codigo = edtDestino_Codigo->Text().trimmed();
    p.Destino_Nome = edtDestino_Nome->Text();
    p.Embarque_Codigo = edtEmbarque_Codigo->Text().trimmed();
    p.Embarque_Nome = edtEmbarque_Nome->Text();
    p.Desembarque_Codigo = edtDesembarque_Codigo->Text().trimmed();
    p.Desembarque_Nome = edtDesembarque_Nome->Text();
    // This consultation uses the agency chosen on the parameters page, whereas
    // ConsultarRegraDesconto uses the session's.
    p.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    p.Agencia_Nome = edtAgencia_Nome->Text();
    // The vehicle type is derived from the row's category code, not read from its TipoVeiculo_Id.
    p.TipoVeiculo_Id = DM->TipoVeiculo_Id(campo("Categoria_Codigo").AsString());
    p.Funcionario_Codigo = GetSession().GetAsString("Funcionario_Codigo");
    p.Funcionario_NomeUsual = GetSession().GetAsString("Funcionario_NomeUsual");
    TServico<TAbrirConsDesconto>::Obter().Abrir(p);
}

// The checks run in a fixed order: a marking must exist, the agency must match unless the user has
// the right to cancel for others, the new markings are settled, and the model must be a
// reservation. Only then is the dialog opened.
void TFConsHorarioDlg::mniCancelarReservaClick()
{
    const DataSet* m = dtsMarcacao->DataSet();
    const TChavePassagem chave = ChaveMarcacao(m);
    if (!DM->ActionList.Permitido("actCancelarReservaOutraAgencia")
        && m->FieldByName(QStringLiteral("Agencia_Codigo")).AsString()
               != GetSession().GetAsString("Seccionamento_Codigo"))
        RaiseError(SMsgReservaOutraAgencia);
    // This call may abort, as FormCloseQuery shows, and the cancellation then goes no further. It
    // comes before the dialog because the reload after a cancellation rebuilds the seat map on
    // which those markings stand.
    FrameVizoPoltrona->ConfDesmarcarPoltronas();
    // The model was trimmed when the key was built and letter case is ignored, so "Reserva" passes
    // as well.
    if (chave.Modelo.compare(QStringLiteral("RESERVA"), Qt::CaseInsensitive) != 0)
        RaiseError(SMsgTipoPassagem);
    // The map is reloaded only when the dialog reports success; otherwise it stays as it was.
    if (TServico<TAbrirDialogoPassagem>::Obter(SCancelarReserva).Abrir(chave))
        FrameVizoPoltrona->CarregarVizoPoltrona();
}

void TFConsHorarioDlg::mniPassagemPassageiroClick()
{
    const TChavePassagem chave = ChaveMarcacao(dtsMarcacao->DataSet());
    // A true answer means the dialog did its work, so the map and its markings are loaded again to
    // reflect it.
    if (TServico<TAbrirDialogoPassagem>::Obter(SPassagemPassageiro).Abrir(chave))
        FrameVizoPoltrona->CarregarVizoPoltrona();
}

void TFConsHorarioDlg::mniConsDetalhePassagemClick()
{
    // Just displays the ticket, so nothing is reloaded afterwards. Without a current marking
    // ChaveMarcacao aborts before the screen opens.
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(ChaveMarcacao(dtsMarcacao->DataSet()));
}
