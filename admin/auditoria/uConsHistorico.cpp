/*
 * Runs the two audit browsers as two-page wizards: a one-record client dataset holds the
 * parameters, and the second page's grid shows the rows found. The base class drives the flow:
 * moving from the first page to the second calls Buscar, which posts the record, turns it into a
 * filter through Filtro, runs the query and hands the result to ApresentarResultado before the
 * grid sees it. The derived classes supply the record's fields, the pages and those two steps. The
 * browser with descriptions also keeps an open list of the entity's columns, from which the
 * attribute is chosen.
 */
#include "uConsHistorico.h"

#include "AuditoriaHistorico.h"
#include "DataModule.h"
#include "FerramentasComum.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyDataSetDlg.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QStyle>

namespace {

const QString SEntidade = QStringLiteral("Entidade ( Tabela )");
const QString SAguarde = QStringLiteral("Aguarde enquanto o sistema busca os dados...");
const QString SNenhum = QStringLiteral("Nenhum registro encontrado.");

// The result's columns with their captions and widths; the value shown as its text, long texts
// included.
void apresentar(TKyZReadOnlyQuery& q, std::initializer_list<TKyFieldDisplay> colunas)
{
    // The columns named must be ones the query returns, and Valor must be among them, since its
    // text handler is attached right after.
    SetFieldsDisplay(q, colunas);
    q.FieldByName("Valor").OnGetText = [](Field& f, QString& texto, bool) { texto = f.AsString(); };
}

// The period of both browsers' parameters.
TKyLayoutRow grupoPeriodo()
{
    // clang-format off
    return {.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período  ", .Width = 48, .Rows = {
        {.Kind = ckDatePicker, .Name = "edtDataInicial", .Field = "DataInicial", .Caption = "Data inicial", .Width = 12},
        {.Kind = ckDatePicker, .Name = "edtDataFinal", .Field = "DataFinal", .Caption = "Data final", .Width = 12,
         .Beside = true},
        {.Kind = ckDatePicker, .Name = "edtDataOperacao", .Field = "DataOperacao", .Caption = "Data da operação",
         .Width = 12, .Beside = true},
    }};
    // clang-format on
}

} // namespace

// ---- What both browsers share ----

TFConsHistoricoBase::TFConsHistoricoBase(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    cdsParametros = new TKyClientDataSet(this);
    cdsParametros->setObjectName(QStringLiteral("cdsParametros"));
    dtsParametros = new TKyDataSource(cdsParametros, this);
    dtsParametros->setObjectName(QStringLiteral("dtsParametros"));
    // The source starts without a dataset; Buscar attaches the first result that has rows.
    dtsHistorico = new TKyDataSource(nullptr, this);
    dtsHistorico->setObjectName(QStringLiteral("dtsHistorico"));
    resize(760, 520);
}

// Defined here, where the query's type is complete, because the header only declares it and the
// unique_ptr needs the full type to delete it.
TFConsHistoricoBase::~TFConsHistoricoBase() = default;

void TFConsHistoricoBase::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // The parameter record is linked to the first page before Preparar creates its fields and its
    // one row.
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    Preparar();
}

void TFConsHistoricoBase::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The base class sees the key first and receives it by reference, so a key it has set to
    // something else no longer matches F2 below. Combinations such as Shift+F2 are left alone too.
    TFBaseAssMap::FormKeyDown(Key, Shift);
    if (Key != Qt::Key_F2 || Shift != Qt::NoModifier)
        return;
    // The SQL console is another tool of the program; while it is not there F2 does nothing.
    if (const TAbridor abrir = Abridor(QStringLiteral("ExibirConsSQL"))) {
        // Clearing the key marks it as handled before the console opens.
        Key = 0;
        abrir();
    }
}

void TFConsHistoricoBase::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Decided before the base class runs, because ToPage is passed by reference and may come back
    // changed. Going back from the results, or any other move, starts no search.
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagHistorico;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Buscar raises on a blank entity or an empty result, and the exception leaves this handler
    // before the move is completed.
    if (avancando)
        Buscar();
}

void TFConsHistoricoBase::Buscar()
{
    // Posting puts the values still in edit into the record that Filtro reads. The record is then
    // in browse state, which is why later writers check IsEditing and call Edit.
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    const TFiltroHistorico filtro = Filtro();
    // Checked before the query runs, because the entity is the one condition the statement always
    // carries.
    if (filtro.Entidade.trimmed().isEmpty())
        RaiseControlErrorFmt(edtEntidade, QStringLiteral("O campo '%s' não pode ficar em branco."), {SEntidade});
    std::unique_ptr<TKyZReadOnlyQuery> resultado;
    {
        // The inner block ends the wait window's life before the code below can raise its message,
        // and also when the query itself throws.
        TKyWaitDlg espera;
        espera.Show(SAguarde);
        resultado = BuscarHistorico(DM->Connection, filtro);
    }
    // Captions and widths are set before the grid is attached, so it is built from the final
    // columns.
    ApresentarResultado(*resultado);
    // Raised before the new rows are attached: an empty search leaves the earlier result and its
    // source as they were, and the empty query is freed on the way out.
    if (resultado->IsEmpty())
        RaiseInfo(SNenhum);
    // The source is pointed at the new query first. The assignment below destroys the previous
    // one, and the grid must not be reading it by then.
    dtsHistorico->setDataSet(resultado.get());
    m_historico = std::move(resultado);
}

// ---- The plain browser ----

TFConsHistorico::TFConsHistorico(QWidget* AOwner) : TFConsHistoricoBase(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsHistorico"));
    setWindowTitle(QStringLiteral("Histórico"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Entre com os parâmetros e clique em avançar.", .Source = dtsParametros,
        .Rows = {
            {.Kind = ckEdit, .Name = "edtEntidade", .Field = "Entidade", .Caption = "Entidade ( Tabela )", .Width = 30,
             .Into = &edtEntidade},
            {.Kind = ckEdit, .Name = "edtAtributo", .Field = "Atributo", .Caption = "Atributo ( Campo )", .Width = 30},
            {.Kind = ckEdit, .Name = "edtChave", .Field = "Chave", .Caption = "Chave ( Id )", .Width = 12},
            {.Kind = ckEdit, .Name = "edtOperacao", .Field = "Operacao", .Caption = "Operação ( Flag )", .Width = 20},
            grupoPeriodo(),
        }});
    // The page returned is kept because AssistenteActivePageChanging compares against it to
    // recognise the move that starts a search. Only Back and Cancel are offered, as nothing
    // follows the results.
    pagHistorico = MontarPagina(this, {.Name = "pagHistorico", .Title = "Histórico",
        .Subtitle = "Resultado obtido através dos parâmetros informados.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsHistorico,
        .Rows = {{.Kind = ckGrid, .Name = "grdHistorico", .Into = &grdHistorico}}});
    // clang-format on
    grdHistorico->setReadOnly(true);
}

void TFConsHistorico::Preparar()
{
    // The names here must match the Field names given to the page's controls and those read in
    // Filtro. Chave is an integer, so an empty box is a null field rather than a zero.
    cdsParametros->Criar({{"Entidade", ftString, 100},
                          {"Atributo", ftString, 100},
                          {"Chave", ftInteger, 0, "Chave ( Id )"},
                          {"Operacao", ftString, 40},
                          {"DataInicial", ftDate},
                          {"DataFinal", ftDate},
                          {"DataOperacao", ftDate}});
    // The dataset holds one record, left open for typing; Buscar posts it.
    cdsParametros->Append();
}

// Texts are trimmed, so a box holding only spaces counts as a condition not given. The key is
// copied only when the field is not null: a typed 0 searches for key 0, while an empty box leaves
// the key out of the WHERE.
TFiltroHistorico TFConsHistorico::Filtro() const
{
    const DataSet& p = *cdsParametros;
    TFiltroHistorico f;
    f.Entidade = p.FieldByName("Entidade").AsString().trimmed();
    f.Atributo = p.FieldByName("Atributo").AsString().trimmed();
    f.Operacao = p.FieldByName("Operacao").AsString().trimmed();
    if (!p.FieldByName("Chave").IsNull())
        f.Chave = p.FieldByName("Chave").AsInteger();
    f.DataInicial = DataDoCampo(p.FieldByName("DataInicial"));
    f.DataFinal = DataDoCampo(p.FieldByName("DataFinal"));
    f.DataOperacao = DataDoCampo(p.FieldByName("DataOperacao"));
    return f;
}

// The names are those of the columns SqlHistorico selects without descriptions. The user's name
// comes as Nome and is shown under Usuário.
void TFConsHistorico::ApresentarResultado(TKyZReadOnlyQuery& Resultado)
{
    apresentar(Resultado, {{"DataOperacao", "Data", 11},
                           {"HoraOperacao", "Hora", 8},
                           {"Entidade", "Entidade", 9},
                           {"Atributo", "Atributo", 9},
                           {"Chave", "Chave", 6},
                           {"Valor", "Valor", 15},
                           {"Nome", "Usuário", 25}});
}

// ---- The browser with descriptions ----

TFConsHistoricoDescricao::TFConsHistoricoDescricao(QWidget* AOwner) : TFConsHistoricoBase(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsHistoricoDescricao"));
    setWindowTitle(QStringLiteral("Histórico"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Entre com os parâmetros e clique em avançar", .Source = dtsParametros,
        .Rows = {
            {.Kind = ckComboEdit, .Name = "edtEntidade", .Field = "Entidade", .Caption = "Entidade ( Tabela )",
             .Width = 30, .OnButtonClick = [this](QObject*) { edtEntidadeButtonClick(); }, .CharCase = ecUpperCase,
             .Into = &edtEntidade},
            {.Kind = ckComboEdit, .Name = "edtAtributo", .Field = "AtributoDescricao", .Caption = "Atributo ( Campo )",
             .Width = 40, .OnButtonClick = [this](QObject*) { edtAtributoButtonClick(); }, .ReadOnly = true},
            grupoPeriodo(),
        }});
    // Unlike the plain browser's page, this one carries a navigator above the grid, used only as
    // the place for the export button.
    pagHistorico = MontarPagina(this, {.Name = "pagHistorico", .Title = "Histórico",
        .Subtitle = "Resultado obtido através dos parâmetros informados.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsHistorico,
        .Rows = {{.Kind = ckNavigator, .Name = "navHistorico", .Buttons = {nbsCustom}, .Into = &navHistorico},
                 {.Kind = ckGrid, .Name = "grdHistorico", .Into = &grdHistorico}}});
    // clang-format on
    for (int i = 0; i < navHistorico->ButtonCount(); ++i)
        navHistorico->Buttons(i)->setVisible(false);
    navExportar = navHistorico->AddButton(QStringLiteral("navExportar"), QStringLiteral("&Exportar"),
                                          style()->standardIcon(QStyle::SP_DialogSaveButton));
    navExportar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    navExportar->OnClick = [this](QObject*) { navExportarClick(); };
    grdHistorico->setReadOnly(true);
}

// Defined here for the same reason as the base class's: m_atributos needs the complete query type
// to be deleted.
TFConsHistoricoDescricao::~TFConsHistoricoDescricao() = default;

void TFConsHistoricoDescricao::Preparar()
{
    // AtributoDescricao is what the attribute box shows, while Atributo holds the raw column name
    // that the search compares. Entidade_Id is filled by the lookups but plays no part in the
    // filter, which goes by name.
    cdsParametros->Criar({{"Entidade_Id", ftInteger},
                          {"Entidade", ftString, 100},
                          {"EntidadeDescricao", ftString, 255},
                          {"Atributo", ftString, 100},
                          {"AtributoDescricao", ftString, 255},
                          {"DataInicial", ftDate},
                          {"DataFinal", ftDate},
                          {"DataOperacao", ftDate}});
    // A typed entity must occur in the audit table; its attribute list follows it.
    cdsParametros->FieldByName("Entidade").OnSetText = [this](Field& f, const QString& texto) {
        GetEvento().EntidadeSetText(*f.dataSet(), QStringLiteral("Entidade_Id"), QStringLiteral("Entidade"),
                                    QStringLiteral("EntidadeDescricao"), texto,
                                    QStringLiteral("Entidade não cadastrada ou indisponível."));
        // The lookup has filled the record by now, so the list is built from the entity as stored
        // there, not from the raw text typed.
        BuscarAtributos();
    };
    cdsParametros->Append();
}

void TFConsHistoricoDescricao::BuscarAtributos()
{
    const QString entidade = cdsParametros->FieldByName("Entidade").AsString().trimmed();
    // The old list and choice go first. If the entity is blank or has no columns, m_atributos
    // stays null and no attribute of the former entity remains in the filter.
    m_atributos.reset();
    cdsParametros->FieldByName("Atributo").Clear();
    cdsParametros->FieldByName("AtributoDescricao").Clear();
    if (entidade.isEmpty())
        return;
    std::unique_ptr<TKyZReadOnlyQuery> lista;
    {
        TKyWaitDlg espera;
        espera.Show(SAguarde);
        // The leading :: calls the query function of AuditoriaHistorico; without it the name would
        // mean this method.
        lista = ::BuscarAtributos(DM->Connection, entidade);
    }
    if (lista->IsEmpty())
        RaiseInfo(SNenhum);
    // The list shows one column, but Nome stays in the query for escolherAtributo to read.
    ShowFieldsOnly(*lista, {QStringLiteral("AtributoDescricao")}, true);
    SetFieldDisplay(*lista, QStringLiteral("AtributoDescricao"), QStringLiteral("Atributo"), 35, QString());
    // The list becomes a member only once it is known to have rows, so a non-null m_atributos has
    // a current row to choose.
    m_atributos = std::move(lista);
    escolherAtributo();
}

void TFConsHistoricoDescricao::escolherAtributo()
{
    // A search posts the record, so a choice made after one must reopen it before writing.
    if (!cdsParametros->IsEditing())
        cdsParametros->Edit();
    // Both fields are taken from the same row: for a column Cidade_Id described as Cidade, the box
    // shows Cidade and the search compares Cidade_Id.
    cdsParametros->FieldByName("Atributo").setAsString(m_atributos->FieldByName("Nome").AsString());
    cdsParametros->FieldByName("AtributoDescricao")
        .setAsString(m_atributos->FieldByName("AtributoDescricao").AsString());
}

void TFConsHistoricoDescricao::edtEntidadeButtonClick()
{
    TEntidade dados;
    // Leaving the search without a choice changes nothing in the parameters.
    if (!GetBusca().Entidade(dados, false))
        return;
    if (!cdsParametros->IsEditing())
        cdsParametros->Edit();
    // The entity's id stays empty when it has no description row.
    Field& id = cdsParametros->FieldByName("Entidade_Id");
    if (dados.Id)
        id.setAsInteger(dados.Id);
    else
        id.Clear();
    cdsParametros->FieldByName("Entidade").setValue(dados.Entidade);
    cdsParametros->FieldByName("EntidadeDescricao").setAsString(dados.Descricao);
    // Called after the entity is written, since the list is read for the name in the record.
    BuscarAtributos();
}

void TFConsHistoricoDescricao::edtAtributoButtonClick()
{
    // The list is read again on each click, which puts the choice back on its first row until the
    // dialog closes.
    BuscarAtributos();
    if (!m_atributos)
        return;
    // The dialog works on the member query itself, so moving through the list moves the cursor
    // that escolherAtributo reads afterwards.
    TKyDataSetDlg::ClassExecute(m_atributos.get(), 300, 400, QStringLiteral("Localizar Atributo"));
    // The row the user leaves the list on is the attribute chosen.
    escolherAtributo();
}

void TFConsHistoricoDescricao::navExportarClick()
{
    KyExportarGrade(*grdHistorico);
}

TFiltroHistorico TFConsHistoricoDescricao::Filtro() const
{
    const DataSet& p = *cdsParametros;
    TFiltroHistorico f;
    // This switch makes SqlHistorico add the two description columns that ApresentarResultado
    // names below; one cannot change without the other.
    f.ComDescricao = true;
    f.Entidade = p.FieldByName("Entidade").AsString().trimmed();
    f.Atributo = p.FieldByName("Atributo").AsString().trimmed();
    f.DataInicial = DataDoCampo(p.FieldByName("DataInicial"));
    f.DataFinal = DataDoCampo(p.FieldByName("DataFinal"));
    f.DataOperacao = DataDoCampo(p.FieldByName("DataOperacao"));
    return f;
}

void TFConsHistoricoDescricao::ApresentarResultado(TKyZReadOnlyQuery& Resultado)
{
    // EntidadeDescricao and AtributoDescricao are aliases that exist only in the statement built
    // with ComDescricao.
    apresentar(Resultado, {{"DataOperacao", "Data", 11},
                           {"HoraOperacao", "Hora", 8},
                           {"Entidade", "Entidade", 9},
                           {"EntidadeDescricao", "Descrição Entidade", 40},
                           {"Atributo", "Atributo", 9},
                           {"AtributoDescricao", "Descrição Atributo", 40},
                           {"Chave", "Chave", 10},
                           {"Valor", "Valor", 15},
                           {"Nome", "Usuário", 40}});
}

TFConsHistorico* ExibirConsHistorico()
{
    return ShowForm<TFConsHistorico>(nullptr);
}

TFConsHistoricoDescricao* ExibirConsHistoricoDescricao()
{
    return ShowForm<TFConsHistoricoDescricao>(nullptr);
}
