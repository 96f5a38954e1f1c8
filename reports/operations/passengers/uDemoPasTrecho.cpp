/*
 * Builds a wizard that asks for a line, direction, departure time, period and optional pair of
 * stops, then shows passengers per stretch as an area chart and three summary grids. The
 * constructor lays out the pages, and AssistenteActivePageChanging drives the work: a move forward
 * validates the fields, packs them with Parametros and calculates what the target page needs.
 * Results are kept until the user returns to a page before the chart, which marks them stale. The
 * chart and the stretch grid share cdsResumoPasTrecho, whose row numbers double as chart point
 * numbers. AbrirDemoPasTrecho fills the same form from outside and opens it on the chart.
 */
#include "uDemoPasTrecho.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uConsHorarioAlvos.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaTipoRmd.h"
#include "uRSClientZeos.h"
#include "uServicos.h"
#include "uCargaDemonstrativo.h"

#include <QAreaSeries>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QValueAxis>

using namespace parametrosGestao;

TFDemoPasTrecho::TFDemoPasTrecho(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoPasTrecho"));
    setWindowTitle(QStringLiteral("Demonstrativo de passagens por trecho"));
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("Imprimir"));
    // Builds the code and name rows for one stop, and is called for both origin and destination.
    // It takes the addresses of the member pointers because the widgets do not exist yet when the
    // handlers are created; the handlers dereference them only when they run.
    const auto parada = [](const char* nome, const char* rotulo, TKyComboEdit** codigo, const char* nomeNome,
                           TKyEdit** nomeInto) {
        return LinhasCodigoNome({.Kind = ckComboEdit,
                                 .Name = nome,
                                 .Caption = rotulo,
                                 .Width = 6,
                                 .OnButtonClick =
                                     [codigo, nomeInto](QObject*) {
                                         TSeccionamento s;
                                         // A cancelled search leaves both code and name as they
                                         // were. After a choice the name comes from the same
                                         // record, so the code is marked as validated instead of
                                         // being looked up again.
                                         if (!GetBusca().Seccionamento(s, false))
                                             return;
                                         (*codigo)->setText(s.Codigo);
                                         (*nomeInto)->setText(s.Nome);
                                         (*codigo)->setValidated(true);
                                     },
                                 .StrZero = 4,
                                 .OnValidate =
                                     [codigo, nomeInto](QObject*) {
                                         // An empty code clears the name without a query;
                                         // otherwise the name is read on the reading connection
                                         // with the code passed as a parameter.
                                         const QString c = (*codigo)->Text().trimmed();
                                         (*nomeInto)->setText(
                                             c.isEmpty() ? QString()
                                                         : KyScalar(DM->ConnectionLeitura,
                                                                    QStringLiteral("SELECT Nome FROM Seccionamento"
                                                                                   " WHERE Codigo = :Codigo"),
                                                                    {{"Codigo", c}})
                                                               .toString());
                                     },
                                 .Into = codigo},
                                nomeNome, nomeInto);
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao}),
            {{.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 8,
              .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxHorario_Sentido},
             {.Kind = ckEdit, .Name = "edtViagem_HoraSaida", .Caption = "Hora saída", .Width = 6, .Beside = true,
              .DataType = dtShortTime, .Into = &edtViagem_HoraSaida}},
            LinhasPeriodo({.Name = "edtViagem_DataSaidaInicial", .Caption = "Data saída inicial",
                           .Into = &edtViagem_DataSaidaInicial},
                          {.Name = "edtViagem_DataSaidaFinal", .Caption = "Data saída final",
                           .Into = &edtViagem_DataSaidaFinal}),
            {{.Kind = ckGroup, .Name = "grpTrecho", .Caption = "  Filtro por trecho (apenas para Resumo por trecho)  ",
              .Stretch = 0, .Rows = JuntarLinhas({
                  parada("edtSeccInicial_Codigo", "Origem", &edtSeccInicial_Codigo, "edtSeccInicial_Nome",
                         &edtSeccInicial_Nome),
                  parada("edtSeccFinal_Codigo", "Destino", &edtSeccFinal_Codigo, "edtSeccFinal_Nome",
                         &edtSeccFinal_Nome)})}},
        })});
    // clang-format on
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());

    // Created between the parameters and the chart because page order matters:
    // AssistenteActivePageChanging and HabilitarPaginas compare page indexes against the chart's,
    // so a page placed before it counts as input and one placed after it counts as a result.
    TiposRmd = new TPaginaTipoRmd(this);
    pagTipoRmd = TiposRmd->pagTipoRmd;

    // clang-format off
    pagGraficoPasTrecho = MontarPagina(this, {.Name = "pagGraficoPasTrecho", .Title = "Gráfico por trecho",
        .Subtitle = "Gráfico de passagens por trecho.", .Rows = {
            {.Kind = ckCheckBox, .Name = "chkGraficoKmTrecho", .Caption = "Exibir km", .Default = true,
             .OnChange = [this](QObject*) { MostrarMarcas(); }, .Into = &chkGraficoKmTrecho},
            {.Kind = ckLabel, .Name = "pnlGraficoTrecho", .Caption = "", .Beside = true, .Into = &pnlGraficoTrecho},
            {.Kind = ckLabel, .Name = "pnlGraficoQtdPassagem", .Caption = "", .Beside = true,
             .Into = &pnlGraficoQtdPassagem}}});
    // clang-format on
    pnlGraficoTrecho->setToolTip(QStringLiteral("Embarque x Desembarque"));
    pnlGraficoQtdPassagem->setToolTip(QStringLiteral("Passagens"));
    for (TKyLabel* l : {pnlGraficoTrecho, pnlGraficoQtdPassagem})
        l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    // The chart has no parent here; the QChartView built on it further down takes ownership.
    auto* grafico = new QChart;
    grafico->setTitle(QStringLiteral("<b>Demonstrativo de passagens por trecho</b>"));
    grafico->legend()->hide();
    // The line only supplies the upper edge of the area and is not added to the chart itself.
    // Coordinate mapping and mouse events therefore go through GraficoArea, while the points are
    // read from GraficoSerie.
    GraficoSerie = new QLineSeries(this);
    GraficoSerie->setObjectName(QStringLiteral("GraficoSerie"));
    GraficoArea = new QAreaSeries(GraficoSerie);
    GraficoArea->setPen(QPen(Qt::red, 2));
    GraficoArea->setBrush(QColor(192, 192, 192));
    grafico->addSeries(GraficoArea);
    auto* eixoX = new QCategoryAxis;
    eixoX->setTitleText(QStringLiteral("Trechos"));
    eixoX->setLabelsAngle(-90);
    eixoX->setGridLineVisible(false);
    // Points sit at whole x values (0, 1, 2...), so each label has to be drawn on its value; the
    // default would centre it in the interval between two values.
    eixoX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto* eixoY = new QValueAxis;
    eixoY->setTitleText(QStringLiteral("Passagens"));
    eixoY->setMinorTickCount(0);
    eixoY->setLabelFormat(QStringLiteral("%d"));
    grafico->addAxis(eixoX, Qt::AlignBottom);
    grafico->addAxis(eixoY, Qt::AlignLeft);
    // An axis can be attached only once both it and the series belong to the chart, so these calls
    // must stay after addSeries and addAxis.
    GraficoArea->attachAxis(eixoX);
    GraficoArea->attachAxis(eixoY);
    GraficoPasTrecho = new QChartView(grafico, pagGraficoPasTrecho);
    GraficoPasTrecho->setObjectName(QStringLiteral("GraficoPasTrecho"));
    GraficoPasTrecho->setRenderHint(QPainter::Antialiasing);
    GraficoPasTrecho->setMouseTracking(true);
    // Position 0 puts the chart above the checkbox and panel rows that MontarPagina has already
    // laid out, and the stretch factor lets it take the spare height.
    if (auto* box = qobject_cast<QBoxLayout*>(pagGraficoPasTrecho->layout()))
        box->insertWidget(0, GraficoPasTrecho, 1);
    // The marks follow the plot area as the view is resized.
    FEventos.Conectar(grafico, &QChart::plotAreaChanged, this, [this](const QRectF&) { MostrarMarcas(); });
    // The hover position arrives in series values, so rounding x gives the nearest point: 1.6
    // selects point 2. Leaving the area sends -1, which clears the panels.
    FEventos.Conectar(GraficoArea, &QAreaSeries::hovered, this,
                      [this](const QPointF& p, bool dentro) { MostrarTrecho(dentro ? qRound(p.x()) : -1); });
    FEventos.Conectar(GraficoArea, &QAreaSeries::clicked, this,
                      [this](const QPointF& p) { ExibirTrecho(qRound(p.x())); });

    dtsResumoPasTrecho = FontePagina(this, "ResumoPasTrecho", cdsResumoPasTrecho, false);
    dtsResumoPasItinerario = FontePagina(this, "ResumoPasItinerario", cdsResumoPasItinerario, false);
    // This source starts without a dataset because its query is created only when the type page is
    // first opened; AssistenteActivePageChanging attaches and detaches it.
    dtsResumoPasTipo = new TKyDataSource(nullptr, this);
    dtsResumoPasTipo->setObjectName(QStringLiteral("dtsResumoPasTipo"));
    dtsResumoPasTipo->setAutoEdit(false);
    using K = TKyJvWizardButtonKind;
    // clang-format off
    pagResumoPasTrecho = MontarPagina(this, {.Name = "pagResumoPasTrecho", .Title = "Resumo por trecho",
        .Subtitle = "Resumo de passagens por trecho.", .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
        .EnabledButtons = {K::Back, K::Next, K::Finish, K::Cancel}, .Rows = {
            {.Kind = ckGrid, .Name = "grdPasRelTrecho", .Source = dtsResumoPasTrecho, .Into = &grdPasRelTrecho}}});
    pagResumoPasItinerario = MontarPagina(this, {.Name = "pagResumoPasItinerario", .Title = "Resumo por itinerário",
        .Subtitle = "Resumo de passagens por itinerário.", .VisibleButtons = {K::Back, K::Next, K::Finish, K::Cancel},
        .EnabledButtons = {K::Back, K::Next, K::Finish, K::Cancel}, .Rows = {
            {.Kind = ckGrid, .Name = "grdResumoPorItinerario", .Source = dtsResumoPasItinerario,
             .Into = &grdResumoPorItinerario}}});
    pagResumoPasTipo = MontarPagina(this, {.Name = "pagResumoPasTipo", .Title = "Resumo por tipo",
        .Subtitle = "Resumo de passagens por tipo.", .Rows = {
            {.Kind = ckGrid, .Name = "grdResumoPasTipo", .Source = dtsResumoPasTipo, .Into = &grdResumoPasTipo}}});
    // clang-format on
    for (TKyDBGrid* g : {grdPasRelTrecho, grdResumoPorItinerario, grdResumoPasTipo})
        g->setReadOnly(true);
    // The Finish button, relabelled "Imprimir" above, prints on the stretch and itinerary pages.
    // Each handler pairs a report number with the list that feeds it, so the two must be changed
    // together.
    pagResumoPasTrecho->onFinishButtonClick = [this](bool&) { Imprimir(156, cdsResumoPasTrecho); };
    pagResumoPasItinerario->onFinishButtonClick = [this](bool&) { Imprimir(157, cdsResumoPasItinerario); };
    // Both lists are prepared once, and later calculations refill these same objects, so the
    // grids' sources stay bound to them.
    PrepararResumoPasTrecho(*cdsResumoPasTrecho);
    PrepararResumoPasItinerario(*cdsResumoPasItinerario);
}

void TFDemoPasTrecho::FormCreate()
{
    TFBaseAssMap::FormCreate();
    edtViagem_DataSaidaInicial->setAsDate(TDateTime::today());
    edtViagem_DataSaidaFinal->setAsDate(TDateTime::today());
    // Run again now that the pages exist, so that the summary pages start out disabled while the
    // wizard is still on the parameters.
    HabilitarPaginas();
}

void TFDemoPasTrecho::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TFBaseAssMap::FormKeyDown(Key, Shift);
    // The base class sees the key first, so Esc closes the form only if Key still holds it
    // afterwards. Setting Key to 0 marks it as handled.
    if (Key == Qt::Key_Escape) {
        Key = 0;
        close();
    }
}

void TFDemoPasTrecho::HabilitarPaginas()
{
    TFBaseAssMap::HabilitarPaginas();
    // The type page is the last one the constructor builds, so a null pointer means the pages are
    // not complete and there is nothing to enable yet.
    if (!pagResumoPasTipo)
        return;
    // The summaries are reached through the chart only.
    const int atual = Assistente->indexOf(Assistente->activePage());
    // True on the chart itself and on the pages after it. On the parameter or RMD pages it is
    // false, which closes the summaries again after the user goes back.
    const bool depois = atual >= Assistente->indexOf(pagGraficoPasTrecho);
    for (WizardPage* p : {pagResumoPasTrecho, pagResumoPasItinerario, pagResumoPasTipo})
        p->setEnabled(depois);
}

// Takes a snapshot of the fields, so the calculations work on plain values and not on widgets. An
// empty direction becomes "Ida", while empty stop codes stay empty and mean no stretch filter.
TParametrosPasTrecho TFDemoPasTrecho::Parametros() const
{
    TParametrosPasTrecho p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.Sentido = cbxHorario_Sentido->Text().isEmpty() ? QStringLiteral("Ida") : cbxHorario_Sentido->Text();
    p.DataInicial = Data(edtViagem_DataSaidaInicial);
    p.DataFinal = Data(edtViagem_DataSaidaFinal);
    p.HoraSaida = Hora(edtViagem_HoraSaida);
    p.SeccInicial_Codigo = edtSeccInicial_Codigo->Text().trimmed();
    p.SeccFinal_Codigo = edtSeccFinal_Codigo->Text().trimmed();
    TKyClientDataSet& rmd = *TiposRmd->cdsTipoRmd;
    if (rmd.Active()) {
        // Settles a row still being edited before the scan moves the cursor. The method is const,
        // yet it does move the cursor of the RMD list, and leaves it on the first row.
        rmd.CheckBrowseMode();
        for (rmd.First(); !rmd.Eof(); rmd.Next())
            p.TiposRmd << rmd.FieldByName("Codigo").Value();
        rmd.First();
    }
    return p;
}

void TFDemoPasTrecho::ValidarParametros()
{
    // Validation runs first because ExigirCadastrado judges the code by its description, which the
    // lookup fills in. Checking before the lookup could test the description of a previously typed
    // code.
    edtLinha_Codigo->Validate();
    ExigirPreenchido(edtLinha_Codigo);
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
    ExigirPreenchido(edtViagem_DataSaidaInicial);
    ExigirPreenchido(edtViagem_DataSaidaFinal);
    // Only a final date earlier than the initial one is refused; equal dates are a valid one-day
    // period.
    if (Data(edtViagem_DataSaidaFinal) < Data(edtViagem_DataSaidaInicial))
        RaiseControlError(edtViagem_DataSaidaInicial->Editor(), QStringLiteral("Período inválido."));
    ExigirPreenchido(edtViagem_HoraSaida);
    edtViagem_HoraSaida->Validate();
}

// Runs before the page changes and decides what has to be calculated. The base class may clear
// ToPage, in which case nothing more is done. An error raised by a check stops the method before
// any reading starts.
void TFDemoPasTrecho::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (!ToPage)
        return;
    // Both ends of the stretch filter or neither, on every move.
    const bool origem = !edtSeccInicial_Codigo->Text().trimmed().isEmpty();
    const bool destino = !edtSeccFinal_Codigo->Text().trimmed().isEmpty();
    // The requirement is placed on the empty field, so the message points to the missing one: with
    // an origin and no destination, the destination is demanded. With both empty or both filled,
    // neither test applies.
    if (origem && !destino)
        ExigirPreenchido(edtSeccFinal_Codigo);
    if (destino && !origem)
        ExigirPreenchido(edtSeccInicial_Codigo);
    if (Assistente->indexOf(ToPage) < Assistente->indexOf(pagGraficoPasTrecho)) {
        // The results are read again on the next move forward.
        FechadoTrecho = FechadoItinerario = true;
        // The source must let go of the query before reset destroys it; in the opposite order the
        // grid's source would point to a deleted object.
        dtsResumoPasTipo->setDataSet(nullptr);
        QResumoPasTipo.reset();
        return;
    }
    // Also runs on moves between result pages, although by then the results are usually kept and
    // only the checks are repeated.
    ValidarParametros();
    const TParametrosPasTrecho p = Parametros();
    AguardarDemonstrativo({}, [&](TKyWaitDlg&) {
        // The chart and the stretch page show the same list and share one flag, so whichever is
        // reached first calculates for both and draws the chart. The flag is cleared only after
        // the calculation, so a failed one is tried again on the next move.
        if ((ToPage == pagGraficoPasTrecho || ToPage == pagResumoPasTrecho) && FechadoTrecho) {
            CalcularResumoTrecho(DM->ConnectionLeitura, p, *cdsResumoPasTrecho);
            FechadoTrecho = false;
            MontarGrafico();
        } else if (ToPage == pagResumoPasItinerario && FechadoItinerario) {
            CalcularResumoItinerario(DM->ConnectionLeitura, p, *cdsResumoPasItinerario);
            FechadoItinerario = false;
        } else if (ToPage == pagResumoPasTipo && !QResumoPasTipo) {
            // No flag is needed here: a null QResumoPasTipo means the count has not been read. The
            // form owns the query and keeps it alive while the grid shows it.
            QResumoPasTipo = CalcularResumoTipo(DM->ConnectionLeitura, p);
            dtsResumoPasTipo->setDataSet(QResumoPasTipo.get());
        }
    });
}

// Rebuilds points, labels, ranges and marks from the current stretch list. Point i gets x = i,
// which is what lets the mouse handlers turn a rounded x back into a row number.
void TFDemoPasTrecho::MontarGrafico()
{
    const std::vector<TPontoGraficoTrecho> pontos = PontosGraficoTrecho(*cdsResumoPasTrecho);
    GraficoSerie->clear();
    auto* eixoX = qobject_cast<QCategoryAxis*>(GraficoPasTrecho->chart()->axes(Qt::Horizontal).value(0));
    // Old labels have to go first, because QCategoryAxis ignores a label it already has and a
    // value not above the last one. The loop walks a copy of the label list, so removing inside it
    // does not disturb the iteration.
    for (const QString& l : eixoX->categoriesLabels())
        eixoX->remove(l);
    int maximo = 0;
    for (std::size_t i = 0; i < pontos.size(); ++i) {
        GraficoSerie->append(double(i), pontos[i].QtdPassagem);
        eixoX->append(pontos[i].Rotulo, double(i));
        maximo = std::max(maximo, pontos[i].QtdPassagem);
    }
    // Leaves half a unit on each side: 3 points give -0.5 to 2.5. Without points the upper limit
    // falls back to 0.5, so the range never collapses or inverts.
    eixoX->setRange(-0.5, std::max<double>(0.5, double(pontos.size()) - 0.5));
    // Adds about a tenth of headroom plus one: a maximum of 40 gives 45, and a maximum of 0 gives
    // 1, so the axis always has some height.
    if (auto* eixoY = qobject_cast<QValueAxis*>(GraficoPasTrecho->chart()->axes(Qt::Vertical).value(0)))
        eixoY->setRange(0, std::max(1, maximo + maximo / 10 + 1));
    for (QGraphicsSimpleTextItem* m : FMarcas)
        delete m;
    FMarcas.clear();
    for (const TPontoGraficoTrecho& p : pontos) {
        // Made a child of the chart so that it is drawn in the chart's coordinates, which are the
        // ones mapToPosition returns. FMarcas keeps the pointers in point order for repositioning
        // and for deletion on the next rebuild.
        auto* m = new QGraphicsSimpleTextItem(p.Marca, GraficoPasTrecho->chart());
        FMarcas.push_back(m);
    }
    MostrarMarcas();
}

void TFDemoPasTrecho::MostrarMarcas()
{
    // The checkbox handler and the plot area signal both lead here, and the widgets are created at
    // different steps of the constructor, so a call before they all exist is ignored.
    if (!GraficoSerie || !GraficoPasTrecho || !chkGraficoKmTrecho)
        return;
    QChart* c = GraficoPasTrecho->chart();
    for (std::size_t i = 0; i < FMarcas.size(); ++i) {
        // Centres each mark over its point and lifts it by its own height plus 20. A mark 40 wide
        // and 14 high for a point at (200, 100) is placed at (180, 66). Hidden marks are moved
        // too, so they are in place when shown again.
        const QPointF p = c->mapToPosition(GraficoSerie->at(int(i)), GraficoArea);
        FMarcas[i]->setPos(
            p + QPointF(-FMarcas[i]->boundingRect().width() / 2, -FMarcas[i]->boundingRect().height() - 20));
        FMarcas[i]->setVisible(chkGraficoKmTrecho->isChecked());
    }
}

int TFDemoPasTrecho::PontoEm(const QPointF& Posicao) const
{
    const QPointF v = GraficoPasTrecho->chart()->mapToValue(Posicao, GraficoArea);
    const int i = qRound(v.x());
    return i >= 0 && i < GraficoSerie->count() ? i : -1;
}

void TFDemoPasTrecho::MostrarTrecho(int Indice)
{
    // Besides the -1 sent when the mouse leaves, this catches a rounded x beyond the rows of the
    // list.
    if (Indice < 0 || Indice >= cdsResumoPasTrecho->RecordCount()) {
        pnlGraficoTrecho->setText(QString());
        pnlGraficoQtdPassagem->setText(QString());
        return;
    }
    // Despite the variable names, these are the boarding and alighting stops of the row, not the
    // two directions. They are read by row number, without positioning the list first.
    const Variant ida = cdsResumoPasTrecho->ViewValue(Indice, cdsResumoPasTrecho->FieldByName("Embarque_Nome"));
    const Variant volta = cdsResumoPasTrecho->ViewValue(Indice, cdsResumoPasTrecho->FieldByName("Desembarque_Nome"));
    pnlGraficoTrecho->setText(ida.toString() + QStringLiteral(" x ") + volta.toString());
    pnlGraficoQtdPassagem->setText(
        cdsResumoPasTrecho->ViewValue(Indice, cdsResumoPasTrecho->FieldByName("QtdPassagem")).toString());
}

void TFDemoPasTrecho::ExibirTrecho(int Indice)
{
    if (Indice < 0 || Indice >= cdsResumoPasTrecho->RecordCount())
        return;
    // The record viewer works on the current row, so the list has to be moved: First plus
    // MoveBy(2) lands on the third row, which is point 2. The bookmark then puts the grid's
    // position back, provided it is still valid.
    const TBookmark b = cdsResumoPasTrecho->GetBookmark();
    cdsResumoPasTrecho->First();
    cdsResumoPasTrecho->MoveBy(Indice);
    ConsultaRegistroDlg(cdsResumoPasTrecho, 500, 250, QStringLiteral("Trecho"), QStringLiteral("Detalhes do trecho."));
    if (cdsResumoPasTrecho->BookmarkValid(b))
        cdsResumoPasTrecho->GotoBookmark(b);
}

void TFDemoPasTrecho::Imprimir(int Relatorio, TKyClientDataSet* Lista)
{
    // A list that has not been opened or has no rows prints nothing and gives no message.
    if (!Lista->Active() || Lista->IsEmpty())
        return;
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(Relatorio);
    rs.setDataSet(Lista);
    rs.Execute();
}

TFDemoPasTrecho* ExibirDemoPasTrecho()
{
    return ShowForm<TFDemoPasTrecho>(nullptr);
}

void AbrirDemoPasTrecho(const QString& Linha_Codigo, const QString& Sentido, TDateTime HoraSaida,
                        TDateTime DataSaidaInicial, TDateTime DataSaidaFinal, TKyClientDataSet* TiposRmd)
{
    // The form is owned here and destroyed on return, which fits its modal use. The fields are
    // filled while the parameters page is active, before the move that reads them.
    std::unique_ptr<TFDemoPasTrecho> f(CreateForm<TFDemoPasTrecho>());
    f->Assistente->setActivePage(f->pagMestre);
    f->edtLinha_Codigo->setText(Linha_Codigo);
    // Setting the text alone is not relied on to run the lookup; validating here fills in the
    // description.
    f->edtLinha_Codigo->Validate();
    SelecionarItem(f->cbxHorario_Sentido, Sentido);
    f->edtViagem_DataSaidaInicial->setAsDate(DataSaidaInicial.datePart());
    f->edtViagem_DataSaidaFinal->setAsDate(DataSaidaFinal.datePart());
    f->edtViagem_HoraSaida->setText(HoraSaida.timePart().toQTime().toString(QStringLiteral("hh:mm")));
    // When an open list is given, it replaces the form's RMD types, and an open but empty one
    // leaves none. A null or closed list keeps whatever the form loaded. The caller's cursor ends
    // up past the last row.
    if (TiposRmd && TiposRmd->Active()) {
        TKyClientDataSet& rmd = *f->TiposRmd->cdsTipoRmd;
        rmd.EmptyDataSet();
        TiposRmd->CheckBrowseMode();
        for (TiposRmd->First(); !TiposRmd->Eof(); TiposRmd->Next()) {
            rmd.Append();
            rmd.ForceValue(QStringLiteral("Codigo"), TiposRmd->FieldByName("Codigo").Value());
            rmd.ForceValue(QStringLiteral("Descricao"), TiposRmd->FieldByName("Descricao").Value());
            rmd.Post();
        }
    }
    // This move goes through AssistenteActivePageChanging, so the fields are validated and the
    // chart calculated before the form appears. If the wizard did not reach the chart, the form is
    // discarded without being shown.
    f->Assistente->setActivePage(f->pagGraficoPasTrecho);
    if (f->Assistente->activePage() == f->pagGraficoPasTrecho)
        f->ShowModal();
}

namespace {

// Adapts the service interface to AbrirDemoPasTrecho. The interface passes the time after the
// dates, while the function expects it before them; all three are TDateTime, so the compiler would
// not notice a swap.
class TAbrirDemoPasTrechoTS : public TAbrirDemoPassagens {
public:
    void Abrir(const QString& Linha_Codigo, const QString& Sentido, TDateTime DataSaidaInicial,
               TDateTime DataSaidaFinal, TDateTime HoraSaida) override
    {
        AbrirDemoPasTrecho(Linha_Codigo, Sentido, HoraSaida, DataSaidaInicial, DataSaidaFinal);
    }
};

} // namespace

// Makes the form reachable by name in two ways: an opener that shows it empty, and a service that
// opens it already filled. Neither name is available until this has run.
void RegistrarDemoPasTrecho()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoPasTrecho"), [] { ExibirDemoPasTrecho(); });
    TServico<TAbrirDemoPassagens>::Registrar(QStringLiteral("TFDemoPasTrecho"),
                                             std::make_unique<TAbrirDemoPasTrechoTS>());
}
