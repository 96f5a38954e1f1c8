/*
 * Runs a wizard that gathers a month range, a year, a date type and a list of lines, has the
 * engine fill two datasets from them, and shows each in a read-only grid that can be exported. The
 * constructor lays out the pages and painting rules, and FormCreate gives the datasets their
 * fields. Moving forward to a result page calls GerarDemonstrativo only while cdsDemo is empty, so
 * its emptiness is the mark that the figures must be computed. Returning to the parameter or line
 * page empties both datasets again, so changed choices cannot meet old figures.
 */
#include "uDemoPasAnualPorLinha.h"

#include "DataModule.h"
#include "GridExport.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFileDlg.h"
#include "KyGridExport.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "ListasSelecao.h"
#include "uAbridores.h"
#include "uAreaTrabalho.h"
#include "uLayoutPagina.h"
#include "uPaginaGrupoLinha.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QPalette>
#include <QPushButton>

TFDemoPasAnualPorLinha::TFDemoPasAnualPorLinha(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoPasAnualPorLinha"));
    setWindowTitle(QStringLiteral("Demonstrativo de passagem anual por linha"));
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("&Exportar..."));
    const int ano = QDate::currentDate().year();
    // Both month boxes come from this one row, so their item order must stay the calendar's:
    // Parametros turns index 0 to 11 into month 1 to 12 by adding one.
    const auto mes = [](const char* nome, const char* rotulo, TKyComboBox** into, bool beside) {
        return TKyLayoutRow{.Kind = ckComboBox,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = 12,
                            .Beside = beside,
                            .Items = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto",
                                      "Setembro", "Outubro", "Novembro", "Dezembro"},
                            .Style = csDropDownList,
                            .Default = 0,
                            .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros desejados e clique em Avançar.",
        .Rows = {
            {.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período ", .Stretch = 0, .Rows = {
                mes("cbxMesInicial", "Mês inicial", &cbxMesInicial, false),
                mes("cbxMesFinal", "Mês final", &cbxMesFinal, true),
                {.Kind = ckSpinEdit, .Name = "cbxAno", .Caption = "Ano", .Width = 8, .Beside = true, .Default = ano,
                 .Into = &cbxAno},
                {.Kind = ckComboBox, .Name = "cbxTipoData", .Caption = "Tipo de data", .Width = 14, .Beside = true,
                 .Items = {"Data da venda", "Data da saída"}, .Style = csDropDownList, .Default = 0,
                 .Into = &cbxTipoData}}},
        }});
    // clang-format on
    cbxAno->setMinValue(2005);
    // The upper limit is the year at the moment the window is built. The box exists only once the
    // page above has filled cbxAno through Into, so the limits cannot be set earlier.
    cbxAno->setMaxValue(ano);
    cbxAno->setValue(ano);

    Linhas = new TPaginaGrupoLinha(this, {.Horarios = true, .TituloHorarios = "Horários por grupo de linhas"});
    pagGrupo = Linhas->pagGrupoLinha;
    cdsGrupoLinha = Linhas->cdsGrupoLinha;
    cdsHorarioPorLinha = Linhas->cdsHorarioPorLinha;

    // cdsDemo starts null and FormCreate dereferences it, so it has to be set up here, before the
    // page that shows it through dtsDemo.
    dtsDemo = FontePagina(this, "Demo", cdsDemo, false);
    pagDemonstrativo = MontarPagina(this, {.Name = "pagDemonstrativo",
                                           .Title = "Demonstrativo",
                                           .Subtitle = "Demonstrativo de passagem anual por linha.",
                                           .Source = dtsDemo,
                                           .Rows = {{.Kind = ckGrid, .Name = "GridDemo", .Into = &GridDemo}}});
    dtsRepresentatividade = FontePagina(this, "Representatividade", cdsRepresentatividade, false);
    pagRepresentatividade = MontarPagina(
        this, {.Name = "pagRepresentatividade",
               .Title = "Representatividade",
               .Subtitle = "Representatividade de passagem anual por linha.",
               .Source = dtsRepresentatividade,
               .Rows = {{.Kind = ckGrid, .Name = "GridRepresentatividade", .Into = &GridRepresentatividade}}});
    for (TKyDBGrid* g : {GridDemo, GridRepresentatividade})
        g->setReadOnly(true);
    // Group totals bold; the shares on button face and silver, a company's total on money green
    // and the overall total white on black, each later rule over the earlier.
    const auto descricao = [this](const char* texto) {
        // Looks at the current record of cdsDemo, not at the field handed to the paint hooks, so a
        // whole row gets the same answer whatever the column.
        return cdsDemo->FieldByName("Linha_Descricao").AsString().compare(QLatin1String(texto), Qt::CaseInsensitive)
               == 0;
    };
    // A row with Quebra_Grupo above 0 but no description stays in the normal font.
    GridDemo->OnGetFont = [this](TKyDBGrid&, const Field&, QFont& fonte) {
        if (cdsDemo->FieldByName("Quebra_Grupo").AsInteger() > 0
            && !cdsDemo->FieldByName("Linha_Descricao").AsString().isEmpty())
            fonte.setBold(true);
    };
    GridDemo->OnGetColor = [this, descricao](TKyDBGrid& g, const Field&, QColor& fundo, QColor& texto) {
        if (descricao("% Total grupo"))
            fundo = g.palette().color(QPalette::Button);
        if (descricao("% Total geral"))
            fundo = QColor(192, 192, 192);
        if (cdsDemo->FieldByName("Quebra_Empresa").AsInteger() == 1)
            fundo = QColor(192, 220, 192);
        // Tested last because the overall total must win: a row that also has Quebra_Empresa 1 is
        // first set to green, then to black. Only this rule changes the text colour, as dark text
        // would vanish on black.
        if (descricao("TOTAL GERAL")) {
            fundo = Qt::black;
            texto = Qt::white;
        }
    };
    // Setting parar keeps the wizard from finishing, so the window stays open and the other result
    // page can still be exported.
    pagDemonstrativo->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        exportarPagina(*GridDemo, QStringLiteral("Demonstrativo"));
    };
    pagRepresentatividade->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        exportarPagina(*GridRepresentatividade, QStringLiteral("Representatividade"));
    };

    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    CentrarNaAreaDeTrabalho(this);
}

TFDemoPasAnualPorLinha::~TFDemoPasAnualPorLinha() = default;

// The datasets get their fields here, before any query has run, so both grids have their columns
// from the start.
void TFDemoPasAnualPorLinha::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagGrupo, {cdsGrupoLinha}, {paPost});
    PrepararDemoPasAnual(*cdsDemo, *cdsRepresentatividade);
}

// Checks and computes only on a forward move; going back, or staying, returns early. An error
// raised here leaves the wizard on its current page. ToPage is tested after the base handler
// because that handler receives it by reference and may change it.
void TFDemoPasAnualPorLinha::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (!de || !ToPage || Assistente->indexOf(de) >= Assistente->indexOf(ToPage))
        return;
    // Equal months are accepted as a one-month period. May to March compares index 2 with 4 and is
    // refused.
    if (de == pagMestre && cbxMesFinal->ItemIndex() < cbxMesInicial->ItemIndex())
        RaiseControlError(cbxMesInicial, QStringLiteral("Período inválido."));
    // Ends an edit still open in the line list, so that the emptiness test below sees the list as
    // it stands.
    if (de == pagGrupo)
        cdsGrupoLinha->CheckBrowseMode();
    if (ToPage == pagDemonstrativo || ToPage == pagRepresentatividade) {
        if (cdsGrupoLinha->IsEmpty())
            RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
        // Going from one result page to the other finds cdsDemo filled and does not query again.
        // After a failure or a cancel it is empty, so the next attempt starts afresh.
        if (cdsDemo->IsEmpty())
            GerarDemonstrativo();
    }
}

void TFDemoPasAnualPorLinha::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    WizardPage* p = Assistente->activePage();
    // Emptying the results here is what makes the next forward move compute again. With no lines
    // chosen nothing is emptied, but the empty list already bars the way to the result pages.
    if ((p == pagMestre || p == pagGrupo) && !cdsGrupoLinha->IsEmpty()) {
        cdsGrupoLinha->First();
        PrepararDemoPasAnual(*cdsDemo, *cdsRepresentatividade);
    }
}

// Takes the choices out of the widgets into a plain structure, keeping the lines in list order, so
// the engine needs no window. Although const, it walks cdsGrupoLinha and resets the range of
// cdsHorarioPorLinha.
TParametrosPasAnual TFDemoPasAnualPorLinha::Parametros() const
{
    TParametrosPasAnual p;
    p.MesInicial = cbxMesInicial->ItemIndex() + 1;
    p.MesFinal = cbxMesFinal->ItemIndex() + 1;
    p.Ano = cbxAno->Value();
    p.DataSaida = cbxTipoData->ItemIndex() == 1;
    // Groups the pairs by line: (7, 101), (7, 102) and (9, 300) give 7 the list 101, 102 and 9 the
    // list 300. A line without schedules gets an empty list.
    QHash<int, QList<int>> horarios;
    for (const auto& [linha, horario] : HorariosLista(*cdsHorarioPorLinha))
        horarios[linha] << horario;
    TKyClientDataSet& l = *cdsGrupoLinha;
    l.CheckBrowseMode();
    {
        // The inner block matters: when it ends, the cursor is back on the row the user had
        // selected, and the SetRange below reads that row's Id. Moved inside the block, it would
        // read the row where the loop stopped.
        const DisabledControls quieto(l, DisabledControls::RestoreCursor);
        for (l.First(); !l.Eof(); l.Next()) {
            const int id = l.FieldByName("Id").AsInteger();
            p.Linhas.push_back({.Id = id,
                                .Codigo = l.FieldByName("Codigo").AsString(),
                                .Descricao = l.FieldByName("Descricao").AsString(),
                                .Grupo_Id = l.FieldByName("Grupo_Id").AsInteger(),
                                .Grupo_Descricao = l.FieldByName("Grupo_Descricao").AsString(),
                                .Grupo_EmpresaNomeUsual = l.FieldByName("Grupo_EmpresaNomeUsual").AsString(),
                                .Horarios = horarios.value(id)});
        }
    }
    // The schedules shown are the current line's again.
    cdsHorarioPorLinha->SetRange({l.IsEmpty() ? Variant(0) : l.FieldByName("Id").Value()});
    return p;
}

// The bar's maximum is the number of lines because the engine calls the step once per line. A
// cancel thrown by StepIt passes through the engine, which empties both datasets, and on to the
// page change, which is then abandoned.
void TFDemoPasAnualPorLinha::GerarDemonstrativo()
{
    const TParametrosPasAnual p = Parametros();
    TKyProgressDlg progresso;
    progresso.setCaption(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    progresso.setMax(int(p.Linhas.size()));
    progresso.setShowElapsedTime(false);
    progresso.Show();
    ProcessarDemoPasAnual(*cdsDemo, *cdsRepresentatividade, DM->ConnectionLeitura, p, [&] { progresso.StepIt(true); });
}

void TFDemoPasAnualPorLinha::Exportar(TKyDBGrid& Grade, const QString& Arquivo)
{
    // Column captions may hold a line break for the grid's two-line titles; in a spreadsheet or
    // web page each has to fit one heading cell.
    GridExportSource fonte = KyGridExportSource(Grade);
    // The two-line titles of the grid on one line.
    if (fonte.columns)
        for (GridExportColumn& c : *fonte.columns)
            c.caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // "Arquivo do Excel" is the SYLK spreadsheet text, under its ".xls" name.
    const bool html = GridExportFormatOf(Arquivo) == GridExportFormat::Html;
    // The file name alone decides the format: an HTML name gives HTML, and anything else gives
    // SYLK.
    KyExportarArquivo(fonte, Arquivo, html ? GridExportFormat::Html : GridExportFormat::Sylk, true);
}

// Asks for the format, then the folder; declining either dialog returns before anything is
// written.
void TFDemoPasAnualPorLinha::exportarPagina(TKyDBGrid& Grade, const QString& Nome)
{
    int tipo = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Exportar para"),
                                   {QStringLiteral("Arquivo do Excel"), QStringLiteral("Página em HTML")}, tipo))
        return;
    QString pasta;
    if (!SelectClientFolder(pasta))
        return;
    // Type 0 with the name Demonstrativo gives Demonstrativo.xls, type 1 Demonstrativo.html.
    // Exportar reads the format back from this extension, so the two must agree.
    Exportar(Grade, QDir(pasta).filePath(Nome + (tipo == 1 ? QStringLiteral(".html") : QStringLiteral(".xls"))));
}

TFDemoPasAnualPorLinha* ExibirDemoPasAnualPorLinha()
{
    return ShowForm<TFDemoPasAnualPorLinha>(nullptr);
}

void RegistrarDemoPasAnualPorLinha()
{
    // The text is the key under which the opener is found, so it must match the name used by
    // whoever calls it. The lambda drops the returned form, which an opener has no use for.
    RegistrarAbridor(QStringLiteral("ExibirDemoPasAnualPorLinha"), [] { ExibirDemoPasAnualPorLinha(); });
}
