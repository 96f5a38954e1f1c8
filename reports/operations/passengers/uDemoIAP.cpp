/*
 * Shows how full the trips of one schedule were, as a map of coloured bars over the stops with
 * totals and an index, and exports it to Excel or HTML. Preencher stores the row and shows its
 * parameters; entering the map page then runs CalcularIAP, which fills FMapa, the grid's dataset
 * and the result boxes. The grid's colouring and both exports read FMapa afterwards, and the
 * exports also take texts from the result boxes, so a calculation has to come first. Colours pass
 * through CorDaBarra, which looks at the check box at the moment of the call.
 */
#include "uDemoIAP.h"

#include "DataModule.h"
#include "Exception.h"
#include "ExportarPara.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyJvWizard.h"
#include "Formats.h"
#include "KyNumberFormats.h"
#include "KyStdCtrls.h"
#include "OsFile.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "XlsWriter.h"

#include <QStringEncoder>

namespace {

// The map's one colour when "Vizo colorido" is unchecked: teal on screen, as the files write it.
constexpr const char* CorTela = "008080";
// Both colours are bare hexadecimal digits without "#": the grid and the HTML export put it in
// front themselves, and the Excel export parses the digits as a base 16 number.
constexpr const char* CorArquivo = "5F9F9F";

QString Dinheiro(double v)
{
    return FormatValue2(v);
}

} // namespace

// Builds the two pages and wires the events. The member pointers to the controls are filled by
// MontarPagina through the .Into addresses, so they can be used only after the call that builds
// their page.
TFDemoIAP::TFDemoIAP(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoIAP"));
    setWindowTitle(QStringLiteral("Demonstrativo IAP"));
    // Finish carries the export here and its handler at the end of the constructor does not close
    // the form, so several exports can follow one another.
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("&Exportar..."));
    const auto caixa = [](const char* nome, const char* rotulo, TKyCheckBox** into, bool marcada, bool beside) {
        return TKyLayoutRow{
            .Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = beside, .Default = marcada, .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .Rows = {
            LinhaLeitura({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 6, .Stretch = 0,
                          .Into = &edtLinha_Codigo}),
            LinhaLeitura({.Name = "edtLinha_Descricao", .Caption = "", .Beside = true,
                          .Into = &edtLinha_Descricao}),
            LinhaLeitura({.Name = "edtHorario_Sentido", .Caption = "Sentido", .Width = 8, .Stretch = 0,
                          .Into = &edtHorario_Sentido}),
            LinhaLeitura({.Name = "edtViagem_HoraSaida", .Caption = "Hora saída", .Width = 6, .Stretch = 0,
                          .Beside = true, .DataType = dtShortTime, .Into = &edtViagem_HoraSaida}),
            LinhaLeitura({.Name = "edtViagem_DataSaidaInicial", .Caption = "Data saída inicial", .Width = 11,
                          .Stretch = 0, .DataType = dtDate, .Into = &edtViagem_DataSaidaInicial}),
            LinhaLeitura({.Name = "edtViagem_DataSaidaFinal", .Caption = "Data saída final", .Width = 11,
                          .Stretch = 0, .Beside = true, .DataType = dtDate, .Into = &edtViagem_DataSaidaFinal}),
            {.Kind = ckGroup, .Name = "grpSituacao", .Caption = "  Filtrar por situação  ", .Stretch = 0, .Rows = {
                caixa("chkViagemBloqueada", "Bloqueada", &chkViagemBloqueada, true, false),
                caixa("chkViagemCancelada", "Cancelada", &chkViagemCancelada, true, true),
                caixa("chkViagemConcluida", "Concluída", &chkViagemConcluida, true, true)}},
            caixa("chkVizoColorido", "Vizo colorido", &chkVizoColorido, false, false),
        }});
    // clang-format on
    dtsGrade = new TKyDataSource(this);
    dtsGrade->setObjectName(QStringLiteral("dtsGrade"));
    // The grid only displays a computed result, so typing must not put the dataset into edit mode.
    dtsGrade->setAutoEdit(false);
    const auto resultado = [](const char* nome, const char* rotulo, const char* dica, TKyEdit** into) {
        return LinhaLeitura(
            {.Name = nome, .Caption = rotulo, .Hint = dica, .Width = 12, .Stretch = 0, .Beside = true, .Into = into});
    };
    using K = TKyJvWizardButtonKind;
    // clang-format off
    pagGraficoIAP = MontarPagina(this, {.Name = "pagGraficoIAP", .Title = "IAP",
        .Subtitle = "Resultado do demonstrativo IAP.", .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
        .EnabledButtons = {K::Back, K::Next, K::Finish, K::Cancel}, .Rows = {
            {.Kind = ckGrid, .Name = "GridDemo", .Source = dtsGrade, .Into = &GridDemo},
            {.Kind = ckLabel, .Name = "pnlCalculos", .Caption = "", .Stretch = 1},
            resultado("edtKmPasTrecho", "Passagem x Km", "Número de passagens transportadas * Km de cada trecho",
                      &edtKmPasTrecho),
            resultado("edtKmIntegral", "Km integral", "Km integral", &edtKmIntegral),
            resultado("edtQuantPassagens", "Quant. passagens", "Quantidade de passagens transportadas",
                      &edtQuantPassagens),
            resultado("edtQuantPoltronas", "Quant. poltronas", "Quantidade de poltronas ofertadas",
                      &edtQuantPoltronas),
            resultado("edtResultadoIAP", "Resultado IAP", "Resultado IAP", &edtResultadoIAP)}});
    // clang-format on
    for (TKyEdit* e : {edtKmPasTrecho, edtKmIntegral, edtQuantPassagens, edtQuantPoltronas, edtResultadoIAP})
        e->Editor()->setAlignment(Qt::AlignRight);
    GridDemo->setReadOnly(true);
    // Called while cells are painted. The drawn row number is used directly as an index into
    // FMapa.Faixas, so the dataset's rows must keep the order in which CalcularIAP adds them;
    // sorting the grid would put colours on the wrong bars.
    GridDemo->OnGetColor = [this](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
        // Before the first calculation there is no dataset, and a row outside the map has no bar;
        // in both cases the default colours stay.
        const int r = g.DrawnRow();
        if (r < 0 || std::size_t(r) >= FMapa.Faixas.size() || !CDSGrade)
            return;
        const auto& faixa = FMapa.Faixas[std::size_t(r)];
        // The column is found by field name, since fields are named by stop code. With stops 0010,
        // 0020 and 0030, the field 0020 gives c = 1. A name not found ends at 3, beyond the row's
        // cells, and the test below leaves the cell alone.
        int c = 0;
        while (std::size_t(c) < FMapa.Paradas.size() && FMapa.Paradas[std::size_t(c)].Codigo != f.FieldName())
            ++c;
        if (c < 0 || std::size_t(c) >= faixa.size() || !faixa[std::size_t(c)])
            return;
        fundo = QColor(QStringLiteral("#") + CorDaBarra(*faixa[std::size_t(c)], true));
        fonte = Qt::black;
    };
    // ExportarPara calls back with the file name and the format flag. The handler leaves its bool
    // parameter unchanged.
    pagGraficoIAP->onFinishButtonClick = [this](bool&) {
        ExportarPara(QStringLiteral("DemonstrativoIAP"), [this](const QString& arquivo, bool html) {
            html ? ExportarHTML(arquivo) : ExportarExcel(arquivo);
        });
    };
}

void TFDemoIAP::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The base class sees the key first. If it sets Key to something else, the Esc test below no
    // longer matches and the form stays open.
    TFBaseAssMap::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        // Cleared before closing so that the caller sees the key as used and does not act on it
        // again.
        Key = 0;
        close();
    }
}

void TFDemoIAP::HabilitarPaginas()
{
    TFBaseAssMap::HabilitarPaginas();
    // The null test covers calls that arrive while the constructor is still building the pages,
    // before pagGraficoIAP has been assigned.
    if (pagGraficoIAP)
        pagGraficoIAP->setEnabled(Assistente->activePage() != nullptr);
}

void TFDemoIAP::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // ToPage is a reference that the base class may redirect, so it is compared only after this
    // call; otherwise the calculation could run for a page that is not going to be shown.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Every entry recomputes, with the boxes as they stand.
    if (ToPage == pagGraficoIAP)
        CalcularIAP();
}

void TFDemoIAP::Preencher(const TLinhaHorarioIAP& Linha)
{
    // The whole row is kept because CalcularIAP takes line, direction, dates and time from FLinha
    // and not from the edits, which only show them. Resumo is needed later by the exports.
    FLinha = Linha;
    const TParametrosDemoIAP& p = Linha.Parametros;
    edtLinha_Codigo->setText(p.Linha_Codigo);
    edtLinha_Descricao->setText(Linha.Linha_Descricao);
    edtHorario_Sentido->setText(p.Sentido);
    edtViagem_DataSaidaInicial->setAsDate(p.DataInicial.datePart());
    edtViagem_DataSaidaFinal->setAsDate(p.DataFinal.datePart());
    // The departure time is optional: 7:30 shows as "07:30", and without a time the edit is
    // emptied, which also clears the text of an earlier row.
    edtViagem_HoraSaida->setText(p.HoraSaida ? p.HoraSaida->toQTime().toString(QStringLiteral("hh:mm")) : QString());
    chkViagemBloqueada->setChecked(p.Bloqueada);
    chkViagemCancelada->setChecked(p.Cancelada);
    chkViagemConcluida->setChecked(p.Concluida);
}

void TFDemoIAP::CalcularIAP()
{
    // Works on a copy, so that FLinha keeps the values it was opened with. Only the three
    // situation flags are taken from the screen.
    TParametrosDemoIAP p = FLinha.Parametros;
    p.Bloqueada = chkViagemBloqueada->isChecked();
    p.Cancelada = chkViagemCancelada->isChecked();
    p.Concluida = chkViagemConcluida->isChecked();
    // The leading "::" selects the free function; without it the name would resolve to this
    // parameterless member and not compile. FMapa is replaced here, and everything below is
    // derived from it.
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) { FMapa = ::CalcularIAP(DM->ConnectionLeitura, p); });
    // One text field per stop, named by its code; a bar shows its passengers in its first column.
    auto grade = std::make_unique<TKyClientDataSet>(this);
    for (const TParadaMapaIAP& s : FMapa.Paradas)
        grade->FieldDefs().Add(s.Codigo, ftString, 50);
    std::vector<std::vector<Variant>> linhas;
    // NULL marks a cell with no bar, an empty text a cell where a bar continues. A bar with 15
    // passengers over columns 2 to 4, with Primeira = 2, gives "15", "" and "". Each row needs one
    // value per stop, in the order of the fields defined above.
    for (const auto& faixa : FMapa.Faixas) {
        std::vector<Variant> l;
        for (const auto& c : faixa)
            l.push_back(!c ? Variant::null()
                           : Variant(c->Coluna == c->Primeira ? QString::number(c->QtdPassagem) : QString()));
        linhas.push_back(std::move(l));
    }
    // Without stops there are no fields to build a dataset from, so it is not created and the grid
    // is detached below.
    if (!FMapa.Paradas.empty()) {
        grade->CreateDataSetFrom(std::move(linhas));
        for (const auto& campo : grade->Fields()) {
            campo->setDisplayWidth(4);
            campo->setAlignment(TAlignment::Center);
        }
        grade->First();
    }
    // The data source is switched before CDSGrade is assigned, because that assignment destroys
    // the previous dataset. In the opposite order the data source would for a moment point to a
    // deleted object.
    dtsGrade->setDataSet(FMapa.Paradas.empty() ? nullptr : grade.get());
    CDSGrade = std::move(grade);
    // These texts are more than display: ExportarExcel copies all five and ExportarHTML the last
    // three.
    edtKmPasTrecho->setText(Dinheiro(FMapa.PassagemKm));
    edtKmIntegral->setText(Dinheiro(FMapa.KmIntegral));
    edtQuantPassagens->setText(FormatFloat(FmtInteger, FMapa.Passagens));
    edtQuantPoltronas->setText(FormatFloat(FmtInteger, FMapa.Poltronas));
    // No trip or no km offered: no index.
    edtResultadoIAP->setText(FMapa.ResultadoIAP ? Dinheiro(*FMapa.ResultadoIAP) : QString());
}

QString TFDemoIAP::CorDaBarra(const TCelulaIAP& Celula, bool Tela) const
{
    // With the box checked, screen and files share the bar's own colour and Tela has no effect; it
    // only chooses between the two fixed colours.
    if (chkVizoColorido->isChecked())
        return CorIAP(Celula.Cor);
    return QString::fromLatin1(Tela ? CorTela : CorArquivo);
}

// Rows count from 0: title in 0, totals in 1 to 5, stop codes in 6, bars from 7 on, one empty row,
// then the schedule's own lines. With 4 bar rows, these fill 7 to 10, row 11 stays empty and the
// schedule's lines start at 12.
void TFDemoIAP::ExportarExcel(const QString& Arquivo)
{
    const int colunas = int(FMapa.Paradas.size());
    // Last column to merge across. Five stops give 4, and no stops give 0 instead of -1, so the
    // merged range stays valid.
    const int ultima = std::max(colunas, 1) - 1;
    XlsWriter x(QStringLiteral("Plan1"));
    XlsCellStyle texto;
    texto.fontName = QStringLiteral("Courier New");
    texto.bold = true;
    // The dots pad the labels to equal length, which lines up the colons in the fixed-width font.
    const QStringList resumo = {QStringLiteral("Passagem x Km...: ") + edtKmPasTrecho->Text(),
                                QStringLiteral("Km integral.....: ") + edtKmIntegral->Text(),
                                QStringLiteral("Quant. passagens: ") + edtQuantPassagens->Text(),
                                QStringLiteral("Quant. poltronas: ") + edtQuantPoltronas->Text(),
                                QStringLiteral("Resultado IAP...: ") + edtResultadoIAP->Text()};
    x.writeText(0, 0, QStringLiteral("Gráfico IAP"), texto);
    for (int i = 0; i < resumo.size(); ++i)
        x.writeText(i + 1, 0, resumo[i], texto);
    // Six rows are the title plus the five totals; a line added to resumo has to raise this number
    // and the fixed rows 6 and 7 below.
    for (int r = 0; r < 6; ++r)
        x.mergeCells(r, 0, r, ultima);
    XlsCellStyle mapa;
    mapa.fontName = QStringLiteral("Arial Narrow");
    mapa.fontPoints = 6;
    mapa.borders = true;
    mapa.centred = true;
    // Copied only after mapa is complete, so the header inherits its font, borders and centring.
    XlsCellStyle cabecalho = mapa;
    cabecalho.bold = true;
    cabecalho.format = QStringLiteral("0000");
    for (int c = 0; c < colunas; ++c) {
        bool numero = false;
        // A numeric code is written as a number, and the "0000" format restores its leading zeros:
        // "0012" becomes 12 and shows as 0012. Other codes, an empty one included, are written as
        // text.
        const double v = FMapa.Paradas[std::size_t(c)].Codigo.toDouble(&numero);
        numero ? x.writeNumber(6, c, v, cabecalho) : x.writeText(6, c, FMapa.Paradas[std::size_t(c)].Codigo, cabecalho);
        x.setColumnWidth(c, 3);
    }
    int linha = 7;
    for (const auto& faixa : FMapa.Faixas) {
        for (int c = 0; c < colunas; ++c) {
            // Indexed without a range check, so a bar row must have at least as many cells as
            // there are stops.
            const auto& celula = faixa[std::size_t(c)];
            XlsCellStyle barra = mapa;
            // The hexadecimal text becomes one integer, so "5F9F9F" is stored as 0x5F9F9F. A cell
            // without a bar keeps the style's default fill.
            if (celula)
                barra.fillColor = CorDaBarra(*celula, false).toInt(nullptr, 16);
            // Only the bar's first cell carries the count. The others are still written as blanks,
            // because a cell has to be written to get its border and fill.
            if (celula && celula->Coluna == celula->Primeira)
                x.writeNumber(linha, c, celula->QtdPassagem, barra);
            else
                x.writeBlank(linha, c, barra);
        }
        ++linha;
    }
    ++linha;
    for (const QString& l : FLinha.Resumo) {
        x.writeText(linha, 0, l, texto);
        x.mergeCells(linha, 0, linha, ultima);
        ++linha;
    }
    // Runs last, when linha is one past the final row, so the empty separator row gets the same
    // height.
    for (int r = 0; r < linha; ++r)
        x.setRowHeight(r, 15);
    x.save(Arquivo);
}

void TFDemoIAP::ExportarHTML(const QString& Arquivo)
{
    QStringList h;
    h << QStringLiteral("<html>") << QStringLiteral("<head>") << QStringLiteral("<title>Gráfico IAP</title>")
      << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">")
      << QStringLiteral("<style type=\"text/css\">")
      << QStringLiteral("body, td, th, p { font-family: \"Arial Narrow\", Arial, sans-serif; font-size: 10px; }")
      << QStringLiteral(
             ".Titulo { font-family: \"Arial Narrow\", Arial, sans-serif; font-weight: bold; font-size: 20px; }")
      << QStringLiteral(".Cabecalho { font-size: 14px; }")
      << QStringLiteral(".Tabela { border-collapse: collapse; border-color: #000000; }")
      << QStringLiteral(".Celula { padding: 1px; border: 1px solid; }")
      << QStringLiteral(
             ".Texto { font-family: \"Courier New\", Courier, monospace; font-weight: bold; font-size: 12px; }")
      << QStringLiteral("body { background-color: #FFFFFF; }") << QStringLiteral("</style>")
      << QStringLiteral("</head>") << QStringLiteral("<body>")
      << QStringLiteral("<table width=\"100%\" class=\"Tabela\" cellpadding=\"0\" cellspacing=\"0\">")
      << QStringLiteral("<tr><td class=\"Texto\">Gráfico IAP</td></tr>");
    // The two km totals are formatted again from FMapa with the same function that filled their
    // boxes, so they match the screen.
    const QStringList resumo = {QStringLiteral("Passagem x Km...: ") + Dinheiro(FMapa.PassagemKm),
                                QStringLiteral("Km integral.....: ") + Dinheiro(FMapa.KmIntegral),
                                QStringLiteral("Quant. passagens: ") + edtQuantPassagens->Text(),
                                QStringLiteral("Quant. poltronas: ") + edtQuantPoltronas->Text(),
                                QStringLiteral("Resultado IAP...: ") + edtResultadoIAP->Text()};
    for (const QString& l : resumo)
        h << QStringLiteral("<tr><td class=\"Texto\">") + l.toHtmlEscaped() + QStringLiteral("</td></tr>");
    h << QStringLiteral("</table>") << QStringLiteral("<br>").repeated(10);
    h << QStringLiteral("<table class=\"Tabela\">");
    for (const TParadaMapaIAP& s : FMapa.Paradas)
        h << QStringLiteral("<th class=\"Celula\">") + s.Codigo.toHtmlEscaped() + QStringLiteral("</th>");
    for (const auto& faixa : FMapa.Faixas) {
        h << QStringLiteral("<tr>");
        for (const auto& c : faixa) {
            // Cells without text hold a non-breaking space, since browsers may draw an entirely
            // empty cell without its border. An empty cell gets no bgcolor and keeps the page's
            // background.
            if (!c)
                h << QStringLiteral("<td class=\"Celula\" align=\"center\">&nbsp;</td>");
            else
                h << QStringLiteral("<td class=\"Celula\" align=\"center\" bgcolor=\"#") + CorDaBarra(*c, false)
                         + QStringLiteral("\">")
                         + (c->Coluna == c->Primeira ? QString::number(c->QtdPassagem) : QStringLiteral("&nbsp;"))
                         + QStringLiteral("</td>");
        }
        h << QStringLiteral("</tr>");
    }
    h << QStringLiteral("</table>") << QStringLiteral("<br>").repeated(3);
    h << QStringLiteral("<table width=\"100%\" class=\"Tabela\">");
    for (const QString& l : FLinha.Resumo)
        h << QStringLiteral("<tr><td class=\"Texto\">") + l.toHtmlEscaped() + QStringLiteral("</td></tr>");
    h << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    // Declared iso-8859-1, so written in it.
    QStringEncoder latin1(QStringConverter::Latin1);
    // Latin-1 uses one byte per character, so "á" takes a single byte; a character outside that
    // set can't be represented and is replaced. Lines end in CR LF, the last one included.
    const QByteArray bytes = latin1.encode(h.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The tests run from left to right and stop at the first failure, so commit is reached only
    // after every byte was written. Each failure ends in the same exception with the file's
    // message.
    OsSaveFile arquivo(Arquivo);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw EInOutError(arquivo.errorMessage());
}

void AbrirDemoIAP(const TLinhaHorarioIAP& Linha)
{
    // The form is owned here and destroyed on return, whether or not it was shown.
    std::unique_ptr<TFDemoIAP> f(CreateForm<TFDemoIAP>());
    f->Assistente->setActivePage(f->pagMestre);
    // Has to come before the change of page: entering pagGraficoIAP starts the calculation, which
    // would otherwise run with default parameters. Starting from pagMestre makes the later call a
    // real change of page.
    f->Preencher(Linha);
    f->Assistente->setActivePage(f->pagGraficoIAP);
    // If the wizard did not move to the map page, the form is not shown at all.
    if (f->Assistente->activePage() == f->pagGraficoIAP)
        f->ShowModal();
}
