/*
 * Builds a wizard with a parameter page and one result page per kind of demonstrative, and fills a
 * result page when the user advances to it. The constructor ties each entry of kPaginas to an
 * entry of Resultados, and from then on a page is found by its type. Advancing runs Carregar,
 * which reads the parameters, runs the page's loads in order, appends their rows to one list and
 * then shows the list with its count and sums. The details button works on that same list.
 */
#include "uDemoVoucherBPe.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyGridComandos.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uBilhetes.h"
#include "uDetalhePassagem.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

// Named apart from the current version's form, which may share its unit build.
namespace voucherBPev1 {
namespace {

struct TPaginaV1 {
    TPagina Pagina;
    const char* Titulo;
    const char* Subtitulo;
    const char* Detalhes;
    const char* Dica;
};

// The constructor pairs these entries with Resultados by index, so the table needs at least as
// many entries as Resultados has. A new page needs a place in both.
const TPaginaV1 kPaginas[] = {
    {TPagina::Voucher, "Voucher", "Total em vendas de voucher emitidos nas agências.", "navVoucherDetalhes",
     "Detalhes"},
    {TPagina::VoucherALP, "Voucher ALP", "Total em vendas de voucher ALP emitidos nas agências.", "wwNavButton1",
     "Detalhes da ALP"},
    {TPagina::Reembolso, "Reembolso", "Total em vendas com reembolso (cancelamento e devolução).", "wwNavButton2",
     "Detalhes da passagem"},
    {TPagina::BPe, "BPe", "Total geral de emissão, devolução e substituição de BPe.", "navBPeDetalhes", "Detalhes"},
};

} // namespace
} // namespace voucherBPev1

namespace dvb1 = voucherBPev1;

TFDemoVoucherBPe::TFDemoVoucherBPe(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoVoucherBPe"));
    setWindowTitle(QStringLiteral("Demonstrativo de Voucher e BPe"));
    setMinimumSize(765, 550);
    resize(765, 550);
    criarParametros();
    for (std::size_t i = 0; i < Resultados.size(); ++i) {
        const dvb1::TPaginaV1& p = dvb1::kPaginas[i];
        TResultado& r = Resultados[i];
        // Resultado searches by this value, so it must be set before the lookups at the end of the
        // constructor.
        r.Tipo = p.Pagina;
        // The click handler outlives this iteration, so it captures this copy by value.
        const dvb1::TPagina tipo = p.Pagina;
        // Must come before the lines below, which already dereference r.Dados and r.Menu.
        CriarResultadoVoucherBPe(this, r,
                                 {.Sufixo = dvb1::NomePagina(tipo),
                                  .Titulo = p.Titulo,
                                  .Subtitulo = p.Subtitulo,
                                  .Detalhes = p.Detalhes,
                                  .Dica = p.Dica,
                                  .Alp = tipo == dvb1::TPagina::VoucherALP,
                                  .SomaGrupo = tipo == dvb1::TPagina::VoucherALP ? QStringLiteral("TotalPago")
                                                                                 : QStringLiteral("ValorPassagem"),
                                  .AoDetalhes = [this, tipo] { DetalhesClick(tipo); }});
        dvb1::CriarCampos(tipo, *r.Dados);
        // This version exports without the xlsx format.
        r.Menu->Options().Filter = KyExportFilterXls();
        r.Menu->Options().DefaultExt = QStringLiteral("xls");
    }
    // These members are shortcuts to the objects already held in Resultados, not second copies.
    // They are looked up by type, so they don't depend on the table's order.
    pagVoucher = Resultado(dvb1::TPagina::Voucher).Pagina;
    pagVoucherALP = Resultado(dvb1::TPagina::VoucherALP).Pagina;
    pagReembolso = Resultado(dvb1::TPagina::Reembolso).Pagina;
    pagBPe = Resultado(dvb1::TPagina::BPe).Pagina;
    cdsVoucher = Resultado(dvb1::TPagina::Voucher).Dados;
    cdsVoucherALP = Resultado(dvb1::TPagina::VoucherALP).Dados;
    cdsReembolso = Resultado(dvb1::TPagina::Reembolso).Dados;
    cdsBPe = Resultado(dvb1::TPagina::BPe).Dados;
}

// Linear search by type that returns the entry itself, so callers change the shared state. A type
// with no entry raises an exception instead of returning null.
TFDemoVoucherBPe::TResultado& TFDemoVoucherBPe::Resultado(dvb1::TPagina Pagina)
{
    for (TResultado& r : Resultados)
        if (r.Tipo == Pagina)
            return r;
    throw Exception(QStringLiteral("Página sem resultado"));
}

// MontarPagina comes first because it sets the edit members through Into, and the code links need
// those pointers. CEEM is linked here, apart from the edits that LigarEditsVoucherBPe handles.
void TFDemoVoucherBPe::criarParametros()
{
    // Both ends of the period start with this value, so the default period is the current day
    // alone.
    const Variant hoje(TDateTime::today().datePart());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o demonstrativo.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8, .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Name = "edtCEEMEmitente_Codigo", .Caption = "CEEM", .Width = 8,
                              .DataType = dtInteger, .Into = &edtCEEMEmitente_Codigo},
                             "edtCEEMEmitente_Descricao", &edtCEEMEmitente_Descricao),
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 8, .StrZero = 4,
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasCodigoNome({.Name = "edtUF_Sigla", .Caption = "UF", .Width = 8, .CharCase = ecUpperCase,
                              .Into = &edtUF_Sigla},
                             "edtUF_Nome", &edtUF_Nome),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Default = hoje,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Default = hoje,
                           .Into = &edtDataFinal}),
        })});
    // clang-format on
    LigarEditsVoucherBPe(edits());
    // An unknown CEEM is refused.
    LigarCodigo(edtCEEMEmitente_Codigo, {edtCEEMEmitente_Descricao},
                {.Consulta = "SELECT Descricao FROM CEEM WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::CEEM(),
                 .Mensagem = "CEEM não cadastrada ou indisponível: %d",
                 .Conexao = &DM->Connection});
}

voucherBPe::TParametros TFDemoVoucherBPe::Parametros()
{
    voucherBPe::TParametros p = LerEditsVoucherBPe(edits());
    // A blank CEEM leaves p.CEEM as LerEditsVoucherBPe returned it, so blank is not turned into
    // code 0.
    if (const QString ceem = edtCEEMEmitente_Codigo->Text().trimmed(); !ceem.isEmpty())
        p.CEEM = ceem.toInt();
    return p;
}

void TFDemoVoucherBPe::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Taken before the base handler runs, so the comparison below uses the page being left.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // The base handler receives ToPage by reference and may change it, hence the null test after
    // the call. Only forward moves load: going from index 1 to 2 continues, while going from 2
    // back to 1 returns here and keeps the rows already loaded.
    if (!daPagina || !ToPage || Assistente->indexOf(ToPage) <= Assistente->indexOf(daPagina))
        return;
    // A destination that is not a result page matches no entry and loads nothing. Each forward
    // arrival loads again, so changed parameters take effect.
    for (TResultado& r : Resultados)
        if (r.Pagina == ToPage)
            Carregar(r.Tipo);
}

void TFDemoVoucherBPe::Carregar(dvb1::TPagina Pagina)
{
    TResultado& r = Resultado(Pagina);
    // Detached while the rows are replaced, so that controls on the source don't follow each
    // append. MostrarResultado is given the source again at the end.
    r.Fonte->setDataSet(nullptr);
    // The loads only append, so without this a second visit would repeat the earlier rows.
    r.Dados->EmptyDataSet();
    // Read once, so that all loads of the page work on the same parameters.
    const voucherBPe::TParametros p = Parametros();
    // One rule serves all loads of the page, so its cached answers carry over from one load to the
    // next. A new one per call drops those answers before the next page load.
    dvb1::TRegraOperadora regra = dvb1::RegraOperadoraDoSistema();
    // Each load's statement is built as it runs: a load with a wrong date fails after those before
    // it filled their rows.
    for (dvb1::TCarga carga : dvb1::Cargas(Pagina)) {
        const voucherBPe::TConsulta c = dvb1::Consulta(carga, p);
        CarregarDemonstrativo(DM->ConnectionLeitura, c.Sql, c.Binds, {.Texto = c.Texto},
                              [&](const DataSet& linha) { dvb1::AnexarLinha(carga, linha, *r.Dados, regra); });
    }
    // Runs after the last load, so the count and sums cover the whole list; on the refund page
    // that means cancellations, refunds and substitutions together.
    MostrarResultado(*r.Grade, r.Rodape, *r.Fonte, *r.Dados, dvb1::CampoContado(Pagina), dvb1::CamposSomados(Pagina));
}

// Agency voucher rows have their own detail window; the rows of the other pages open the ticket
// detail.
void TFDemoVoucherBPe::DetalhesClick(dvb1::TPagina Pagina)
{
    TResultado& r = Resultado(Pagina);
    if (Pagina == dvb1::TPagina::VoucherALP)
        AbrirAlpDaLinha(*r.Dados);
    else
        AbrirDetalhePassagemDaLinha(*r.Dados);
}

TFDemoVoucherBPe* ExibirDemoVoucherBPe()
{
    return ShowForm<TFDemoVoucherBPe>(nullptr);
}
