/*
 * Queries ALP records through a wizard: a page of parameters, a page with a list of issuing
 * agencies, and one of two result pages, plain or by company. FormCreate links the input pages to
 * their tables and calls Preparar, which creates the fields and their handlers. On entering a
 * result page from an input page, AssistenteActivePageChanging runs Consultar, which turns both
 * tables into a filter, opens the query and computes the totals. FResultado holds that query; both
 * result grids, the totals, the printout and the detail buttons work from it through the shared
 * dtsResultado.
 */
#include "uConsAlpAgencia.h"

#include "DataModule.h"
#include "FerramentasComum.h"
#include "Formats.h"
#include "ImpressaoConsultaAlp.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "TextPrint.h"
#include "uAbridores.h"
#include "uBilhetes.h"
#include "uBusca.h"
#include "uConsAlpFormaPagamento.h"
#include "uLayoutPagina.h"
#include "uRSImprimirZeos.h"
#include "uServicos.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace consAlpAgencia {

const QString STitulo = QStringLiteral("Consulta de ALP");
const QString SProcessando = QStringLiteral("Aguarde enquanto o sistema processa os dados...");
const QString SLocalizarAgencia = QStringLiteral("Localizar agência");
const QString SExcluirTodos = QStringLiteral("Deseja excluir todos registros?");

// The panel's rows, and the result page's two columns or the company page's five.
const char* const SLinhasTotal[] = {"Passagem emitida", "Passagem pendente", "Total geral em vendas"};
// Same row order as SLinhasTotal and as the value array in mostrarColuna: index 1 is pending in
// all three. These parts go into the label names, so a change here must keep that order.
const char* const SLinhaNomes[] = {"Emitida", "Pendente", "Total"};
// The first text is the key part used in label names and the second is the caption shown, so a
// caption can change without touching the lookups.
struct ColunaTotal {
    const char* nome;
    const char* titulo;
};
const ColunaTotal SColunasTotal[] = {{"Dorvale", "Dorvale"}, {"Intermediacao", "Intermediação"}};
// The key parts are repeated in mostrarTotais; a column whose key differs there would keep showing
// zero.
const ColunaTotal SColunasTotalEmpresa[] = {{"Dorvale", "Dorvale"},
                                            {"Intermediacao", "Intermediação"},
                                            {"Carvanel", "Carvanel"},
                                            {"Palmiro", "Palmiro"},
                                            {"Brescova", "Brescova"}};

// The totals panel: a caption per column and per row, a value label "lbl" + Prefixo + column +
// row ("lblDorvaleEmitida", "lblEmpresaBrescovaTotal").
template <std::size_t N> QFrame* painelTotais(QWidget* Pai, const char* Nome, const char* Prefixo,
                                              const ColunaTotal (&Colunas)[N], QHash<QString, QLabel*>& Valores)
{
    // The array size is a template parameter, so the same code lays out two or five columns
    // without a separate count. Values start at zero until mostrarColuna writes them.
    auto* p = new QFrame(Pai);
    p->setObjectName(QLatin1String(Nome));
    p->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(p);
    g->setContentsMargins(8, 4, 8, 4);
    QFont negrito = p->font();
    negrito.setBold(true);
    for (std::size_t c = 0; c < N; ++c) {
        auto* t = new QLabel(QString::fromUtf8(Colunas[c].titulo), p);
        t->setFont(negrito);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Grid column 0 belongs to the row captions and row 0 to the headings, hence the shift by
        // one: column index 1 sits in grid column 2.
        g->addWidget(t, 0, int(c) + 1);
    }
    for (int l = 0; l < 3; ++l) {
        g->addWidget(new QLabel(QString::fromUtf8(SLinhasTotal[l]), p), l + 1, 0);
        for (std::size_t c = 0; c < N; ++c) {
            auto* v = new QLabel(FormatCurr(QStringLiteral("#,##0.00"), Currency()), p);
            v->setObjectName(QStringLiteral("lbl") + QLatin1String(Prefixo) + QLatin1String(Colunas[c].nome)
                             + QLatin1String(SLinhaNomes[l]));
            // Both panels put their labels in the same hash, so the prefix must keep them apart:
            // "lblDorvaleEmitida" and "lblEmpresaDorvaleEmitida". With equal names the second
            // panel would replace the first one's entries.
            Valores.insert(v->objectName(), v);
            v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Room for about 14 characters, the length of 999,999,999.99, so the columns do not
            // shift as the amounts change.
            v->setMinimumWidth(QFontMetrics(p->font()).averageCharWidth() * 14);
            g->addWidget(v, l + 1, int(c) + 1);
        }
    }
    // The empty column after the last value takes the spare width and keeps the figures together
    // on the left.
    g->setColumnStretch(int(N) + 1, 1);
    return p;
}

// Writes one column of a panel by rebuilding each label's name. For prefix "Empresa", column
// "Palmiro" and row 1 it looks up "lblEmpresaPalmiroPendente". A name not in the hash yields a
// null pointer and is skipped without any message.
void mostrarColuna(const QHash<QString, QLabel*>& Rotulos, const char* Prefixo, const char* Coluna,
                   const TColunaTotalAlp& Valores)
{
    const Currency valores[] = {Valores.Emitida, Valores.Pendente, Valores.Total()};
    for (int l = 0; l < 3; ++l)
        if (QLabel* v = Rotulos.value(QStringLiteral("lbl") + QLatin1String(Prefixo) + QLatin1String(Coluna)
                                      + QLatin1String(SLinhaNomes[l])))
            v->setText(FormatCurr(QStringLiteral("#,##0.00"), valores[l]));
}

// The colour legend of the rows, under the grid.
QFrame* legenda(QWidget* Pai, const char* Nome)
{
    auto* p = new QFrame(Pai);
    p->setObjectName(QLatin1String(Nome));
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    // The first text is the situation as the rows carry it and the second is the caption. The
    // colour comes from the same function that paints the grid, so the legend follows any change
    // made there.
    const std::pair<const char*, const char*> itens[] = {{"NÃO CONFIRMADA", "Não confirmadas"},
                                                         {"CONFIRMADA", "Confirmadas"},
                                                         {"DEVOLVIDA", "Devolvidas"},
                                                         {"CONCLUÍDA", "Concluídas"}};
    for (const auto& [situacao, texto] : itens) {
        auto* l = new QLabel(QString::fromUtf8(texto), p);
        QPalette cores = l->palette();
        cores.setColor(QPalette::WindowText, CorSituacaoConsultaAlp(QString::fromUtf8(situacao)));
        l->setPalette(cores);
        h->addWidget(l);
        h->addSpacing(16);
    }
    h->addStretch(1);
    return p;
}

// Check box fields are integers here; any value other than 0 counts as ticked.
bool marcado(const DataSet& p, const char* Campo)
{
    return p.FieldByName(Campo).AsInteger() != 0;
}

} // namespace consAlpAgencia

namespace cq = consAlpAgencia;

// The tables and their sources come first because the pages are built over those sources. The
// tables still have no fields at this point; Preparar adds them. dtsResultado starts without a
// data set and gets one from Consultar.
TFConsAlpAgencia::TFConsAlpAgencia(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsAlpAgencia"));
    setWindowTitle(cq::STitulo);
    resize(900, 600);
    cdsParametros = new TKyClientDataSet(this);
    cdsParametros->setObjectName(QStringLiteral("cdsParametros"));
    dtsParametros = new TKyDataSource(cdsParametros, this);
    dtsParametros->setObjectName(QStringLiteral("dtsParametros"));
    cdsAgenciaEmitente = new TKyClientDataSet(this);
    cdsAgenciaEmitente->setObjectName(QStringLiteral("cdsAgenciaEmitente"));
    dtsAgenciaEmitente = new TKyDataSource(cdsAgenciaEmitente, this);
    dtsAgenciaEmitente->setObjectName(QStringLiteral("dtsAgenciaEmitente"));
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    // The result is only for viewing, so a key pressed in a bound control must not try to start an
    // edit.
    dtsResultado->setAutoEdit(false);
    criarParametros();
    criarAgencias();
    criarResultados();
}

// Defined here, where KyZQuery.h is included, so the query held by FResultado is a complete type
// when it is destroyed.
TFConsAlpAgencia::~TFConsAlpAgencia() = default;

void TFConsAlpAgencia::criarParametros()
{
    // Holds the generated control names until the page is built. A deque leaves its earlier
    // elements in place as it grows, so pointers taken for the first section stay valid when the
    // second one adds its names.
    std::deque<QByteArray> nomes;
    // Builds the code and name rows of one agency parameter. The button handler keeps the prefix
    // as a bare pointer and runs long after this method has ended, so pass only string literals.
    const auto secao = [this, &nomes](const char* prefixo, const char* rotulo, TKyDBComboEdit** codigo) {
        std::vector<TKyLayoutRow> r = LinhasCodigoNome(
            nomes, prefixo, rotulo, [this, prefixo](QObject*) { secaoEscolhida(prefixo); }, codigo);
        // The first row is the code editor; the padding and upper case apply to it and not to the
        // name beside it.
        r[0].StrZero = 4;
        r[0].CharCase = ecUpperCase;
        return r;
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Informe os parâmetros e clique em avançar.",
        .Source = dtsParametros,
        .Rows = {
            {.Kind = ckComboBox, .Name = "cbxInformatizada", .Field = "Informatizada", .Caption = "Informatizada",
             .Width = 8, .Items = {"", "SIM", "NÃO"}, .Style = csDropDownList, .Into = &cbxInformatizada},
            {.Kind = ckComboBox, .Name = "cbxSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 18,
             .Beside = true, .Items = {"", "DEVOLVIDA", "CONCLUÍDA", "CONFIRMADA", "NÃO CONFIRMADA", "VENDIDAS"},
             .Style = csDropDownList, .Into = &cbxSituacao},
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 10, .Beside = true,
             .Into = &edtNumero},
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 14, .Beside = true,
             .Style = csDropDownList, .Into = &cbxTipo},
            {.Kind = ckGroup, .Name = "grpDataEmissao", .Caption = " Data emissão ", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataEmissao_Inicial", .Field = "DataEmissao_Inicial",
                 .Caption = "Inicial", .Width = 12, .Into = &edtDataEmissao_Inicial},
                {.Kind = ckDatePicker, .Name = "edtDataEmissao_Final", .Field = "DataEmissao_Final", .Caption = "Final",
                 .Width = 12, .Beside = true, .Into = &edtDataEmissao_Final},
            }},
            {.Kind = ckGroup, .Name = "grpDataViagem", .Caption = " Data viagem das reservas ", .Beside = true, .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataViagem_Inicial", .Field = "DataViagem_Inicial",
                 .Caption = "Inicial", .Width = 12, .Into = &edtDataViagem_Inicial},
                {.Kind = ckDatePicker, .Name = "edtDataViagem_Final", .Field = "DataViagem_Final", .Caption = "Final",
                 .Width = 12, .Beside = true, .Into = &edtDataViagem_Final},
            }},
            {.Kind = ckComboEdit, .Name = "edtCliente_CPF_CNPJ", .Field = "Cliente_CPF_CNPJ",
             .Caption = "CPF/CNPJ do cliente", .Width = 20,
             .OnButtonClick = [this](QObject*) { edtCliente_CPF_CNPJButtonClick(); }, .Into = &edtCliente_CPF_CNPJ},
            {.Kind = ckEdit, .Name = "edtCliente_Nome", .Field = "Cliente_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtPassageiro_Nome", .Field = "Passageiro_Nome",
             .Caption = "Passageiro (começando com)", .Width = 40, .CharCase = ecUpperCase,
             .Into = &edtPassageiro_Nome},
            {.Kind = ckGroup, .Name = "grpImpressoManual", .Caption = "  Consultar por impresso manual  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtImpressoALP_Numero", .Field = "ImpressoALP_Numero", .Caption = "Número",
                 .Width = 10},
                {.Kind = ckEdit, .Name = "edtImpressoCP_Numero", .Field = "ImpressoCP_Numero",
                 .Caption = "Número contra partida", .Width = 10, .Beside = true},
            }, .Into = &grpImpressoManual},
            {.Kind = ckGroup, .Name = "grpAgencias", .Caption = "  Agências  ",
             .Rows = JuntarLinhas(secao("AgenciaEmitente", "Emitente", &edtAgenciaEmitente_Codigo),
                                  secao("AgenciaDestino", "Destino", &edtAgenciaDestino_Codigo))},
            {.Kind = ckCheckBox, .Name = "chkConsiderarContestadas", .Field = "ConsiderarContestadas",
             .Caption = "Considerar contestadas", .Into = &chkConsiderarContestadas},
            {.Kind = ckCheckBox, .Name = "chkResultadoPorEmpresa", .Field = "ResultadoPorEmpresa",
             .Caption = "Agrupar por empresa", .Into = &chkResultadoPorEmpresa},
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtEmpresa_CodigoButtonClick(); }, .Beside = true,
             .StrZero = 5, .Into = &edtEmpresa_Codigo},
            {.Kind = ckEdit, .Name = "edtEmpresa_Nome", .Field = "Empresa_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNumeroAutorizacao", .Field = "NumeroAutorizacao",
             .Caption = "Número Autorização", .Width = 30, .Into = &edtNumeroAutorizacao},
            {.Kind = ckCheckBox, .Name = "chkExibirpagtoLink", .Field = "ExibirPagtoLink",
             .Caption = "Exibir somente pagamentos por link", .Into = &chkExibirpagtoLink},
        }});
    // clang-format on
    cbxTipo->setItems(TiposConsultaAlp(false));
    // The manual-form numbers are not offered: both stay empty.
    grpImpressoManual->setVisible(false);
}

// Builds the agency page: a navigator, extended with buttons that add agencies singly, by
// federative unit or by group and one that empties the list, over an editable grid.
void TFConsAlpAgencia::criarAgencias()
{
    // clang-format off
    pagAgencias = MontarPagina(this, {.Name = "pagAgencias", .Title = "Agências",
        .Subtitle = "Informe os grupos de agências e clique em Avançar", .Source = dtsAgenciaEmitente,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navAgenciaEmitente", .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
             .Into = &navAgenciaEmitente},
            {.Kind = ckGrid, .Name = "grdAgenciaEmitente", .Into = &grdAgenciaEmitente},
        }});
    // clang-format on
    navAgenciaEmitenteNova = BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteNova",
                                                                 .Caption = "Nova",
                                                                 .Icon = QStyle::SP_FileIcon,
                                                                 .Hint = "Nova agência",
                                                                 .First = true,
                                                                 .OnClick = [this] { navAgenciaEmitenteNovaClick(); }});
    navAgenciaEmitenteUF = BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteUF",
                                                               .Caption = "UF",
                                                               .Icon = QStyle::SP_DirIcon,
                                                               .Hint = "Adicionar agências\npor unidade federativa",
                                                               .OnClick = [this] { navAgenciaEmitenteUFClick(); }});
    navAgenciaEmitenteGrupo =
        BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteGrupo",
                                            .Caption = "Grupo",
                                            .Icon = QStyle::SP_DirOpenIcon,
                                            .Hint = "Adicionar grupo\nde agências",
                                            .OnClick = [this] { navAgenciaEmitenteGrupoClick(); }});
    navAgenciaEmitenteLimpar =
        BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteLimpar",
                                            .Caption = "Limpar",
                                            .Icon = QStyle::SP_TrashIcon,
                                            .Hint = "Excluir todos registros",
                                            .OnClick = [this] { navAgenciaEmitenteLimparClick(); }});
    grdAgenciaEmitente->OnEditButtonClick = [this](TDBGrid&) { grdAgenciaEmitenteEditButtonClick(); };
    // The list's columns appear only when Preparar creates the table, so the search button is
    // attached on each layout change and not once here.
    grdAgenciaEmitente->OnLayoutChanged = [](TKyDBGrid& g) { g.SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis); };
}

// Builds the two result pages over the same data source. Only one of them is enabled at a time, by
// HabilitarPaginas, so one query can serve both. The company page gets only the refresh and detail
// buttons; printing and payment are on the plain page.
void TFConsAlpAgencia::criarResultados()
{
    using K = TKyJvWizardButtonKind;
    // clang-format off
    pagResultado = MontarPagina(this, {.Name = "pagResultado", .Title = "Resultado",
        .Subtitle = "Resultado encontrado pela consulta.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsResultado,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navResultado", .Buttons = {nbsCustom}, .Into = &navResultado},
            {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado},
        }});
    pagResultadoEmpresa = MontarPagina(this, {.Name = "pagResultadoEmpresa", .Title = "Resultado",
        .Subtitle = "Resultado encontrado pela consulta por empresa.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsResultado,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navResultadoEmpresa", .Buttons = {nbsCustom}, .Into = &navResultadoEmpresa},
            {.Kind = ckGrid, .Name = "grdResultadoEmpresa", .Into = &grdResultadoEmpresa},
        }});
    // clang-format on
    const auto grade = [this](TKyDBGrid* g) {
        g->setReadOnly(true);
        // Colours only the text, by the row's situation. It runs while the grid paints, so it must
        // neither move the cursor nor change the data.
        g->OnGetColor = [](TKyDBGrid& grid, const Field&, QColor&, QColor& fonte) {
            DataSet* d = grid.dataSet();
            // The row being painted is usually not the current record, so its number is taken from
            // the grid. A negative number or a grid without data keeps the default colours.
            const int r = grid.DrawnRow();
            if (!d || r < 0)
                return;
            const Field* situacao = d->FindField("Situacao");
            if (!situacao)
                return;
            // ViewValue reads the painted row directly; reading the field's own value would give
            // all rows the current record's colour.
            const QColor cor = CorSituacaoConsultaAlp(d->ViewValue(r, *situacao).toString());
            // A situation without a colour of its own gives an invalid colour, and the text stays
            // as the grid set it.
            if (cor.isValid())
                fonte = cor;
        };
        // A double click does not pass through the detail button, so AbrirAlpAtual repeats the
        // button's checks itself.
        g->OnDblClick = [this](TDBGrid&) { AbrirAlpAtual(); };
    };

    navResultadoAtualizar = BotaoNavegador(navResultado, {.Name = "navResultadoAtualizar",
                                                          .Caption = "Atualizar",
                                                          .Icon = QStyle::SP_BrowserReload,
                                                          .Hint = "Atualizar",
                                                          .OnClick = [this] { navResultadoAtualizarClick(); }});
    navResultadoImprimir = BotaoNavegador(navResultado, {.Name = "navResultadoImprimir",
                                                         .Caption = "Imprimir",
                                                         .Icon = QStyle::SP_DialogSaveButton,
                                                         .Hint = "Imprimir",
                                                         .OnClick = [this] { navResultadoImprimirClick(); }});
    navResultadoDetalhe = BotaoNavegador(navResultado, {.Name = "navResultadoDetalhe",
                                                        .Caption = "Detalhe da ALP",
                                                        .Icon = QStyle::SP_FileDialogContentsView,
                                                        .Hint = "Detalhe da ALP",
                                                        .OnClick = [this] { AbrirAlpAtual(); }});
    navResultadoFormaPagamento =
        BotaoNavegador(navResultado, {.Name = "navResultadoFormaPagamento",
                                      .Caption = "Forma de pagamento",
                                      .Icon = QStyle::SP_DialogApplyButton,
                                      .Hint = "Forma de pagamento",
                                      .OnClick = [this] { navResultadoFormaPagamentoClick(); }});
    grade(grdResultado);
    // The empty prefix gives names such as "lblDorvaleTotal"; the company panel below uses
    // "Empresa" in the same hash.
    pnlTotal = cq::painelTotais(grdResultado->parentWidget(), "pnlTotal", "", cq::SColunasTotal, FValoresTotal);
    grdResultado->parentWidget()->layout()->addWidget(pnlTotal);
    grdResultado->parentWidget()->layout()->addWidget(cq::legenda(grdResultado->parentWidget(), "pnlLegenda"));

    navResultadoEmpresaAtualizar =
        BotaoNavegador(navResultadoEmpresa, {.Name = "navResultadoEmpresaAtualizar",
                                             .Caption = "Atualizar",
                                             .Icon = QStyle::SP_BrowserReload,
                                             .Hint = "Atualizar",
                                             .OnClick = [this] { navResultadoAtualizarClick(); }});
    navResultadoEmpresaDetalhe = BotaoNavegador(navResultadoEmpresa, {.Name = "navResultadoEmpresaDetalhe",
                                                                      .Caption = "Detalhe da ALP",
                                                                      .Icon = QStyle::SP_FileDialogContentsView,
                                                                      .Hint = "Detalhe da ALP",
                                                                      .OnClick = [this] { AbrirAlpAtual(); }});
    grade(grdResultadoEmpresa);
    pnlTotalEmpresa = cq::painelTotais(grdResultadoEmpresa->parentWidget(), "pnlTotalEmpresa", "Empresa",
                                       cq::SColunasTotalEmpresa, FValoresTotal);
    grdResultadoEmpresa->parentWidget()->layout()->addWidget(pnlTotalEmpresa);
    grdResultadoEmpresa->parentWidget()->layout()->addWidget(
        cq::legenda(grdResultadoEmpresa->parentWidget(), "pnlLegendaEmpresa"));

    // A null field stands for a change of the whole record, such as a move to another row; a
    // change in one field does not alter which screen can open the record.
    connect(dtsResultado, &DataSource::dataChange, this, [this](Field* f) {
        if (!f)
            atualizarDetalhe();
    });
    connect(dtsResultado, &DataSource::dataSetChange, this, [this] { atualizarDetalhe(); });
    // No query exists yet, so this first call leaves both detail buttons disabled.
    atualizarDetalhe();
}

// The input pages are tied to their tables with the post action before Preparar fills in the
// structure. The result pages have no link, as there is nothing to post there.
void TFConsAlpAgencia::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    FPageLinks->Add(pagAgencias, {cdsAgenciaEmitente}, {paPost});
    Preparar();
}

// Creates the parameter table, then attaches the handlers, then appends the single row the pages
// edit. The fields exist only after Criar, so no handler can be attached earlier.
void TFConsAlpAgencia::Preparar()
{
    cdsParametros->Criar({{"Informatizada", ftString, 3},
                          {"Situacao", ftString, 20},
                          {"Numero", ftInteger},
                          {"DataEmissao_Inicial", ftDate},
                          {"DataEmissao_Final", ftDate},
                          {"DataViagem_Inicial", ftDate},
                          {"DataViagem_Final", ftDate},
                          {"Cliente_CPF_CNPJ", ftString, 20},
                          {"Cliente_Id", ftInteger},
                          {"Cliente_Nome", ftString, 150},
                          {"Passageiro_Nome", ftString, 150},
                          {"ImpressoALP_Numero", ftString, 10},
                          {"ImpressoCP_Numero", ftString, 10},
                          {"Tipo", ftString, 20},
                          {"AgenciaEmitente_Codigo", ftString, 10},
                          {"AgenciaEmitente_Nome", ftString, 100},
                          {"AgenciaDestino_Codigo", ftString, 10},
                          {"AgenciaDestino_Nome", ftString, 100},
                          {"ConsiderarContestadas", ftInteger},
                          {"ResultadoPorEmpresa", ftInteger},
                          {"Empresa_Codigo", ftString, 5},
                          {"Empresa_Nome", ftString, 150},
                          {"NumeroAutorizacao", ftString, 40},
                          {"ExibirPagtoLink", ftInteger}});
    for (const char* prefixo : {"AgenciaEmitente", "AgenciaDestino"}) {
        const QString p = QString::fromLatin1(prefixo);
        // Captures the prefix by value because the handler outlives the loop.
        cdsParametros->FieldByName(p + QStringLiteral("_Codigo")).OnSetText = [p](Field& f, const QString& texto) {
            DataSet& d = *f.dataSet();
            // The name is cleared before the code is resolved, so a lookup that throws cannot
            // leave the former agency's name beside the new entry.
            d.FieldByName(p + QStringLiteral("_Nome")).Clear();
            const QString codigo = CodigoSeccionamento(texto);
            f.setAsString(codigo);
            d.FieldByName(p + QStringLiteral("_Nome")).setAsString(NomeAgenciaConsulta(DM->Connection, codigo));
        };
    }
    // Resolves a typed document to a client. The former id and name are cleared first and return
    // only when a client is found (Id other than 0), so they never belong to an earlier document.
    // The text shown is the Documento that the lookup returns.
    cdsParametros->FieldByName("Cliente_CPF_CNPJ").OnSetText = [](Field& f, const QString& texto) {
        DataSet& d = *f.dataSet();
        d.FieldByName("Cliente_Nome").Clear();
        d.FieldByName("Cliente_Id").Clear();
        const TClienteConsultaAlp c = ClienteConsultaAlp(DM->Connection, texto);
        f.setAsString(c.Documento);
        if (c.Id != 0) {
            d.FieldByName("Cliente_Id").setAsInteger(c.Id);
            d.FieldByName("Cliente_Nome").setAsString(c.Nome);
        }
    };
    // An emptied code empties the name without a lookup; any other code shows the company's usual
    // name.
    cdsParametros->FieldByName("Empresa_Codigo").OnSetText = [](Field& f, const QString& texto) {
        const QString codigo = texto.trimmed();
        f.setAsString(codigo);
        f.dataSet()
            ->FieldByName("Empresa_Nome")
            .setAsString(codigo.isEmpty() ? QString() : DM->Empresa_NomeUsual(codigo));
    };
    // Two boxes change other controls: this one chooses the result page and the company field, the
    // next one the list of types.
    cdsParametros->FieldByName("ResultadoPorEmpresa").OnChange = [this](Field&) { porEmpresaMudou(); };
    cdsParametros->FieldByName("ExibirPagtoLink").OnChange = [this](Field&) { pagamentoLinkMudou(); };
    // The row stays in insert state for the user to fill in; verificarParametros or Consultar
    // posts it.
    cdsParametros->Append();
    // Explicit zeros give the three boxes a definite unticked state in place of null.
    for (const char* campo : {"ConsiderarContestadas", "ResultadoPorEmpresa", "ExibirPagtoLink"})
        cdsParametros->FieldByName(campo).setAsInteger(0);

    PrepararListaAgencias(*cdsAgenciaEmitente, true);
    cdsAgenciaEmitente->AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    // The whole list is passed and not just the field, because a typed code has to fill the rest
    // of the agency's row too.
    cdsAgenciaEmitente->FieldByName("Codigo").OnSetText = [this](Field&, const QString& texto) {
        AgenciaPorCodigo(*cdsAgenciaEmitente, DM->ConnectionLeitura, texto);
    };

    // The totals only for the users who may see them.
    FMostrarTotalizacao = DM->ActionList.Permitido(QStringLiteral("actMostrarGrupoTotalizacao"));
    // The same permission later decides whether Consultar computes the company totals and whether
    // the printout includes totals.
    pnlTotal->setVisible(FMostrarTotalizacao);
    pnlTotalEmpresa->setVisible(FMostrarTotalizacao);
    // Settles the company field and the enabled result page for the starting state.
    porEmpresaMudou();
}

// Follows the group-by-company box. The company code can be used only while it is ticked;
// unticking also erases the code and name, so no disabled field keeps a forgotten value. The
// Active tests allow a call while the table is closed.
void TFConsAlpAgencia::porEmpresaMudou()
{
    const bool porEmpresa = cdsParametros->Active() && cq::marcado(*cdsParametros, "ResultadoPorEmpresa");
    edtEmpresa_Codigo->setEnabled(porEmpresa);
    // Edit mode is entered only when there is something to clear: if both fields are already null
    // the row is left as it is.
    if (!porEmpresa && cdsParametros->Active()
        && !(cdsParametros->FieldByName("Empresa_Codigo").IsNull()
             && cdsParametros->FieldByName("Empresa_Nome").IsNull())) {
        cdsParametros->EnsureEditing();
        cdsParametros->FieldByName("Empresa_Codigo").Clear();
        cdsParametros->FieldByName("Empresa_Nome").Clear();
    }
    // The result page is switched before the buttons are refreshed, so they are worked out from
    // the new set of pages.
    HabilitarPaginas();
    AtualizarBotoes();
}

// Swaps the list of types when the link-payment box changes. TipoMantido returns the type that may
// stay under the new setting; if that differs from the current one, the field is cleared, so it
// cannot hold a choice that the new list lacks.
void TFConsAlpAgencia::pagamentoLinkMudou()
{
    const bool link = cq::marcado(*cdsParametros, "ExibirPagtoLink");
    Field& tipo = cdsParametros->FieldByName("Tipo");
    if (TipoMantido(tipo.AsString(), link) != tipo.AsString()) {
        cdsParametros->EnsureEditing();
        tipo.Clear();
    }
    // The box shows the field again over its new list.
    cbxTipo->setItems(TiposConsultaAlp(link));
}

// Enables exactly one result page: the company page when the box is ticked, the plain one
// otherwise, and also the plain one while the table is closed.
void TFConsAlpAgencia::HabilitarPaginas()
{
    const bool porEmpresa = cdsParametros->Active() && cq::marcado(*cdsParametros, "ResultadoPorEmpresa");
    pagResultado->setPageEnabled(!porEmpresa);
    pagResultadoEmpresa->setPageEnabled(porEmpresa);
}

// Turns the two input tables into the query's filter without changing them. It reads what the
// fields hold now, so callers first post any pending edits. Texts are trimmed, so a field with
// only blanks counts as empty.
TFiltroConsultaAlp TFConsAlpAgencia::Filtro() const
{
    const DataSet& p = *cdsParametros;
    const auto texto = [&p](const char* campo) { return p.FieldByName(campo).AsString().trimmed(); };
    TFiltroConsultaAlp f;
    f.Informatizada = texto("Informatizada");
    f.Situacao = texto("Situacao");
    // A separate flag, since a number left blank and a typed 0 could not be told apart by Numero
    // alone.
    f.TemNumero = !p.FieldByName("Numero").IsNull();
    f.Numero = p.FieldByName("Numero").AsInteger();
    f.EmissaoInicial = DataDoCampo(p.FieldByName("DataEmissao_Inicial"));
    f.EmissaoFinal = DataDoCampo(p.FieldByName("DataEmissao_Final"));
    f.ViagemInicial = DataDoCampo(p.FieldByName("DataViagem_Inicial"));
    f.ViagemFinal = DataDoCampo(p.FieldByName("DataViagem_Final"));
    // The client is passed on by id; the document and the name serve the screen only.
    f.Cliente_Id = p.FieldByName("Cliente_Id").AsInteger();
    f.Passageiro = p.FieldByName("Passageiro_Nome").AsString().trimmed();
    f.ImpressoALP_Numero = texto("ImpressoALP_Numero");
    f.ImpressoCP_Numero = texto("ImpressoCP_Numero");
    f.Tipo = texto("Tipo");
    f.AgenciaEmitente = texto("AgenciaEmitente_Codigo");
    f.AgenciaDestino = texto("AgenciaDestino_Codigo");
    f.ConsiderarContestadas = cq::marcado(p, "ConsiderarContestadas");
    f.PorEmpresa = cq::marcado(p, "ResultadoPorEmpresa");
    f.NumeroAutorizacao = texto("NumeroAutorizacao");
    f.SomentePagamentoLink = cq::marcado(p, "ExibirPagtoLink");
    // The agencies from the list page go in as ids, apart from the single issuing agency code
    // typed on the first page.
    f.AgenciasEmitentes = IdsAgencias(*cdsAgenciaEmitente);
    // The user's permission travels inside the filter, so the query code need not ask for it.
    f.PodeVencida = DM->ActionList.Permitido(QStringLiteral("actPermitirLocalizarALPVencida"));
    return f;
}

// Posts the row and then checks the issue dates on the same filter the query will use. The two
// cases are separate so that the error points to the editor of the missing date.
void TFConsAlpAgencia::verificarParametros()
{
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    const TFaltaEmissao falta = FaltaDataEmissao(Filtro());
    if (falta == TFaltaEmissao::Inicial)
        RaiseControlError(edtDataEmissao_Inicial, MensagemFaltaEmissao(falta));
    if (falta == TFaltaEmissao::Final)
        RaiseControlError(edtDataEmissao_Final, MensagemFaltaEmissao(falta));
}

// Checks the parameters before the base class acts and queries after it. ToPage is a reference
// that the base may redirect, so the test for a result page must look at its final value.
void TFConsAlpAgencia::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    // Only forward moves are checked; someone going back is not held up by incomplete parameters.
    if (daPagina == pagMestre && Assistente->indexOf(ToPage) > Assistente->indexOf(daPagina))
        verificarParametros();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // The query runs only on arrival from an input page. Going back to the parameters and forward
    // again therefore queries anew, with whatever was changed.
    if ((ToPage == pagResultado || ToPage == pagResultadoEmpresa) && (daPagina == pagMestre || daPagina == pagAgencias))
        Consultar();
}

// Runs the query for the current parameters and replaces the result on the screen. The new query
// stays in a local variable until it is open and totalled, so a failure leaves the former
// FResultado in place and still bound to the grids.
void TFConsAlpAgencia::Consultar()
{
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    // Settles an agency row still being edited, so that Filtro finds it in the list.
    cdsAgenciaEmitente->CheckBrowseMode();
    const TFiltroConsultaAlp f = Filtro();
    std::unique_ptr<TKyZReadOnlyQuery> resultado;
    {
        // The inner block limits the wait window's life: it goes away before the grids are
        // refreshed, and also when the query throws.
        TKyWaitDlg espera;
        espera.Show(cq::SProcessando);
        resultado = AbrirConsultaAlp(DM->Connection, f);
        FTotais = TotalizarConsultaAlp(*resultado);
        // Company totals are worked out only if they were asked for and the user may see them.
        // Otherwise empty totals are stored, so the figures of an earlier query do not remain.
        FTotaisEmpresa = f.PorEmpresa && FMostrarTotalizacao
                             ? TotalizarEmpresaConsultaAlp(*resultado, TEmpresasConsultaAlp::Ler())
                             : TTotaisEmpresaConsultaAlp();
    }
    // The source must switch to the new query before the next line destroys the old one; in the
    // opposite order the grids would for a moment point to a deleted data set.
    dtsResultado->setDataSet(resultado.get());
    FResultado = std::move(resultado);
    // Starts at the first row, wherever the totalling left the cursor.
    FResultado->First();
    mostrarTotais();
    atualizarDetalhe();
}

// Fills both panels, the hidden page's too, so neither shows figures from an earlier query. The
// plain panel's "Dorvale" column takes its values from the Passagem totals.
void TFConsAlpAgencia::mostrarTotais()
{
    cq::mostrarColuna(FValoresTotal, "", "Dorvale", FTotais.Passagem);
    cq::mostrarColuna(FValoresTotal, "", "Intermediacao", FTotais.Intermediacao);
    const TTotaisEmpresaConsultaAlp& e = FTotaisEmpresa;
    // Each name must equal a key in SColunasTotalEmpresa, since mostrarColuna passes over a label
    // it cannot find.
    for (const auto& [nome, coluna] :
         {std::pair{"Dorvale", &e.Dorvale}, std::pair{"Intermediacao", &e.Intermediacao},
          std::pair{"Carvanel", &e.Carvanel}, std::pair{"Palmiro", &e.Palmiro}, std::pair{"Brescova", &e.Brescova}})
        cq::mostrarColuna(FValoresTotal, "Empresa", nome, *coluna);
}

// Reopens the query already held, with the filter it was built with; parameters edited since then
// take effect only through Consultar. Totals are computed again because the rows may have changed.
void TFConsAlpAgencia::navResultadoAtualizarClick()
{
    if (!FResultado)
        return;
    {
        TKyWaitDlg espera;
        espera.Show(cq::SProcessando);
        FResultado->Close();
        FResultado->Open();
        FTotais = TotalizarConsultaAlp(*FResultado);
        // The kind of result is told by its own column and not by the check box, so the totals
        // match the rows that are loaded.
        const bool porEmpresa = FResultado->FindField("PessoaEmpresa_Codigo") != nullptr;
        FTotaisEmpresa = porEmpresa && FMostrarTotalizacao
                             ? TotalizarEmpresaConsultaAlp(*FResultado, TEmpresasConsultaAlp::Ler())
                             : TTotaisEmpresaConsultaAlp();
    }
    FResultado->First();
    mostrarTotais();
    atualizarDetalhe();
}

// Enables the detail buttons when the current row's type has a registered screen to open it. It
// runs on each move to another record, because rows of different types can stand in the same
// result.
void TFConsAlpAgencia::atualizarDetalhe()
{
    bool pode = false;
    // The order of the tests matters: FResultado is null before the first query, and the type may
    // be read only from an open result with rows.
    if (FResultado && FResultado->Active() && !FResultado->IsEmpty())
        pode = TServico<IAbrirAlp>::Registrado(AbridorConsultaAlp(FResultado->FieldByName("Tipo").AsString()));
    navResultadoDetalhe->setEnabled(pode);
    navResultadoEmpresaDetalhe->setEnabled(pode);
}

void TFConsAlpAgencia::AbrirAlpAtual()
{
    if (!FResultado || !FResultado->Active() || FResultado->IsEmpty())
        return;
    const QString abridor = AbridorConsultaAlp(FResultado->FieldByName("Tipo").AsString());
    // A voucher's screen that is not in the program opens nothing.
    if (!TServico<IAbrirAlp>::Registrado(abridor))
        return;
    // The type chooses the service and the record's id is handed over as text; the form itself
    // knows none of the screens it opens.
    TServico<IAbrirAlp>::Obter(abridor).AbrirAlp(FResultado->FieldByName("Alp_Id").AsString());
}

void TFConsAlpAgencia::navResultadoFormaPagamentoClick()
{
    if (!FResultado || !FResultado->Active() || FResultado->IsEmpty())
        return;
    // Nothing is returned to test, so only an exception from this check, made with the issuing
    // agency's code, keeps the next line from opening the payment screen.
    VerificarFormaPagamento(DM->Connection, FResultado->FieldByName("AgenciaEmitente_Codigo").AsString());
    ExibirConsAlpFormaPagamento(FResultado->FieldByName("Alp_Id").AsInteger());
}

// Collects the period, type, totals and time for the report and lets the common routine lay out
// the rows of FResultado. The result must exist, as it is dereferenced here;
// navResultadoImprimirClick checks that first. The time comes in as a parameter, so the same data
// and time can be laid out again.
void TFConsAlpAgencia::MontarImpressao(TextJob& Job, const QDateTime& Agora)
{
    TImpressaoConsultaAlp dados;
    const DataSet& p = *cdsParametros;
    dados.EmissaoInicial = DataDoCampo(p.FieldByName("DataEmissao_Inicial"));
    dados.EmissaoFinal = DataDoCampo(p.FieldByName("DataEmissao_Final"));
    dados.Tipo = p.FieldByName("Tipo").AsString();
    dados.MostrarTotalizacao = FMostrarTotalizacao;
    dados.Totais = FTotais;
    dados.Agora = Agora;
    MontarImpressaoConsultaAlp(Job, *FResultado, dados);
}

void TFConsAlpAgencia::navResultadoImprimirClick()
{
    // Unlike the detail and payment actions, printing does not require rows: an open but empty
    // result can still be previewed.
    if (!FResultado || !FResultado->Active())
        return;
    TextJob job;
    MontarImpressao(job, QDateTime::currentDateTime());
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Visualização do relatório");
    opcoes.setupCaption = QStringLiteral("Configurar impressora");
    opcoes.rawPrinter = RsImpressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

// ---- The parameters' searches

void TFConsAlpAgencia::secaoEscolhida(const char* Prefixo)
{
    TSeccionamento s;
    // A cancelled search leaves the parameters as they were and does not start an edit.
    if (!GetBusca().Seccionamento(s, false))
        return;
    cdsParametros->EnsureEditing();
    const QString p = QString::fromLatin1(Prefixo);
    // setAsString does not go through OnSetText, so the name is not looked up here and has to be
    // written from the search result.
    cdsParametros->FieldByName(p + QStringLiteral("_Codigo")).setAsString(s.Codigo);
    cdsParametros->FieldByName(p + QStringLiteral("_Nome")).setAsString(s.Nome);
}

void TFConsAlpAgencia::edtAgenciaEmitente_CodigoButtonClick()
{
    secaoEscolhida("AgenciaEmitente");
}

void TFConsAlpAgencia::edtAgenciaDestino_CodigoButtonClick()
{
    secaoEscolhida("AgenciaDestino");
}

void TFConsAlpAgencia::edtCliente_CPF_CNPJButtonClick()
{
    TPessoa pessoa;
    if (!GetBusca().Pessoa(pessoa, false))
        return;
    cdsParametros->EnsureEditing();
    // Takes the first document that is filled in: the combined one, then the CPF, then the CNPJ. A
    // person with only a CNPJ therefore gets that one.
    const QString documento = !pessoa.CPF_CNPJ.isEmpty() ? pessoa.CPF_CNPJ
                              : !pessoa.CPF.isEmpty()    ? pessoa.CPF
                                                         : pessoa.CNPJ;
    // Punctuation is stripped before formatting, so the field looks the same whichever source it
    // came from. The id and name are set by hand below because this assignment does not run the
    // typed-text lookup.
    cdsParametros->FieldByName("Cliente_CPF_CNPJ").setAsString(FormatCPFCNPJ(OnlyDigits(documento)));
    cdsParametros->FieldByName("Cliente_Id").setAsInteger(pessoa.Id);
    cdsParametros->FieldByName("Cliente_Nome").setAsString(pessoa.Nome);
}

void TFConsAlpAgencia::edtEmpresa_CodigoButtonClick()
{
    TEmpresa empresa;
    if (!GetBusca().Empresa(empresa, false))
        return;
    // Code and usual name are set together, the same pair that the handler for a typed code
    // leaves.
    cdsParametros->EnsureEditing();
    cdsParametros->FieldByName("Empresa_Codigo").setAsString(empresa.Codigo);
    cdsParametros->FieldByName("Empresa_Nome").setAsString(empresa.NomeUsual);
}

// ---- The agency list

namespace consAlpAgencia {

// Copies a found agency into the list's current row, which must already be in insert or edit
// state. The row is not posted here.
void preencherAgencia(TKyClientDataSet& l, const TSeccionamento& s)
{
    l.ForceValue(QStringLiteral("Id"), s.Id);
    l.ForceValue(QStringLiteral("Codigo"), s.Codigo);
    // The texts are cut to the field's size: with a Size of 10, a name of 14 characters keeps its
    // first 10. The code is stored whole.
    l.ForceValue(QStringLiteral("Nome"), s.Nome.left(l.FieldByName("Nome").Size()));
    l.ForceValue(QStringLiteral("Localidade"), s.Localidade_Nome.left(l.FieldByName("Localidade").Size()));
    l.ForceValue(QStringLiteral("UF"), s.UF.left(l.FieldByName("UF").Size()));
    l.ForceValue(QStringLiteral("Pais"), s.Pais.left(l.FieldByName("Pais").Size()));
    // An agency picked singly belongs to no group, hence 0; this also overwrites the group of a
    // row that is being replaced.
    l.ForceValue(QStringLiteral("Grupo_Id"), 0);
}

} // namespace consAlpAgencia

void TFConsAlpAgencia::navAgenciaEmitenteNovaClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, QString(), cq::SLocalizarAgencia, false))
        return;
    // A row still being edited is settled before a new one is appended.
    cdsAgenciaEmitente->CheckBrowseMode();
    cdsAgenciaEmitente->Append();
    cq::preencherAgencia(*cdsAgenciaEmitente, s);
}

// Replaces the agency of the row whose search button was clicked. A row already in edit or insert
// state is used as it is; otherwise an empty list gets a new row and a filled one has its current
// row edited.
void TFConsAlpAgencia::grdAgenciaEmitenteEditButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, QString(), cq::SLocalizarAgencia, false))
        return;
    if (!cdsAgenciaEmitente->IsEditing()) {
        if (cdsAgenciaEmitente->IsEmpty())
            cdsAgenciaEmitente->Append();
        else
            cdsAgenciaEmitente->Edit();
    }
    cq::preencherAgencia(*cdsAgenciaEmitente, s);
}

void TFConsAlpAgencia::navAgenciaEmitenteUFClick()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    // The pending row is settled first because the call below adds rows of its own to the same
    // table.
    cdsAgenciaEmitente->CheckBrowseMode();
    AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura, TFiltroSeccionamentos::DaUF(uf.Id));
}

// Adds a whole group of agencies; the configured group type decides what a group is. Type 0 takes
// the agencies of a list of polos and type 1 those of a searched group; any other type adds
// nothing. Both pass an id for the rows to be marked with, where a singly chosen agency has 0.
void TFConsAlpAgencia::navAgenciaEmitenteGrupoClick()
{
    cdsAgenciaEmitente->CheckBrowseMode();
    switch (DM->Verificar_TipoGrupoSeccionamento()) {
    case 0: {
        TCEEM ceem;
        // The call returns the polo ids and also fills ceem, whose id becomes the group's. An
        // empty list adds nothing, so no filter without polos is ever built.
        const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
        if (!polos.isEmpty())
            AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura, TFiltroSeccionamentos::DosPolos(polos),
                              ceem.Id);
        break;
    }
    case 1: {
        TGrupoSeccionamento grupo;
        if (GetBusca().GrupoSeccionamento(grupo))
            AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura, TFiltroSeccionamentos::DoGrupo(grupo.Id),
                              grupo.Id);
        break;
    }
    default: break;
    }
}

void TFConsAlpAgencia::navAgenciaEmitenteLimparClick()
{
    if (!ConfirmMsg(cq::SExcluirTodos))
        return;
    // The pending row is dropped and not posted, since it is about to go with the others and its
    // checks could stand in the way.
    cdsAgenciaEmitente->Cancel();
    cdsAgenciaEmitente->EmptyDataSet();
}

TFConsAlpAgencia* ExibirConsAlpAgencia()
{
    return ShowForm<TFConsAlpAgencia>(nullptr);
}

void RegistrarConsultaAlp()
{
    // The text is the key under which the opener is looked up, so it must stay equal to the name
    // used by whoever asks for it.
    RegistrarAbridor(QStringLiteral("ExibirConsAlpAgencia"), [] { ExibirConsAlpAgencia(); });
}
