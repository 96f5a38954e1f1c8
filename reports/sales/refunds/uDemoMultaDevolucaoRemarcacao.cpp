/*
 * Drives a wizard with one parameter page and two result pages, each showing its own in-memory
 * dataset in a read-only grid. The constructor builds the pages and fills the control pointers;
 * from then on the page-changing handler does the work, reading the parameters and loading just
 * the page being entered. The statements run on DM->ConnectionLeitura, while the agency look-up
 * uses DM->Connection.
 */
#include "uDemoMultaDevolucaoRemarcacao.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

using namespace parametrosGestao;

// The parameter page is built first because MontarPagina sets the control pointers through each
// .Into; linking the code or setting the dates before that would use null pointers.
TFDemoMultaDevolucaoRemarcacao::TFDemoMultaDevolucaoRemarcacao(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoMultaDevolucaoRemarcacao"));
    setWindowTitle(QStringLiteral("Demonstrativo de devolução e remarcação de passagens"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .Rows = JuntarLinhas({
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período  ", .Stretch = 0, .Rows = LinhasPeriodo(
                {.Name = "edtDataInicial", .Into = &edtDataInicial}, {.Name = "edtDataFinal", .Into = &edtDataFinal})}},
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência",
                              .Width = 8, .StrZero = 4, .Into = &edtAgenciaEmitente_Codigo},
                             "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
        })});
    // clang-format on
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Mensagem = "Agência não cadastrada ou indisponível: %s",
                 .Conexao = &DM->Connection});
    // Both ends start at today, so an untouched period covers a single day.
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());

    // This call supplies cdsDevolucao, which loading later dereferences, and the data source has
    // to exist before the page takes it as its .Source. The rebooking page follows the same order.
    dtsDevolucao = FontePagina(this, "Devolucao", cdsDevolucao, false);
    pagDevolucao = MontarPagina(this, {.Name = "pagDevolucao",
                                       .Title = "Devolução",
                                       .Subtitle = "Total de multas de passagens devolvidas.",
                                       .Source = dtsDevolucao,
                                       .Rows = {{.Kind = ckGrid, .Name = "grdDevolucao", .Into = &grdDevolucao}}});
    dtsRemarcacao = FontePagina(this, "Remarcacao", cdsRemarcacao, false);
    pagRemarcacao = MontarPagina(this, {.Name = "pagRemarcacao",
                                        .Title = "Remarcação",
                                        .Subtitle = "Total de multas de passagens remarcadas.",
                                        .Source = dtsRemarcacao,
                                        .Rows = {{.Kind = ckGrid, .Name = "grdRemarcacao", .Into = &grdRemarcacao}}});
    grdDevolucao->setReadOnly(true);
    grdRemarcacao->setReadOnly(true);
}

TFDemoMultaDevolucaoRemarcacao::~TFDemoMultaDevolucaoRemarcacao() = default;

TParametrosMultaDevolucao TFDemoMultaDevolucaoRemarcacao::Parametros() const
{
    return {.DataInicial = Data(edtDataInicial),
            .DataFinal = Data(edtDataFinal),
            .Agencia_Codigo = edtAgenciaEmitente_Codigo->Text().trimmed()};
}

// The agency is validated only on leaving the parameter page; moving between the two result pages
// goes straight to loading, and going back to the parameters loads nothing.
void TFDemoMultaDevolucaoRemarcacao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Each result page loads again every time it is entered.
    if (Assistente->activePage() == pagMestre && ToPage != pagMestre)
        edtAgenciaEmitente_Codigo->Validate();
    if (ToPage != pagDevolucao && ToPage != pagRemarcacao)
        return;
    // Read once before the work starts, so the whole load uses one set of values.
    const TParametrosMultaDevolucao p = Parametros();
    // The work captures p and ToPage by reference, so it has to finish before this handler
    // returns.
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        if (ToPage == pagDevolucao)
            ProcessarMultaDevolucao(*cdsDevolucao, DM->ConnectionLeitura, p);
        else
            ProcessarMultaRemarcacao(*cdsRemarcacao, DM->ConnectionLeitura, p);
    });
}

TFDemoMultaDevolucaoRemarcacao* ExibirDemoMultaDevolucaoRemarcacao()
{
    auto* f = CreateForm<TFDemoMultaDevolucaoRemarcacao>(nullptr);
    f->show();
    return f;
}

void RegistrarDemoMultaDevolucaoRemarcacao()
{
    // The registered opener drops the returned pointer; the name is the key it is found by, so it
    // must stay equal to the one callers use.
    RegistrarAbridor(QStringLiteral("ExibirDemoMultaDevolucaoRemarcacao"),
                     [] { ExibirDemoMultaDevolucaoRemarcacao(); });
}
