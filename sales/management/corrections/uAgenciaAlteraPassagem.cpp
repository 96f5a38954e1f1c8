/*
 * Builds the two-page wizard that corrects ticket records: a page of search parameters, then a
 * grid with a navigator over the rows found. The base class does all the layout and both concrete
 * forms only choose a TFormaAlteracao, which picks the texts, the width and the navigator buttons
 * and is also handed to TAlteracaoPassagem. Typed parameters travel from the edits to FAlteracao
 * when the second page is entered, and the grid sees the outcome through dtsPassagem, which stays
 * bound to the same query throughout.
 */
#include "uAgenciaAlteraPassagem.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

// FAlteracao is created in the initializer list because the body takes a reference to its query
// for the data source.
TFAlteracaoPassagemBase::TFAlteracaoPassagemBase(TFormaAlteracao Forma, QWidget* AOwner)
    : TFBaseAssMap(AOwner), FAlteracao(std::make_unique<TAlteracaoPassagem>(*DM, Forma))
{
    const bool ampla = Forma == TFormaAlteracao::Ampla;
    setWindowTitle(QStringLiteral("Alteração de passagens"));
    resize(ampla ? 1000 : 900, 560);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = ampla ? "Informe os parâmetros da passagem"
                          : "Informe os parâmetros necessários para filtrar a passagem desejada.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 7,
                              .CharCase = ecUpperCase, .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            {{.Name = "edtModelo", .Caption = "Modelo", .Width = 12, .MaxLength = 10, .Into = &edtModelo},
             {.Name = "edtSerie", .Caption = "Série", .Width = 7, .Beside = true, .MaxLength = 5, .Into = &edtSerie},
             {.Name = "edtBilheteInicial", .Caption = ampla ? "Bilhete Inicial" : "Bilhete inicial", .Width = 12,
              .StrZero = 10, .MaxLength = 10, .Into = &edtBilheteInicial},
             {.Name = "edtBilheteFinal", .Caption = ampla ? "Bilhete Final" : "Bilhete final", .Width = 12,
              .Beside = true, .StrZero = 10, .MaxLength = 10, .Into = &edtBilheteFinal}},
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    // Must exist before the page below is built, since that page receives it as the Source of its
    // navigator and grid.
    dtsPassagem = new TKyDataSource(&FAlteracao->QPassagem(), this);
    dtsPassagem->setObjectName(QStringLiteral("dtsPassagem"));
    // Neither form offers an insert button: existing records are corrected here, and only the wide
    // form adds deletion.
    TSet<TKywwNavButtonStyle> botoes = {nbsFirst, nbsPrior, nbsNext, nbsLast, nbsEdit, nbsPost, nbsCancel};
    if (ampla)
        botoes << nbsDelete;
    pagPassagens = MontarPagina(
        this, {.Name = "pagPassagens",
               .Title = "Passagem",
               .Subtitle = ampla ? "Dados da passagem" : "Dados da passagem conforme os parâmetros informados.",
               .Source = dtsPassagem,
               .Rows = {{.Kind = ckNavigator, .Name = "navMestre", .Buttons = botoes, .Into = &navMestre},
                        {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem}}});
}

TFAlteracaoPassagemBase::~TFAlteracaoPassagemBase() = default;

void TFAlteracaoPassagemBase::CarregarPassagens()
{
    // Every edit is validated before any text is read, so the search uses the texts as Validate
    // leaves them. The cast gives the braced list one element type; a combo pointer beside plain
    // edit pointers would not compile.
    for (TKyEdit* e :
         {static_cast<TKyEdit*>(edtEmpresa_Codigo), edtModelo, edtSerie, edtBilheteInicial, edtBilheteFinal})
        e->Validate();
    FAlteracao->CarregarPassagens({.Empresa = edtEmpresa_Codigo->Text(),
                                   .Modelo = edtModelo->Text(),
                                   .Serie = edtSerie->Text(),
                                   .BilheteInicial = edtBilheteInicial->Text(),
                                   .BilheteFinal = edtBilheteFinal->Text()});
}

// The base goes first because ToPage is a reference it may change; the test below then sees the
// final target.
void TFAlteracaoPassagemBase::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Loads only on arrival from another page, so a change aimed at the page already showing does
    // not run the search again.
    if (ToPage == pagPassagens && Assistente->activePage() != pagPassagens)
        CarregarPassagens();
}

TFAgenciaAlteraPassagem::TFAgenciaAlteraPassagem(QWidget* AOwner)
    : TFAlteracaoPassagemBase(TFormaAlteracao::Ampla, AOwner)
{
    setObjectName(QStringLiteral("FAgenciaAlteraPassagem"));
}

// The narrow form; its class and object names differ from the wide form's only in their ending, so
// check which one a caller means.
TFAgenciaAlteracaoPassagem::TFAgenciaAlteracaoPassagem(QWidget* AOwner)
    : TFAlteracaoPassagemBase(TFormaAlteracao::Restrita, AOwner)
{
    setObjectName(QStringLiteral("FAgenciaAlteracaoPassagem"));
}

TFAgenciaAlteraPassagem* ExibirAgenciaAlteraPassagem()
{
    return ShowForm<TFAgenciaAlteraPassagem>(nullptr);
}

TFAgenciaAlteracaoPassagem* ExibirAgenciaAlteracaoPassagem()
{
    return ShowForm<TFAgenciaAlteracaoPassagem>(nullptr);
}
