/*
 * Builds and drives a wizard that reports voucher and fiscal sales for a period on eight result
 * pages. The constructor lays out the parameter page, then the agency page, then the result pages
 * from one table. Moving forward onto a result page reads the edits afresh, runs that page's
 * statements one after another and appends their rows to the page's list, which its grid then
 * shows. Each result carries its page type, and loading and the details button find their page by
 * it. Statements, field definitions and widgets come from shared helpers, so what stays here is
 * mostly the choices that differ by page.
 */
#include "uDemoVoucherBPev2.h"

#include "ConsultaAlp.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyJvWizard.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uBilhetes.h"
#include "uDetalhePassagem.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"
#include "uParametro.h"

#include <QHeaderView>
#include <QLayout>

using namespace voucherBPe;

namespace {

// A page's title, subtitle, "Detalhes" button and its hint, in wizard order.
struct TPaginaResultado {
    TPagina Pagina;
    const char* Titulo;
    const char* Subtitulo;
    // Null on a page without a details button: no navigator is built for it then, and the hint is
    // not read.
    const char* Detalhes;
    const char* Dica;
};

// The constructor walks this table with the index of Resultados, so both must keep the same
// length, eight now. A new page needs its row here and a larger array.
const TPaginaResultado kPaginas[] = {
    {TPagina::Voucher, "Voucher", "Total em vendas de voucher emitidos nas agências.", "navVoucherDetalhes",
     "Detalhes"},
    {TPagina::VoucherALP, "Voucher ALP", "Total em vendas de voucher ALP emitidos nas agências.", "wwNavButton1",
     "Detalhes da ALP"},
    {TPagina::VoucherServicos, "Voucher serviços",
     "Total em vendas de voucher de serviços (outras receitas) emitidos nas agências.",
     "navVoucherOutrasReceitasDetalhes", "Detalhes"},
    {TPagina::Reembolso, "Reembolso voucher", "Total em vendas com reembolso (cancelamento e devolução).",
     "navReembolsoDetalhes", "Detalhes da passagem"},
    {TPagina::BPe, "Fiscal", "Total em vendas de documentos fiscais emitidos nas agências.", "navBPeDetalhes",
     "Detalhes"},
    {TPagina::ReembolsoFiscal, "Reembolso fiscal", "Total em vendas fiscais com reembolso (cancelamento e devolução).",
     "navReembolsoFiscalDetalhes", "Detalhes"},
    {TPagina::NotaFiscal, "Nota fiscal", "Total em notas fiscais emitidas correspondente a taxa de intermediação.",
     "wwNavButton2", "Detalhes"},
    {TPagina::TaxaAdministrativa, "Taxa administrativa",
     "Total em notas fiscais emitidas correspondente a taxa administrativa distribusion", nullptr, nullptr},
};

} // namespace

TFDemoVoucherBPev2::TFDemoVoucherBPev2(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoVoucherBPev2"));
    setWindowTitle(QStringLiteral("Demonstrativo de Voucher e BPe"));
    setMinimumSize(765, 550);
    resize(765, 550);
    criarParametros();
    Agencias = new TPaginaAgencias(this);
    pagAgencias = Agencias->pagAgencias;
    cdsAgenciaEmitente = Agencias->cdsAgenciaEmitente;

    // Defined once, for the life of the form; "Data Baixa SCD" follows the parameter of this moment.
    const QString habilita = QStringLiteral("HabilitaDevolucaoSCD");
    // Read once before the loop, and true only when the parameter is both configured and set, so
    // an unconfigured one counts as off.
    const TParametrosLidos lidos = TParametro(&DM->Connection).Ler({habilita});
    const bool scd = lidos.Configurado(habilita) && lidos.AsBoolean(habilita);
    for (std::size_t i = 0; i < Resultados.size(); ++i) {
        const TPaginaResultado& p = kPaginas[i];
        TResultado& r = Resultados[i];
        // The type must be set before criarResultado, which reads it to choose the group sum and
        // to bind the details click.
        r.Tipo = p.Pagina;
        criarResultado(r, p.Titulo, p.Subtitulo, p.Detalhes, p.Dica);
        // The fields come after criarResultado because the list they are defined in is created
        // there; before it, r.Dados is still null.
        CriarCampos(p.Pagina, *r.Dados, scd);
    }
    // The named members are plain aliases of the pointers in Resultados, so they are filled only
    // after the loop has built each page.
    pagVoucher = Resultado(TPagina::Voucher).Pagina;
    pagVoucherALP = Resultado(TPagina::VoucherALP).Pagina;
    pagVoucherServicos = Resultado(TPagina::VoucherServicos).Pagina;
    pagReembolso = Resultado(TPagina::Reembolso).Pagina;
    pagBPe = Resultado(TPagina::BPe).Pagina;
    pagReembolsoFiscal = Resultado(TPagina::ReembolsoFiscal).Pagina;
    pagNotaFiscal = Resultado(TPagina::NotaFiscal).Pagina;
    pagTaxaAdministrativa = Resultado(TPagina::TaxaAdministrativa).Pagina;
    cdsVoucher = Resultado(TPagina::Voucher).Dados;
    cdsVoucherALP = Resultado(TPagina::VoucherALP).Dados;
    cdsVoucherServicos = Resultado(TPagina::VoucherServicos).Dados;
    cdsReembolso = Resultado(TPagina::Reembolso).Dados;
    cdsBPe = Resultado(TPagina::BPe).Dados;
    cdsReembolsoFiscal = Resultado(TPagina::ReembolsoFiscal).Dados;
    cdsNotaFiscal = Resultado(TPagina::NotaFiscal).Dados;
    cdsTaxaAdministrativa = Resultado(TPagina::TaxaAdministrativa).Dados;
}

TFDemoVoucherBPev2::TResultado& TFDemoVoucherBPev2::Resultado(TPagina Pagina)
{
    // A linear search by type, not by position. It works only once the constructor has set each
    // Tipo; a type that no element carries ends in the exception below rather than in a null
    // result.
    for (TResultado& r : Resultados)
        if (r.Tipo == Pagina)
            return r;
    throw Exception(QStringLiteral("Página sem resultado"));
}

void TFDemoVoucherBPev2::criarParametros()
{
    // Both dates start as today, so an untouched page asks for a single day. The edits' pointers
    // are filled through Into while the page is built, which is why the look-ups are linked after
    // it: edits() copies the pointers as they stand.
    const Variant hoje(TDateTime::today().datePart());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o demonstrativo.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8, .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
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
}

void TFDemoVoucherBPev2::criarResultado(TResultado& R, const char* Titulo, const char* Subtitulo, const char* Detalhes,
                                        const char* Dica)
{
    // Copied into a local so that the click handler captures the value and does not depend on the
    // reference R.
    const TPagina tipo = R.Tipo;
    // The two invoice pages sum NfseValor under their own label. The agency voucher page sums
    // TotalPago and the other five sum ValorPassagem, all six under "Total pago".
    const bool nfse = tipo == TPagina::NotaFiscal || tipo == TPagina::TaxaAdministrativa;
    CriarResultadoVoucherBPe(
        this, R,
        {.Sufixo = NomePagina(tipo),
         .Titulo = Titulo,
         .Subtitulo = Subtitulo,
         .Detalhes = Detalhes,
         .Dica = Dica,
         .Alp = tipo == TPagina::VoucherALP,
         .SomaGrupo = nfse                          ? QStringLiteral("NfseValor")
                      : tipo == TPagina::VoucherALP ? QStringLiteral("TotalPago")
                                                    : QStringLiteral("ValorPassagem"),
         .FormatoGrupo = nfse ? QStringLiteral("Total NFSe: #,##0.00") : QStringLiteral("Total pago: #,##0.00"),
         .AoDetalhes = [this, tipo] { DetalhesClick(tipo); }});
}

TParametros TFDemoVoucherBPev2::Parametros()
{
    TParametros p = LerEditsVoucherBPe(edits());
    // A typed agency wins over the list chosen on the agency page, which is then not even read.
    if (p.Agencia.isEmpty())
        p.Agencias = Agencias->Ids();
    return p;
}

void TFDemoVoucherBPev2::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is taken before the base class runs. The base receives ToPage by
    // reference and may change it, so the target is tested only afterwards.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Staying or going back loads nothing, so a page keeps its rows even if the parameters were
    // changed meanwhile; the new values apply when it is next entered going forward. Entering the
    // parameter or agency page matches no result and loads nothing either.
    if (!daPagina || !ToPage || Assistente->indexOf(ToPage) <= Assistente->indexOf(daPagina))
        return;
    for (TResultado& r : Resultados)
        if (r.Pagina == ToPage)
            Carregar(r.Tipo);
}

void TFDemoVoucherBPev2::Carregar(TPagina Pagina)
{
    TResultado& r = Resultado(Pagina);
    // The grid is detached first, so it does not follow the list while it is emptied and filled
    // row by row.
    r.Fonte->setDataSet(nullptr);
    r.Dados->EmptyDataSet();
    const TParametros p = Parametros();
    // The refund pages run their cancellations, then their refunds; a refund page's dates are
    // converted only when its refunds' statement is built, after the cancellations were read.
    const std::vector<TConsulta> consultas = Consultas(Pagina, p);
    // The statements run in order and append to the same list; Parte tells AnexarLinha which of
    // them a row came from, since their columns may be mapped differently.
    for (const TConsulta& c : consultas) {
        CarregarDemonstrativo(DM->ConnectionLeitura, c.Sql, c.Binds, {.Texto = c.Texto},
                              [&](const DataSet& linha) { AnexarLinha(Pagina, c.Parte, linha, *r.Dados); });
    }
    // Comes after the last statement because it gives the grid its list back and sets up the
    // footer's count and sums over the finished rows.
    MostrarResultado(*r.Grade, r.Rodape, *r.Fonte, *r.Dados, CampoContado(Pagina), CamposSomados(Pagina));
}

void TFDemoVoucherBPev2::DetalhesClick(TPagina Pagina)
{
    TResultado& r = Resultado(Pagina);
    // Only the agency voucher page's rows hold a voucher to open; the other pages go to the ticket
    // detail.
    if (Pagina != TPagina::VoucherALP) {
        AbrirDetalhePassagemDaLinha(*r.Dados);
        return;
    }
    AbrirAlpDaLinha(*r.Dados);
}

TFDemoVoucherBPev2* ExibirDemoVoucherBPev2()
{
    return ShowForm<TFDemoVoucherBPev2>(nullptr);
}

void RegistrarDemoVoucherBPev2()
{
    // The opener is registered under this text, so whoever calls it by name must use the same
    // spelling. The lambda drops the returned form pointer.
    RegistrarAbridor(QStringLiteral("ExibirDemoVoucherBPev2"), [] { ExibirDemoVoucherBPev2(); });
}
