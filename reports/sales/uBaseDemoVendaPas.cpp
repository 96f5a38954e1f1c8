/*
 * Builds the wizard pages that the ticket-sales statements share and checks what was typed on the
 * first of them. The constructor lays out the parameters, agency, agent and statement pages and
 * leaves their widgets and data sets in members for the derived statement. On creation the form
 * lets the derived class define its fields, and on show it sets the period to today. Leaving the
 * parameters page runs the checks, which stop at the first failure. The page header prints codes
 * and dates stored by the derived statement after each build, so they must be written before
 * printing.
 */
#include "uBaseDemoVendaPas.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"

#include <QPushButton>
#include <QStyle>

using namespace parametrosGestao;

// Delegates with the usual agency page variant, so both constructors build the same pages.
TFBaseDemoVendaPas::TFBaseDemoVendaPas(QWidget* AOwner)
    : TFBaseDemoVendaPas(TVarianteAgencias{.Pagina = "pagGrupoAgencia", .UFGrupoComDireito = true}, AOwner)
{
}

// The order matters: a page call fills the widget pointers through Into, and the code links,
// navigator buttons and grid settings that follow use those pointers.
TFBaseDemoVendaPas::TFBaseDemoVendaPas(const TVarianteAgencias& Agencias, QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setWindowTitle(QStringLiteral("Demonstrativo das vendas de passagens"));
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("&Imprimir"));
    const auto codigo = [](const char* nome, const char* rotulo, TKyComboEdit** into, int strZero,
                           TEditCharCase caixa = ecNormal) {
        return TKyLayoutRow{.Kind = ckComboEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = 8,
                            .CharCase = caixa,
                            .StrZero = strZero,
                            .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o demonstrativo.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome(codigo("edtEmpresa_Codigo", "Empresa", &edtEmpresa_Codigo, 5), "edtEmpresa_Nome",
                             &edtEmpresa_Nome),
            LinhasCodigoNome(codigo("edtAgencia_Codigo", "Agência", &edtAgencia_Codigo, 4), "edtAgencia_Nome",
                             &edtAgencia_Nome),
            LinhasCodigoNome(codigo("edtUF_Sigla", "UF", &edtUF_Sigla, 0, ecUpperCase), "edtUF_Nome", &edtUF_Nome),
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    // The agency within the user's sectors (all of them with the right not to be restricted).
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome}, ligacaoCodigo::Seccionamento(true));
    // The null holds the place of a first looked-up value that has no edit here; the state's name
    // is the second value.
    LigarCodigo(edtUF_Sigla, {nullptr, edtUF_Nome}, ligacaoCodigo::UF());

    // The agency list is the agency page component: typed codes, the search, by state and by group.
    FAgencias = new TPaginaAgencias(this, Agencias);
    // These are second pointers to the component's own widgets, so derived statements can use them
    // directly. They can only be copied once FAgencias exists.
    pagGrupoAgencia = FAgencias->pagAgencias;
    cdsAgenciaEmitente = FAgencias->cdsAgenciaEmitente;
    dtsAgenciaEmitente = FAgencias->dtsAgenciaEmitente;
    navAgenciaEmitente = FAgencias->navAgenciaEmitente;
    grdAgenciaEmitente = FAgencias->grdAgenciaEmitente;
    navAgenciaEmitenteNovo = FAgencias->navAgenciaEmitenteNovo;
    navAgenciaEmitenteUF = FAgencias->navAgenciaEmitenteUF;
    navAgenciaEmitenteGrupo = FAgencias->navAgenciaEmitenteGrupo;
    navAgenciaEmitenteLimpar = FAgencias->navAgenciaEmitenteLimpar;

    // This call also supplies cdsAgenteEmitente, null until now. It comes before the page because
    // the page is bound to the source; the fields are defined later, in CriarCamposDemo.
    dtsAgenteEmitente = FontePagina(this, "AgenteEmitente", cdsAgenteEmitente);
    // clang-format off
    pagGrupoAgente = MontarPagina(this, {.Name = "pagGrupoAgente", .Title = "Agentes",
        .Subtitle = "Informe um ou vários agentes e clique em Avançar.", .Source = dtsAgenteEmitente,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navAgenteEmitente", .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
             .Into = &navAgenteEmitente},
            {.Kind = ckGrid, .Name = "grdAgenteEmitente", .Into = &grdAgenteEmitente},
        }});
    // clang-format on
    navAgenteEmitenteNovo = BotaoNavegador(
        navAgenteEmitente, {.Name = "navAgenteEmitenteNovo", .Caption = "Nova", .Icon = QStyle::SP_FileIcon});
    navAgenteEmitenteLimpar = BotaoNavegador(
        navAgenteEmitente, {.Name = "navAgenteEmitenteLimpar", .Caption = "Limpar", .Icon = QStyle::SP_TrashIcon});

    dtsDemo = FontePagina(this, "Demo", cdsDemo, false);
    // clang-format off
    pagDemo = MontarPagina(this, {.Name = "pagDemo", .Title = "Demonstrativo",
        .Subtitle = "Demonstrativo das vendas de passagens.", .Source = dtsDemo,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navItem", .Buttons = {nbsCustom}, .Into = &navItem},
            {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem},
        }});
    // clang-format on
    navDemoImprimir = BotaoNavegador(
        navItem, {.Name = "navDemoImprimir", .Caption = "Imprimir", .Icon = QStyle::SP_FileDialogDetailedView});
    grdItem->setReadOnly(true);
}

TFBaseDemoVendaPas::~TFBaseDemoVendaPas() = default;

// CriarCamposDemo is called here and not in the constructor, where a pure virtual could not yet
// reach the derived class. A statement that does not need the state must clear ExigirUF after this
// call, which sets it to true.
void TFBaseDemoVendaPas::FormCreate()
{
    TFBaseAssMap::FormCreate();
    ExigirUF = true;
    CriarCamposDemo();
}

// Each show puts today back in both dates, replacing an earlier period.
void TFBaseDemoVendaPas::FormShow()
{
    TFBaseAssMap::FormShow();
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());
}

// Validate runs first on each code so that its name is up to date when ExigirCadastrado compares
// the two.
void TFBaseDemoVendaPas::ValidarParametros()
{
    edtEmpresa_Codigo->Validate();
    // When the company is not required, even a typed code goes unchecked. The agency and the state
    // differ: a typed code must be registered even where the field is optional.
    if (ExigirEmpresa) {
        ExigirPreenchido(edtEmpresa_Codigo);
        ExigirCadastrado(edtEmpresa_Codigo, edtEmpresa_Nome,
                         QStringLiteral("Empresa não cadastrada ou indisponível: %s"));
    }
    edtAgencia_Codigo->Validate();
    // Without the right, an agency of the user's sectors; with it, none means all.
    if (DM->RestringirSetor())
        ExigirPreenchido(edtAgencia_Codigo);
    ExigirCadastrado(edtAgencia_Codigo, edtAgencia_Nome, QStringLiteral("Agência não cadastrada ou indisponível: %s"));
    edtUF_Sigla->Validate();
    if (ExigirUF)
        ExigirPreenchido(edtUF_Sigla);
    ExigirCadastrado(edtUF_Sigla, edtUF_Nome, QStringLiteral("Unidade federativa não cadastrada ou indisponível: %s"));
    ExigirPreenchido(edtDataInicial);
    ExigirPreenchido(edtDataFinal);
    // Equal dates pass as a one-day period: 10/03 to 10/03 is accepted, 10/03 to 09/03 is refused.
    if (Data(edtDataFinal) < Data(edtDataInicial))
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
}

// The page being left is read before the base call, and ToPage is compared after it, because the
// base receives it by reference and may change it.
void TFBaseDemoVendaPas::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (de == pagMestre && ToPage != pagMestre)
        ValidarParametros();
}

// The leading :: selects the free function; without it the name would resolve to this method.
// Linha goes by reference, so the caller can continue from the line the header leaves.
void TFBaseDemoVendaPas::ImprimirCabecalho(const QString& Titulo, int& Linha)
{
    ::ImprimirCabecalho(RD, Titulo,
                        {.Empresa_Codigo = FEmpresa_Codigo,
                         .Empresa_Nome = edtEmpresa_Nome->Text(),
                         .Agencia_Codigo = FAgencia_Codigo,
                         .Agencia_Nome = edtAgencia_Nome->Text(),
                         .UF_Sigla = FUF_Sigla,
                         .UF_Nome = edtUF_Nome->Text(),
                         .DataInicial = FDataInicial,
                         .DataFinal = FDataFinal},
                        Linha);
}

// Expects RD to hold a finished job; it only opens the preview and prints nothing into it.
void TFBaseDemoVendaPas::VisualizarImpressao()
{
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Visualização da Impressão");
    ShowTextJobPreview(RD, opcoes, this);
}
