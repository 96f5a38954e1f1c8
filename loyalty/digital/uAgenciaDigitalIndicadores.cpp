/*
 * Builds a wizard that asks for an attendant, an event type and a sale period, then shows two
 * result pages, each with a grid, a footer of totals and export and refresh buttons. The controls
 * of the first page are the shared state: every load reads the period from them at the moment it
 * runs. Entering a result page passes through EntrarResultado, which checks the period and picks
 * the load for that page, while the refresh buttons call the same loads directly. Each load
 * detaches its data source, fills the dataset behind a wait message and attaches the source again.
 * Listing reads the current row of the first grid to choose whose sales to fetch.
 */
#include "uAgenciaDigitalIndicadores.h"

#include "AgenciaDigital.h"
#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"

namespace {

const QString SAguardeIndicadores = QStringLiteral("Aguarde enquanto o sistema processa os dados...");

// The kinds' notification, confirmed and percentage columns.
struct TGrupoIndicador {
    // These are dataset field names, used in the constructor to attach footers, so they must match
    // the columns of the tele-sales dataset exactly.
    const char* Notificacoes;
    const char* Confirmadas;
    const char* Percentual;
};
// Each row ties together the three columns of one kind, and the constructor's footer loop walks
// the table, so a kind added here gets its footers without further code there.
constexpr TGrupoIndicador SGruposIndicador[] = {
    {"NotificacoesVendasEscuras", "VendasEscurasConfirmadas", "VendasEscurasConfirmadasPerc"},
    {"NotificacoesVendasReprovadas", "VendasReprovadasConfirmadas", "VendasReprovadasConfirmadasPerc"},
    {"NotificacoesCarrinhoAbandonado", "VCarrinhoAbandonadoConfirm", "VCarrinhoAbandonadoConfirmPerc"},
};

} // namespace

// The order of construction matters: the data sources are handed to the result pages, the pages
// supply the navigators and grids through their Into pointers, and the buttons, footers and grid
// commands are then built on those.
TFAgenciaDigitalIndicadores::TFAgenciaDigitalIndicadores(QWidget* AOwner) : TFBaseDemonstrativo(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FAgenciaDigitalIndicadores"));
    setWindowTitle(QStringLiteral("Demonstrativo de indicadores da agência digital"));
    resize(760, 520);
    // Adapts an action without parameters to the handler signature, which passes a QObject pointer
    // that is ignored here.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // The blank first entry lets the user leave the event type unchosen, since the drop-down list
    // style accepts only listed items.
    std::vector<const char*> tipos = {""};
    // The combo's items are bare char pointers into these byte arrays, so the arrays must outlive
    // them. Being static, the list is converted once, when the first form is built, and later
    // forms reuse it.
    static const QList<QByteArray> tiposUtf8 = [] {
        QList<QByteArray> l;
        for (const QString& t : TiposEventoAgenciaDigital())
            l << t.toUtf8();
        return l;
    }();
    for (const QByteArray& t : tiposUtf8)
        tipos.push_back(t.constData());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Informe os parâmetros e clique em avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtAtendente_Codigo", .Caption = "Atendente", .Width = 8,
                              .OnButtonClick = evento([this] { edtAtendente_CodigoButtonClick(); }),
                              .OnValidate = evento([this] { edtAtendente_CodigoValidate(); }),
                              .Into = &edtAtendente_Codigo},
                             "edtAtendente_Nome", &edtAtendente_Nome),
            {{.Kind = ckComboBox, .Name = "cbxTipoEvento", .Caption = "Tipo de evento", .Width = 20, .Items = tipos,
              .Style = csDropDownList, .Into = &cbxTipoEvento},
             {.Kind = ckGroup, .Name = "grpDataVenda", .Caption = "  Data de venda  ", .Rows = LinhasPeriodo(
                 {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                  .Default = TDateTime::today(), .Into = &edtDataInicial},
                 {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12,
                  .Default = TDateTime::today(), .Into = &edtDataFinal})}},
        })});
    // clang-format on
    dtsTelevendas = FontePagina(this, "Televendas", cdsTelevendas, false);
    // Both sources must exist before the result pages are built, because each page takes its own
    // as Source.
    dtsReservas = FontePagina(this, "Reservas", cdsReservas, false);
    // This dataset has no data source or page of its own: it is filled on demand and handed to the
    // query dialog.
    cdsListar = new TKyClientDataSet(this);
    cdsListar->setObjectName(QStringLiteral("cdsListar"));
    // The navigators are needed only while their buttons are being added, so they stay local
    // instead of becoming members.
    TKywwDBNavigator* navTelevendas = nullptr;
    TKywwDBNavigator* navReservas = nullptr;
    pagTelevendas = MontarPagina(
        this, {.Name = "pagTelevendas",
               .Title = "Televendas",
               .Subtitle = "Resultado encontrado pela consulta.",
               .VisibleButtons = {K::Back, K::Next, K::Cancel},
               .EnabledButtons = {K::Back, K::Next, K::Cancel},
               .Source = dtsTelevendas,
               .Rows = {{.Kind = ckNavigator, .Name = "navTelevendas", .Buttons = {nbsCustom}, .Into = &navTelevendas},
                        {.Kind = ckGrid, .Name = "cxGridTelevendas", .Into = &cxGridTelevendas}}});
    // The last page of the wizard, hence no Next button.
    pagReservas = MontarPagina(
        this, {.Name = "pagReservas",
               .Title = "Reservas",
               .Subtitle = "Resultado encontrado pela consulta.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsReservas,
               .Rows = {{.Kind = ckNavigator, .Name = "navReservas", .Buttons = {nbsCustom}, .Into = &navReservas},
                        {.Kind = ckGrid, .Name = "cxGridReservas", .Into = &cxGridReservas}}});
    // EntrarResultado tells these two pages apart, treating whatever is not pagTelevendas as the
    // reservations page.
    PaginasResultado = {pagTelevendas, pagReservas};

    navTelevendasListar = BotaoNavegador(navTelevendas, {.Name = "navTelevendasListar",
                                                         .Caption = "Listar",
                                                         .Icon = QStyle::SP_FileDialogDetailedView,
                                                         .OnClick = [this] { navTelevendasListarClick(); }});
    navTelevendasExportar = BotaoNavegador(
        navTelevendas, {.Name = "navTelevendasExportar", .Caption = "Exportar", .Icon = QStyle::SP_DialogSaveButton});
    navTelevendasAtualizar = BotaoNavegador(navTelevendas, {.Name = "navTelevendasAtualizar",
                                                            .Caption = "Atualizar",
                                                            .Icon = QStyle::SP_BrowserReload,
                                                            .Hint = "Atualizar dados",
                                                            .OnClick = [this] { CarregarTelevendas(); }});
    navReservasExportar = BotaoNavegador(
        navReservas, {.Name = "navReservasExportar", .Caption = "Exportar", .Icon = QStyle::SP_DialogSaveButton});
    navReservasAtualizar = BotaoNavegador(navReservas, {.Name = "navReservasAtualizar",
                                                        .Caption = "Atualizar",
                                                        .Icon = QStyle::SP_BrowserReload,
                                                        .Hint = "Atualizar dados",
                                                        .OnClick = [this] { CarregarReservas(); }});

    // Footers are keyed by field name and need the grids already created by the pages above.
    cxGridTelevendasRodape = RodapeGrade(*cxGridTelevendas);
    cxGridTelevendasRodape->SetSum(QStringLiteral("Receita"), QStringLiteral("Total R$#,##0.00"));
    cxGridTelevendasRodape->SetSum(QStringLiteral("Quantidade"), QStringLiteral("#,##0"), Qt::AlignHCenter);
    cxGridTelevendasRodape->SetSum(QStringLiteral("ReceitaRetorno"), QStringLiteral("Retorno R$#,##0.00"));
    cxGridTelevendasRodape->SetSum(QStringLiteral("QuantidadeRetorno"), QStringLiteral("#,##0"), Qt::AlignHCenter);
    // A notification column repeats the period's count on every row: its footer is that count.
    for (const TGrupoIndicador& g : SGruposIndicador) {
        // The names are copied into QStrings because the draw callback below keeps them by value
        // and runs after this loop has ended.
        const QString notificacoes = QLatin1String(g.Notificacoes), confirmadas = QLatin1String(g.Confirmadas);
        // With three rows that each repeat 40 notifications, the maximum gives 40, where a sum
        // would give 120.
        cxGridTelevendasRodape->SetMax(notificacoes, QStringLiteral("#,##0"));
        cxGridTelevendasRodape->SetSum(confirmadas, QStringLiteral("#,##0"));
        cxGridTelevendasRodape->SetSum(QLatin1String(g.Percentual), QStringLiteral("#,##0%"));
        // A sum of row percentages is not the percentage of the whole, so the drawn text is worked
        // out from the footer's confirmed and notification figures instead.
        cxGridTelevendasRodape->SetDrawText(
            QLatin1String(g.Percentual), [this, notificacoes, confirmadas](const QString& resumo) {
                return PercentualRodapeIndicador(cxGridTelevendasRodape->Sum(confirmadas).toDouble(),
                                                 cxGridTelevendasRodape->Sum(notificacoes).toDouble(), resumo);
            });
    }
    cxGridReservasRodape = RodapeGrade(*cxGridReservas);
    cxGridReservasRodape->SetSum(QStringLiteral("Quantidade"), QStringLiteral("Total #,##0"), Qt::AlignHCenter);
    cxGridReservasRodape->SetSum(QStringLiteral("Confirmadas"), QStringLiteral("Confirmadas #,##0"), Qt::AlignHCenter);
    for (const char* campo : {"Disponiveis", "Expiradas", "Canceladas", "Substituidas"})
        cxGridReservasRodape->SetSum(QLatin1String(campo), QStringLiteral("#,##0"), Qt::AlignHCenter);
    cxGridReservasRodape->SetSum(QStringLiteral("Percentual"), QStringLiteral("#,##0%"), Qt::AlignHCenter);
    // The ratio again comes from the totals. With rows of 1 confirmed out of 2 and 9 out of 18,
    // the function receives 10 and 20, rather than the two 50% rows being added up to 100%.
    cxGridReservasRodape->SetDrawText(QStringLiteral("Percentual"), [this](const QString& resumo) {
        return PercentualRodapeIndicador(cxGridReservasRodape->Sum(QStringLiteral("Confirmadas")).toDouble(),
                                         cxGridReservasRodape->Sum(QStringLiteral("Quantidade")).toDouble(), resumo);
    });
    // The grid commands receive the footer, so they are created after the footers are configured.
    popTelevendas = ComandosGrade(*cxGridTelevendas, "popTelevendas", cxGridTelevendasRodape, feQuatro);
    popReservas = ComandosGrade(*cxGridReservas, "popReservas", cxGridReservasRodape, feQuatro);
    // The export handlers are set here, apart from their buttons, because they go through the grid
    // commands created just above.
    navTelevendasExportar->OnClick = [this](QObject*) { popTelevendas->Export(); };
    navReservasExportar->OnClick = [this](QObject*) { popReservas->Export(); };
}

// Fills code and name together from the employee picked in the search, which is given the
// active-employee field as its condition. Cancelling leaves both boxes as they were.
void TFAgenciaDigitalIndicadores::edtAtendente_CodigoButtonClick()
{
    TFuncionario f;
    if (!GetBusca().Funcionario(f, false, QStringLiteral("PessoaFuncionario.Ativo")))
        return;
    edtAtendente_Codigo->setText(f.Codigo);
    edtAtendente_Nome->setText(f.Nome.toUpper());
    // The name came with the chosen record, so the code is marked as validated and needs no second
    // lookup.
    edtAtendente_Codigo->setValidated(true);
}

// Looks up the name for a typed code and shows it in capitals, as the search button does.
void TFAgenciaDigitalIndicadores::edtAtendente_CodigoValidate()
{
    // Cleared before the lookup, so that if it throws, the name of the previous attendant does not
    // remain beside the new code.
    edtAtendente_Nome->setText(QString());
    edtAtendente_Nome->setText(NomeAtendenteAgenciaDigital(DM->Connection, edtAtendente_Codigo->Text()).toUpper());
}

// Runs on entering the tele-sales page and from its refresh button. The event type does not take
// part in the query; it only decides which columns are shown.
void TFAgenciaDigitalIndicadores::CarregarTelevendas()
{
    // Detached so that the grid does not follow the dataset while it is refilled. If the load
    // throws, the source stays detached until a later load succeeds.
    dtsTelevendas->setDataSet(nullptr);
    Aguardar(SAguardeIndicadores, [this] {
        CarregarIndicadoresTelevenda(DM->Connection,
                                     {edtDataInicial->Date(), edtDataFinal->Date(), edtAtendente_Codigo->Text()},
                                     *cdsTelevendas);
    });
    // Must come after the load, when the fields exist to be found by name, and before the source
    // is attached, so the grid receives the dataset with these columns already hidden.
    for (const QString& campo : CamposOcultosPorEvento(cbxTipoEvento->Text()))
        cdsTelevendas->FieldByName(campo).setVisible(false);
    dtsTelevendas->setDataSet(cdsTelevendas);
}

// Follows the same detach, load and attach sequence as CarregarTelevendas, with the same period
// and attendant, but the event type has no effect here.
void TFAgenciaDigitalIndicadores::CarregarReservas()
{
    dtsReservas->setDataSet(nullptr);
    Aguardar(SAguardeIndicadores, [this] {
        CarregarReservasAgenciaDigital(
            DM->Connection, {edtDataInicial->Date(), edtDataFinal->Date(), edtAtendente_Codigo->Text()}, *cdsReservas);
    });
    dtsReservas->setDataSet(cdsReservas);
}

// Called with the result page being entered, so moving to a page loads its data afresh from the
// current parameters.
void TFAgenciaDigitalIndicadores::EntrarResultado(WizardPage* Pagina)
{
    // Only the days are compared: the same day at both ends passes, while a start on the 10th with
    // an end on the 9th is refused. When either date is blank the comparison is skipped. The check
    // precedes both loads.
    if (!edtDataInicial->Date().isZero() && !edtDataFinal->Date().isZero()
        && edtDataFinal->Date().datePart() < edtDataInicial->Date().datePart())
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
    if (Pagina == pagTelevendas)
        CarregarTelevendas();
    else
        CarregarReservas();
}

// Lists the individual sales behind the row selected in the tele-sales grid, for the period now in
// the parameters.
void TFAgenciaDigitalIndicadores::navTelevendasListarClick()
{
    // Reading a field needs an open dataset with a current row; otherwise the agent id passed on
    // is 0.
    const int agente = cdsTelevendas->Active() && !cdsTelevendas->IsEmpty()
                           ? cdsTelevendas->FieldByName(QStringLiteral("AgenteId")).AsInteger()
                           : 0;
    Aguardar(SAguardeIndicadores, [&] {
        CarregarTelevendasAtendente(DM->Connection, edtDataInicial->Date(), edtDataFinal->Date(), agente, *cdsListar);
    });
    // The dialog opens after the wait has ended, over the dataset just filled.
    ConsultaDlg(cdsListar, 810, 650, QStringLiteral("Televendas"), QStringLiteral("Listagem das Televendas"));
}

TFAgenciaDigitalIndicadores* ExibirAgenciaDigitalIndicadores()
{
    return ShowForm<TFAgenciaDigitalIndicadores>(nullptr);
}
