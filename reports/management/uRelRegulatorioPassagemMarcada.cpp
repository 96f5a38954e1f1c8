/*
 * Lists marked tickets for a regulatory report, filtered by the criteria of a shared main page and
 * by an editable list of ticket types. The type list may be preloaded from settings, and each code
 * in it is completed from the database by one helper, whether it was typed, searched or preloaded.
 * Reaching the ticket page, or pressing the refresh button, gathers the parameters and reloads
 * cdsPassagem. The grid, its footer, the printing, the details and the electronic ticket link then
 * work on that dataset.
 */
#include "uRelRegulatorioPassagemMarcada.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyGridExport.h"
#include "KyGridGrupos.h"
#include "KyGridTexts.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "ListaPassagemMarcada.h"
#include "ParametrosGestao.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uParametro.h"
#include "uPrincipalRelPassagem.h"
#include "uRSClientZeos.h"

#include <QAction>
#include <QDesktopServices>
#include <QLayout>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QUrl>

using namespace parametrosGestao;

namespace {

// The placeholder receives the padded code, so typing 5 reports 05.
const QString STipoInvalido = QStringLiteral("Tipo de bilhete não cadastrado ou inválido %s");

// The type of the code into the list's current row (being edited); unknown raises.
void PreencherTipo(TKyClientDataSet& Lista, const QString& Texto)
{
    // Pads with zeros on the left to two characters: "5" becomes "05", while "12" and "123" stay
    // as they are.
    const QString codigo = Texto.trimmed().rightJustified(2, u'0');
    auto q = KyOpenQuery(DM->ConnectionLeitura,
                         QStringLiteral("SELECT Id, Codigo, Descricao FROM TipoBilhete WHERE Codigo = :Codigo"),
                         {{"Codigo", codigo}});
    if (q->IsEmpty())
        RaiseErrorFmt(STipoInvalido, {codigo});
    // The values are forced because Descricao is read-only to the user, and because the OnSetText
    // of Codigo itself calls this function. The caller must already have the row in insert or edit
    // state. The description is cut to 50 characters, the size of the field created in Preparar.
    Lista.ForceValue(QStringLiteral("Id"), q->FieldByName("Id").Value());
    Lista.ForceValue(QStringLiteral("Codigo"), codigo);
    Lista.ForceValue(QStringLiteral("Descricao"), q->FieldByName("Descricao").AsString().left(50));
}

} // namespace

// Accepts commas, white space or a mixture as separators: "1, 2 3,,4" gives 1, 2, 3 and 4. An
// empty setting gives an empty list.
QStringList CodigosTiposBilhete(const QString& Valor)
{
    return Valor.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
}

TFRelRegulatorioPassagemMarcada::TFRelRegulatorioPassagemMarcada(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelRegulatorioPassagemMarcada"));
    setWindowTitle(QStringLiteral("Relatório regulatório de passagens marcadas"));
    resize(1000, 640);
    Principal = new TPrincipalRelPassagem(this, -1);
    // The order of the items matters, because Parametros passes the selected index on as
    // AgruparPor: 0 is the issuing agency and 4 is the state.
    MontarControles(pagMestre, {{.Kind = ckRadioGroup,
                                 .Name = "radAgruparPor",
                                 .Caption = " Agrupar e ordenar por ",
                                 .Items = {"Agência emitente", "Embarque", "Desembarque", "Itinerário", "UF"},
                                 .Default = 0,
                                 .Columns = 5,
                                 .Into = &radAgruparPor}});
    TKyDataSource* dtsTiposBilhetes = FontePagina(this, "TiposBilhetes", cdsTiposBilhetes);
    TKywwDBNavigator* navTipos = nullptr;
    pagBilhetes =
        MontarPagina(this, {.Name = "pagBilhetes",
                            .Title = "Bilhetes",
                            .Subtitle = "Informe os tipos de bilhetes e clique em Avançar.",
                            .Source = dtsTiposBilhetes,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navTiposBilhetes",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel},
                                      .Into = &navTipos},
                                     {.Kind = ckGrid, .Name = "grdTiposBilhetes", .Into = &grdTiposBilhetes}}});
    grdTiposBilhetes->setExOptions(grdTiposBilhetes->ExOptions() << dgAllowInsert << dgAllowDelete);
    // The button acts on the Codigo column alone. The chosen code goes through PreencherTipo like
    // a typed one, so all three fields are filled the same way.
    grdTiposBilhetes->OnEditButtonClick = [this](TDBGrid& g) {
        if (!g.SelectedField()
            || g.SelectedField()->FieldName().compare(QStringLiteral("Codigo"), Qt::CaseInsensitive) != 0)
            return;
        TTipoBilhete t;
        if (!GetBusca().TipoBilhete(t))
            return;
        // The user may press the button on a row that is only being browsed; it has to enter edit
        // state before PreencherTipo writes to it.
        if (!cdsTiposBilhetes->IsEditing())
            cdsTiposBilhetes->Edit();
        PreencherTipo(*cdsTiposBilhetes, t.Codigo);
    };
    // Set on each layout change instead of once here, since the fields are not created until
    // Preparar runs.
    grdTiposBilhetes->OnLayoutChanged = [](TKyDBGrid& g) { g.SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis); };

    dtsPassagem = FontePagina(this, "Passagem", cdsPassagem, false);
    TKywwDBNavigator* nav = nullptr;
    pagPassagem =
        MontarPagina(this, {.Name = "pagPassagem",
                            .Title = "Passagens",
                            .Subtitle = "Passagens conforme criterios do relatório.",
                            .VisibleButtons = {K::Back, K::Cancel},
                            .EnabledButtons = {K::Back, K::Cancel},
                            .Source = dtsPassagem,
                            .Rows = {{.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &nav},
                                     {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem}}});
    navPassagemAtualizar = BotaoNavegador(nav, {.Name = "navPassagemAtualizar",
                                                .Caption = "Atualizar",
                                                .Icon = QStyle::SP_BrowserReload,
                                                .OnClick = [this] { CarregarPassagens(); }});
    navPassagemDetalhes = BotaoNavegador(
        nav, {.Name = "navPassagemDetalhes", .Caption = "Detalhes", .Icon = QStyle::SP_FileDialogContentsView});
    navPassagemDetalhes->OnClick = [this](QObject*) {
        // A detail needs a current row, so the click does nothing before the first load or on an
        // empty result.
        if (cdsPassagem->Active() && !cdsPassagem->IsEmpty())
            AbrirDetalhePassagemDaLinha(*cdsPassagem);
    };
    VincularServico<IDetalhePassagem>(navPassagemDetalhes);
    navPassagemImprimir = BotaoNavegador(nav, {.Name = "navPassagemImprimir",
                                               .Caption = "Imprimir",
                                               .Icon = QStyle::SP_FileDialogDetailedView,
                                               .Hint = "Imprimir"});
    // Hands the loaded dataset itself to the report, so what is printed comes from the last load
    // and not from parameters changed since then.
    navPassagemImprimir->OnClick = [this](QObject*) {
        if (!cdsPassagem->Active())
            return;
        TRSClientZeos rs;
        rs.setConnection(&DM->Connection);
        rs.setRelatorio(121);
        rs.setDataSet(cdsPassagem);
        rs.Execute();
    };
    // Shared by the navigator button and the context menu item, so both export the grid with the
    // same options.
    const auto exportar = [this] {
        TKyExportOptions opcoes;
        opcoes.Filter = KyExportFilterXlsx();
        opcoes.DefaultExt = QStringLiteral("xlsx");
        opcoes.Aguardar = true;
        KyExportarGrade(*grdPassagem, opcoes);
    };
    navPassagemExportar = BotaoNavegador(nav, {.Name = "navPassagemExportar",
                                               .Caption = "Exportar",
                                               .Icon = QStyle::SP_DialogSaveButton,
                                               .Hint = "Exportar relatório",
                                               .OnClick = [exportar] { exportar(); }});
    navPassagemBPe = BotaoNavegador(nav, {.Name = "navPassagemBPe",
                                          .Caption = "BP-e",
                                          .Icon = QStyle::SP_DriveNetIcon,
                                          .Hint = "Consultar BP-e on line",
                                          .OnClick = [this] { navPassagemBPeClick(); }});
    grdPassagem->setReadOnly(true);
    KyCarregarTextosGrade(*grdPassagem);
    // The footer is added to the layout of the grid's own parent, which places it in the same page
    // as the grid. It counts tickets by Bilhete and sums the listed money columns.
    grdPassagemRodape = new TKyDBGridFooter(grdPassagem, grdPassagem->parentWidget());
    grdPassagem->parentWidget()->layout()->addWidget(grdPassagemRodape);
    grdPassagemRodape->SetCount(QStringLiteral("Bilhete"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    for (const char* c : {"Tarifa", "Seguro", "TaxaDeEmbarque", "Pedagio", "Balsa", "IntermediacaoValor",
                          "TaxaServicoValor", "Descontos", "TotalPago", "ValorAcrescimo"})
        grdPassagemRodape->SetSum(QLatin1String(c), QStringLiteral("#,##0.00"));
    // These two sums belong to the groups the user forms in the grid and are separate from the
    // footer totals.
    TKyAgrupamentoGrade* grupos = KyAgrupamentoGrade(*grdPassagem);
    grupos->Grupos().SetSoma(QStringLiteral("TotalPago"), QStringLiteral("Total pago: #,##0.00"));
    grupos->Grupos().SetSoma(QStringLiteral("Tarifa"), QStringLiteral("Tarifa: #,##0.00"));
    // The export entry is appended to the menu the grid prepares for itself, after a separator, so
    // the grid's own entries remain.
    popPassagem = grdPassagem->PrepareContextMenu();
    popPassagem->setObjectName(QStringLiteral("popPassagem"));
    popPassagem->addSeparator();
    mniExportar = popPassagem->addAction(QStringLiteral("Exportar"));
    mniExportar->setObjectName(QStringLiteral("mniExportar"));
    KyConnect(mniExportar, &QAction::triggered, this, exportar);
}

TFRelRegulatorioPassagemMarcada::~TFRelRegulatorioPassagemMarcada() = default;

// Preparar fills the type list here and not in the constructor. The details button follows the
// main menu item of the same function: it is shown when that item is visible and enabled only when
// the item is also permitted.
void TFRelRegulatorioPassagemMarcada::FormCreate()
{
    TFBaseAssMap::FormCreate();
    Principal->Iniciar();
    Preparar();
    navPassagemDetalhes->setVisible(ItemPrincipalVisivel("mniConsDetalhePassagem"));
    navPassagemDetalhes->setEnabled(ItemPrincipalVisivel("mniConsDetalhePassagem")
                                    && ItemPrincipalPermitido("mniConsDetalhePassagem"));
}

// Creates the type list and its input rules, then preloads it if the settings ask for that. A
// preloaded code missing from TipoBilhete raises out of this method and so out of FormCreate.
void TFRelRegulatorioPassagemMarcada::Preparar()
{
    cdsTiposBilhetes->Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                             {"Codigo", ftString, 5, "Código", 8},
                             {"Descricao", ftString, 50, "Descrição", 50, coSomenteLeitura}});
    cdsTiposBilhetes->FieldByName("Codigo").setRequired(true);
    cdsTiposBilhetes->AddIndex(QStringLiteral("IX_Descricao"), QStringLiteral("Descricao"), false);
    // Typing a code fills the entire row. Clearing it empties the three fields together, so no id
    // or description of the former type remains beside a blank code.
    cdsTiposBilhetes->FieldByName("Codigo").OnSetText = [this](Field&, const QString& t) {
        if (t.trimmed().isEmpty()) {
            for (const char* c : {"Id", "Codigo", "Descricao"})
                cdsTiposBilhetes->ForceValue(QLatin1String(c), Variant::null());
            return;
        }
        PreencherTipo(*cdsTiposBilhetes, t);
    };
    // The document check's types decide whether the report starts with the listed ones.
    if (GetParametro().AsString(QStringLiteral("TiposDeBilhetesConferenciaDocumento")).trimmed().isEmpty())
        return;
    for (const QString& c :
         CodigosTiposBilhete(GetParametro().AsString(QStringLiteral("TiposDeBilhetesRelatorioRegulatorio"))))
        AdicionarTipoBilhete(c);
    // Appending left the cursor on the last type, so the list is shown from its first row.
    cdsTiposBilhetes->First();
}

// PreencherTipo needs a row in insert state, hence Append comes first. If the code is unknown, the
// unfinished row is cancelled before the exception goes on, and the list keeps just its completed
// rows.
void TFRelRegulatorioPassagemMarcada::AdicionarTipoBilhete(const QString& Codigo)
{
    cdsTiposBilhetes->Append();
    try {
        PreencherTipo(*cdsTiposBilhetes, Codigo);
        cdsTiposBilhetes->Post();
    } catch (...) {
        cdsTiposBilhetes->Cancel();
        throw;
    }
}

// Not const, unlike a plain getter, because it settles the pending edit and moves the cursor
// through the type list. An empty list gives an empty TiposBilhete.
TParametrosPassagemMarcada TFRelRegulatorioPassagemMarcada::Parametros()
{
    TParametrosPassagemMarcada p;
    p.Regulatorio = true;
    p.Principal = Principal->Parametros();
    p.AgruparPor = radAgruparPor->ItemIndex();
    // A type still being edited must be settled before the walk, which would otherwise start from
    // an unfinished row.
    cdsTiposBilhetes->CheckBrowseMode();
    for (cdsTiposBilhetes->First(); !cdsTiposBilhetes->Eof(); cdsTiposBilhetes->Next())
        p.TiposBilhete << cdsTiposBilhetes->FieldByName("Codigo").AsString();
    return p;
}

void TFRelRegulatorioPassagemMarcada::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    // Checks apply only when going forward, which is decided by the page positions; going back is
    // possible with incomplete input. They run before the base handler, so an exception raised by
    // them stops the change early.
    if (de && ToPage && Assistente->indexOf(ToPage) > Assistente->indexOf(de)) {
        if (de == pagMestre)
            Principal->Validar();
        else if (de == pagBilhetes)
            cdsTiposBilhetes->CheckBrowseMode();
    }
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Each arrival reloads, so parameters changed after going back take effect.
    if (ToPage == pagPassagem)
        CarregarPassagens();
}

// Reads the parameters first, so an error in them appears before the grid is touched and before
// the wait dialog opens.
void TFRelRegulatorioPassagemMarcada::CarregarPassagens()
{
    const TParametrosPassagemMarcada p = Parametros();
    // Detached so that the grid does not follow the dataset while it is being filled. It is
    // attached again only when there are rows; an empty result leaves the grid without a source.
    grdPassagem->setDataSource(nullptr);
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg& espera) {
        CarregarPassagensMarcadas(DM->ConnectionLeitura, p, *cdsPassagem);
        espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        if (cdsPassagem->IsEmpty())
            return;
        // The grid gets its source back before the footer recalculates its totals from it, and the
        // cursor is then placed on the first ticket.
        grdPassagem->setDataSource(dtsPassagem);
        grdPassagemRodape->Recalculate();
        cdsPassagem->First();
    });
}

void TFRelRegulatorioPassagemMarcada::navPassagemBPeClick()
{
    if (!cdsPassagem->Active() || cdsPassagem->IsEmpty())
        return;
    // The link was built from the settings' https address and a 44-digit key; nothing else opens.
    const QUrl url(cdsPassagem->FieldByName("LinkChaveAcessoBPe").AsString(), QUrl::StrictMode);
    // An empty or malformed link gives an invalid QUrl, and the click then does nothing. QUrl
    // stores the scheme in lower case, so "HTTPS" also passes the comparison.
    if (url.isValid() && url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

TFRelRegulatorioPassagemMarcada* ExibirRelRegulatorioPassagemMarcada()
{
    return ShowForm<TFRelRegulatorioPassagemMarcada>(nullptr);
}
