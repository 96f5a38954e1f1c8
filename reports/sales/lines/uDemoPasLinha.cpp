/*
 * Drives the wizard that collects the report's parameters and shows its result. The constructor
 * builds the pages and wires the events, and FormCreate then sets the starting dates and the empty
 * datasets. Moving forward from the parameters page validates them, and arriving at pagDemo runs
 * ProcessarDemonstrativo, which packs the fields into a TParametrosPasLinha and fills cdsLinha and
 * cdsDados through the engine. HabilitarControles is the one place that decides what is editable
 * or visible; it runs on field changes, on row changes and after each load.
 */
#include "uDemoPasLinha.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uLinhaAcoplados.h"
#include "uPaginaGrupoLinha.h"
#include "uPaginaTipoRmd.h"

#include <QFont>
#include <QStyle>

using namespace parametrosGestao;

// Order matters here: the code fields exist before they are linked, and dtsDados before the page
// and the handlers that use it. The wiring can already trigger HabilitarControles while the form
// is half built, which its first check allows for.
TFDemoPasLinha::TFDemoPasLinha(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoPasLinha"));
    setWindowTitle(QStringLiteral("Demonstrativo de passagens por linha"));
    // Describes a code field for the page builder; into is the address of the member that receives
    // the created control. The type is text unless given, as for the authority, whose id is an
    // integer.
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
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros desejados e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao}),
            LinhasCodigoNome(codigo("edtEmpresa_Codigo", "Empresa", &edtEmpresa_Codigo, 5), "edtEmpresa_Nome",
                             &edtEmpresa_Nome),
            LinhasPeriodo({.Name = "edtDataVenda_Inicial", .Caption = "Data venda inicial",
                           .Into = &edtDataVenda_Inicial},
                          {.Name = "edtDataVenda_Final", .Caption = "Data venda final", .Into = &edtDataVenda_Final}),
            LinhasCodigoNome(codigo("edtPoderConcedente_Id", "Poder concedente", &edtPoderConcedente_Id, 0, dtInteger),
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            {{.Kind = ckRadioGroup, .Name = "radFiltro", .Caption = "Passagens",
              .Items = {"Todas as passagens", "Somente passagem marcada", "Somente passagem em aberto"},
              .Default = 0, .Into = &radFiltro}},
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());
    // A line decides its company and authority.
    LimparAoEscolherLinha(edtLinha_Codigo,
                          {edtEmpresa_Codigo, edtEmpresa_Nome, edtPoderConcedente_Id, edtPoderConcedente_Descricao});
    LigarCodigo(edtPoderConcedente_Id, {edtPoderConcedente_Descricao}, ligacaoCodigo::PoderConcedente());
    // Filling or clearing one of these three codes changes whether the others, or the line group
    // page, may be used.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtLinha_Codigo), static_cast<TKyEdit*>(edtEmpresa_Codigo),
                       static_cast<TKyEdit*>(edtPoderConcedente_Id)})
        FEventos.Conectar(e, &TKyEdit::changed, this, [this] { HabilitarControles(); });

    // The helper objects build these pages; the members taken from them are shortcuts to the same
    // page and dataset, not copies.
    TiposRmd = new TPaginaTipoRmd(this);
    pagTipoRmd = TiposRmd->pagTipoRmd;
    Linhas = new TPaginaGrupoLinha(this, {});
    pagGrupoLinha = Linhas->pagGrupoLinha;
    pagGrupoLinha->setSubtitle(QStringLiteral("Informe os grupos de linhas e clique em Avançar."));
    cdsGrupoLinha = Linhas->cdsGrupoLinha;

    // Receives the query's rows without totals, while the grid shows cdsDados, which includes
    // them.
    cdsLinha = new TKyClientDataSet(this);
    cdsLinha->setObjectName(QStringLiteral("cdsLinha"));
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    // clang-format off
    pagDemo = MontarPagina(this, {.Name = "pagDemo", .Title = "Demonstrativo",
        .Subtitle = "Dados estatísticos de passagens em aberto por linha.",
        .VisibleButtons = {WizardButtonKind::Back, WizardButtonKind::Cancel}, .Source = dtsDados,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navHorario", .Buttons = {nbsCustom}, .Into = &navHorario},
            {.Kind = ckGrid, .Name = "grdHorario", .Into = &grdHorario},
        }});
    // clang-format on
    navHorarioAtualizar = BotaoNavegador(navHorario, {.Name = "navHorarioAtualizar",
                                                      .Caption = "Atualizar",
                                                      .Icon = QStyle::SP_BrowserReload,
                                                      .Hint = "Atualizar dados",
                                                      .OnClick = [this] { navHorarioAtualizarClick(); }});
    // Created late in the constructor, so its pointer doubles as the sign that HabilitarControles
    // may touch the result controls.
    navHorarioTipoPassagem = BotaoNavegador(navHorario, {.Name = "navHorarioTipoPassagem",
                                                         .Caption = "Tipo",
                                                         .Icon = QStyle::SP_FileDialogDetailedView,
                                                         .Hint = "Passagens por tipo",
                                                         .OnClick = [this] { navHorarioTipoPassagemClick(); }});
    grdHorario->setReadOnly(true);
    // Quebra above 0 marks a total row: 1 for a line, 2 for the grand total. Its filled cells are
    // drawn bold.
    grdHorario->OnGetFont = [this](TKyDBGrid&, const Field& campo, QFont& fonte) {
        if (cdsDados->FieldByName("Quebra").AsInteger() > 0 && !campo.AsString().isEmpty())
            fonte.setBold(true);
    };
    // Moving between rows has to refresh the "Tipo" button, which applies to a line's row but not
    // to a total.
    FEventos.Conectar(dtsDados, &DataSource::dataChange, this, [this](Field*) { HabilitarControles(); });
}

TFDemoPasLinha::~TFDemoPasLinha() = default;

// The datasets need their columns before HabilitarControles looks at cdsDados, so
// PrepararDemoPasLinha comes first. Both dates start as today, a period of one day.
void TFDemoPasLinha::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagGrupoLinha, {cdsGrupoLinha}, {paPost});
    edtDataVenda_Inicial->setAsDate(TDateTime::today());
    edtDataVenda_Final->setAsDate(TDateTime::today());
    PrepararDemoPasLinha(*cdsLinha, *cdsDados);
    HabilitarControles();
}

// Derives the state of the controls afresh from the fields and the current row, so it can be
// called at any moment and any number of times.
void TFDemoPasLinha::HabilitarControles()
{
    // Field changes can arrive during construction, before the result page exists.
    if (!navHorarioTipoPassagem)
        return;
    const bool comLinha = !edtLinha_Codigo->Text().trimmed().isEmpty();
    // With a line chosen, company and authority become read-only and lose their button. ClickFocus
    // takes them out of the Tab order yet still lets the mouse reach them.
    for (TKyComboEdit* e : {edtEmpresa_Codigo, edtPoderConcedente_Id}) {
        e->setReadOnly(comLinha);
        e->Editor()->setFocusPolicy(comLinha ? Qt::ClickFocus : Qt::StrongFocus);
        e->setButtonVisible(!comLinha);
    }
    // Line groups are offered only when line, company and authority are all blank. A company alone
    // leaves the other two fields editable but disables this page.
    pagGrupoLinha->setEnabled(!comLinha && edtEmpresa_Codigo->Text().trimmed().isEmpty()
                              && edtPoderConcedente_Id->Text().trimmed().isEmpty());
    // The order of the tests matters: the field is read only once the dataset is known to be
    // active and to have a row. Total rows carry an empty code and so hide the button.
    navHorarioTipoPassagem->setVisible(cdsDados->Active() && !cdsDados->IsEmpty()
                                       && !cdsDados->FieldByName("Linha_Codigo").AsString().isEmpty());
}

// Runs the checks in turn. Each code is validated before its code and name fields go to
// ExigirCadastrado, and both dates are required before they are compared.
void TFDemoPasLinha::ValidarParametros()
{
    edtLinha_Codigo->Validate();
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
    ExigirPreenchido(edtDataVenda_Inicial);
    ExigirPreenchido(edtDataVenda_Final);
    // Equal dates pass; a start on the 10th with an end on the 9th is refused, with the error
    // placed on the start date.
    if (Data(edtDataVenda_Final) < Data(edtDataVenda_Inicial))
        RaiseControlError(edtDataVenda_Inicial->Editor(), QStringLiteral("Período inválido."));
    edtEmpresa_Codigo->Validate();
    ExigirCadastrado(edtEmpresa_Codigo, edtEmpresa_Nome, QStringLiteral("Empresa não cadastrada ou indisponível: %s"));
    edtPoderConcedente_Id->Validate();
    ExigirCadastrado(edtPoderConcedente_Id, edtPoderConcedente_Descricao,
                     QStringLiteral("Poder concedente não cadastrado ou indisponível: %s"));
}

void TFDemoPasLinha::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Read before the base class runs. ToPage is a reference that the base may change, so the
    // tests below use its value after that call.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Checks apply to forward moves only, so the user can go back with incomplete parameters. An
    // error raised in ValidarParametros leaves this method before the report is processed.
    if (de && ToPage && Assistente->indexOf(de) < Assistente->indexOf(ToPage)) {
        if (de == pagMestre)
            ValidarParametros();
        else if (de == pagTipoRmd)
            TiposRmd->cdsTipoRmd->CheckBrowseMode();
    }
    // The line page must keep its ids while pagDemo is shown, because "Atualizar" and "Tipo" call
    // Parametros again. Esvaziar is therefore called for the other destinations only.
    if (ToPage == pagDemo)
        ProcessarDemonstrativo();
    else
        Linhas->Esvaziar();
}

// Collects the current state of the pages on each call, so a refresh uses what the fields hold at
// that moment. It also moves the cursor of cdsTipoRmd to its end.
TParametrosPasLinha TFDemoPasLinha::Parametros() const
{
    TParametrosPasLinha p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    p.DataVenda_Inicial = Data(edtDataVenda_Inicial);
    p.DataVenda_Final = Data(edtDataVenda_Final);
    // A blank field becomes 0, which the engine takes as no restriction.
    p.PoderConcedente_Id = edtPoderConcedente_Id->Text().trimmed().isEmpty() ? 0 : edtPoderConcedente_Id->AsInteger();
    TKyClientDataSet& tipos = *TiposRmd->cdsTipoRmd;
    // Settles a row still being edited before the loop moves through the dataset.
    tipos.CheckBrowseMode();
    for (tipos.First(); !tipos.Eof(); tipos.Next())
        p.TiposRmd << tipos.FieldByName("Codigo").AsString();
    p.Linhas = Linhas->Ids();
    // With nothing selected an index of -1 becomes 0, which means all tickets.
    p.Filtro = qMax(0, radFiltro->ItemIndex());
    return p;
}

// The parameters are read before the wait dialog opens. The lambda holds p by reference, so it
// must finish before this method returns.
void TFDemoPasLinha::ProcessarDemonstrativo()
{
    const TParametrosPasLinha p = Parametros();
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        // Keeps the grid from following cdsDados while it is recreated and filled; leaving the
        // scope restores the controls, also when the engine throws. The button's state is then
        // recomputed explicitly below.
        const DisabledControls quieto(*cdsDados);
        ProcessarDemoPasLinha(*cdsLinha, *cdsDados, DM->ConnectionLeitura, p);
    });
    HabilitarControles();
}

void TFDemoPasLinha::navHorarioAtualizarClick()
{
    ProcessarDemonstrativo();
}

// Breaks down the grid's current row. Total rows and an empty grid are turned away again here,
// independently of the button being hidden.
void TFDemoPasLinha::navHorarioTipoPassagemClick()
{
    if (cdsDados->IsEmpty() || cdsDados->FieldByName("Linha_Codigo").AsString().isEmpty())
        return;
    // Lives on the stack and is passed by address to both steps, so it has to outlast ConsultaDlg.
    TKyClientDataSet tipos;
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        // The row supplies the line and the direction label, "Ida" or "Volta", which the engine
        // turns back into its code; the period and the ticket filter come from the fields.
        TiposPassagemLinha(tipos, DM->ConnectionLeitura, Parametros(), cdsDados->FieldByName("Linha_Codigo").AsString(),
                           cdsDados->FieldByName("Linha_Sentido").AsString());
    });
    ConsultaDlg(&tipos, 750, 400, QStringLiteral("Demonstrativo"),
                QStringLiteral("Demonstrativo por tipo de passagem."));
}

TFDemoPasLinha* ExibirDemoPasLinha()
{
    return ShowForm<TFDemoPasLinha>(nullptr);
}

// Ties the opener to a name, so that a caller holding only that text can show the form; the
// returned pointer is dropped.
void RegistrarDemoPasLinha()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoPasLinha"), [] { ExibirDemoPasLinha(); });
}
