/*
 * Lists the sales that match an agency, a period and a number of instalments, in a wizard of a
 * parameter page and a result page. Moving from the first to the second checks the parameters,
 * clears the previous result and calls carregar, which runs the query, fills cdsDemo and shows it
 * with its record count and footer. The dataset is prepared in FormCreate, which must run before
 * the first load. The dates are set apart from it, each time the program shows the form.
 */
#include "uDemoVendaPasExcecaoParc.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridComandos.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTextoRegistros.h"
#include "MenuGradeDemonstrativo.h"
#include "ParametrosGestao.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QLayout>
#include <QShowEvent>

using namespace parametrosGestao;

TFDemoVendaPasExcecaoParc::TFDemoVendaPasExcecaoParc(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoVendaPasExcecaoParc"));
    setWindowTitle(QStringLiteral("Demonstrativo da venda de passagens com exceções de parcelamento"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o demonstrativo.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 8,
                              .StrZero = 4, .Into = &edtAgencia_Codigo}, "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
            {{.Kind = ckEdit, .Name = "edtQtdParcela", .Caption = "Quantidade de Parcelas", .Width = 6,
              .DataType = dtInteger, .MaxLength = 3, .ValidChars = "0123456789", .Default = "0",
              .Into = &edtQtdParcela}},
        })});
    // clang-format on
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome},
                {.Procurar = [](const Variant& Codigo) -> std::optional<QStringList> {
                     // An empty name stands for an unknown code and is passed on as nullopt, so it
                     // is not taken for a match.
                     const QString nome = DM->SeccionamentoAgencia_Nome(Codigo.toString(), true);
                     if (nome.isEmpty())
                         return std::nullopt;
                     return QStringList{nome};
                 },
                 .Buscar = buscaCodigo::SeccionamentoAgencia(true)});

    // Sets cdsDemo too, so it must precede the result page, which takes dtsDemo as its source.
    dtsDemo = FontePagina(this, "Demo", cdsDemo, false);
    // clang-format off
    pagDemo = MontarPagina(this, {.Name = "pagDemo", .Title = "Demonstrativo",
        .Subtitle = "Demonstrativo da venda de passagens em aberto.", .Source = dtsDemo,
        .Rows = {
            LinhaBotao({.Name = "btExportar", .Caption = "Exportar", .Into = &btExportar},
                       [this] { btExportarClick(); }),
            {.Kind = ckGrid, .Name = "cxGrid1", .Into = &cxGrid1},
            {.Kind = ckLabel, .Name = "pnlTotaRegistros", .Caption = "", .Into = &pnlTotaRegistros},
        }});
    // clang-format on
    cxGrid1->setReadOnly(true);
    KyCarregarTextosGrade(*cxGrid1);
    cxGrid1Rodape = new TKyDBGridFooter(cxGrid1, cxGrid1->parentWidget());
    cxGrid1->parentWidget()->layout()->addWidget(cxGrid1Rodape);
    popDemo = MenuGradeDemonstrativo(*cxGrid1, "Demo", false);
    // These options belong to the menu object, and the Exportar button calls its Export, so both
    // ways of exporting share them.
    popDemo->Options().Filter = KyExportFilterXls();
    popDemo->Options().DefaultExt = QStringLiteral("xls");
}

TFDemoVendaPasExcecaoParc::~TFDemoVendaPasExcecaoParc() = default;

void TFDemoVendaPasExcecaoParc::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // The user's own sector to start with, as its search would have given it.
    edtAgencia_Codigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
    edtAgencia_Nome->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
    // The name was filled in above without a lookup, so the code is marked as already checked once
    // both texts are in place.
    edtAgencia_Codigo->setValidated(true);
    PrepararDemoVendaPasExcecaoParc(*cdsDemo);
}

void TFDemoVendaPasExcecaoParc::showEvent(QShowEvent* e)
{
    TFBaseAssMap::showEvent(e);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Skipping it keeps the dates the user typed, while showing the form from the
    // program sets both back to today.
    if (!e->spontaneous()) {
        edtDataInicial->setAsDate(TDateTime::today());
        edtDataFinal->setAsDate(TDateTime::today());
    }
}

TParametrosExcecaoParc TFDemoVendaPasExcecaoParc::Parametros() const
{
    // An empty instalment edit gives 0, since toInt returns 0 for text it cannot read. The edit
    // takes three digits, so the highest value is 999.
    return {.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed(),
            .DataInicial = Data(edtDataInicial),
            .DataFinal = Data(edtDataFinal),
            .QtdParcela = edtQtdParcela->Text().trimmed().toInt()};
}

// Does no checking or clearing of its own: the page change must have validated the parameters and
// emptied cdsDemo, as the new rows are appended.
void TFDemoVendaPasExcecaoParc::carregar()
{
    SqlBinds binds;
    const QString sql = SqlDemoVendaPasExcecaoParc(Parametros(), binds);
    std::vector<std::vector<Variant>> linhas;
    // The options ask for an empty result to be treated as an error, not shown as an empty list.
    CarregarDemonstrativo(DM->ConnectionLeitura, sql, binds, {.ExigirRegistros = true, .VazioComoErro = true},
                          [&linhas](const DataSet& q) { linhas.push_back(LinhaDemoVendaPasExcecaoParc(q)); });
    cdsDemo->AppendRecords(std::move(linhas));
    pnlTotaRegistros->setText(TextoRegistrosEncontrados(cdsDemo->RecordCount()));
    MostrarResultado(*cxGrid1, cxGrid1Rodape, *dtsDemo, *cdsDemo, QString(), {QStringLiteral("valorparcelado")});
    // Done after MostrarResultado has set up the footer. This column is a count, so its sum is
    // shown without decimals.
    cxGrid1Rodape->SetSum(QStringLiteral("QtdExcecoesAgencia"), QStringLiteral("0"), Qt::AlignRight);
}

void TFDemoVendaPasExcecaoParc::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Only the step from the parameters to the result loads; any other move keeps the rows as they
    // are.
    if (de != pagMestre || ToPage != pagDemo)
        return;
    // Checked before anything is cleared, so refused parameters leave the previous result in
    // place.
    VerificarPaginaParametros(
        {.Agencia = {edtAgencia_Codigo, edtAgencia_Nome}, .DataInicial = edtDataInicial, .DataFinal = edtDataFinal});
    // Detached so the grid does not follow the rows being replaced; carregar hands the source to
    // MostrarResultado at the end. The count is blanked as well, so a failed load does not leave
    // the old number on the page.
    dtsDemo->setDataSet(nullptr);
    cdsDemo->EmptyDataSet();
    pnlTotaRegistros->setText(QString());
    carregar();
}

void TFDemoVendaPasExcecaoParc::btExportarClick()
{
    // With nothing listed the click does nothing and shows no message.
    if (cdsDemo->Active() && !cdsDemo->IsEmpty())
        popDemo->Export();
}

TFDemoVendaPasExcecaoParc* ExibirDemoVendaPasExcecaoParc()
{
    return ShowForm<TFDemoVendaPasExcecaoParc>(nullptr);
}
