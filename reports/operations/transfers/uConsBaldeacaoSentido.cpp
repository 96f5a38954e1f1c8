/*
 * A two-page wizard runs one query over vehicle transfers and shows its rows in a read-only grid.
 * The constructor builds the parameter page and then the result page. Leaving the first page
 * checks the filters; entering the second packs them into a plain struct, opens the query and
 * binds it to the grid through dtsBaldeacao. QBaldeacao holds that open query, and the print
 * button hands the same dataset to the report, so grid and print share one result.
 */
#include "uConsBaldeacaoSentido.h"

#include "ConsultaBaldeacao.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"

namespace consBaldeacaoSentido {

// How one query field is presented in the grid. A null Rotulo or a zero Largura leaves that
// property of the field as the query set it, while Visivel is applied in both cases.
struct TColunaSentido {
    const char* Campo;
    const char* Rotulo; // nullptr: the field's name
    int Largura;
    bool Visivel;
};
// Campo has to match a field name of the query: a name that is not found is skipped without an
// error, so a misspelt entry just leaves its column undressed. For example, "Saida" is shown as
// "Região" with width 8, while "Horario" keeps its own name and width.
const TColunaSentido Colunas[] = {
    {"Periodo", nullptr, 0, false},
    {"VeiculoBaldeado", "Veículo", 10, true},
    {"Horario", nullptr, 0, true},
    {"DataOperacao", nullptr, 0, true},
    {"Seccionamento_Nome", "Seccionamento", 40, true},
    {"Linha_Descricao", "Linha", 50, true},
    {"MotivoBaldeacao_Descricao", "Motivo da baldeação", 30, true},
    {"Obs", "Obs", 40, true},
    {"PessoaAutorizacao_Nome", "Autorizado por", 35, true},
    {"VizoViagem", "Vizo de viagem", 14, true},
    {"OrigemLinha", nullptr, 0, false},
    {"OrigemViagem", "Seccionamento saída", 30, true},
    {"Saida", "Região", 8, true},
    {"BaldeacaoItem_Id", nullptr, 0, false},
};

} // namespace consBaldeacaoSentido

using namespace consBaldeacaoSentido;

TFConsBaldeacaoSentido::TFConsBaldeacaoSentido(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsBaldeacaoSentido"));
    setWindowTitle(QStringLiteral("Consulta baldeação por sentido"));
    setMinimumSize(820, 575);
    resize(900, 600);
    MontarParametros();
    MontarResultado();
}

// MontarControles stores the created controls through the Into pointers, so the LigarCodigo calls
// have to come after it; before that the edit members are still null.
void TFConsBaldeacaoSentido::MontarParametros()
{
    using K = TKyJvWizardButtonKind;
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros necessários para a consulta."));
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Cancel});
    // Back is visible but left out of the enabled set, since this is the wizard's opening page.
    pagMestre->setEnabledButtons({K::Next, K::Cancel});
    // clang-format off
    MontarControles(pagMestre, {
        {.Kind = ckGroup, .Caption = " Data baldeação ", .Width = 28, .Rows = LinhasPeriodo(
            {.Name = "edtDataOperacao_Inicial", .Into = &edtDataOperacao_Inicial},
            {.Name = "edtDataOperacao_Final", .Into = &edtDataOperacao_Final})},
        {.Kind = ckGroup, .Caption = " Filtrar ", .Beside = true, .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtPoderConcedente_Id", .Caption = "Poder concedente", .Width = 6,
                              .DataType = dtInteger, .Into = &edtPoderConcedente_Id},
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            {{.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 14, .Beside = true,
              .Items = {"", "Norte", "Sul", "Centro-Oeste"}, .Style = csDropDownList, .Default = 0,
              .Into = &cbxSentido}},
        })},
        {.Kind = ckGroup, .Caption = "  Veículo  ", .Rows = {
            {.Kind = ckComboEdit, .Name = "edtVeiculo_Codigo", .Caption = "Código", .Width = 8,
             .Into = &edtVeiculo_Codigo},
            LinhaLeitura({.Name = "edtVeiculo_Placa", .Caption = "Placa", .Width = 10, .Beside = true,
                .Into = &edtVeiculo_Placa}),
            LinhaLeitura({.Name = "edtVeiculo_Empresa", .Caption = "Empresa", .Width = 25, .Beside = true,
                .Into = &edtVeiculo_Empresa}),
        }},
        {.Kind = ckGroup, .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7, .StrZero = 5,
                              .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            LinhasCodigoNome({.Name = "edtMotivoBaldeacao_Id", .Caption = "Motivo baldeação", .Width = 6,
                              .DataType = dtInteger, .Into = &edtMotivoBaldeacao_Id},
                             "edtMotivoBaldeacao_Descricao", &edtMotivoBaldeacao_Descricao),
            LinhasCodigoNome({.Name = "edtGrupoMotivoBaldeacao_Id", .Caption = "Grupo de motivo de baldeação",
                              .Width = 6, .DataType = dtInteger, .Into = &edtGrupoMotivoBaldeacao_Id},
                             "edtGrupoMotivoBaldeacao_Descricao", &edtGrupoMotivoBaldeacao_Descricao),
        })},
        {.Kind = ckRadioGroup, .Name = "rdgOrdem", .Caption = " Ordernar por ",
         .Items = {"Data operação", "Secc. Baldeado", "Linha", "Motivo", "Secc. saída"}, .Default = 0,
         .Columns = 5, .Into = &rdgOrdem},
    });
    // clang-format on
    LigarCodigo(edtPoderConcedente_Id, {edtPoderConcedente_Descricao},
                {.Consulta = "SELECT Descricao FROM PoderConcedente WHERE Id = :Codigo",
                 .Buscar = buscaCodigo::PoderConcedente(),
                 .Mensagem = "Poder concedente não cadastrado ou indisponível: %d"});
    // One code feeds two edits here, plate and company; the other links of this page feed a single
    // description each.
    LigarCodigo(edtVeiculo_Codigo, {edtVeiculo_Placa, edtVeiculo_Empresa}, LigacaoVeiculoBaldeacao());
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, LigacaoLinhaBaldeacao());
    LigarCodigo(edtMotivoBaldeacao_Id, {edtMotivoBaldeacao_Descricao}, LigacaoMotivoBaldeacao(true));
    LigarCodigo(edtGrupoMotivoBaldeacao_Id, {edtGrupoMotivoBaldeacao_Descricao},
                {.Consulta = "SELECT Descricao FROM GrupoMotivoBaldeacao WHERE Id = :Codigo",
                 .Buscar = buscaCodigo::GrupoMotivoBaldeacao(),
                 .Mensagem = "Grupo de motivo da baldeação não cadastrado ou indisponível: %d"});
}

// The data source is created before the page because the page takes it as Source. It has no
// dataset until CarregarDados attaches one.
void TFConsBaldeacaoSentido::MontarResultado()
{
    using K = TKyJvWizardButtonKind;
    dtsBaldeacao = new TKyDataSource(this);
    pagResult = MontarPagina(this, {.Name = "pagResult",
                                    .Title = "Resultado",
                                    .Subtitle = "Resultado encontrado pela consulta.",
                                    .VisibleButtons = {K::Back, K::Cancel},
                                    .EnabledButtons = {K::Back, K::Cancel},
                                    .Source = dtsBaldeacao,
                                    .Rows = {
                                        {.Kind = ckNavigator, .Name = "Nav", .Into = &Nav},
                                        {.Kind = ckGrid, .Name = "gridBaldeacao", .Into = &gridBaldeacao},
                                    }});
    // The built-in navigator buttons are hidden before the print button is added, so this loop
    // cannot hide that one too.
    for (int i = 0; i < Nav->ButtonCount(); ++i)
        Nav->Buttons(i)->setVisible(false);
    navImprimir = BotaoNavegador(
        Nav, {.Name = "navImprimir", .Caption = "Imprimir", .Icon = QStyle::SP_FileIcon, .OnClick = [this] {
                  navImprimirClick();
              }});
    gridBaldeacao->setReadOnly(true);
    // Adds the striped rows to the options the grid already has instead of replacing them.
    gridBaldeacao->setExOptions(gridBaldeacao->ExOptions() << dgZebraColor);
}

// Throws when a date is blank, before any code is looked at. The exception leaves the page-change
// handler, so the query is not opened with incomplete filters.
void TFConsBaldeacaoSentido::VerificaDados()
{
    if (edtDataOperacao_Inicial->IsNull() || edtDataOperacao_Final->IsNull())
        throw Exception(QStringLiteral("Parâmetros insuficientes para esta operação."));
    // The codes are validated in this order, and an exception from one leaves the later ones
    // unchecked.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtPoderConcedente_Id), static_cast<TKyEdit*>(edtVeiculo_Codigo),
                       static_cast<TKyEdit*>(edtLinha_Codigo), static_cast<TKyEdit*>(edtMotivoBaldeacao_Id),
                       static_cast<TKyEdit*>(edtGrupoMotivoBaldeacao_Id)})
        e->Validate();
}

// Turns the controls into a struct free of widgets: a blank id becomes 0, and the text codes lose
// their surrounding spaces.
TParametrosBaldeacaoSentido TFConsBaldeacaoSentido::Parametros() const
{
    TParametrosBaldeacaoSentido p;
    p.DataInicial = edtDataOperacao_Inicial->AsDate();
    p.DataFinal = edtDataOperacao_Final->AsDate();
    p.PoderConcedente_Id = edtPoderConcedente_Id->IsNull() ? 0 : edtPoderConcedente_Id->AsInteger();
    // The item's text is passed, not its index, so rewording an item of the combo also changes the
    // value the query receives. The default first item gives an empty string.
    p.Sentido = cbxSentido->Text();
    p.Veiculo_Codigo = edtVeiculo_Codigo->Text().trimmed();
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.MotivoBaldeacao_Id = edtMotivoBaldeacao_Id->IsNull() ? 0 : edtMotivoBaldeacao_Id->AsInteger();
    p.GrupoMotivoBaldeacao_Id = edtGrupoMotivoBaldeacao_Id->IsNull() ? 0 : edtGrupoMotivoBaldeacao_Id->AsInteger();
    // An index of -1, with no option selected, becomes 0, the first option. The number follows the
    // order of the radio items, so "Linha" sends 2; moving an item changes what the query is asked
    // for.
    p.Ordem = qMax(0, rdgOrdem->ItemIndex());
    return p;
}

// Each load creates a new query, so its fields have to be dressed again before the grid sees them.
void TFConsBaldeacaoSentido::CarregarDados()
{
    // Detached first because the assignment below destroys the previous query, which the source
    // would otherwise still point to. If opening the new one throws, the grid stays without data
    // and QBaldeacao keeps the old query.
    dtsBaldeacao->setDataSet(nullptr);
    // The lambda must have run by the time this call returns, because the loop below dereferences
    // QBaldeacao.
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { QBaldeacao = AbrirBaldeacaoSentido(DM->Connection, Parametros()); });
    for (const TColunaSentido& c : Colunas) {
        Field* f = QBaldeacao->FindField(QLatin1String(c.Campo));
        if (!f)
            continue;
        // The labels hold accented letters and are decoded as UTF-8; the field names are plain
        // ASCII, so Latin-1 is enough for the lookup above.
        if (c.Rotulo)
            f->setDisplayLabel(QString::fromUtf8(c.Rotulo));
        if (c.Largura)
            f->setDisplayWidth(c.Largura);
        f->setVisible(c.Visivel);
    }
    // A note of several lines shows on one.
    QBaldeacao->FieldByName("Obs").OnGetText = [](Field& f, QString& texto, bool) {
        // The pair is replaced before the single characters, so "a\r\nb" becomes "a b" with one
        // space; in the opposite order it would get two. Only the displayed text changes, not the
        // field's value.
        texto = f.AsString();
        texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
        texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    // Attached after the labels, widths and visibility are set, so the grid receives fields that
    // are already dressed.
    dtsBaldeacao->setDataSet(QBaldeacao.get());
    QBaldeacao->First();
}

void TFConsBaldeacaoSentido::navImprimirClick()
{
    // The pointer is tested first because it is null until the first load, and the later tests
    // dereference it.
    if (!QBaldeacao || !QBaldeacao->Active() || QBaldeacao->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(173);
    // The report borrows the dataset and the connection; QBaldeacao keeps ownership, and rs is
    // gone when the click ends.
    rs.setDataSet(QBaldeacao.get());
    rs.Execute();
}

// The base class runs first and receives ToPage by reference, so the tests below use the
// destination it leaves there. Going from pagMestre to pagResult meets both conditions: the
// filters are checked, then the data is loaded. An exception from the check skips the load.
void TFConsBaldeacaoSentido::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (Assistente->activePage() == pagMestre && ToPage != pagMestre)
        VerificaDados();
    if (ToPage == pagResult && Assistente->activePage() != pagResult)
        CarregarDados();
}

TFConsBaldeacaoSentido* ExibirConsBaldeacaoSentido()
{
    return ShowForm<TFConsBaldeacaoSentido>(nullptr);
}
