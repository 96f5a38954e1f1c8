/*
 * Builds and drives a wizard that reports vehicle transfers as three linked lists: schedules, the
 * trips of the current schedule, and the transfers of the current trip. Going forward to the
 * result page runs CarregarHorarios, which freezes the filter in FUltimos and opens the top query.
 * From there each level's AfterScroll handler reopens the level below it. The breakdown dialogs
 * and the print reuse FUltimos, so they query with the filter that produced the rows on screen.
 * The data sources hold plain pointers to queries owned by unique_ptr members, so a source is
 * detached before its query is released.
 */
#include "uRelBaldeacao.h"

#include "ConsultaBaldeacao.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDataSetDlg.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "TextPrint.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLocalizarViagemDlg.h"
#include "uPaginaAgencias.h"
#include "uParametro.h"
#include "uRSImprimirZeos.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScopeGuard>

namespace relBaldeacaoTela {

// One row of display settings for a query field, applied by Exibir. A null Rotulo or Formato and a
// zero Largura leave the field's own setting alone, whereas an empty Rotulo replaces the label
// with a blank one.
struct TColunaRel {
    const char* Campo;
    const char* Rotulo; // nullptr: unlabelled
    int Largura;
    const char* Formato;
    bool Visivel;
};
// Hidden fields still matter here: CarregarViagensHorario reads Horario_Sentido by name to find
// the trips, so it must stay in the query even though the grid doesn't show it.
const TColunaRel ColunasHorario[] = {
    {"Horario_HoraSaida", "Hora saída", 8, "hh:nn", true}, {"Linha_Id", nullptr, 0, nullptr, false},
    {"Linha_Codigo", "Código", 8, nullptr, true},          {"Horario_Sentido", nullptr, 0, nullptr, false},
    {"Linha_Descricao", "Linha", 45, nullptr, true},       {"Horario_Situacao", nullptr, 0, nullptr, false},
    {"QTDViagens", "Viagens", 8, nullptr, true},           {"QTDViagemBaldeadas", "Viagens Bald.", 8, nullptr, true},
    {"QTDBaldeacoes", "Baldeações", 8, nullptr, true},     {"Percentual", "Percentual", 8, nullptr, true},
};
// Viagem_Id is the key that CarregarBaldeacoesViagem reads from the current row. It stays visible
// under a blank title, unlike the rows marked false, which are hidden.
const TColunaRel ColunasViagem[] = {
    {"Baldeacoes", nullptr, 0, nullptr, false},
    {"Horario_HoraSaida", nullptr, 0, nullptr, false},
    {"Data_Viagem", "Data saída", 12, "dd/mm/yyyy", true},
    {"Tipo_Viagem", "Viagem", 12, nullptr, true},
    {"Horario_Sentido", "Sentido", 12, nullptr, true},
    {"Linha_Codigo", nullptr, 0, nullptr, false},
    {"Viagem_Id", "", 0, nullptr, true},
    {"Horario_Situacao", nullptr, 0, nullptr, false},
};
// Obs and VizoViagem have an empty label rather than a null one, so their columns show with no
// title instead of the field's own.
const TColunaRel ColunasBaldeacao[] = {
    {"DataOperacao", "Data", 10, "dd/mm/yyyy", true},
    {"VeiculoBaldeado_Codigo", "Veículo Bald.", 8, nullptr, true},
    {"Codigo", "Veículo", 8, nullptr, true},
    {"Seccionamento_Nome", "Seccionamento", 25, nullptr, true},
    {"MotivoBaldeacao_Descricao", "Motivo Bald.", 30, nullptr, true},
    {"PessoaAutorizacao_Nome", "Autorizado por", 15, nullptr, true},
    {"Obs", "", 0, nullptr, true},
    {"VizoViagem", "", 0, nullptr, true},
};

// Applies a column table to an open query; N is deduced from the array, so a table can grow
// without a separate count to maintain. Fields of the query that the table doesn't name keep their
// settings.
template <std::size_t N> void Exibir(TKyZReadOnlyQuery& Q, const TColunaRel (&Colunas)[N])
{
    for (const TColunaRel& c : Colunas) {
        Field* f = Q.FindField(QLatin1String(c.Campo));
        // A name the query doesn't return is skipped, so a table may list more fields than a given
        // result has.
        if (!f)
            continue;
        // This tests the pointer, not the text: in the trips table, Viagem_Id with "" gets a blank
        // label, while Baldeacoes with nullptr is not relabelled.
        if (c.Rotulo)
            f->setDisplayLabel(QString::fromUtf8(c.Rotulo));
        if (c.Largura)
            f->setDisplayWidth(c.Largura);
        if (c.Formato)
            f->setDisplayFormat(QLatin1String(c.Formato));
        f->setVisible(c.Visivel);
    }
}

} // namespace relBaldeacaoTela

using namespace relBaldeacaoTela;

// FSecc has to exist before the first call to Parametros, which uses it without a null check.
// MontarResultado must likewise have set pagResultado before a page change can be recognised as
// entering the result.
TFormRelBaldeacao::TFormRelBaldeacao(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FormRelBaldeacao"));
    setWindowTitle(QStringLiteral("Relatório de baldeação"));
    resize(980, 620);
    MontarParametros();
    FSecc = new TPaginaAgencias(this, VarianteRelBaldeacao);
    MontarResultado();
}

void TFormRelBaldeacao::MontarParametros()
{
    using K = TKyJvWizardButtonKind;
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Entre com os parâmetros e clique em avançar."));
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Next, K::Cancel});
    // clang-format off
    MontarControles(pagMestre, {
        {.Kind = ckGroup, .Caption = " Data baldeação ", .Width = 28, .Rows = LinhasPeriodo(
            {.Name = "edtDataOperacao_Inicial", .Into = &edtDataOperacao_Inicial},
            {.Name = "edtDataOperacao_Final", .Into = &edtDataOperacao_Final})},
        {.Kind = ckRadioGroup, .Name = "rdgBaldeacoes", .Caption = " Baldeações realizadas na Rodovia? ",
         .Beside = true, .Items = {"Não", "Sim", "Todos"}, .Default = 2, .Columns = 3, .Into = &rdgBaldeacoes},
        {.Kind = ckGroup, .Caption = "Veículo", .Rows = {
            {.Kind = ckComboEdit, .Name = "edtVeiculo_Codigo", .Caption = "Código", .Width = 8,
             .Into = &edtVeiculo_Codigo},
            LinhaLeitura({.Name = "edtVeiculo_Placa", .Caption = "Placa", .Width = 10, .Beside = true,
                .Into = &edtVeiculo_Placa}),
            LinhaLeitura({.Name = "edtVeiculo_Empresa", .Caption = "Empresa", .Width = 25, .Beside = true,
                .Into = &edtVeiculo_Empresa}),
        }},
        {.Kind = ckGroup, .Rows = JuntarLinhas({
            {{.Kind = ckComboEdit, .Name = "edtHorario", .Caption = "Horário", .Width = 9, .DataType = dtTime,
              .DisplayFormat = "hh:nn:ss", .Into = &edtHorario}},
            LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7, .Beside = true,
                              .StrZero = 5, .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
        })},
    });
    // clang-format on
    TKyLigacaoCodigo veiculo = LigacaoVeiculoBaldeacao();
    // The third value of the lookup row is the vehicle's id. A row with fewer values yields an
    // empty string and so an id of 0, the same value Parametros uses for no vehicle.
    veiculo.Achado = [this](const QStringList& c) { FVeiculo_Id = c.value(2).toInt(); };
    LigarCodigo(edtVeiculo_Codigo, {edtVeiculo_Placa, edtVeiculo_Empresa}, std::move(veiculo));
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, LigacaoLinhaBaldeacao());
    // Fills the schedule and the line from a trip the user picks, searching with the line code
    // already typed and the initial date. An empty date is passed on as a default TDateTime.
    edtHorario->OnButtonClick = [this](QObject*) {
        TViagem v;
        const TDateTime data = edtDataOperacao_Inicial->IsNull() ? TDateTime() : edtDataOperacao_Inicial->AsDate();
        // When the search finds nothing or is given up, the time is cleared but the line code
        // stays as typed.
        if (!LocalizarViagemPorLinha(v, edtLinha_Codigo->Text().trimmed(), QString(), data)) {
            edtHorario->setText(QString());
            return;
        }
        // The time comes from the trip and the line code is reached through its schedule. Both
        // joins are inner, so a trip without a matching schedule or line gives no row and leaves
        // the controls as they were.
        auto q = KyOpenQuery(DM->ConnectionLeitura, QStringLiteral(R"(
            SELECT Linha.Codigo AS Linha_Codigo, Viagem.HoraSaida
              FROM Viagem
              JOIN Horario ON Horario.Id = Viagem.Horario_Id
              JOIN Linha ON Linha.Id = Horario.Linha_Id
             WHERE Viagem.Id = :Id)"),
                             {{"Id", v.Id}});
        if (q->IsEmpty())
            return;
        edtLinha_Codigo->setText(q->FieldByName("Linha_Codigo").AsString());
        edtHorario->setAsTime(q->FieldByName("HoraSaida").AsDateTime());
        // The time was just read from the trip, so it is marked as already validated. The line
        // code gets the opposite treatment: its flag is cleared before Validate so that the new
        // code is looked up and its description is refreshed.
        edtHorario->setValidated(true);
        edtLinha_Codigo->setValidated(false);
        edtLinha_Codigo->Validate();
    };
}

void TFormRelBaldeacao::MontarResultado()
{
    using K = TKyJvWizardButtonKind;
    // The sources are created before the page because the descriptions below copy these pointers;
    // created later, the page and the two lower grids would receive null ones.
    dtsHorario = new TKyDataSource(this);
    dtsViagens = new TKyDataSource(this);
    dtsBaldeacao = new TKyDataSource(this);
    QLabel* viagens = nullptr;
    QLabel* veiculos = nullptr;
    pagResultado = MontarPagina(
        this, {.Name = "pagResultado",
               .Title = "Resultado",
               .Subtitle = "Resultado encontrado pela consulta.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsHorario,
               .Rows = {
                   {.Kind = ckNavigator, .Name = "Nav", .Into = &Nav},
                   {.Kind = ckGrid, .Name = "grdHorarios", .Lines = 8, .Into = &grdHorarios},
                   {.Kind = ckLabel, .Name = "lblViagens", .Caption = "Viagens e baldeações", .Into = &viagens},
                   {.Kind = ckLabel,
                    .Name = "lblVeiculos",
                    .Caption = "Veículos baldeados",
                    .Beside = true,
                    .Into = &veiculos},
                   {.Kind = ckGrid, .Name = "gridViagens", .Stretch = 1, .Source = dtsViagens, .Into = &gridViagens},
                   {.Kind = ckGrid,
                    .Name = "gridBaldeacoes",
                    .Stretch = 2,
                    .Beside = true,
                    .Source = dtsBaldeacao,
                    .Into = &gridBaldeacoes},
               }});
    for (QLabel* l : {viagens, veiculos}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // A label doesn't paint its own background by default, so without this the Window colour
        // set below would not show.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(192, 220, 192));
        l->setPalette(p);
    }
    // Runs before the report's own buttons are added, so it hides just the ones the navigator
    // already has.
    for (int i = 0; i < Nav->ButtonCount(); ++i)
        Nav->Buttons(i)->setVisible(false);
    navAtualizar = BotaoNavegador(
        Nav,
        {.Name = "navAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload, .Hint = "Atualizar dados"});
    navImprimir = BotaoNavegador(
        Nav, {.Name = "navImprimir", .Caption = "Imprimir", .Icon = QStyle::SP_FileIcon, .OnClick = [this] {
                  navImprimirClick();
              }});
    navMotivos = BotaoNavegador(
        Nav, {.Name = "navMotivos", .Caption = "Motivos", .Icon = QStyle::SP_FileDialogListView, .OnClick = [this] {
                  navMotivosClick();
              }});
    navSeccionamentos = BotaoNavegador(
        Nav, {.Name = "navSeccionamentos", .Caption = "Seccionamentos", .Icon = QStyle::SP_DirIcon, .OnClick = [this] {
                  navSeccionamentosClick();
              }});
    for (TKyDBGrid* g : {grdHorarios, gridViagens, gridBaldeacoes})
        g->setReadOnly(true);
}

// Reads the controls into a filter without validating them. CarregarHorarios first rejects empty
// dates and validates the codes, and both steps must come before this call for the vehicle id to
// match the typed code.
TParametrosBaldeacaoHorario TFormRelBaldeacao::Parametros()
{
    TParametrosBaldeacaoHorario p;
    p.DataInicial = edtDataOperacao_Inicial->AsDate();
    p.DataFinal = edtDataOperacao_Final->AsDate();
    p.Rodovia = qBound(0, rdgBaldeacoes->ItemIndex(), 2);
    // FVeiculo_Id keeps the last vehicle found even after its code is erased, so the text decides:
    // an empty code gives 0 whatever id is stored.
    p.Veiculo_Id = edtVeiculo_Codigo->Text().trimmed().isEmpty() ? 0 : FVeiculo_Id;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    // With no time typed, HoraSaida keeps the default of the parameter type, which keeps an empty
    // control distinct from midnight.
    if (!edtHorario->IsNull())
        p.HoraSaida = edtHorario->AsTime();
    p.Seccionamentos = FSecc->Ids();
    return p;
}

void TFormRelBaldeacao::CarregarHorarios()
{
    // Thrown before anything is touched, so a missing date leaves the previous result and FUltimos
    // intact.
    if (edtDataOperacao_Inicial->IsNull() || edtDataOperacao_Final->IsNull())
        throw Exception(QStringLiteral("Parâmetros insuficientes para esta operação."));
    // Validation resolves any code still pending, and for the vehicle it can update FVeiculo_Id.
    // It therefore has to come before Parametros reads the controls.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtVeiculo_Codigo), static_cast<TKyEdit*>(edtLinha_Codigo),
                       static_cast<TKyEdit*>(edtHorario)})
        e->Validate();
    // Trips, transfers, breakdowns and print readers all open with this copy. Editing the
    // parameters page afterwards doesn't change what they query until the next load.
    FUltimos = Parametros();
    // All three sources let go before any query is destroyed, otherwise a grid could still reach a
    // freed dataset. QHorario isn't reset here; the assignment below replaces it once the new
    // query has opened.
    dtsHorario->setDataSet(nullptr);
    dtsViagens->setDataSet(nullptr);
    dtsBaldeacao->setDataSet(nullptr);
    QBaldeacao.reset();
    QViagens.reset();
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        QHorario = AbrirHorariosBaldeacao(DM->Connection, FUltimos);
        Exibir(*QHorario, ColunasHorario);
        // The handler is installed after the query is open, so opening it doesn't start a load of
        // trips. The explicit call below loads the first schedule's trips whether or not First
        // fires the event.
        QHorario->AfterScroll = [this](DataSet&) { CarregarViagensHorario(); };
        dtsHorario->setDataSet(QHorario.get());
        QHorario->First();
        CarregarViagensHorario();
    });
}

// Reloads the trips for the schedule under the cursor. It runs inside QHorario's AfterScroll, so
// it may release the two lower queries but must never reset QHorario, the dataset whose event is
// still running.
void TFormRelBaldeacao::CarregarViagensHorario()
{
    dtsViagens->setDataSet(nullptr);
    dtsBaldeacao->setDataSet(nullptr);
    QBaldeacao.reset();
    QViagens.reset();
    // With no schedules, both lower queries stay null and their grids blank. Other methods rely on
    // that null to tell that there is nothing to show.
    if (!QHorario || QHorario->IsEmpty())
        return;
    // A schedule row is identified by line, direction and departure time together. The same line
    // at 08:00 in two directions thus gives two separate lists of trips.
    QViagens = AbrirViagensBaldeacao(DM->ConnectionLeitura, FUltimos, QHorario->FieldByName("Linha_Codigo").AsString(),
                                     QHorario->FieldByName("Horario_Sentido").AsString(),
                                     QHorario->FieldByName("Horario_HoraSaida").Value());
    Exibir(*QViagens, ColunasViagem);
    QViagens->AfterScroll = [this](DataSet&) { CarregarBaldeacoesViagem(); };
    dtsViagens->setDataSet(QViagens.get());
    QViagens->First();
    CarregarBaldeacoesViagem();
}

// Reloads the transfers of the trip under the cursor. As the handler of QViagens' AfterScroll, it
// releases only QBaldeacao and leaves the firing query alone.
void TFormRelBaldeacao::CarregarBaldeacoesViagem()
{
    dtsBaldeacao->setDataSet(nullptr);
    QBaldeacao.reset();
    if (!QViagens || QViagens->IsEmpty())
        return;
    QBaldeacao = AbrirBaldeacoesViagem(DM->ConnectionLeitura, FUltimos, QViagens->FieldByName("Viagem_Id").AsInteger());
    Exibir(*QBaldeacao, ColunasBaldeacao);
    dtsBaldeacao->setDataSet(QBaldeacao.get());
}

// Takes ownership of the query and frees it when the dialog call returns. The title comes from the
// current schedule, so callers make sure QHorario has a row; a line "Centro" leaving at 08:30
// gives "Centro Horário: 08:30".
void TFormRelBaldeacao::Detalhe(std::unique_ptr<TKyZReadOnlyQuery> Q)
{
    TKyDataSetDlg::ClassExecute(
        Q.get(), 500, 300,
        QHorario->FieldByName("Linha_Descricao").AsString() + QStringLiteral(" Horário: ")
            + QHorario->FieldByName("Horario_HoraSaida").AsDateTime().toQTime().toString(QStringLiteral("hh:mm")));
}

void TFormRelBaldeacao::navMotivosClick()
{
    if (!QHorario || QHorario->IsEmpty())
        return;
    // The breakdown is asked for by line and time only; unlike the trips query, it isn't given the
    // direction.
    Detalhe(AbrirMotivosHorario(DM->ConnectionLeitura, FUltimos, QHorario->FieldByName("Linha_Codigo").AsString(),
                                QHorario->FieldByName("Horario_HoraSaida").Value()));
}

void TFormRelBaldeacao::navSeccionamentosClick()
{
    if (!QHorario || QHorario->IsEmpty())
        return;
    Detalhe(AbrirSeccionamentosHorario(DM->ConnectionLeitura, FUltimos,
                                       QHorario->FieldByName("Linha_Codigo").AsString(),
                                       QHorario->FieldByName("Horario_HoraSaida").Value()));
}

// Lays out the report in Job by walking QHorario itself rather than a second copy of it. QHorario
// must be open, which navImprimirClick ensures.
void TFormRelBaldeacao::MontarImpressao(TextJob& Job, bool Analitico)
{
    TCabecalhoBaldeacaoHorario c{.DataInicial = FUltimos.DataInicial, .DataFinal = FUltimos.DataFinal};
    // Optional filters reach the heading only when filled in. Line code 00012 with description
    // "Centro" prints as "00012 - Centro".
    if (!FUltimos.Linha_Codigo.isEmpty())
        c.Linha = FUltimos.Linha_Codigo + QStringLiteral(" - ") + edtLinha_Descricao->Text();
    if (!edtHorario->IsNull())
        c.Horario = edtHorario->Text();
    if (!edtVeiculo_Codigo->Text().trimmed().isEmpty())
        c.Veiculo = edtVeiculo_Codigo->Text().trimmed() + QStringLiteral(" Placa ") + edtVeiculo_Placa->Text();
    // The readers capture this copy by value, so they don't depend on the form's FUltimos while
    // the pages are being built.
    const TParametrosBaldeacaoHorario p = FUltimos;
    // The layout calls these with a schedule or trip row and receives a fresh query for its
    // details. The print therefore doesn't use QViagens or QBaldeacao, which hold one row's
    // details only.
    const TLeitorBaldeacaoHorario leitor{
        .Viagens =
            [p](DataSet& h) {
                return AbrirViagensBaldeacao(DM->ConnectionLeitura, p, h.FieldByName("Linha_Codigo").AsString(),
                                             h.FieldByName("Horario_Sentido").AsString(),
                                             h.FieldByName("Horario_HoraSaida").Value());
            },
        .Baldeacoes =
            [p](DataSet& v) {
                return AbrirBaldeacoesViagem(DM->ConnectionLeitura, p, v.FieldByName("Viagem_Id").AsInteger());
            }};
    const QString empresa = GetParametro().AsString(QStringLiteral("NomeEmpresaSistema"));
    // The grids follow the schedule rows again once the print has run over them.
    dtsHorario->setDataSet(nullptr);
    // Taking the handler out keeps each step of the print's cursor from reloading the trips and
    // transfers of the grids.
    auto apos = std::exchange(QHorario->AfterScroll, {});
    // Runs on every way out, exceptions included. The handler goes back before the source is
    // attached, and the final call reloads the details because the print may have left the cursor
    // on another schedule.
    const auto fim = qScopeGuard([this, &apos] {
        QHorario->AfterScroll = std::move(apos);
        dtsHorario->setDataSet(QHorario.get());
        CarregarViagensHorario();
    });
    MontarImpressaoBaldeacaoHorario(Job, Analitico, *QHorario, c, empresa, leitor);
}

void TFormRelBaldeacao::navImprimirClick()
{
    // One test covers all three levels: with no schedules or no trips, QBaldeacao is null. Passing
    // it also means that QHorario exists, as MontarImpressao requires.
    if (!QBaldeacao || QBaldeacao->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    int tipo = 0;
    // Giving up here returns silently, whereas giving up the printer setup below raises a message.
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Selecione o tipo de impressão"),
                                   {QStringLiteral("Sintético"), QStringLiteral("Analítico")}, tipo))
        return;
    if (!TextPrinterSetup(QStringLiteral("Configurar impressora"), this))
        throw Exception(QStringLiteral("Impressão cancelada pelo usuário..."));
    TextJob job;
    // The options are numbered in list order, so 0 is the synthetic report and 1 the analytical
    // one.
    MontarImpressao(job, tipo == 1);
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Visualização do relatório");
    opcoes.setupCaption = QStringLiteral("Configurar impressora");
    opcoes.rawPrinter = RsImpressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

void TFormRelBaldeacao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Worked out before the base handler runs, since that one receives ToPage by reference and may
    // change it. Comparing with the active page limits the load to actually entering the result
    // page.
    const bool adiante = ToPage == pagResultado && Assistente->activePage() != pagResultado;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (adiante)
        CarregarHorarios();
}

TFormRelBaldeacao* ExibirRelBaldeacao()
{
    return ShowForm<TFormRelBaldeacao>(nullptr);
}
