// The connection legs' menu and markings menu: each item works on the current leg or marking,
// follows the main menu's item of its target (or a catalogue action) and is hidden while its
// target screen is not in the program.

#include "DataModule.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDescontoTS.h"
#include "KyHorarioTS.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "Principal.h"
#include "TrechosTemposViagem.h"
#include "uCadHorario.h"
#include "uCadLinha.h"
#include "uConsHorarioAlvos.h"
#include "uConsHorarioConexaoDlg.h"
#include "uConsHorarioItens.h"
#include "uConsHorarioServicos.h"
#include "uConsultaDlg.h"
#include "uFrameVizoPoltrona.h"

#include <QAction>
#include <QMenu>

namespace {

const QString SMsgSemVizoCx = QStringLiteral("Número do vizo não definido para esta viagem.");
const QString SMsgReservaOutraAgenciaCx = QStringLiteral("Não é permitido cancelar reserva de outra agência.");
const QString SDemoPasHorarioCx = QStringLiteral("TFDemoPasHorario");
const QString SDemoPasTrechoCx = QStringLiteral("TFDemoPasTrecho");
const QString SCadViagemCx = QStringLiteral("TFCadViagem");
const QString SCancelarReservaCx = QStringLiteral("TFCancelarReservaDlg");
const QString SPassagemPassageiroCx = QStringLiteral("TFPassagemPassageiroDlg");
const QString STransferirPassagemCx = QStringLiteral("TFTransferirPassagem");
const QString SDesmarcarPassagemCx = QStringLiteral("TFDesmarcarPassagem");

// The current leg's field, or a silent abort when there is none (an item run by its key).
const Field& CampoCx(TKyClientDataSet* cds, const char* nome)
{
    // The shortcut items also sit on the dialog itself, so a handler can run with no menu opened
    // and no leg loaded; this check stops it before a field of a missing row is read. The result
    // is a reference into the dataset, so the handlers convert it at once instead of holding it.
    if (!cds->Active() || cds->IsEmpty())
        throw EAbort();
    return cds->FieldByName(QLatin1String(nome));
}

// Builds the ticket key from the marking the grid stands on. The pointer may be null, since the
// data source can have no dataset, and then the item ends as quietly as with no rows. Modelo and
// Serie are trimmed, while Codigo and Bilhete go through as stored.
TChavePassagem ChaveMarcacaoCx(const DataSet* m)
{
    if (!m || !m->Active() || m->IsEmpty())
        throw EAbort();
    const auto v = [m](const char* f) { return m->FieldByName(QLatin1String(f)).AsString(); };
    return {v("Codigo"), v("Modelo").trimmed(), v("Serie").trimmed(), v("Bilhete")};
}

} // namespace

// Builds both popup menus and ties them to their grids, so the grids and dtsMarcacao must exist
// before it is called. It ends with AtualizarMenu, because the actions are created without regard
// to rights, rows or registered screens.
void TFConsHorarioConexaoDlg::criarMenus()
{
    using T = TFConsHorarioConexaoDlg;
    // The action pointer is taken by reference, so the dialog's member is filled and AtualizarMenu
    // can reach the action later.
    const auto item = [this](QMenu* menu, QAction*& a, const char* nome, const char* texto, QKeySequence tecla,
                             void (T::*clique)()) {
        a = menu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QLatin1String(nome));
        // A shortcut held by a closed popup menu would not fire, so the action is added to the
        // dialog as well and answers in its whole window. That is why the handlers check for a row
        // themselves. Items given an empty key skip this.
        if (!tecla.isEmpty()) {
            a->setShortcut(tecla);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        // The method pointer is captured by value because the helper's parameters are gone by the
        // time the item is triggered.
        KyConnect(a, &QAction::triggered, this, [this, clique] { (this->*clique)(); });
    };
    popHorario = new QMenu(this);
    popHorario->setObjectName(QStringLiteral("popHorario"));
    item(popHorario, mniDemoPasHorario, "mniDemoPasHorario", "Passagens por horário", {}, &T::mniDemoPasHorarioClick);
    item(popHorario, mniDemoPasTrecho, "mniDemoPasTrecho", "Passagens por trecho", Qt::Key_F5,
         &T::mniDemoPasTrechoClick);
    item(popHorario, mniConsultaEscala, "mniConsultaEscala", "Consulta de escala", {}, &T::mniConsultaEscalaClick);
    item(popHorario, mniConsTarifa, "mniConsTarifa", "Tarifa", Qt::Key_F8, &T::mniConsTarifaClick);
    item(popHorario, mniDetalhesRegraDesconto, "mniDetalhesRegraDesconto", "Detalhes da regra de desconto", {},
         &T::mniDetalhesRegraDescontoClick);
    item(popHorario, mniResumoViagem, "mniResumoViagem", "Resumo da viagem", Qt::CTRL | Qt::Key_F5,
         &T::mniResumoViagemClick);
    item(popHorario, mniConsPasHorario, "mniConsPasHorario", "Passagens", Qt::CTRL | Qt::Key_F6,
         &T::mniConsPasHorarioClick);
    item(popHorario, mniTrechosTemposViagem, "mniTrechosTemposViagem", "Trechos e tempos da viagem",
         Qt::CTRL | Qt::Key_F7, &T::mniTrechosTemposViagemClick);
    popHorario->addSeparator();
    item(popHorario, mniDetalhesHorario, "mniDetalhesHorario", "Detalhes do horário", Qt::SHIFT | Qt::Key_F5,
         &T::mniDetalhesHorarioClick);
    item(popHorario, mniDetalhesViagem, "mniDetalhesViagem", "Detalhes da viagem", Qt::SHIFT | Qt::Key_F6,
         &T::mniDetalhesViagemClick);
    item(popHorario, mniDetalhesLinha, "mniDetalhesLinha", "Detalhes da linha", Qt::SHIFT | Qt::Key_F7,
         &T::mniDetalhesLinhaClick);
    grdHorario->setPopupMenu(popHorario);

    popMarcacao = new QMenu(this);
    popMarcacao->setObjectName(QStringLiteral("popMarcacao"));
    item(popMarcacao, mniConsDetalhePassagem, "mniConsDetalhePassagem", "Detalhes da passagem", {},
         &T::mniConsDetalhePassagemClick);
    item(popMarcacao, mniTransferirPassagem, "mniTransferirPassagem", "Transferir passagem", {},
         &T::mniTransferirPassagemClick);
    item(popMarcacao, mniDesmarcarPassagem, "mniDesmarcarPassagem", "Desmarcar passagem", {},
         &T::mniDesmarcarPassagemClick);
    item(popMarcacao, mniCancelarReserva, "mniCancelarReserva", "Cancelar reserva", {}, &T::mniCancelarReservaClick);
    item(popMarcacao, mniPassagemPassageiro, "mniPassagemPassageiro", "Dados do passageiro", {},
         &T::mniPassagemPassageiroClick);
    grdMarcacao->setPopupMenu(popMarcacao);

    // An edit reported for one named field is ignored; a null field stands for a change of the row
    // or the whole set, which can alter what the items allow.
    connect(dtsMarcacao, &DataSource::dataChange, this, [this](Field* f) {
        if (!f)
            AtualizarMenu();
    });
    connect(dtsMarcacao, &DataSource::dataSetChange, this, &T::AtualizarMenu);
    // The leg menu has no link here to moves in cdsHorario, so its state is worked out afresh as
    // it opens.
    connect(popHorario, &QMenu::aboutToShow, this, &T::AtualizarMenu);
    connect(popMarcacao, &QMenu::aboutToShow, this, &T::AtualizarMenu);
    AtualizarMenu();
}

// Recomputes the state of both menus. For each action Ajustar receives, in order, whether the
// target is registered in the program, whether the item may be seen, and whether the user's right
// and the current row let it run. The datasets are read without being moved, so it can be called
// as often as needed.
void TFConsHorarioConexaoDlg::AtualizarMenu()
{
    if (!popHorario || !popMarcacao)
        return;
    const bool trecho = cdsHorario->Active() && !cdsHorario->IsEmpty();
    const auto campo = [this](const char* f) -> const Field& { return cdsHorario->FieldByName(QLatin1String(f)); };
    const auto direito = [trecho](const char* m) { return trecho && itensConsulta::Direito(m); };
    // The order of the tests matters: the field is read only when there is a row. A null id and an
    // id of 0 both count as no record, so with the right granted Viagem_Id 57 enables the trip's
    // details and 0 does not.
    const auto comRegistro = [&](const char* f) { return trecho && !campo(f).IsNull() && campo(f).AsInteger() != 0; };
    itensConsulta::Ajustar(mniDemoPasHorario, itensConsulta::Registrado<TAbrirDemoPassagens>(SDemoPasHorarioCx),
                           direito("mniDemoPasHorario"), true);
    itensConsulta::Ajustar(mniDemoPasTrecho, itensConsulta::Registrado<TAbrirDemoPassagens>(SDemoPasTrechoCx),
                           direito("mniDemoPasTrecho"), true);
    // The right and the visibility are asked under the main menu's item name, which here is not
    // the name of the local action.
    itensConsulta::Ajustar(mniConsultaEscala, itensConsulta::Registrado<TAbrirViagemEscala>(),
                           itensConsulta::PrincipalVisivel("mniViagemEscala"), direito("mniViagemEscala"));
    itensConsulta::Ajustar(mniConsTarifa, itensConsulta::Registrado<TAbrirConsTarifa>(),
                           itensConsulta::PrincipalVisivel("mniConsTarifa"), direito("mniConsTarifa"));
    itensConsulta::Ajustar(mniDetalhesRegraDesconto, itensConsulta::Registrado<TExibirRegraDesconto>(), true,
                           trecho && itensConsulta::PrincipalHabilitado("mniRegraDesconto"));
    itensConsulta::Ajustar(mniResumoViagem, itensConsulta::Registrado<TAbrirResumoViagem>(), true, trecho);
    itensConsulta::Ajustar(mniConsPasHorario, itensConsulta::Registrado<TConsultarPassagensHorario>(),
                           itensConsulta::PrincipalVisivel("mniConsPasHorario"), direito("mniConsPasHorario"));
    // Its query and dialog belong to the program itself, so there is no registration to test. It
    // stays enabled without a leg, and CampoCx then ends the click quietly.
    itensConsulta::Ajustar(mniTrechosTemposViagem, true, true, true);
    itensConsulta::Ajustar(mniDetalhesHorario, true, itensConsulta::PrincipalVisivel("mniCadHorario"),
                           direito("mniCadHorario"));
    itensConsulta::Ajustar(mniDetalhesViagem, itensConsulta::Registrado<TExibirCadastroFiltrado>(SCadViagemCx),
                           itensConsulta::PrincipalVisivel("mniCadViagem"),
                           itensConsulta::Direito("mniCadViagem") && comRegistro("Viagem_Id"));
    itensConsulta::Ajustar(mniDetalhesLinha, true, itensConsulta::PrincipalVisivel("mnicdLinhas"),
                           itensConsulta::Direito("mnicdLinhas") && comRegistro("Linha_Id"));

    const DataSet* m = dtsMarcacao->DataSet();
    const bool marcacao = m && m->Active() && !m->IsEmpty();
    itensConsulta::Ajustar(mniConsDetalhePassagem, itensConsulta::Registrado<IDetalhePassagem>(),
                           itensConsulta::PrincipalVisivel("mniConsDetalhePassagem"),
                           marcacao && itensConsulta::Direito("mniConsDetalhePassagem"));
    // This item and the next ones stay enabled with no marking under the cursor; ChaveMarcacaoCx
    // in their handlers is what stops them then.
    itensConsulta::Ajustar(mniTransferirPassagem,
                           itensConsulta::Registrado<TAbrirDialogoPassagem>(STransferirPassagemCx), true, true);
    itensConsulta::Ajustar(mniDesmarcarPassagem, itensConsulta::Registrado<TAbrirDialogoPassagem>(SDesmarcarPassagemCx),
                           true, true);
    itensConsulta::Ajustar(mniCancelarReserva, itensConsulta::Registrado<TAbrirDialogoPassagem>(SCancelarReservaCx),
                           true, true);
    itensConsulta::Ajustar(mniPassagemPassageiro,
                           itensConsulta::Registrado<TAbrirDialogoPassagem>(SPassagemPassageiroCx),
                           DM->ActionList.Permitido("actPermitirAlterarDadosPassageiro"), true);
}

// The departure's day is passed twice and its time apart: 10/03 14:30 goes as 10/03, 10/03 and
// 14:30.
void TFConsHorarioConexaoDlg::mniDemoPasHorarioClick()
{
    const TDateTime saida = CampoCx(cdsHorario, "DataHoraSaida").AsDateTime();
    TServico<TAbrirDemoPassagens>::Obter(SDemoPasHorarioCx)
        .Abrir(CampoCx(cdsHorario, "Linha_Codigo").AsString(), CampoCx(cdsHorario, "Sentido").AsString(),
               saida.datePart(), saida.datePart(), saida.timePart());
}

void TFConsHorarioConexaoDlg::mniDemoPasTrechoClick()
{
    const TDateTime saida = CampoCx(cdsHorario, "DataHoraSaida").AsDateTime();
    TServico<TAbrirDemoPassagens>::Obter(SDemoPasTrechoCx)
        .Abrir(CampoCx(cdsHorario, "Linha_Codigo").AsString(), CampoCx(cdsHorario, "Sentido").AsString(),
               saida.datePart(), saida.datePart(), saida.timePart());
}

void TFConsHorarioConexaoDlg::mniConsultaEscalaClick()
{
    const int viagem = CampoCx(cdsHorario, "Viagem_Id").AsInteger();
    // The number is read from the trip at the moment of the click. Null, no value and 0 are alike
    // refused with a message, so the screen is not opened for a trip that has none.
    const Variant vizo =
        KyScalar(DM->Connection, QStringLiteral("SELECT VizoViagem FROM Viagem WHERE Id = :Id"), {{"Id", viagem}});
    if (vizo.isNullOrUnassigned() || vizo.toInt() == 0)
        RaiseError(SMsgSemVizoCx);
    const TDateTime saida = CampoCx(cdsHorario, "DataHoraSaida").AsDateTime();
    TServico<TAbrirViagemEscala>::Obter().Abrir(saida, saida, viagem);
}

void TFConsHorarioConexaoDlg::mniConsTarifaClick()
{
    const auto campo = [this](const char* f) -> const Field& { return CampoCx(cdsHorario, f); };
    // The check comes before anything is collected. Its first argument is the permission negated:
    // a user who holds actConsultarTarifaHorarioRestrito passes false, the others pass true.
    VerificarHorario(!DM->ActionList.Permitido("actConsultarTarifaHorarioRestrito"), true);
    const TDateTime saida = campo("DataHoraSaida").AsDateTime();
    TConsTarifaParametros p;
    p.Linha_Codigo = campo("Linha_Codigo").AsString();
    p.Sentido = campo("Sentido").AsString();
    p.DataSaida = saida.datePart();
    p.HoraSaida = FormatDateTime(QStringLiteral("hh:nn:ss"), saida);
    p.Origem_Codigo = campo("Origem_Codigo").AsString();
    p.Destino_Codigo = campo("Destino_Codigo").AsString();
    p.Embarque_Codigo = campo("Embarque_Codigo").AsString();
    p.Desembarque_Codigo = campo("Desembarque_Codigo").AsString();
    p.TipoVeiculo_Id = campo("TipoVeiculo_Id").AsInteger();
    // Sale and travel both get the leg's full departure date and time, while DataSaida above holds
    // the day alone and HoraSaida the time as text, such as 08:05:00.
    p.DataVenda = p.DataViagem = saida;
    p.TaxaEmbarque = true;
    // The categories depend on the frame's current VizoPoltrona_Id, not on a field of the leg.
    p.CategoriaZVD_Lista = DM->CategoriaZVD_Lista(FrameVizoPoltrona->VizoPoltrona_Id);
    p.MostrarMultiplasTarifas = DM->VerificarVendaMultiplasTarifas(campo("Horario_Id").AsInteger());
    TServico<TAbrirConsTarifa>::Obter().Abrir(p);
}

// Runs the discount search again for the current leg and opens the rule it settles on, as the
// leg's row is not asked for a rule id.
void TFConsHorarioConexaoDlg::mniDetalhesRegraDescontoClick()
{
    const auto campo = [this](const char* f) -> const Field& { return CampoCx(cdsHorario, f); };
    TKySession& s = GetSession();
    TKyDescontoBusca b;
    b.Connection = &DM->Connection;
    b.Tipos = {dtEfetivo};
    // Two different moments are used: DataHoraViagem for the sale and travel dates, DataHoraSaida,
    // split into day and time, for the departure.
    b.DataVenda = b.DataViagem = campo("DataHoraViagem").AsDateTime();
    b.Linha_Codigo = campo("Linha_Codigo").AsString();
    b.Horario_Sentido = campo("Sentido").AsString();
    const TDateTime saida = campo("DataHoraSaida").AsDateTime();
    b.DataSaida = saida.datePart();
    b.HoraSaida = saida.timePart();
    b.Origem_Codigo = campo("Origem_Codigo").AsString();
    b.Destino_Codigo = campo("Destino_Codigo").AsString();
    b.Embarque_Codigo = campo("Embarque_Codigo").AsString();
    b.Desembarque_Codigo = campo("Desembarque_Codigo").AsString();
    b.Agencia_Codigo = s.GetAsString(QStringLiteral("Seccionamento_Codigo"));
    b.TipoVeiculo_Id = campo("TipoVeiculo_Id").AsInteger();
    b.Funcionario_Id = s.GetAsInteger(QStringLiteral("Funcionario_Id"));
    b.Buscar();
    TServico<TExibirRegraDesconto>::Obter().Exibir(QStringLiteral("Desconto.Id = ") + QString::number(b.Efetivo().Id));
}

void TFConsHorarioConexaoDlg::mniResumoViagemClick()
{
    TServico<TAbrirResumoViagem>::Obter().Abrir(CampoCx(cdsHorario, "Viagem_Id").AsInteger());
}

void TFConsHorarioConexaoDlg::mniConsPasHorarioClick()
{
    const TDateTime saida = CampoCx(cdsHorario, "DataHoraSaida").AsDateTime();
    // This screen takes the time as text without seconds, 14:30 for instance, ahead of the day
    // passed twice.
    TServico<TConsultarPassagensHorario>::Obter().Abrir(
        CampoCx(cdsHorario, "Linha_Codigo").AsString(), CampoCx(cdsHorario, "Sentido").AsString(),
        FormatDateTime(QStringLiteral("hh:nn"), saida), saida.datePart(), saida.datePart(), false);
}

void TFConsHorarioConexaoDlg::mniTrechosTemposViagemClick()
{
    // q owns the query and ConsultaDlg borrows the bare pointer, so q has to stay in scope until
    // the dialog returns.
    auto q = AbrirTrechosTemposViagem(DM->Connection, CampoCx(cdsHorario, "Viagem_Id").AsInteger());
    ConsultaDlg(q.get(), 675, 470, QStringLiteral("Trechos e tempos da viagem"),
                QStringLiteral("Data e hora de chegada e saída aos seccionamentos."));
}

void TFConsHorarioConexaoDlg::mniDetalhesHorarioClick()
{
    // The form class is named directly, so it needs no registered service; it opens filtered to
    // one record, as in Horario.Id = 12.
    TFBaseAssDB::ClassExibir<TFCadHorario>(QStringLiteral("Horario.Id = ")
                                           + QString::number(CampoCx(cdsHorario, "Horario_Id").AsInteger()));
}

void TFConsHorarioConexaoDlg::mniDetalhesViagemClick()
{
    TServico<TExibirCadastroFiltrado>::Obter(SCadViagemCx)
        .Exibir(QStringLiteral("Viagem.Id = ") + QString::number(CampoCx(cdsHorario, "Viagem_Id").AsInteger()));
}

void TFConsHorarioConexaoDlg::mniDetalhesLinhaClick()
{
    TFBaseAssDB::ClassExibir<TFCadLinha>(QStringLiteral("Linha.Id = ")
                                         + QString::number(CampoCx(cdsHorario, "Linha_Id").AsInteger()));
}

void TFConsHorarioConexaoDlg::mniConsDetalhePassagemClick()
{
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(ChaveMarcacaoCx(dtsMarcacao->DataSet()));
}

void TFConsHorarioConexaoDlg::mniTransferirPassagemClick()
{
    // The key is taken before the dialog opens, and the seat map is reloaded whatever the dialog
    // returns. An exception skips the reload.
    TServico<TAbrirDialogoPassagem>::Obter(STransferirPassagemCx).Abrir(ChaveMarcacaoCx(dtsMarcacao->DataSet()));
    FrameVizoPoltrona->CarregarVizoPoltrona();
}

void TFConsHorarioConexaoDlg::mniDesmarcarPassagemClick()
{
    TServico<TAbrirDialogoPassagem>::Obter(SDesmarcarPassagemCx).Abrir(ChaveMarcacaoCx(dtsMarcacao->DataSet()));
    FrameVizoPoltrona->CarregarVizoPoltrona();
}

void TFConsHorarioConexaoDlg::mniCancelarReservaClick()
{
    const DataSet* m = dtsMarcacao->DataSet();
    const TChavePassagem chave = ChaveMarcacaoCx(m);
    // The marking's agency must be the session's own unless the user holds the permission. The
    // refusal comes before the frame is touched, so marked seats are unaffected by it.
    if (!DM->ActionList.Permitido("actCancelarReservaOutraAgencia")
        && m->FieldByName(QStringLiteral("Agencia_Codigo")).AsString()
               != GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")))
        RaiseError(SMsgReservaOutraAgenciaCx);
    FrameVizoPoltrona->ConfDesmarcarPoltronas();
    // Abrir's result tells whether to reload: a dialog that returns false leaves the seat map as
    // it is.
    if (TServico<TAbrirDialogoPassagem>::Obter(SCancelarReservaCx).Abrir(chave))
        FrameVizoPoltrona->CarregarVizoPoltrona();
}

void TFConsHorarioConexaoDlg::mniPassagemPassageiroClick()
{
    if (TServico<TAbrirDialogoPassagem>::Obter(SPassagemPassageiroCx).Abrir(ChaveMarcacaoCx(dtsMarcacao->DataSet())))
        FrameVizoPoltrona->CarregarVizoPoltrona();
}
