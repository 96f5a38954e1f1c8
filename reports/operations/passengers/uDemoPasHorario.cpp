/*
 * Runs a wizard that collects filters, computes a passenger statement into a list of schedule rows
 * and a list of trips, and opens further views from the current row. The controls are the only
 * store of the filters: Parametros() reads them afresh for every computation, print and schedule
 * drill-down. Scrolling the schedule list refilters the trips and then refreshes the buttons, so
 * what can be pressed follows the two current rows. Long work runs under a wait window, which the
 * computation reaches through FEspera. Other screens get in through a registered opener service
 * that pre-fills the form and shows it modally on its results.
 */
#include "uDemoPasHorario.h"

#include "uAreaTrabalho.h"
#include "uCargaDemonstrativo.h"
#include "uDemoIAP.h"
#include "uDemoPasTrecho.h"

#include "DataModule.h"
#include "DemoPorHorario.h"
#include "Formats.h"
#include "Exception.h"
#include "ImpressaoDemoPasHorario.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "ListasSelecao.h"
#include "MenuGradeDemonstrativo.h"
#include "ReceitaTransportada.h"
#include "TextPrint.h"
#include "uLigarCodigo.h"
#include "uParametro.h"
#include "uRSImprimirZeos.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uCadViagem.h"
#include "uConsHorarioAlvos.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uPaginaAgencias.h"
#include "uPaginaGrupoLinha.h"
#include "uPaginaTipoRmd.h"
#include "uServicos.h"
#include "uServicosViagem.h"

#include <QBoxLayout>
#include <QScopeGuard>
#include <QLabel>
#include <QStyle>

using namespace parametrosGestao;

// Builds the pages in code, and the order matters. The parameters page fills the edit and check
// box fields through .Into, MontarDemo comes before anything that touches the navigators and
// grids, and the revenue grid needs its data source first. The base class can ask for button
// states while this is still going on, which is why AtualizarBotoes and HabilitarControles test
// for buttons that are not there yet.
TFDemoPasHorario::TFDemoPasHorario(QWidget* AOwner) : TFBaseDemoHorario(AOwner, {}, {.MestreProprio = true})
{
    setObjectName(QStringLiteral("FDemoPasHorario"));
    setWindowTitle(QStringLiteral("Demonstrativo de passagens por horário"));

    // Describes one code field with a lookup. The company code is text with StrZero 5, while the
    // granting authority is an integer with StrZero 0, because Parametros() reads it with
    // AsInteger.
    const auto codigo = [](const char* nome, const char* rotulo, TKyComboEdit** into, int strZero,
                           TKyDataType tipo = dtString) {
        return TKyLayoutRow{.Kind = ckComboEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = 8,
                            .StrZero = strZero,
                            .DataType = tipo,
                            .Into = into};
    };
    // With beside set, the box shares the row of the previous control; otherwise it starts a new
    // row.
    const auto caixa = [](const char* nome, const char* rotulo, TKyCheckBox** into, bool beside = false) {
        return TKyLayoutRow{.Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = beside, .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros desejados e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao}),
            LinhasPeriodo({.Name = "edtViagem_DataSaidaInicial", .Caption = "Data saída inicial",
                           .Into = &edtViagem_DataSaidaInicial},
                          {.Name = "edtViagem_DataSaidaFinal", .Caption = "Data saída final",
                           .Into = &edtViagem_DataSaidaFinal}),
            {{.Kind = ckEdit, .Name = "edtViagem_HoraSaida", .Caption = "Hora saída", .Width = 6,
              .DataType = dtShortTime, .Into = &edtViagem_HoraSaida},
             {.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 8, .Beside = true,
              .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxHorario_Sentido},
             {.Kind = ckComboBox, .Name = "cbxViagem_Tipo", .Caption = "Tipo de viagem", .Width = 12, .Beside = true,
              .Items = {"", "Normal", "Extra", "Deslocamento"}, .Style = csDropDownList, .Default = 0,
              .Into = &cbxViagem_Tipo}},
            LinhasCodigoNome(codigo("edtEmpresa_Codigo", "Empresa", &edtEmpresa_Codigo, 5), "edtEmpresa_Nome",
                             &edtEmpresa_Nome),
            LinhasCodigoNome(codigo("edtPoderConcedente_Id", "Poder concedente", &edtPoderConcedente_Id, 0, dtInteger),
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            {{.Kind = ckGroup, .Name = "grpSituacao", .Caption = "  Filtrar por situação  ", .Stretch = 0, .Rows = {
                caixa("chkViagemBloqueada", "Bloqueada", &chkViagemBloqueada),
                caixa("chkViagemCancelada", "Cancelada", &chkViagemCancelada, true),
                caixa("chkViagemConcluida", "Concluída", &chkViagemConcluida, true),
                caixa("chkHorarioParalisado", "Paralisado", &chkHorarioParalisado, true)}},
             caixa("chkCalcularAproveitamento", "Calcular o aproveitamento", &chkCalcularAproveitamento),
             caixa("chkCalcularIAPHorario", "Calcular o IAP por horário", &chkCalcularIAPHorario, true),
             caixa("chkCalcularIAPViagem", "Calcular o IAP por viagem", &chkCalcularIAPViagem, true),
             caixa("chkCalcularKmVendidoRodado", "Calcular o km vendido x km rodado e coeficiente da tarifa",
                   &chkCalcularKmVendidoRodado),
             caixa("chkCalcularKmVendidaKmMaximoOferta",
                   "Calcular o km das passagens vendidas e o km máximo das passagens ofertadas",
                   &chkCalcularKmVendidaKmMaximoOferta),
             caixa("chkCalcularPoltronasLivre", "Calcular poltronas livres", &chkCalcularPoltronasLivre),
             caixa("chkCalcularTempoAntecedencia", "Calcular tempo de antecedência", &chkCalcularTempoAntecedencia,
                   true),
             caixa("chkAgruparPorMesLinha", "Agrupar o resultado do demonstrativo por mês e linha",
                   &chkAgruparPorMesLinha)},
        })});
    // clang-format on
    TiposRmd = new TPaginaTipoRmd(this);
    // The page belongs to the picker object; this field is a shortcut to it, as pagGrupoAgencia is
    // for the agencies.
    pagTipoRmd = TiposRmd->pagTipoRmd;
    LigarComuns({.Avulsa = true, .Horarios = true});
    Agencias = new TPaginaAgencias(this, VarianteDemoPasHorario);
    pagGrupoAgencia = Agencias->pagAgencias;

    // The trip buttons are created in a callback handed to MontarDemo, since they attach to
    // navViagem while the page is being put together. The schedule buttons are added to navHorario
    // once the call has returned.
    MontarDemo("Dados estatísticos de passagens por horário.",
               {.NavegadorHorario = true, .BotoesViagem = [this] {
                    navViagemTrecho = BotaoNavegador(navViagem, {.Name = "navViagemTrecho",
                                                                 .Caption = "Trecho",
                                                                 .Icon = QStyle::SP_ArrowRight,
                                                                 .Hint = "Passagens por trecho",
                                                                 .OnClick = [this] { navViagemTrechoClick(); }});
                    navViagemTipoPassagem =
                        BotaoNavegador(navViagem, {.Name = "navViagemTipoPassagem",
                                                   .Caption = "Tipo",
                                                   .Icon = QStyle::SP_FileDialogDetailedView,
                                                   .Hint = "Passagens por tipo",
                                                   .OnClick = [this] { navViagemTipoPassagemClick(); }});
                    navViagemPassagens = BotaoNavegador(navViagem, {.Name = "navViagemPassagens",
                                                                    .Caption = "Passagens",
                                                                    .Icon = QStyle::SP_FileDialogListView,
                                                                    .Hint = "Passagens da viagem",
                                                                    .OnClick = [this] { navViagemPassagensClick(); }});
                }});
    // This button comes from the base class and only gets a shorter caption here; its state is
    // still set in HabilitarControles.
    navViagemDetalhes->setCaption(QStringLiteral("Detalhes"));
    navHorarioTrecho = BotaoNavegador(navHorario, {.Name = "navHorarioTrecho",
                                                   .Caption = "Trecho",
                                                   .Icon = QStyle::SP_ArrowRight,
                                                   .Hint = "Passagens por trecho",
                                                   .OnClick = [this] { navHorarioTrechoClick(); }});
    navHorarioTipoPassagem = BotaoNavegador(navHorario, {.Name = "navHorarioTipoPassagem",
                                                         .Caption = "Tipo",
                                                         .Icon = QStyle::SP_FileDialogDetailedView,
                                                         .Hint = "Passagens por tipo",
                                                         .OnClick = [this] { navHorarioTipoPassagemClick(); }});
    navHorarioIAP = BotaoNavegador(navHorario, {.Name = "navHorarioIAP",
                                                .Caption = "IAP",
                                                .Icon = QStyle::SP_FileDialogInfoView,
                                                .Hint = "Demonstrativo IAP",
                                                .OnClick = [this] { navHorarioIAPClick(); }});
    // A double click presses the grid's "Trecho" when it may be pressed.
    grdHorario->OnDblClick = [this](TDBGrid&) {
        // The double click bypasses the button, so the button's state is tested here to keep the
        // menu rights and the total-row rule in force. KyGuarded wraps the call because it does
        // not pass through the button's own click handling.
        if (navHorarioTrecho->isVisible() && navHorarioTrecho->isEnabled())
            KyGuarded([&] { navHorarioTrechoClick(); });
    };
    grdViagem->OnDblClick = [this](TDBGrid&) {
        if (navViagemTrecho->isVisible() && navViagemTrecho->isEnabled())
            KyGuarded([&] { navViagemTrechoClick(); });
    };
    // The revenue use in red below 50 % and in blue from 70 %, over the statements' colours.
    for (auto [grade, lista] : {std::pair{grdHorario, cdsHorario}, std::pair{grdViagem, cdsViagem}}) {
        // The handler already installed is copied and called first, so the base colours stay and
        // only the font of one column is overridden. The captures are by value because the loop
        // variables are gone when the grid paints.
        const auto cores = grade->OnGetColor;
        grade->OnGetColor = [cores, lista](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
            if (cores)
                cores(g, f, fundo, fonte);
            // A negative row means that no data row is being drawn. The value is then read by that
            // row number and not from the current record, since painting covers rows the cursor is
            // not on.
            const int r = g.DrawnRow();
            if (r < 0 || f.FieldName() != QLatin1String("Aproveitamento"))
                return;
            // Only the sign counts: negative gives red, positive gives blue, and zero keeps the
            // colour set by the earlier handler. With the limits above, 45 % is red, 60 % is
            // unchanged and 70 % is blue.
            const int c = CorAproveitamento(lista->ViewValue(r, f));
            if (c < 0)
                fonte = Qt::red;
            else if (c > 0)
                fonte = Qt::blue;
        };
    }
    // The wizard's finish button serves as the print button; the handler leaves its bool argument
    // untouched.
    pagDemo->onFinishButtonClick = [this](bool&) { Imprimir(); };

    using K = TKyJvWizardButtonKind;
    // Also supplies cdsReceitaTransportada, which is null until this call and is dereferenced at
    // the end of the constructor.
    dtsReceitaTransportada = FontePagina(this, "ReceitaTransportada", cdsReceitaTransportada, false);
    // clang-format off
    pagReceitaTransportada = MontarPagina(this, {.Name = "pagReceitaTransportada", .Title = "Receita transportada",
        .Subtitle = "Dados de passagens transportadas.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Rows = {
            {.Kind = ckGrid, .Name = "grdReceitaTransportada", .Source = dtsReceitaTransportada,
             .Into = &grdReceitaTransportada}}});
    // clang-format on
    grdReceitaTransportada->setReadOnly(true);
    // The footer shares the grid's parent so that it can go into the same layout, directly below
    // the grid. If that layout is not a box layout, the footer is created but not placed in one.
    grdReceitaTransportadaRodape = new TKyDBGridFooter(grdReceitaTransportada, grdReceitaTransportada->parentWidget());
    if (auto* box = qobject_cast<QBoxLayout*>(grdReceitaTransportada->parentWidget()->layout()))
        box->insertWidget(box->indexOf(grdReceitaTransportada) + 1, grdReceitaTransportadaRodape);
    for (const char* f : CamposSomaReceitaTransportada())
        grdReceitaTransportadaRodape->SetSum(QString::fromLatin1(f), QStringLiteral("#,##0.00"));
    // Counts rows by Venda_Id, next to the money sums set in the loop above.
    grdReceitaTransportadaRodape->SetCount(QStringLiteral("Venda_Id"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    popReceitaTransportada = MenuGradeDemonstrativo(*grdReceitaTransportada, "4");
    PrepararReceitaTransportada(*cdsReceitaTransportada);
    PrepararDemoPasHorario(*cdsHorario, *cdsViagem);
}

TFDemoPasHorario::~TFDemoPasHorario() = default;

// The base set-up goes first. The last call gives the buttons a correct state before anything has
// been computed, when both lists may still be closed.
void TFDemoPasHorario::FormCreate()
{
    TFBaseDemoHorario::FormCreate();
    CentrarNaAreaDeTrabalho(this);
    // Without the right to this action the revenue page stays in the wizard but is disabled.
    pagReceitaTransportada->setEnabled(DM->ActionList.Permitido("actVisualizarReceitaTransportada"));
    HabilitarControles();
}

// The base may call this during construction, before the callback given to MontarDemo has made the
// trip buttons. The null test limits such an early call to the base's part.
void TFDemoPasHorario::AtualizarBotoes()
{
    TFBaseDemoHorario::AtualizarBotoes();
    if (navViagemPassagens)
        HabilitarControles();
}

// The trips are filtered before the buttons are refreshed, because HabilitarControles looks at the
// current trip. In the reverse order the trip buttons would reflect the previous schedule's trips.
void TFDemoPasHorario::cdsHorarioAfterScroll()
{
    FiltrarViagensPasHorario(*cdsHorario, *cdsViagem);
    HabilitarControles();
}

// Recomputes every button state from the current rows and the main menu, so it can be called at
// any time and as often as needed. It has to run after each change of row or of list contents.
void TFDemoPasHorario::HabilitarControles()
{
    TFBaseDemoHorario::HabilitarControles();
    // These are the last buttons created on each navigator, so when both exist all the others used
    // below exist too.
    if (!navViagemPassagens || !navHorarioIAP)
        return;
    // An open, non-empty list is not enough: a row without Viagem_Id is not a trip, and the trip
    // buttons must not act on it.
    const bool viagem = cdsViagem->Active() && !cdsViagem->IsEmpty() && !cdsViagem->FieldByName("Viagem_Id").IsNull();
    // Besides menu visibility and rights, this passes whether an opener for the tickets screen is
    // registered. navViagemPassagensClick fetches that service without a test of its own, so it
    // depends on the button state decided here.
    const TEstadoBotoesPasHorario b =
        EstadoBotoesPasHorario({.ViagemAtual = viagem,
                                .PassagensVisivel = ItemPrincipalVisivel("mniConsPasHorario"),
                                .PassagensPermitido = ItemPrincipalPermitido("mniConsPasHorario"),
                                .PassagensRegistrado = TServico<TAbrirPassagensHorario>::Registrado(),
                                .CadViagemVisivel = ItemPrincipalVisivel("mniCadViagem"),
                                .CadViagemPermitido = ItemPrincipalPermitido("mniCadViagem")});
    // "Tipo" of a schedule row (a total has no line code), and of a current trip.
    const bool linha =
        cdsHorario->Active() && !cdsHorario->IsEmpty() && !cdsHorario->FieldByName("Linha_Codigo").AsString().isEmpty();
    // These two disappear on a total row, while the stretch button below stays in place and is
    // only disabled. Moving from a schedule to a total therefore hides "Tipo" and "IAP" and greys
    // "Trecho".
    navHorarioTipoPassagem->setVisible(linha);
    navHorarioIAP->setVisible(linha);
    // "Trecho" with the stretch statement's menu item and its right.
    const bool trechoVisivel = ItemPrincipalVisivel("mniDemoPasTrecho");
    // Visibility follows the menu item alone; enabling also needs the right and a usable row. A
    // user who sees the item but lacks the right gets a greyed button.
    const bool trechoPermitido = ItemPrincipalPermitido("mniDemoPasTrecho");
    navHorarioTrecho->setVisible(trechoVisivel);
    navHorarioTrecho->setEnabled(trechoVisivel && trechoPermitido && linha);
    navViagemTrecho->setVisible(trechoVisivel);
    navViagemTrecho->setEnabled(trechoVisivel && trechoPermitido && viagem);
    // Depends only on a current trip, because the ticket types open in the generic viewer and have
    // no menu item to follow.
    navViagemTipoPassagem->setEnabled(viagem);
    navViagemPassagens->setVisible(b.PassagensVisivel);
    navViagemPassagens->setEnabled(b.PassagensHabilitado);
    navViagemDetalhes->setVisible(b.DetalhesVisivel);
    navViagemDetalhes->setEnabled(b.DetalhesHabilitado);
}

// Stops at the first problem by raising, so the order here is the order in which the user meets
// the messages. Each code is validated before ExigirCadastrado looks at it with its description,
// so that the check works on the code just typed.
void TFDemoPasHorario::ValidarParametros()
{
    edtLinha_Codigo->Validate();
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
    ExigirPreenchido(edtViagem_DataSaidaInicial);
    ExigirPreenchido(edtViagem_DataSaidaFinal);
    const TDateTime de = Data(edtViagem_DataSaidaInicial), ate = Data(edtViagem_DataSaidaFinal);
    using F = TFalhaPeriodoPasHorario;
    // The failing cases have no break because raising leaves the method. An empty start and an
    // inverted period both point at the start date, and an empty end at the end date. A period
    // over two different years has no single wrong field, so it is raised without a control.
    switch (const F falha = VerificarPeriodoPasHorario(de, ate)) {
    case F::Nenhuma: break;
    case F::InicialVazia:
    case F::Invertido: RaiseControlError(edtViagem_DataSaidaInicial->Editor(), MensagemPeriodoPasHorario(falha));
    case F::FinalVazia: RaiseControlError(edtViagem_DataSaidaFinal->Editor(), MensagemPeriodoPasHorario(falha));
    case F::AnosDiferentes: RaiseError(MensagemPeriodoPasHorario(falha));
    }
    edtViagem_HoraSaida->Validate();
    edtEmpresa_Codigo->Validate();
    ExigirCadastrado(edtEmpresa_Codigo, edtEmpresa_Nome, QStringLiteral("Empresa não cadastrada ou indisponível: %s"));
    edtPoderConcedente_Id->Validate();
    ExigirCadastrado(edtPoderConcedente_Id, edtPoderConcedente_Descricao,
                     QStringLiteral("Poder concedente não cadastrado ou indisponível: %s"));
}

// ToPage is a reference that the base may change, so it is compared only after the base call. The
// page being left is read before that call, so the direction is measured from the real starting
// point.
void TFDemoPasHorario::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseDemoHorario::AssistenteActivePageChanging(ToPage);
    // Loads only when moving forward, and again on each such move, so the tickets match the
    // parameters as they then stand. The test relies on the revenue page's position in the wizard.
    // With no active page yet, nothing is loaded.
    if (de && ToPage == pagReceitaTransportada && Assistente->indexOf(de) < Assistente->indexOf(ToPage))
        CarregarReceitaTransportada();
}

// The :: in the call below selects the free function of the same name; without it the name would
// resolve to this member, which takes no arguments.
void TFDemoPasHorario::CarregarReceitaTransportada()
{
    const TParametrosDemoPasHorario p = Parametros();
    // The grid is detached so that it does not follow the list while it is being filled.
    dtsReceitaTransportada->setDataSet(nullptr);
    // Attaches the list again on every way out, including an exception from the query; otherwise
    // the grid would stay empty for the rest of the form's life.
    auto religar = qScopeGuard([this] { dtsReceitaTransportada->setDataSet(cdsReceitaTransportada); });
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados das receitas transportadas..."),
         .Cancelar = false},
        [&](TKyWaitDlg&) { ::CarregarReceitaTransportada(DM->ConnectionLeitura, p, *cdsReceitaTransportada); });
}

// Takes a snapshot of the controls and checks nothing; ValidarParametros does the checking.
// Although const, it moves the cursor of the RMD-type list.
TParametrosDemoPasHorario TFDemoPasHorario::Parametros() const
{
    TParametrosDemoPasHorario p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.Horario_Sentido = cbxHorario_Sentido->Text();
    p.DataInicial = Data(edtViagem_DataSaidaInicial);
    p.DataFinal = Data(edtViagem_DataSaidaFinal);
    p.HoraSaida = Hora(edtViagem_HoraSaida);
    p.Viagem_Tipo = cbxViagem_Tipo->Text();
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    // An empty field becomes 0 explicitly, without asking an empty control for its number.
    p.PoderConcedente_Id = edtPoderConcedente_Id->IsNull() ? 0 : edtPoderConcedente_Id->AsInteger();
    p.Bloqueada = chkViagemBloqueada->isChecked();
    p.Cancelada = chkViagemCancelada->isChecked();
    p.Concluida = chkViagemConcluida->isChecked();
    p.Paralisado = chkHorarioParalisado->isChecked();
    p.CalcularAproveitamento = chkCalcularAproveitamento->isChecked();
    p.CalcularIAPHorario = chkCalcularIAPHorario->isChecked();
    p.CalcularIAPViagem = chkCalcularIAPViagem->isChecked();
    p.CalcularKmVendidoRodado = chkCalcularKmVendidoRodado->isChecked();
    p.CalcularKmVendidaKmMaximoOferta = chkCalcularKmVendidaKmMaximoOferta->isChecked();
    p.CalcularPoltronasLivre = chkCalcularPoltronasLivre->isChecked();
    p.CalcularTempoAntecedencia = chkCalcularTempoAntecedencia->isChecked();
    p.AgruparPorMesLinha = chkAgruparPorMesLinha->isChecked();
    TKyClientDataSet& rmd = *TiposRmd->cdsTipoRmd;
    // A closed list leaves TiposRmd empty. An open one has any pending edit settled first, since
    // the loop is about to move the cursor, and each row's code is then collected.
    if (rmd.Active()) {
        rmd.CheckBrowseMode();
        for (rmd.First(); !rmd.Eof(); rmd.Next())
            p.TiposRmd << rmd.FieldByName("Codigo").Value();
        // The loop ends past the last row, so the cursor is put back on a real record for the
        // picker's grid.
        rmd.First();
    }
    p.Linhas = Linhas->Ids();
    // The schedule list is optional on this page; when it is absent Horarios keeps its empty
    // default.
    if (Linhas->cdsHorarioPorLinha)
        p.Horarios = HorariosLista(*Linhas->cdsHorarioPorLinha);
    p.Agencias = Agencias->Ids();
    return p;
}

// Does the computation without any window of its own and keeps the returned text in FInformacao.
// The :: again selects the free function over the member of the same name.
void TFDemoPasHorario::ProcessarDemonstrativo()
{
    FInformacao = ::CalcularDemonstrativo(DM->ConnectionLeitura, Parametros(), DiasPorConsulta(DM->ConnectionLeitura),
                                          *cdsHorario, *cdsViagem, [this](const QString& t) {
                                              // Progress text goes to the wait window only while
                                              // CalcularDemonstrativo has one open, so this method
                                              // also works when called without it.
                                              if (FEspera)
                                                  FEspera->setMsg(t);
                                          });
}

// Adds the wait window around ProcessarDemonstrativo. The button refresh and the message come
// after the wait is over, and an exception skips both, so a failed run does not show the text of
// an earlier one.
void TFDemoPasHorario::CalcularDemonstrativo()
{
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg& espera) {
        FEspera = &espera;
        // The window belongs to AguardarDemonstrativo and is lent only for this callback. Clearing
        // the pointer on every exit, exceptions included, keeps ProcessarDemonstrativo from
        // writing to a window that is gone.
        auto sem = qScopeGuard([this] { FEspera = nullptr; });
        ProcessarDemonstrativo();
    });
    HabilitarControles();
    InfoMsg(FInformacao);
}

// Prints the schedule rows already in the list without recomputing. With no rows, or when the
// printer dialog is not accepted, it ends without a message.
void TFDemoPasHorario::Imprimir()
{
    if (!cdsHorario->Active() || cdsHorario->IsEmpty())
        return;
    if (!TextPrinterSetup(QStringLiteral("Configurar impressora"), this))
        return;
    const TParametrosDemoPasHorario p = Parametros();
    // May come back as zero, in which case the report is stamped with this computer's clock
    // instead.
    const TDateTime agora = DM->Seccionamento_DataHora();
    TextJob job;
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        // Holds the linked controls still while the report walks through the same list that the
        // grid shows; they are released when the callback ends.
        const DisabledControls quieto(*cdsHorario);
        MontarImpressaoDemoPasHorario(
            job, *cdsHorario,
            {.DataInicial = p.DataInicial,
             .DataFinal = p.DataFinal,
             .Linha_Codigo = p.Linha_Codigo,
             .Linha_Descricao = edtLinha_Descricao->Text(),
             .NomeEmpresaSistema = GetParametro().AsString(QStringLiteral("NomeEmpresaSistema")),
             .Agora = (agora.isZero() ? TDateTime::now() : agora).toQDateTime()});
    });
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Visualização do relatório");
    opcoes.setupCaption = QStringLiteral("Configurar impressora");
    opcoes.rawPrinter = RsImpressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

// Only the schedule key and the period are passed on, so the other filters of the form do not
// narrow this view. The query is still owned by q, which has to outlive the dialog that borrows
// it.
void TFDemoPasHorario::ExibirPassagensPorTipo(const QString& Linha_Codigo, const QString& Sentido, TDateTime HoraSaida,
                                              TDateTime DataInicial, TDateTime DataFinal)
{
    auto q = AbrirPassagensPorTipo(DM->ConnectionLeitura, Linha_Codigo, Sentido, HoraSaida, DataInicial, DataFinal);
    ConsultaDlg(q.get(), 700, 400, QStringLiteral("Demonstrativo"),
                QStringLiteral("Aproveitamento por tipo de passagem."));
}

void TFDemoPasHorario::navHorarioTrechoClick()
{
    // A total row has no line code and so no schedule to open. The test is repeated here because
    // the method is public and can be called without the button.
    if (!cdsHorario->Active() || cdsHorario->IsEmpty() || cdsHorario->FieldByName("Linha_Codigo").AsString().isEmpty())
        return;
    const TParametrosDemoPasHorario p = Parametros();
    TDateTime de = p.DataInicial, ate = p.DataFinal;
    // When grouping, one row stands for one month, so the period is cut down to it. With a form
    // period from 10 January to 20 March, a February row opens February only. A month of 0 or less
    // leaves the whole period.
    if (p.AgruparPorMesLinha && cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger() > 0)
        AjustarPeriodoMes(cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger(), de, ate);
    // The RMD-type list itself is handed over, so the stretch statement starts from the same
    // choice of types.
    AbrirDemoPasTrecho(cdsHorario->FieldByName("Linha_Codigo").AsString(),
                       cdsHorario->FieldByName("Horario_Sentido").AsString(),
                       cdsHorario->FieldByName("Viagem_HoraSaida").AsDateTime(), de, ate, TiposRmd->cdsTipoRmd);
}

// Packs the current schedule row into the input of the IAP statement: the key and quantities as
// values, plus a ready-made text summary. The figures come from the row already computed and are
// not queried again.
void TFDemoPasHorario::navHorarioIAPClick()
{
    if (!cdsHorario->Active() || cdsHorario->IsEmpty() || cdsHorario->FieldByName("Linha_Codigo").AsString().isEmpty())
        return;
    const TParametrosDemoPasHorario p = Parametros();
    TLinhaHorarioIAP l;
    // An alias into l, so everything assigned through i is already in the object passed on at the
    // end.
    TParametrosDemoIAP& i = l.Parametros;
    i.Linha_Codigo = cdsHorario->FieldByName("Linha_Codigo").AsString();
    i.Sentido = cdsHorario->FieldByName("Horario_Sentido").AsString();
    i.DataInicial = p.DataInicial;
    i.DataFinal = p.DataFinal;
    if (p.AgruparPorMesLinha && cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger() > 0)
        AjustarPeriodoMes(cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger(), i.DataInicial, i.DataFinal);
    // A row without a departure time leaves HoraSaida unset, which is not the same as midnight.
    // The summary below then shows an empty time.
    if (!cdsHorario->FieldByName("Viagem_HoraSaida").IsNull())
        i.HoraSaida = cdsHorario->FieldByName("Viagem_HoraSaida").AsDateTime().timePart();
    i.Horario_Id = cdsHorario->FieldByName("Horario_Id").AsInteger();
    i.Bloqueada = chkViagemBloqueada->isChecked();
    i.Cancelada = chkViagemCancelada->isChecked();
    i.Concluida = chkViagemConcluida->isChecked();
    i.KmPercurso = cdsHorario->FieldByName("KmPercurso").AsFloat();
    i.QtdViagem = cdsHorario->FieldByName("QtdViagem").AsInteger();
    i.QtdPoltrona = cdsHorario->FieldByName("QtdPoltrona").AsInteger();
    l.Linha_Descricao = DM->Linha_Descricao(i.Linha_Codigo);
    const auto texto = [this](const char* f) { return cdsHorario->FieldByName(f).AsString(); };
    const auto valor = [this](const char* f) { return cdsHorario->FieldByName(f).AsFloat(); };
    // Each label is padded with dots to 14 characters before the colon, so the values line up in a
    // fixed-width font. "Linha" takes 9 dots and "Receita/Viagem" none; a new label should keep
    // that width.
    l.Resumo = {QStringLiteral("Linha.........: ") + i.Linha_Codigo,
                QStringLiteral("Horário.......: ")
                    + (i.HoraSaida ? i.HoraSaida->toQTime().toString(QStringLiteral("hh:mm")) : QString()),
                QStringLiteral("Sentido.......: ") + i.Sentido,
                QStringLiteral("Tipo..........: ") + texto("Viagem_Tipo"),
                QStringLiteral("Passagens.....: ") + texto("QtdPassagem"),
                QStringLiteral("Receita.......: ") + FormatValue2(valor("Receita")),
                QStringLiteral("Viagens.......: ") + texto("QtdViagem"),
                QStringLiteral("Receita/Viagem: ") + FormatValue2(valor("ReceitaPorViagem")),
                QStringLiteral("Km percurso...: ") + FormatValue1(valor("KmPercurso")),
                QStringLiteral("Receita/Km....: ") + FormatValue2(valor("ReceitaPorKm")),
                QStringLiteral("Lugares.......: ") + texto("QtdPoltrona"),
                QStringLiteral("Receita máxima: ") + FormatValue2(valor("ReceitaMaxima")),
                QStringLiteral("Aproveitamento: ") + FormatPercent2(valor("Aproveitamento"))};
    AbrirDemoIAP(l);
}

void TFDemoPasHorario::navViagemTrechoClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty())
        return;
    // A trip has one departure date, so it serves as both ends of the period and no month
    // adjustment is needed.
    const TDateTime data = cdsViagem->FieldByName("Viagem_DataSaida").AsDateTime();
    AbrirDemoPasTrecho(cdsViagem->FieldByName("Linha_Codigo").AsString(),
                       cdsViagem->FieldByName("Horario_Sentido").AsString(),
                       cdsViagem->FieldByName("Viagem_HoraSaida").AsDateTime(), data, data, TiposRmd->cdsTipoRmd);
}

// Takes the key from the current schedule row and refuses totals, as the stretch button does, but
// shows ticket types in the viewer.
void TFDemoPasHorario::navHorarioTipoPassagemClick()
{
    if (!cdsHorario->Active() || cdsHorario->IsEmpty() || cdsHorario->FieldByName("Linha_Codigo").AsString().isEmpty())
        return;
    // The form's period, narrowed to the row's month when grouping by month.
    const TParametrosDemoPasHorario p = Parametros();
    TDateTime de = p.DataInicial, ate = p.DataFinal;
    if (p.AgruparPorMesLinha && cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger() > 0)
        AjustarPeriodoMes(cdsHorario->FieldByName("Viagem_DataSaida_Mes").AsInteger(), de, ate);
    ExibirPassagensPorTipo(cdsHorario->FieldByName("Linha_Codigo").AsString(),
                           cdsHorario->FieldByName("Horario_Sentido").AsString(),
                           cdsHorario->FieldByName("Viagem_HoraSaida").AsDateTime(), de, ate);
}

void TFDemoPasHorario::navViagemTipoPassagemClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty())
        return;
    // The same date is both start and end, which limits the view to this departure's day.
    const TDateTime data = cdsViagem->FieldByName("Viagem_DataSaida").AsDateTime();
    ExibirPassagensPorTipo(cdsViagem->FieldByName("Linha_Codigo").AsString(),
                           cdsViagem->FieldByName("Horario_Sentido").AsString(),
                           cdsViagem->FieldByName("Viagem_HoraSaida").AsDateTime(), data, data);
}

void TFDemoPasHorario::navViagemPassagensClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty())
        return;
    // This service takes text, so a trip of 5 March 2024 at 07:30 is sent as "05/03/2024" and
    // "07:30". The direction comes last here, unlike in the other openers; since all four
    // arguments are strings, the compiler would not notice a swap.
    TServico<TAbrirPassagensHorario>::Obter().Abrir(
        cdsViagem->FieldByName("Linha_Codigo").AsString(),
        cdsViagem->FieldByName("Viagem_DataSaida").AsDateTime().toQDate().toString(QStringLiteral("dd/MM/yyyy")),
        cdsViagem->FieldByName("Viagem_HoraSaida").AsDateTime().toQTime().toString(QStringLiteral("hh:mm")),
        cdsViagem->FieldByName("Horario_Sentido").AsString());
}

TFDemoPasHorario* ExibirDemoPasHorario()
{
    return ShowForm<TFDemoPasHorario>(nullptr);
}

// The form is owned here and destroyed on return, whether or not it was shown. The steps imitate a
// user: fill in the parameters page, then move on to the results.
void AbrirDemoPasHorario(const QString& Linha_Codigo, const QString& Sentido, TDateTime DataSaidaInicial,
                         TDateTime DataSaidaFinal, TDateTime HoraSaida)
{
    std::unique_ptr<TFDemoPasHorario> f(CreateForm<TFDemoPasHorario>());
    f->Assistente->setActivePage(f->pagMestre);
    f->edtLinha_Codigo->setText(Linha_Codigo);
    // Text set from code is not left by the user as typed text is, so the validation is called
    // explicitly before the wizard moves on.
    f->edtLinha_Codigo->Validate();
    SelecionarItem(f->cbxHorario_Sentido, Sentido);
    // Only the date part goes into the date fields; the departure time travels separately as
    // "hh:mm".
    f->edtViagem_DataSaidaInicial->setAsDate(DataSaidaInicial.datePart());
    f->edtViagem_DataSaidaFinal->setAsDate(DataSaidaFinal.datePart());
    f->edtViagem_HoraSaida->setText(HoraSaida.timePart().toQTime().toString(QStringLiteral("hh:mm")));
    f->Assistente->setActivePage(f->pagDemo);
    // The move to the results can be refused, for instance by a parameter check, and the wizard
    // then stays on another page. In that case the form is dropped without being shown.
    if (f->Assistente->activePage() == f->pagDemo)
        f->ShowModal();
}

namespace {

// Adapts the function above to the service interface, so callers can open this statement without
// including the form. It holds no state, so one instance serves every call.
class TAbrirDemoPasHorarioTS : public TAbrirDemoPassagens {
public:
    void Abrir(const QString& Linha_Codigo, const QString& Sentido, TDateTime DataSaidaInicial,
               TDateTime DataSaidaFinal, TDateTime HoraSaida) override
    {
        AbrirDemoPasHorario(Linha_Codigo, Sentido, DataSaidaInicial, DataSaidaFinal, HoraSaida);
    }
};

} // namespace

// Has to run before anyone asks for the opener or the service. The first entry opens the form
// blank by name; the second is found through the TAbrirDemoPassagens interface and opens it
// pre-filled. The registry takes ownership of the service object.
void RegistrarDemoPasHorario()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoPasHorario"), [] { ExibirDemoPasHorario(); });
    TServico<TAbrirDemoPassagens>::Registrar(QStringLiteral("TFDemoPasHorario"),
                                             std::make_unique<TAbrirDemoPasHorarioTS>());
}
