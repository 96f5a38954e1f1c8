/*
 * Builds a wizard that reports IAP stretch by stretch, with an upper grid of departures and a
 * lower grid with the stretches of the selected one. Moving forward validates the parameters, and
 * entering the summary page packs them with Parametros and fills cdsHorario and cdsViagem
 * together. Scrolling cdsHorario then refilters cdsViagem, so the two lists must come from the
 * same calculation. Nothing is cached: each forward entry to the summary calculates again. The
 * upper grid's colours depend on the total row, the ranking checkbox and the curve letter of each
 * row.
 */
#include "uDemoPasTrechoIAP.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaGrupoLinha.h"
#include "uCargaDemonstrativo.h"

using namespace parametrosGestao;

namespace {

// A stop code with its search and its name beside it, as the stretch statement has them.
std::vector<TKyLayoutRow> Parada(const char* Nome, const char* Rotulo, TKyComboEdit** Codigo, const char* NomeNome,
                                 TKyEdit** NomeInto)
{
    // The handlers keep the addresses of the form's pointers, not their values, because the
    // widgets are only created when MontarPagina processes these rows. The pointers must therefore
    // outlive the handlers, which holds for members of the form.
    return LinhasCodigoNome({.Kind = ckComboEdit,
                             .Name = Nome,
                             .Caption = Rotulo,
                             .Width = 6,
                             .OnButtonClick =
                                 [Codigo, NomeInto](QObject*) {
                                     TSeccionamento s;
                                     // Cancelling the search changes nothing. A chosen stop brings
                                     // its own name, so the code is marked as validated and needs
                                     // no second lookup.
                                     if (!GetBusca().Seccionamento(s, false))
                                         return;
                                     (*Codigo)->setText(s.Codigo);
                                     (*NomeInto)->setText(s.Nome);
                                     (*Codigo)->setValidated(true);
                                 },
                             .StrZero = 4,
                             .OnValidate =
                                 [Codigo, NomeInto](QObject*) {
                                     // Clearing the code also clears the name, so a stale name
                                     // does not stay beside an empty field.
                                     const QString c = (*Codigo)->Text().trimmed();
                                     (*NomeInto)->setText(c.isEmpty()
                                                              ? QString()
                                                              : KyScalar(DM->ConnectionLeitura,
                                                                         QStringLiteral("SELECT Nome FROM Seccionamento"
                                                                                        " WHERE Codigo = :Codigo"),
                                                                         {{"Codigo", c}})
                                                                    .toString());
                                 },
                             .Into = Codigo},
                            NomeNome, NomeInto);
}

} // namespace

TFDemoPasTrechoIAP::TFDemoPasTrechoIAP(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FDemoPasTrechoIAP"));
    setWindowTitle(QStringLiteral("Demonstrativo de IAP trecho a trecho"));
    setMinimumSize(835, 530);
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("Imprimir"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao}),
            {{.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 8,
              .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxHorario_Sentido},
             {.Kind = ckEdit, .Name = "edtViagem_HoraSaida", .Caption = "Hora saída", .Width = 6, .Beside = true,
              .DataType = dtShortTime, .Into = &edtViagem_HoraSaida},
             {.Kind = ckComboBox, .Name = "cbxViagem_Tipo", .Caption = "Tipo viagem", .Width = 10, .Beside = true,
              .Items = {"", "Normal", "Extra"}, .Style = csDropDownList, .Default = 0, .Into = &cbxViagem_Tipo}},
            LinhasPeriodo({.Name = "edtViagem_DataSaidaInicial", .Caption = "Data saída inicial",
                           .Into = &edtViagem_DataSaidaInicial},
                          {.Name = "edtViagem_DataSaidaFinal", .Caption = "Data saída final",
                           .Into = &edtViagem_DataSaidaFinal}),
            {{.Kind = ckGroup, .Name = "grpTrecho", .Caption = "  Filtro por trecho  ", .Stretch = 0,
              .Rows = JuntarLinhas({
                  Parada("edtSeccInicial_Codigo", "Origem", &edtSeccInicial_Codigo, "edtSeccInicial_Nome",
                         &edtSeccInicial_Nome),
                  Parada("edtSeccFinal_Codigo", "Destino", &edtSeccFinal_Codigo, "edtSeccFinal_Nome",
                         &edtSeccFinal_Nome)})},
             {.Kind = ckGroup, .Name = "grpBalizador", .Caption = "  Balizador  ", .Stretch = 0, .Beside = true, .Rows = {
                 {.Kind = ckEdit, .Name = "edtBalizador_Percentual", .Caption = "Percentual", .Width = 8,
                  .DataType = dtCurrency, .DisplayFormat = "#,##0.00%", .Into = &edtBalizador_Percentual},
                 {.Kind = ckRadioGroup, .Name = "rdgBalizador", .Caption = "", .Items = {"Acima", "Abaixo"},
                  .Default = 0, .Columns = 2, .Into = &rdgBalizador}}}},
            {{.Kind = ckRadioGroup, .Name = "rdgTipoOrdenacao", .Caption = "  Tipo de ordenação  ",
              .Items = {"Quantidade de passagens", "Percentual de aproveitamento"}, .Default = 0, .Columns = 2,
              .Into = &rdgTipoOrdenacao}},
            {{.Kind = ckCheckBox, .Name = "chkIncluirReceitaTrechoTrecho",
              .Caption = "Incluir a receita no trecho a trecho", .Into = &chkIncluirReceitaTrechoTrecho},
             {.Kind = ckCheckBox, .Name = "chkRanking", .Caption = "Ranking ( Método de classificação Curva ABC )",
              .Default = true, .Into = &chkRanking}},
        })});
    // clang-format on
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());
    // Starts the threshold at zero; Parametros also reads an emptied field as 0, so both states
    // give the same parameter.
    edtBalizador_Percentual->setText(QStringLiteral("0,00"));

    Linhas = new TPaginaGrupoLinha(this, {.Avulsa = true});
    pagGrupoLinha = Linhas->pagGrupoLinha;

    // The two lists belong to the form and are created before the summary page, because its grids
    // need the data sources at the moment they are built.
    cdsHorario = new TKyClientDataSet(this);
    cdsHorario->setObjectName(QStringLiteral("cdsHorario"));
    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));
    dtsHorario = new TKyDataSource(cdsHorario, this);
    dtsHorario->setAutoEdit(false);
    dtsViagem = new TKyDataSource(cdsViagem, this);
    dtsViagem->setAutoEdit(false);
    // clang-format off
    pagResumoPasTrecho = MontarPagina(this, {.Name = "pagResumoPasTrecho", .Title = "Resumo IAP",
        .Subtitle = "Resumo de IAP trecho a trecho.", .Rows = {
            {.Kind = ckGrid, .Name = "GridHorarios", .Source = dtsHorario, .Into = &GridHorarios},
            {.Kind = ckLabel, .Name = "pnlCurvaA", .Caption = "Curva A representa até 80% em vendas", .Into = &pnlCurvaA},
            {.Kind = ckLabel, .Name = "pnlCurvaB", .Caption = "Curva B representa até 15% das vendas", .Beside = true,
             .Into = &pnlCurvaB},
            {.Kind = ckLabel, .Name = "pnlCurvaC", .Caption = "Curva C representa até 5% das vendas", .Beside = true,
             .Into = &pnlCurvaC},
            {.Kind = ckLabel, .Name = "lblTrechoTrecho", .Caption = "Trecho a trecho", .Into = &lblTrechoTrecho},
            {.Kind = ckGrid, .Name = "GridTrechos", .Stretch = 0, .Source = dtsViagem, .Into = &GridTrechos}}});
    // clang-format on
    for (auto [l, cor] : {std::pair{pnlCurvaA, "green"}, std::pair{pnlCurvaB, "blue"}, std::pair{pnlCurvaC, "red"}}) {
        l->setAutoFillBackground(true);
        l->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: white; padding: 2px; }").arg(QLatin1String(cor)));
    }
    lblTrechoTrecho->setAutoFillBackground(true);
    lblTrechoTrecho->setStyleSheet(QStringLiteral("QLabel { background: rgb(192, 220, 192); font-weight: bold; }"));
    // The fixed height keeps the detail grid small, leaving the remaining space of the page to the
    // departures above it.
    GridTrechos->setFixedHeight(150);
    for (TKyDBGrid* g : {GridHorarios, GridTrechos})
        g->setReadOnly(true);
    // Called while cells are painted, so it reads the row being drawn through ViewValue and leaves
    // the list's cursor alone. Moving the cursor here would fire AfterScroll and refilter the
    // stretches during painting.
    GridHorarios->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        const int r = g.DrawnRow();
        // A negative number means that no data row is being drawn, and the default colours are
        // kept.
        if (r < 0)
            return;
        // The total row is recognised by its description, in any letter case, and returns early so
        // that its white text is not replaced by a curve colour.
        if (cdsHorario->ViewValue(r, cdsHorario->FieldByName("Linha_Descricao"))
                .toString()
                .compare(QLatin1String("TOTAL"), Qt::CaseInsensitive)
            == 0) {
            fundo = QColor(0, 128, 128);
            fonte = Qt::white;
            return;
        }
        // The live checkbox is consulted here, whereas the legend labels below the grid follow the
        // value used in the last calculation.
        if (!chkRanking->isChecked())
            return;
        // The letters use the same colour families as the legend: green for A, blue for B and red
        // for C. A row with another value or none keeps the default text colour.
        const QString curva = cdsHorario->ViewValue(r, cdsHorario->FieldByName("CurvaABC")).toString();
        if (curva == QLatin1String("A"))
            fonte = Qt::darkGreen;
        else if (curva == QLatin1String("B"))
            fonte = Qt::blue;
        else if (curva == QLatin1String("C"))
            fonte = Qt::red;
    };
    GridHorarios->OnGetFont = [this](TKyDBGrid& g, const Field&, QFont& fonte) {
        const int r = g.DrawnRow();
        // Rows whose Quebra is 0 are shown in bold. This is independent of the colours, so a row
        // can get both.
        if (r >= 0 && cdsHorario->ViewValue(r, cdsHorario->FieldByName("Quebra")).toInt() == 0)
            fonte.setBold(true);
    };
    // Keeps the lower grid in step with the upper one: each scroll of cdsHorario filters cdsViagem
    // for the row that became current.
    FEventos.Ligar(cdsHorario, &DataSet::AfterScroll, [this](DataSet&) { FiltrarTrechosIAP(*cdsHorario, *cdsViagem); });
    PrepararResumoIAP(*cdsHorario, *cdsViagem);
}

TFDemoPasTrechoIAP::~TFDemoPasTrechoIAP() = default;

// Sets a default period of one day, today, after the base class has done its own setup.
void TFDemoPasTrechoIAP::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagGrupoLinha, {Linhas->cdsGrupoLinha}, {paPost});
    edtViagem_DataSaidaInicial->setAsDate(TDateTime::today());
    edtViagem_DataSaidaFinal->setAsDate(TDateTime::today());
}

// Blank direction and trip type are passed on as empty text, with no default put in their place.
// The line code may also be empty, since ValidarParametros does not demand it.
TParametrosTrechoIAP TFDemoPasTrechoIAP::Parametros() const
{
    TParametrosTrechoIAP p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.Sentido = cbxHorario_Sentido->Text();
    p.DataInicial = Data(edtViagem_DataSaidaInicial);
    p.DataFinal = Data(edtViagem_DataSaidaFinal);
    p.HoraSaida = Hora(edtViagem_HoraSaida);
    p.Viagem_Tipo = cbxViagem_Tipo->Text();
    p.SeccInicial_Codigo = edtSeccInicial_Codigo->Text().trimmed();
    p.SeccFinal_Codigo = edtSeccFinal_Codigo->Text().trimmed();
    p.Linhas = Linhas->Ids();
    p.Balizador = edtBalizador_Percentual->Text().trimmed().isEmpty() ? 0 : edtBalizador_Percentual->AsFloat();
    // Tests against 1 so that a group with nothing selected (-1) counts as "Acima". The ordering
    // below follows the same idea: only index 1 selects the percentage, and anything else gives 0.
    p.Acima = rdgBalizador->ItemIndex() != 1;
    p.Ordenacao = rdgTipoOrdenacao->ItemIndex() == 1 ? 1 : 0;
    p.IncluirReceita = chkIncluirReceitaTrechoTrecho->isChecked();
    p.Ranking = chkRanking->isChecked();
    return p;
}

// Demands only the period and a complete stop pair; line, time, direction and trip type are
// optional here. Equal dates pass, as only a final date before the initial one is refused.
void TFDemoPasTrechoIAP::ValidarParametros()
{
    ExigirPreenchido(edtViagem_DataSaidaInicial);
    ExigirPreenchido(edtViagem_DataSaidaFinal);
    if (Data(edtViagem_DataSaidaFinal) < Data(edtViagem_DataSaidaInicial))
        RaiseControlError(edtViagem_DataSaidaInicial->Editor(), QStringLiteral("Período inválido."));
    const bool origem = !edtSeccInicial_Codigo->Text().trimmed().isEmpty();
    const bool destino = !edtSeccFinal_Codigo->Text().trimmed().isEmpty();
    // The filter needs both ends or neither. With only an origin, the empty destination is the
    // field demanded, and the other way round.
    if (origem && !destino)
        ExigirPreenchido(edtSeccFinal_Codigo);
    if (destino && !origem)
        ExigirPreenchido(edtSeccInicial_Codigo);
}

void TFDemoPasTrechoIAP::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Taken before the base class runs, so that the direction of the move is judged from the page
    // the user is leaving.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Going back, or staying on the same page, skips the checks, so a half-filled parameter does
    // not trap the user. It also stops here if the base class cleared ToPage.
    if (!de || !ToPage || Assistente->indexOf(de) >= Assistente->indexOf(ToPage))
        return;
    ValidarParametros();
    // Intermediate pages only need valid parameters; the reading is left for the move into the
    // summary.
    if (ToPage != pagResumoPasTrecho)
        return;
    // The same snapshot feeds the calculation and the legend, so the labels match the ranking
    // option that was actually calculated. If the calculation raises an error, the labels stay as
    // they were.
    const TParametrosTrechoIAP p = Parametros();
    AguardarDemonstrativo({},
                          [&](TKyWaitDlg&) { CalcularResumoIAP(DM->ConnectionLeitura, p, *cdsHorario, *cdsViagem); });
    for (TKyLabel* l : {pnlCurvaA, pnlCurvaB, pnlCurvaC})
        l->setVisible(p.Ranking);
}

TFDemoPasTrechoIAP* ExibirDemoPasTrechoIAP()
{
    return ShowForm<TFDemoPasTrechoIAP>(nullptr);
}

// Registers an opener under this name; the form pointer that ExibirDemoPasTrechoIAP returns is not
// used by it.
void RegistrarDemoPasTrechoIAP()
{
    RegistrarAbridor(QStringLiteral("ExibirDemoPasTrechoIAP"), [] { ExibirDemoPasTrechoIAP(); });
}
