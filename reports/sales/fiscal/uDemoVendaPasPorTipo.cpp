/*
 * Lists ticket sales by company, agency, ticket type, state and period, with two further pages
 * where agencies and ticket types are picked as lists. Parametros gathers the edits and both lists
 * into one set of parameters for the query. The page-change handler does the work in two stages:
 * the period is checked on leaving the parameter page, and the query runs on reaching the result
 * page from an earlier one. The rows go into cdsDemo, which FormCreate must have prepared, and the
 * grid shows them through dtsDemo.
 */
#include "uDemoVendaPasPorTipo.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "MenuGradeDemonstrativo.h"
#include "ParametrosGestao.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"
#include "uPaginaTiposBilhete.h"

#include <QLayout>

using namespace parametrosGestao;

namespace {

// Turns a name lookup's answer into what LigarCodigo expects: an empty name means the code was not
// found and gives nullopt, while any other name becomes a list of one, for the single name edit.
std::optional<QStringList> nomeAchado(const QString& Nome)
{
    if (Nome.isEmpty())
        return std::nullopt;
    return QStringList{Nome};
}

} // namespace

TFDemoVendaPasPorTipo::TFDemoVendaPasPorTipo(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoVendaPasPorTipo"));
    setWindowTitle(QStringLiteral("Demonstrativo da venda de passagem por tipo de bilhete"));
    // Row shared by the four code edits, which differ only in name, caption, target, StrZero and
    // letter case. The state is the one that asks for upper case.
    const auto codigo = [](const char* Nome, const char* Rotulo, TKyComboEdit** Into, int StrZero,
                           TEditCharCase Caixa = ecNormal) {
        return TKyLayoutRow{.Kind = ckComboEdit,
                            .Name = Nome,
                            .Caption = Rotulo,
                            .Width = 8,
                            .CharCase = Caixa,
                            .StrZero = StrZero,
                            .Into = Into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o demonstrativo.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome(codigo("edtEmpresa_Codigo", "Empresa", &edtEmpresa_Codigo, 5), "edtEmpresa_Nome",
                             &edtEmpresa_Nome),
            LinhasCodigoNome(codigo("edtAgencia_Codigo", "Agência", &edtAgencia_Codigo, 4), "edtAgencia_Nome",
                             &edtAgencia_Nome),
            LinhasCodigoNome(codigo("edtTipoBilhete_Codigo", "Tipo de bilhete", &edtTipoBilhete_Codigo, 2),
                             "edtTipoBilhete_Descricao", &edtTipoBilhete_Descricao),
            LinhasCodigoNome(codigo("edtUF_Sigla", "UF", &edtUF_Sigla, 0, ecUpperCase), "edtUF_Nome", &edtUF_Nome),
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                {.Procurar = [](const Variant& c) { return nomeAchado(DM->Empresa_NomeUsual(c.toString())); },
                 .Buscar = buscaCodigo::Empresa()});
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome},
                {.Procurar = [](const Variant& c) { return nomeAchado(DM->Seccionamento_Nome(c.toString(), true)); },
                 .Buscar = buscaCodigo::Seccionamento(true)});
    // One column for one target edit. The %s in the message takes the code that was not found.
    LigarCodigo(edtTipoBilhete_Codigo, {edtTipoBilhete_Descricao},
                {.Consulta = "SELECT UPPER(Descricao) FROM TipoBilhete WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::TipoBilhete(),
                 .Mensagem = "Tipo de bilhete não cadastrado ou indisponivel: %s"});
    // Two columns for two targets: the nullptr skips Sigla, already in the code edit, and Nome
    // fills the name edit.
    LigarCodigo(edtUF_Sigla, {nullptr, edtUF_Nome},
                {.Consulta = "SELECT Sigla, Nome FROM UF WHERE Sigla = :Codigo", .Buscar = buscaCodigo::UF()});

    // Both list pages are created after the parameter page and before the result page, so that the
    // wizard walks them in that order. The index comparison in AssistenteActivePageChanging relies
    // on the result page coming after them.
    FAgencias = new TPaginaAgencias(this, TVarianteAgencias{.Pagina = "pagAgencia", .LarguraNome = 44});
    FTiposBilhete = new TPaginaTiposBilhete(this, "Informe os tipos de bilhetes e clique em Avançar.");

    // Also sets cdsDemo, which FormCreate prepares later, and must come before the page that takes
    // dtsDemo.
    dtsDemo = FontePagina(this, "Demo", cdsDemo, false);
    // clang-format off
    pagDemo = MontarPagina(this, {.Name = "pagDemo", .Title = "Demonstrativo",
        .Subtitle = "Resultado do demonstrativo da venda de passagem por tipo de bilhete.", .Source = dtsDemo,
        .Rows = {{.Kind = ckGrid, .Name = "grdDemo", .Into = &grdDemo}}});
    // clang-format on
    grdDemo->setReadOnly(true);
    KyCarregarTextosGrade(*grdDemo);
    grdDemoRodape = new TKyDBGridFooter(grdDemo, grdDemo->parentWidget());
    grdDemo->parentWidget()->layout()->addWidget(grdDemoRodape);
    // Grouped rows show the sum of ValorPago and the number of rows in their captions.
    TKyAgrupamentoGrade* grupos = KyAgrupamentoGrade(*grdDemo);
    grupos->Grupos().SetSoma(QStringLiteral("ValorPago"), QStringLiteral("Total pago: #,##0.00"));
    grupos->Grupos().SetContagem(QStringLiteral(" Quantidade: # "));
    popDemo = MenuGradeDemonstrativo(*grdDemo, "Demo");
    // The export is offered as a spreadsheet, with xls as the extension when the user gives none.
    popDemo->Options().Filter = KyExportFilterXls();
    popDemo->Options().DefaultExt = QStringLiteral("xls");
}

TFDemoVendaPasPorTipo::~TFDemoVendaPasPorTipo() = default;

// The period starts as the whole of yesterday: opened on 15 March, both dates read 14 March.
void TFDemoVendaPasPorTipo::FormCreate()
{
    TFBaseAssMap::FormCreate();
    PrepararDemoVendaPasPorTipo(*cdsDemo);
    edtDataInicial->setAsDate(TDateTime::today().addDays(-1));
    edtDataFinal->setAsDate(TDateTime::today().addDays(-1));
}

// Read when the result is about to load, so changes made on the list pages are included. A typed
// agency or ticket type travels beside the ids of its list, as a separate condition for the query
// to apply.
TParametrosVendaPasPorTipo TFDemoVendaPasPorTipo::Parametros() const
{
    return {.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed(),
            .Agencia_Codigo = edtAgencia_Codigo->Text().trimmed(),
            .UF_Sigla = edtUF_Sigla->Text().trimmed(),
            .TipoBilhete_Codigo = edtTipoBilhete_Codigo->Text().trimmed(),
            .DataInicial = Data(edtDataInicial),
            .DataFinal = Data(edtDataFinal),
            .Agencias = FAgencias->Ids(),
            .TiposBilhete = FTiposBilhete->Ids()};
}

void TFDemoVendaPasPorTipo::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Taken as the page being left; ToPage is a reference the base handler may change, so it is
    // tested only after that call.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Applies to any page the user goes to from the parameters, so a wrong period is refused at
    // once and not after both lists have been filled in. Equal dates are accepted.
    if (de == pagMestre && ToPage != pagMestre) {
        // Only the period: an unknown code matches no ticket.
        ExigirPreenchido(edtDataInicial);
        ExigirPreenchido(edtDataFinal);
        if (Data(edtDataFinal) < Data(edtDataInicial))
            RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
    }
    // Loads only when moving forward to the result. With the result at index 3, coming from 2 or
    // straight from 0 loads it, while going back to it from a later page does not run the query
    // again.
    if (ToPage != pagDemo || !de || Assistente->indexOf(ToPage) <= Assistente->indexOf(de))
        return;
    // The grid is detached before the old rows go, so it does not follow each change. If the query
    // then fails, the list is left empty and shows nothing from the previous parameters.
    dtsDemo->setDataSet(nullptr);
    cdsDemo->EmptyDataSet();
    SqlBinds binds;
    // Fills binds along with the text, so the two must be passed on together.
    const QString sql = SqlDemoVendaPasPorTipo(Parametros(), binds);
    std::vector<std::vector<Variant>> linhas;
    // Each row is converted while the query stands on it and kept in a local list. cdsDemo
    // receives them in one go, after the read has finished.
    CarregarDemonstrativo(DM->ConnectionLeitura, sql, binds, {},
                          [&linhas](const DataSet& q) { linhas.push_back(LinhaDemoVendaPasPorTipo(q)); });
    cdsDemo->AppendRecords(std::move(linhas));
    // Comes last, as it is given the source detached above together with the filled dataset.
    MostrarResultado(*grdDemo, grdDemoRodape, *dtsDemo, *cdsDemo, QStringLiteral("DestinoUF"));
}

TFDemoVendaPasPorTipo* ExibirDemoVendaPasPorTipo()
{
    return ShowForm<TFDemoVendaPasPorTipo>(nullptr);
}
