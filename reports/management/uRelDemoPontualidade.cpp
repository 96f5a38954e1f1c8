/*
 * Runs a two-page wizard that shows punctuality records for a period and prints them. Entering the
 * result page from an earlier one clears the old rows, validates the parameters, loads cdsDados
 * and only then connects it to the grid. The Finish button, relabelled for printing, feeds the
 * same dataset to a report template, so the printout uses the rows already loaded and runs no
 * second search.
 */
#include "uRelDemoPontualidade.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridComandos.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "Pontualidade.h"
#include "ReportTemplate.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QAction>
#include <QFileInfo>

using K = TKyJvWizardButtonKind;

// Hoje sets both ends of the default period: with 31 July it runs from 1 July to 31 July, which is
// 31 days counting both ends. Passing another day makes the defaults predictable.
TFRelDemoPontualidade::TFRelDemoPontualidade(QWidget* AOwner, TDateTime Hoje) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelDemoPontualidade"));
    setWindowTitle(QStringLiteral("Demonstrativo de pontualidade"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros desejados e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 8, .StrZero = 5,
                              .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtData_Inicial", .Width = 12,
                           .Default = Variant(Hoje.datePart().addDays(-30)), .Into = &edtData_Inicial},
                          {.Kind = ckDatePicker, .Name = "edtData_Final", .Width = 12,
                           .Default = Variant(Hoje.datePart()), .Into = &edtData_Final}),
        })});
    // clang-format on
    // An unknown line leaves the description empty, without a message.
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao},
                {.Procurar = [](const Variant& c) -> std::optional<QStringList> {
                     const QString d = DM->Linha_Descricao(c.toString());
                     // An empty description is the sign of an unknown line, so a line registered
                     // without a description is treated the same way.
                     if (d.isEmpty())
                         return std::nullopt;
                     return QStringList{d};
                 },
                 .Buscar = buscaCodigo::Linha()});

    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    PrepararRelPontualidade(*cdsDados);
    pagResultado = MontarPagina(this, {.Name = "pagResultado",
                                       .Title = "Resultado",
                                       .Subtitle = "Resultado encontrado para a consulta realizada.",
                                       .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
                                       .EnabledButtons = {K::Back, K::Finish, K::Cancel},
                                       .Source = dtsDados,
                                       .Rows = {{.Kind = ckGrid, .Name = "cxGridDados", .Into = &cxGridDados}}});
    Assistente->button(K::Finish)->setText(QStringLiteral("Imprimir"));
    // The click is taken over for printing: parar is set before Imprimir runs, so it holds even
    // when printing raises an error.
    pagResultado->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        Imprimir();
    };
    cxGridDados->setReadOnly(true);
    cxGridDados->setExOptions(cxGridDados->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    KyCarregarTextosGrade(*cxGridDados);
    popDados = KyComandosGrade(*cxGridDados, "popDados");
    popDados->Options().Filter = KyExportFilterXlsx2007();
    popDados->Options().DefaultExt = QStringLiteral("xls");
    popDados->ExportAction()->setText(QStringLiteral("Exportar TXT"));
    popDados->ExportAction()->setObjectName(QStringLiteral("mniExportarTXT"));
}

// Blank dates are refused first, since the comparisons after them need two real dates. The order
// of the dates is checked next and the length last, so the length check can rely on de not being
// after ate. A period of one day passes.
void TFRelDemoPontualidade::ValidarParametros()
{
    for (TKywwDBDateTimePicker* d : {edtData_Inicial, edtData_Final})
        if (d->Date().isZero())
            RaiseControlErrorFmt(
                d, QStringLiteral("O campo '%s' não pode ficar em branco."),
                {d == edtData_Inicial ? QStringLiteral("Data inicial") : QStringLiteral("Data final")});
    const QDate de = edtData_Inicial->Date().toQDate(), ate = edtData_Final->Date().toQDate();
    if (ate < de)
        RaiseControlError(edtData_Inicial, QStringLiteral("Período inválido."));
    if (IntervaloLongoRelPontualidade(de, ate))
        RaiseControlError(edtData_Final, QStringLiteral("O intervalo não pode ser maior que 31 dias!"));
}

// The line code may be empty, as ValidarParametros checks only the dates.
TParametrosRelPontualidade TFRelDemoPontualidade::Parametros() const
{
    return {.Linha_Codigo = edtLinha_Codigo->Text().trimmed(),
            .DataInicial = edtData_Inicial->Date(),
            .DataFinal = edtData_Final->Date()};
}

void TFRelDemoPontualidade::CarregarDados()
{
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        // Zero rows are raised as an error, not returned as an empty result.
        if (CarregarRelPontualidade(*cdsDados, DM->ConnectionLeitura, Parametros()) == 0)
            throw Exception(QStringLiteral("A consulta não retornou dados."));
    });
}

void TFRelDemoPontualidade::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Only a forward move loads: going from index 0 to a result page at index 1 does, while coming
    // back to it from a later page keeps the rows already there.
    if (ToPage != pagResultado || Assistente->indexOf(de) >= Assistente->indexOf(ToPage))
        return;
    // Clearing comes before the validation, so refused parameters can't leave the previous
    // search's rows on the grid.
    dtsDados->setDataSet(nullptr);
    cdsDados->EmptyDataSet();
    ValidarParametros();
    CarregarDados();
    dtsDados->setDataSet(cdsDados);
    cdsDados->First();
}

// A missing file shows a message and returns false, whereas a file that exists but can't be loaded
// raises the loader's error. Callers must use the template only after true.
bool TFRelDemoPontualidade::PrepararModelo(ReportTemplate& Modelo)
{
    // Read from the templates' folder only, never from wherever the program was started.
    const QString nome = QString::fromLatin1(SModelo);
    const QString arquivo = ReportTemplatePath(nome);
    // The path may come back empty, in which case the message shows the bare file name in its
    // place.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
        ErrorMsg(QStringLiteral("Arquivo: %1 não encontrado!\r\r%2").arg(nome, arquivo.isEmpty() ? nome : arquivo));
        return false;
    }
    ReportTemplate& modelo = Modelo;
    QString erro;
    if (!modelo.load(arquivo, erro))
        RaiseError(erro);
    // The name given here is the one by which the template must refer to the rows.
    modelo.setDataSet(QStringLiteral("consulta"), cdsDados);
    auto q = KyOpenQuery(DM->ConnectionLeitura,
                         QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = 'NomeEmpresaSistema'"
                                        " ORDER BY Id LIMIT 1"));
    // Without this parameter row the memo keeps the text it has in the template, and printing goes
    // on.
    if (!q->IsEmpty())
        modelo.setMemoText(QStringLiteral("mmEmpresa"), q->FieldByName("Valor").AsString());
    modelo.setMemoText(QStringLiteral("mmSistema"), QStringLiteral("Tramela ZoriDiruvi"));
    return true;
}

void TFRelDemoPontualidade::Imprimir()
{
    // The template lives only for this call; the preview receives what render() returns, not the
    // template itself.
    ReportTemplate modelo;
    if (PrepararModelo(modelo))
        ShowReportPreview(modelo.render(), windowTitle(), this);
}

TFRelDemoPontualidade* ExibirRelDemoPontualidade()
{
    return ShowForm<TFRelDemoPontualidade>(nullptr);
}
