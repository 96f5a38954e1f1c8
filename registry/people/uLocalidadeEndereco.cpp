/*
 * Runs two screens, the districts of a city and the streets of a city, on top of name lists that
 * many records share. A typed name is looked up at once and its link set, or left null if the name
 * is new; when the record is saved, BeforeUpdate finds or creates the name and stores its id.
 * TNomesCompartilhados does that last step and copes with two workstations adding the same name.
 * Typed ids go through a common lookup that fills the name beside them, and search buttons write
 * the same fields directly. Deleting a master record first removes its details.
 */
#include "uLocalidadeEndereco.h"

#include "LugaresComum.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "ResourceStrings.h"
#include "SqlTransaction.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QChildEvent>
#include <QKeyEvent>

// A namespace of its own: the library is built as one unit with its neighbours.
namespace el {

using K = TKyJvWizardButtonKind;

// Flag sets for the Describe lists of both screens. A name that belongs to a joined table gets
// neither of them, because what the record stores is its link.
const TKyMetaFieldFlags kEditado = ffInsert | ffModify | ffHistory;
const TKyMetaFieldFlags kExigido = kEditado | ffRequired;
// Written only by the save step, never typed.
const TKyMetaFieldFlags kLigacaoNome = ffInsert | ffModify | ffHistory | ffReadOnly | ffHide;

// The two questions are reached through TCamposNome::Pergunta. In the two messages after them, %d
// receives the id that codigoSetText could not resolve.
const QString SMsgBairroNaoEncontrado = QStringLiteral("Nome de bairro não encontrado. Deseja cadastrar agora?");
const QString SMsgLogradouroNaoEncontrado =
    QStringLiteral("Nome de logradouro não encontrado. Deseja cadastrar agora?");
const QString SMsgBairroLocalidade = QStringLiteral("Bairro não cadastrado ou indisponível: %d");
const QString SMsgTipoLogradouro = QStringLiteral("Logradouro não cadastrado ou indisponível: %d");

// Fields are found by these strings, so they must equal the FieldName entries described in the two
// Preparar methods.
const QString kLocalidade_Id = QStringLiteral("Localidade_Id");
const QString kLocalidade_Nome = QStringLiteral("Localidade_Nome");
const QString kTipo_Id = QStringLiteral("TipoLogradouro_Id");
const QString kTipo_Descricao = QStringLiteral("TipoLogradouro_Descricao");
const QString kBairroInicial_Id = QStringLiteral("LocalidadeBairro_Id_Inicial");
const QString kBairroInicial_Nome = QStringLiteral("BairroInicial_Nome");
const QString kBairroFinal_Id = QStringLiteral("LocalidadeBairro_Id_Final");
const QString kBairroFinal_Nome = QStringLiteral("BairroFinal_Nome");

// The record's fields that hold a name of a list: its link, its text and (districts only) the
// abbreviated text of the shared row.
struct TCamposNome {
    QString Id;
    QString Nome;
    QString NomeAbreviado;
    QString Tabela;
    // Points at one of the message constants above, which live as long as the program.
    const QString* Pergunta;
};

// Returns a reference to a table built once, on the first call. Any list other than Bairro gets
// the street entry. The empty NomeAbreviado there is what the functions below test to skip the
// abbreviation.
const TCamposNome& camposNome(TListaNomes lista)
{
    static const TCamposNome bairro{QStringLiteral("Bairro_Id"), QStringLiteral("Bairro_Nome"),
                                    QStringLiteral("Bairro_NomeAbreviado"), QStringLiteral("Bairro"),
                                    &SMsgBairroNaoEncontrado};
    static const TCamposNome logradouro{QStringLiteral("Logradouro_Id"), QStringLiteral("Logradouro_Nome"), QString(),
                                        QStringLiteral("Logradouro"), &SMsgLogradouroNaoEncontrado};
    return lista == TListaNomes::Bairro ? bairro : logradouro;
}

// A typed name of the list: found, its link is taken (and the shared abbreviation); not found,
// the user decides whether it becomes a new name when the record is saved.
void nomeSetText(TKyZDataSet& ds, TListaNomes lista, const QString& text)
{
    const TCamposNome& c = camposNome(lista);
    // Names are stored and searched trimmed and in upper case, so " Centro " becomes "CENTRO".
    // EncontrarOuCriar does the same to its argument, and the two must stay alike or a name found
    // here could be missed on saving.
    const QString nome = text.trimmed().toUpper();
    if (nome.isEmpty()) {
        // Clearing the text must clear the link too, or the record would keep pointing at a name
        // that is no longer shown.
        ds.ForceValue(c.Id, Variant::null());
        ds.ForceValue(c.Nome, Variant::null());
        if (!c.NomeAbreviado.isEmpty())
            ds.ForceValue(c.NomeAbreviado, Variant::null());
        return;
    }
    // Only the district table has an abbreviation to fetch. The typed name is bound as a parameter
    // and not joined into the text.
    const QString sql = lista == TListaNomes::Bairro
                            ? QStringLiteral("SELECT Id, NomeAbreviado FROM Bairro WHERE Nome = :Nome")
                            : QStringLiteral("SELECT Id FROM Logradouro WHERE Nome = :Nome");
    auto q = KyOpenQuery(*ds.Connection(), sql, {{"Nome", nome}});
    // For a known name the shared row's abbreviation replaces whatever the record showed, since it
    // belongs to the name and not to this record.
    if (!q->IsEmpty()) {
        ds.ForceValue(c.Id, q->FieldByName(QStringLiteral("Id")).Value());
        if (!c.NomeAbreviado.isEmpty())
            ds.ForceValue(c.NomeAbreviado, q->FieldByName(QStringLiteral("NomeAbreviado")).Value());
    } else {
        // No field has been written yet at this point, so a refusal leaves the record's link and
        // name as they were.
        if (!WarningConfirmMsg(*c.Pergunta))
            throw EAbort();
        // A null link beside a filled name means "new, to be created on saving". It also opens the
        // abbreviation for typing, because the read-only rule of the district screen looks at this
        // link.
        ds.ForceValue(c.Id, Variant::null());
        if (!c.NomeAbreviado.isEmpty())
            ds.ForceValue(c.NomeAbreviado, Variant::null());
    }
    // Reached for known and for new names alike; it stores the trimmed, upper-case form and not
    // the text as typed.
    ds.ForceValue(c.Nome, nome);
}

// The save step: the record's name found or created in the record's own transaction.
void gravarNome(TKyZDataSet& ds, TListaNomes lista)
{
    // Looks the name up again even when the link is already set, so the stored id is the one that
    // matches the name at the moment of saving.
    const TCamposNome& c = camposNome(lista);
    // Streets have no such field, so an unassigned value is passed for them and the insert leaves
    // it out.
    const Variant abreviado = c.NomeAbreviado.isEmpty() ? Variant() : ds.FieldByName(c.NomeAbreviado).Value();
    ds.ForceValue(c.Id, EncontrarOuCriarNome(*ds.Connection(), lista, ds.FieldByName(c.Nome).AsString(), abreviado));
}

// A typed id resolved by a one-value statement into the name beside it; empty clears both.
void codigoSetText(TKyZDataSet& ds, Field& campo, const QString& campoNome, const QString& sql, const SqlBinds& extra,
                   const QString& mensagem, const QString& text)
{
    // Spaces alone count as empty and clear the id together with its name.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        ds.ForceValue(campo, Variant::null());
        ds.ForceValue(campoNome, Variant::null());
        return;
    }
    bool ok = false;
    // Text such as "12A" fails here and never reaches the query.
    const int id = t.toInt(&ok);
    if (!ok) {
        // The field's own conversion says what is wrong with the text.
        campo.setAsString(t);
        return;
    }
    // The id always comes first under the name Id; extra brings whatever else the statement needs,
    // such as the city when a district is looked up.
    SqlBinds binds{{"Id", id}};
    binds.insert(binds.end(), extra.begin(), extra.end());
    const Variant nome = KyScalar(*ds.Connection(), sql, binds);
    // Covers both a statement that finds no row and one whose name is null. The error comes before
    // either field is written, so the record keeps its old id and name as a matching pair.
    if (nome.isNullOrUnassigned())
        RaiseErrorFmt(mensagem, {id});
    // The id and its name are written together, after the lookup has succeeded.
    ds.ForceValue(campo, id);
    ds.ForceValue(campoNome, nome);
}

void tipoLogradouroSetText(TKyZDataSet& ds, Field& campo, const QString& text)
{
    // A street type does not depend on the city, so the statement needs the id alone and extra is
    // empty.
    codigoSetText(ds, campo, kTipo_Descricao, QStringLiteral("SELECT Descricao FROM TipoLogradouro WHERE Id = :Id"), {},
                  SMsgTipoLogradouro, text);
}

// Works on the street record and on its alternative names, since both describe the two fields
// under the same names. Returns false when the search is cancelled, and the record is then not
// touched.
bool buscarTipoLogradouro(TKyZDataSet& ds)
{
    TTipoLogradouro dados;
    if (!GetBusca().TipoLogradouro(dados))
        return false;
    ds.EnsureEditing();
    ds.ForceValue(kTipo_Id, dados.Id);
    ds.ForceValue(kTipo_Descricao, dados.Descricao);
    return true;
}

// Serves the district record and the grid of its alternative names, which share the three field
// names. A name picked here already exists, so its link is set at once and no question is asked.
void buscarBairro(TKyZDataSet& ds)
{
    TBairro dados;
    if (!GetBusca().Bairro(dados, false))
        return;
    // Comes after the search, so that cancelling it does not put the record into edit mode.
    ds.EnsureEditing();
    ds.ForceValue(QStringLiteral("Bairro_Id"), dados.Id);
    ds.ForceValue(QStringLiteral("Bairro_Nome"), dados.Nome);
    ds.ForceValue(QStringLiteral("Bairro_NomeAbreviado"), dados.NomeAbreviado);
}

// The street counterpart of buscarBairro; there is no abbreviation to carry over.
void buscarLogradouro(TKyZDataSet& ds)
{
    TLogradouro dados;
    if (!GetBusca().Logradouro(dados, false))
        return;
    ds.EnsureEditing();
    ds.ForceValue(QStringLiteral("Logradouro_Id"), dados.Id);
    ds.ForceValue(QStringLiteral("Logradouro_Nome"), dados.Nome);
}

// The top of a detail page: the master's two names, read-only, then the navigator and the grid.
struct TNomesDetalhe {
    const char* Localidade;
    const char* Nome;
    const char* Navegador;
    const char* Grade;
    // Where the built grid is handed back, so that the constructors can set its handlers
    // afterwards.
    TKyRowInto IntoGrade = {};
};

// The two edits name the master as their own Source, while the navigator and the grid have none
// and use the page's, which is the detail. This is how one page shows the record's name above the
// rows that belong to it.
std::vector<TKyLayoutRow> linhasDetalhe(TKyDataSource* mestre, const TNomesDetalhe& n, const char* campoNome,
                                        const char* rotuloNome)
{
    return {
        {.Kind = ckEdit,
         .Name = n.Localidade,
         .Field = "Localidade_Nome",
         .Caption = "Localidade",
         .ReadOnly = true,
         .TabStop = false,
         .Source = mestre},
        {.Kind = ckEdit,
         .Name = n.Nome,
         .Field = campoNome,
         .Caption = rotuloNome,
         .Beside = true,
         .ReadOnly = true,
         .TabStop = false,
         .Source = mestre},
        {.Kind = ckNavigator, .Name = n.Navegador},
        {.Kind = ckGrid, .Name = n.Grade, .Into = n.IntoGrade},
    };
}

// Runs inside the master's delete transaction: a refused master delete keeps its details.
void excluirDetalhes(TFBaseAssDB* form, const TDataSetArray& detalhes)
{
    // The transaction is on the master's connection, which Preparar also gives to the details, so
    // their deletes are part of it.
    SqlTransaction tx(*form->dsMestre->Connection());
    form->ExcluirTudo(detalhes);
    tx.commit();
}

// In a pick-list column only the list changes the value: typed characters are dropped, in the
// grid and in the cell editor it opens, Backspace aside.
class TSomenteListaColuna : public QObject {
public:
    // The grid becomes the parent and so deletes this filter with itself; the caller creates it
    // and keeps no pointer.
    TSomenteListaColuna(TKyDBGrid* grid, QString campo) : QObject(grid), m_grid(grid), m_campo(std::move(campo))
    {
        // Both are watched because keys may arrive at the grid itself or at its viewport, and the
        // cell editors are announced as children of the viewport.
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        // A watched child reports its own children in turn, so the filter works its way down to
        // the line edit inside a cell editor. Only QObject functions are used on the child, since
        // it may still be under construction when this event arrives.
        if (e->type() == QEvent::ChildAdded) {
            // Cell editors are made on the viewport, their line edits and lists inside them.
            if (QObject* filho = static_cast<QChildEvent*>(e)->child(); filho && filho->isWidgetType())
                filho->installEventFilter(this);
        } else if (e->type() == QEvent::KeyPress && naColuna()) {
            // A letter, a digit or a space has printable text and is swallowed. Backspace gives a
            // control character, and the arrow keys give no text, so these go on to the grid.
            const QString texto = static_cast<QKeyEvent*>(e)->text();
            if (!texto.isEmpty() && texto.front().isPrint())
                return true;
        }
        return QObject::eventFilter(alvo, e);
    }

private:
    // With no selected column the answer is false and the key passes through. Other columns of the
    // same grid are therefore typed in as usual.
    bool naColuna() const
    {
        const Field* f = m_grid->SelectedField();
        return f && f->FieldName().compare(m_campo, Qt::CaseInsensitive) == 0;
    }

    TKyDBGrid* m_grid;
    QString m_campo;
};

} // namespace el

// ---- The shared name lists

TNomesCompartilhados::TNomesCompartilhados(SqlConnection& Conexao, TListaNomes Lista)
    : m_conexao(Conexao), m_lista(Lista)
{
    // The statements are built once and serve many calls to EncontrarOuCriar, which suits a caller
    // with a long list of names. The table name comes from the fixed entries of camposNome, while
    // the name sought is bound at each call.
    const QString tabela = el::camposNome(Lista).Tabela;
    const QString buscar = QStringLiteral("SELECT Id FROM %1 WHERE Nome = :Nome").arg(tabela);
    m_buscar = KyReadQuery(Conexao, buscar);
    // A locking read sees the row another transaction committed after this one's snapshot.
    m_buscarTravado = KyReadQuery(Conexao, buscar + QStringLiteral(" LOCK IN SHARE MODE"));
    // The district insert has a second parameter, so EncontrarOuCriar must bind NomeAbreviado for
    // that list and leave it out for streets.
    m_inserir = KyReadQuery(Conexao, Lista == TListaNomes::Bairro
                                         ? QStringLiteral("INSERT INTO Bairro (Nome, NomeAbreviado) VALUES "
                                                          "(:Nome, :NomeAbreviado)")
                                         : QStringLiteral("INSERT INTO Logradouro (Nome) VALUES (:Nome)"));
}

TNomesCompartilhados::~TNomesCompartilhados() = default;

// Returns the id of the row with this name, inserting it if needed. It relies on a unique key on
// Nome: the refusal of a duplicate is how a second workstation learns that it came too late.
int TNomesCompartilhados::EncontrarOuCriar(const QString& Nome, const Variant& NomeAbreviado)
{
    const QString nome = Nome.trimmed().toUpper();
    // A blank name is refused with the usual required-field message before a transaction is
    // opened.
    if (nome.isEmpty())
        throw EDatabaseError(Format(resText(ResText::FieldRequired), {QStringLiteral("Nome")}));
    SqlTransaction tx(m_conexao);
    // Suppose two workstations add CENTRO at once and both first reads find nothing. One insert
    // gives id 40, the other is refused; the loser goes round again, and its second pass reads 40
    // with the locking query and returns it.
    for (int tentativa = 1;; ++tentativa) {
        // The plain read first: it takes no gap lock, so two workstations adding names do not
        // deadlock each other; after a refused insert the locking read sees the winner's row even
        // from inside a snapshot.
        TKyZReadOnlyQuery& busca = tentativa == 1 ? *m_buscar : *m_buscarTravado;
        // The same query object is used from call to call, so it is closed before new values are
        // bound.
        busca.Close();
        busca.bind({{"Nome", nome}});
        busca.Open();
        // An existing row is returned as it is. The abbreviation passed in is not compared with it
        // or written to it, since other records use the same row.
        if (!busca.IsEmpty() && !busca.FieldAt(0).IsNull()) {
            const int id = busca.FieldAt(0).AsInteger();
            busca.Close();
            tx.commit();
            return id;
        }
        busca.Close();
        SqlBinds valores{{"Nome", nome}};
        if (m_lista == TListaNomes::Bairro) {
            // The abbreviation counts only when a new district is inserted. A missing or blank one
            // is stored as NULL and not as empty text.
            const QString abreviado = NomeAbreviado.isNullOrUnassigned() ? QString() : NomeAbreviado.toString();
            valores.push_back(
                {"NomeAbreviado", abreviado.trimmed().isEmpty() ? Variant::null() : Variant(abreviado.toUpper())});
        }
        try {
            m_inserir->bind(valores);
            m_inserir->ExecSQL();
        } catch (const ESqlError& e) {
            // A duplicate key only rolls back the refused statement; the transaction goes on.
            if (e.ErrorCode() != ErrorDuplicateKey || tentativa >= 3)
                throw;
            // Only a duplicate key leads here, and only on passes 1 and 2. A third refusal, or any
            // other error, is thrown to the caller, so the loop ends after three passes at most.
            continue;
        }
        // Read straight after the insert and on the same connection, because a later insert there
        // would replace the value.
        const int id = int(m_conexao.LastInsertId());
        tx.commit();
        return id;
    }
}

int EncontrarOuCriarNome(SqlConnection& Conexao, TListaNomes Lista, const QString& Nome, const Variant& NomeAbreviado)
{
    // Builds the three statements for one name alone, which suits saving a single record. For many
    // names it is cheaper to keep one TNomesCompartilhados and call it repeatedly.
    TNomesCompartilhados nomes(Conexao, Lista);
    return nomes.EncontrarOuCriar(Nome, NomeAbreviado);
}

// ---- Districts of a locality

TFLocalidadeBairro::TFLocalidadeBairro(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FLocalidadeBairro"));
    setWindowTitle(QStringLiteral("Bairros"));
    // The details are made before the pages, which take dtsNomes and dtsCEP as their source.
    // LocalidadeBairro_Id must match the link field that Preparar describes in both tables.
    dsNomes = CriarDetalhe("Nomes", dtsNomes, QStringLiteral("LocalidadeBairro_Id"));
    dsCEP = CriarDetalhe("CEP", dtsCEP, QStringLiteral("LocalidadeBairro_Id"));

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro de bairro por localidade.",
        .VisibleButtons = {el::K::Next, el::K::Cancel}, .EnabledButtons = {el::K::Next, el::K::Cancel},
        .Rows = {
            {.Kind = ckComboEdit, .Name = "edtLocalidade_Id", .Field = "Localidade_Id", .Caption = "Localidade",
             .Width = 10, .OnButtonClick = [this](QObject*) { edtLocalidade_IdButtonClick(); },
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtLocalidade_Nome", .Field = "Localidade_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 10, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtBairro_Nome", .Field = "Bairro_Nome", .Caption = "Nome",
             .OnButtonClick = [this](QObject*) { edtBairro_NomeButtonClick(); }, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtBairro_NomeAbreviado", .Field = "Bairro_NomeAbreviado",
             .Caption = "Nome abreviado", .CharCase = ecUpperCase, .Into = &edtBairro_NomeAbreviado},
        }});
    // The middle page offers Back and Next; the first page has no Back and the last no Next. The
    // page works on the alternative names, while its two top edits read from the master.
    pagNomes = MontarPagina(this, {.Name = "pagNomes", .Title = "Nomes", .Subtitle = "Variação de nomes para bairros.",
        .VisibleButtons = {el::K::Back, el::K::Next, el::K::Cancel}, .EnabledButtons = {el::K::Back, el::K::Next, el::K::Cancel},
        .Source = dtsNomes, .Rows = el::linhasDetalhe(dtsMestre,
            {"edtNomesLocalidade", "edtNomesBairro", "navNomes", "grdNomes", &grdNomes},
            "Bairro_Nome", "Bairro")});
    pagCEP = MontarPagina(this, {.Name = "pagCEP", .Title = "CEP", .Subtitle = "Faixa de CEP por localidade Bairro.",
        .VisibleButtons = {el::K::Back, el::K::Cancel}, .EnabledButtons = {el::K::Back, el::K::Cancel},
        .Source = dtsCEP, .Rows = el::linhasDetalhe(dtsMestre,
            {"edtCEPLocalidade", "edtCEPBairro", "navCEP", "grdCEP", &grdCEP},
            "Bairro_Nome", "Bairro")});
    // clang-format on
    grdNomes->setCharCase(ecUpperCase);
    // The ellipsis in the grid opens the same search as the button on the main page, but writes to
    // the alternative name's row.
    grdNomes->OnEditButtonClick = [this](TDBGrid&) { grdNomesEditButtonClick(); };
    // Keeps the abbreviation cell closed once the row is linked to a shared name, because an edit
    // there would not reach the shared row. A row with a new name has a null link and can still be
    // given its abbreviation.
    grdNomes->OnEditQuery = [this](TKyDBGrid& grid, bool& podeEditar) {
        const Field* f = grid.SelectedField();
        // The Active test comes before the field is read; with the dataset closed, the grid's own
        // answer stands.
        if (f && f->FieldName() == QLatin1String("Bairro_NomeAbreviado") && dsNomes->Active()
            && !dsNomes->FieldByName(QStringLiteral("Bairro_Id")).IsNull())
            podeEditar = false;
    };
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // The link changes with a move to another record, a typed name or a search, so the state of
    // the abbreviation edit is worked out again at each data change.
    connect(dtsMestre, &DataSource::dataChange, this, [this](Field*) { AtualizarNomeAbreviado(); });
}

// Links the pages first and prepares the data last, because Preparar opens the master. That is
// also why the master's link has no paOpen, unlike those of the details.
void TFLocalidadeBairro::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagNomes, {dsNomes}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagCEP, {dsCEP}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes the district and its two detail tables, sets the save and delete steps, and opens the
// master on a filter for a null key, which matches nothing. The screen is empty until a search
// supplies an Id.
void TFLocalidadeBairro::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // Bairro_Nome is required but has no insert or modify flag, because it belongs to the joined
    // table Bairro. The column stored is Bairro_Id, hidden from the user and filled by gravarNome.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "LocalidadeBairro",
         .Joins = "LEFT JOIN Bairro ON Bairro.Id = LocalidadeBairro.Bairro_Id "
                  "JOIN Localidade ON Localidade.Id = LocalidadeBairro.Localidade_Id",
         .Filter = "LocalidadeBairro.Id IS NULL", .Order = "Bairro.Nome"},
        {
            {.FieldName = "Id", .Origin = "LocalidadeBairro.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Localidade_Id", .Origin = "LocalidadeBairro.Localidade_Id", .DataType = ftInteger,
             .DisplayLabel = "Localidade", .Flags = el::kExigido,
             .OnSetText = [this](Field&, const QString& text) {
                 // A typed city code fills the id and the name beside it in one step.
                 GetEvento().LocalidadeSetText(*dsMestre, el::kLocalidade_Id, el::kLocalidade_Nome, text);
             }},
            {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString,
             .DisplayLabel = "Localidade", .Flags = ffReadOnly},
            {.FieldName = "Bairro_Id", .Origin = "LocalidadeBairro.Bairro_Id", .DataType = ftInteger,
             .Flags = el::kLigacaoNome},
            {.FieldName = "Bairro_Nome", .Origin = "Bairro.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& text) { el::nomeSetText(*dsMestre, TListaNomes::Bairro, text); }},
            {.FieldName = "Bairro_NomeAbreviado", .Origin = "Bairro.NomeAbreviado", .DataType = ftString,
             .DisplayLabel = "Nome abreviado", .Flags = {}},
        });
    // clang-format on
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // A delete clears the details and needs no name. An insert or a change settles the name
        // first, so that Bairro_Id has its value by the time the row is written.
        if (kind == ukDelete)
            el::excluirDetalhes(this, {dsNomes, dsCEP});
        else
            el::gravarNome(*dsMestre, TListaNomes::Bairro);
    };

    // The same connection as the master's, so that a delete and the creation of names share its
    // transaction.
    dsNomes->setConnection(dsMestre->Connection());
    dsNomes->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsNomes->Metadata().Describe(
        {.TableName = "LocalidadeBairroNome",
         .Joins = "JOIN LocalidadeBairro ON LocalidadeBairro.Id = LocalidadeBairroNome.LocalidadeBairro_Id "
                  "LEFT JOIN Bairro ON Bairro.Id = LocalidadeBairroNome.Bairro_Id",
         .Order = "LocalidadeBairroNome.Ordem"},
        {
            {.FieldName = "Id", .Origin = "LocalidadeBairroNome.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "LocalidadeBairro_Id", .Origin = "LocalidadeBairroNome.LocalidadeBairro_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide},
            {.FieldName = "Bairro_Id", .Origin = "LocalidadeBairroNome.Bairro_Id", .DataType = ftInteger,
             .Flags = el::kLigacaoNome},
            {.FieldName = "Ordem", .Origin = "LocalidadeBairroNome.Ordem", .DataType = ftInteger,
             .DisplayLabel = "Ordem", .DisplayWidth = 5, .Flags = el::kExigido},
            {.FieldName = "Bairro_Nome", .Origin = "Bairro.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .DisplayWidth = 40, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& text) { el::nomeSetText(*dsNomes, TListaNomes::Bairro, text); }},
            {.FieldName = "Bairro_NomeAbreviado", .Origin = "Bairro.NomeAbreviado", .DataType = ftString,
             .DisplayLabel = "Nome abreviado", .DisplayWidth = 35, .Flags = {}},
        });
    // clang-format on
    dsNomes->BeforePost = [](DataSet& d) { UpperCaseFields(d); };
    // Deleting an alternative name removes only this row. The shared entry in Bairro stays, since
    // other districts may use it.
    dsNomes->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind != ukDelete)
            el::gravarNome(*dsNomes, TListaNomes::Bairro);
    };
    // The page link opens and closes this dataset as the user moves about, so the button is set
    // again after each opening.
    dsNomes->AfterOpen = [this](DataSet&) { grdNomes->SetButtonStyle(QStringLiteral("Bairro_Nome"), cbsEllipsis); };

    // The postcode ranges hold plain numbers with no shared name, so they need no step before
    // saving.
    dsCEP->setConnection(dsMestre->Connection());
    dsCEP->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsCEP->Metadata().Describe(
        {.TableName = "LocalidadeBairroCEP", .Order = "LocalidadeBairroCEP.CEPInicial"},
        {
            {.FieldName = "Id", .Origin = "LocalidadeBairroCEP.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "LocalidadeBairro_Id", .Origin = "LocalidadeBairroCEP.LocalidadeBairro_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide},
            {.FieldName = "CEPInicial", .Origin = "LocalidadeBairroCEP.CEPInicial", .DataType = ftInteger,
             .DisplayLabel = "CEP inicial", .DisplayWidth = 20, .Flags = el::kExigido},
            {.FieldName = "CEPFinal", .Origin = "LocalidadeBairroCEP.CEPFinal", .DataType = ftInteger,
             .DisplayLabel = "CEP final", .DisplayWidth = 20, .Flags = el::kExigido},
        });
    // clang-format on
    dsMestre->Open();
    // Sets the abbreviation edit for the state just opened, without waiting for a data change.
    AtualizarNomeAbreviado();
}

// A linked district, say CENTRO with Bairro_Id 12, shows its abbreviation read-only. For a new
// name the id is null and the edit is open, and what is typed there goes into the new Bairro row
// on saving. A closed dataset also leaves it open.
void TFLocalidadeBairro::AtualizarNomeAbreviado()
{
    const Field* id = dsMestre->Active() ? dsMestre->FindField(QStringLiteral("Bairro_Id")) : nullptr;
    edtBairro_NomeAbreviado->setReadOnly(id && !id->IsNull());
}

// Filters by the key of LocalidadeBairro, the district within one city, and not by the shared
// name's id. Cancelling keeps the present record.
void TFLocalidadeBairro::navMestreLocalizarClick()
{
    TLocalidadeBairro dados;
    if (GetBusca().LocalidadeBairro(dados))
        Filtrar(dsMestre, QStringLiteral("LocalidadeBairro.Id = ") + QString::number(dados.Id));
}

void TFLocalidadeBairro::edtLocalidade_IdButtonClick()
{
    BuscarLocalidadeNoRegistro(*dsMestre);
}

void TFLocalidadeBairro::edtBairro_NomeButtonClick()
{
    el::buscarBairro(*dsMestre);
}

// Uses the alternative names' dataset, so the master's own name is not changed.
void TFLocalidadeBairro::grdNomesEditButtonClick()
{
    el::buscarBairro(*dsNomes);
}

// ---- Streets of a locality

TFLocalidadeLogradouro::TFLocalidadeLogradouro(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FLocalidadeLogradouro"));
    setWindowTitle(QStringLiteral("Logradouros"));
    // Made before the pages for the same reason as on the district screen: the pages take these
    // data sources.
    dsNomes = CriarDetalhe("Nomes", dtsNomes, QStringLiteral("LocalidadeLogradouro_Id"));
    dsSeccao = CriarDetalhe("Seccao", dtsSeccao, QStringLiteral("LocalidadeLogradouro_Id"));

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro de logradouro por localidade.",
        .VisibleButtons = {el::K::Next, el::K::Cancel}, .EnabledButtons = {el::K::Next, el::K::Cancel},
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 10, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtLocalidade_Id", .Field = "Localidade_Id", .Caption = "Localidade",
             .Width = 10, .OnButtonClick = [this](QObject*) { edtLocalidade_IdButtonClick(); },
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtLocalidade_Nome", .Field = "Localidade_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false, .CharCase = ecUpperCase},
            {.Kind = ckComboEdit, .Name = "edtLogradouro_Nome", .Field = "Logradouro_Nome", .Caption = "Nome",
             .OnButtonClick = [this](QObject*) { edtLogradouro_NomeButtonClick(); }, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtComplemento", .Field = "Complemento", .Caption = "Complemento",
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtCEP", .Field = "CEP", .Caption = "CEP", .Width = 10, .CharCase = ecUpperCase},
            {.Kind = ckComboEdit, .Name = "edtBairroInicial_Id", .Field = "LocalidadeBairro_Id_Inicial",
             .Caption = "Bairro inicial", .Width = 10,
             .OnButtonClick = [this](QObject*) { edtBairroInicialButtonClick(); }, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtBairroInicial_Nome", .Field = "BairroInicial_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false, .CharCase = ecUpperCase},
            {.Kind = ckComboEdit, .Name = "edtBairroFinal_Id", .Field = "LocalidadeBairro_Id_Final",
             .Caption = "Bairro final", .Width = 10,
             .OnButtonClick = [this](QObject*) { edtBairroFinalButtonClick(); }, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtBairroFinal_Nome", .Field = "BairroFinal_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false, .CharCase = ecUpperCase},
            {.Kind = ckComboEdit, .Name = "edtTipoLogradouro_Id", .Field = "TipoLogradouro_Id",
             .Caption = "Tipo logradouro", .Width = 10,
             .OnButtonClick = [this](QObject*) { edtTipoLogradouro_IdButtonClick(); }, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtTipoLogradouro_Descricao", .Field = "TipoLogradouro_Descricao",
             .Beside = true, .ReadOnly = true, .TabStop = false, .CharCase = ecUpperCase},
        }});
    // The page's source is the list of alternative names, and the two edits above the grid show
    // the master's city and street.
    pagNome = MontarPagina(this, {.Name = "pagNome", .Title = "Nome", .Subtitle = "Variação de nome para logradouro.",
        .VisibleButtons = {el::K::Back, el::K::Next, el::K::Cancel}, .EnabledButtons = {el::K::Back, el::K::Next, el::K::Cancel},
        .Source = dtsNomes, .Rows = el::linhasDetalhe(dtsMestre,
            {"edtNomesLocalidade", "edtNomesLogradouro", "navNomes", "grdNomes", &grdNomes},
            "Logradouro_Nome", "Logradouro")});
    // The grid is handed back through grdSeccao, which the key filter below needs.
    pagSeccao = MontarPagina(this, {.Name = "pagSeccao", .Title = "Secção",
        .Subtitle = "Faixa de secção para logradouro.",
        .VisibleButtons = {el::K::Back, el::K::Cancel}, .EnabledButtons = {el::K::Back, el::K::Cancel},
        .Source = dtsSeccao, .Rows = el::linhasDetalhe(dtsMestre,
            {"edtSeccaoLocalidade", "edtSeccaoLogradouro", "navSeccao", "grdSeccao", &grdSeccao},
            "Logradouro_Nome", "Logradouro")});
    // clang-format on
    grdNomes->setCharCase(ecUpperCase);
    // This grid has two columns with an ellipsis, so the handler has to look at which one is
    // selected.
    grdNomes->OnEditButtonClick = [this](TDBGrid&) { grdNomesEditButtonClick(); };
    // Lado takes its value from the pick list set in Preparar, so typing is blocked in that column
    // alone. The grid owns the filter, so nothing is kept here.
    new el::TSomenteListaColuna(grdSeccao, QStringLiteral("Lado"));
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

// The same order as on the district screen: links first, then Preparar, which opens the master
// itself.
void TFLocalidadeLogradouro::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagNome, {dsNomes}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagSeccao, {dsSeccao}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes the street and its details, with handlers that keep city, districts and type
// consistent with one another, and opens the master empty.
void TFLocalidadeLogradouro::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // A street points at a row of LocalidadeBairro, a district within a city, and not at the
    // shared name in Bairro. The second condition turns away the id of a district that belongs to
    // another city.
    const QString sqlBairro =
        QStringLiteral("SELECT Bairro.Nome FROM LocalidadeBairro JOIN Bairro ON Bairro.Id = LocalidadeBairro.Bairro_Id "
                       "WHERE LocalidadeBairro.Id = :Id AND LocalidadeBairro.Localidade_Id = :Localidade_Id");
    // A district of the record's own locality only.
    auto bairroSetText = [this, sqlBairro](const QString& campoNome) {
        // Makes one handler for each of the two district fields, differing in the name field they
        // fill. The captures are copies because the handler is called long after Preparar has
        // returned.
        return [this, sqlBairro, campoNome](Field& campo, const QString& text) {
            // The city is read when the user types, not when the handler is made, so a changed
            // city counts at once. With no city chosen the value is null, the comparison matches
            // no row, and the district is refused with the message.
            el::codigoSetText(*dsMestre, campo, campoNome, sqlBairro,
                              {{"Localidade_Id", dsMestre->FieldByName(el::kLocalidade_Id).Value()}},
                              el::SMsgBairroLocalidade, text);
        };
    };
    // The last district is optional, so it is reached by LEFT JOIN and a street without one still
    // appears. The first district, the type, the city and the name use inner joins, which would
    // hide a street that lacked one of them.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "LocalidadeLogradouro",
         .Joins = "JOIN Logradouro ON Logradouro.Id = LocalidadeLogradouro.Logradouro_Id "
                  "JOIN TipoLogradouro ON TipoLogradouro.Id = LocalidadeLogradouro.TipoLogradouro_Id "
                  "JOIN LocalidadeBairro AS LocalidadeBairroInicial ON "
                  "LocalidadeBairroInicial.Id = LocalidadeLogradouro.LocalidadeBairro_Id_Inicial "
                  "JOIN Bairro AS BairroInicial ON BairroInicial.Id = LocalidadeBairroInicial.Bairro_Id "
                  "JOIN Localidade ON Localidade.Id = LocalidadeLogradouro.Localidade_Id "
                  "LEFT JOIN LocalidadeBairro AS LocalidadeBairroFinal ON "
                  "LocalidadeBairroFinal.Id = LocalidadeLogradouro.LocalidadeBairro_Id_Final "
                  "LEFT JOIN Bairro AS BairroFinal ON BairroFinal.Id = LocalidadeBairroFinal.Bairro_Id",
         .Filter = "LocalidadeLogradouro.Id IS NULL", .Order = "Logradouro.Nome"},
        {
            {.FieldName = "Id", .Origin = "LocalidadeLogradouro.Id", .DataType = ftInteger, .DisplayLabel = "Id",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Localidade_Id", .Origin = "LocalidadeLogradouro.Localidade_Id", .DataType = ftInteger,
             .DisplayLabel = "Localidade", .Flags = el::kExigido,
             .OnSetText = [this](Field&, const QString& text) {
                 GetEvento().LocalidadeSetText(*dsMestre, el::kLocalidade_Id, el::kLocalidade_Nome, text);
                 // Runs after the city has been accepted. The districts chosen before belong to
                 // the earlier city and would break the rule that bairroSetText keeps.
                 LimparBairros();
             }},
            {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString,
             .DisplayLabel = "Localidade", .Flags = ffReadOnly},
            {.FieldName = "Logradouro_Id", .Origin = "LocalidadeLogradouro.Logradouro_Id", .DataType = ftInteger,
             .Flags = el::kLigacaoNome},
            {.FieldName = "Logradouro_Nome", .Origin = "Logradouro.Nome", .DataType = ftString,
             .DisplayLabel = "Nome", .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& text) {
                 // Sets Logradouro_Id if the name is known, or leaves it null for gravarNome to
                 // fill on saving.
                 el::nomeSetText(*dsMestre, TListaNomes::Logradouro, text);
             }},
            {.FieldName = "Complemento", .Origin = "LocalidadeLogradouro.Complemento", .DataType = ftString,
             .DisplayLabel = "Complemento", .Flags = el::kEditado},
            {.FieldName = "CEP", .Origin = "LocalidadeLogradouro.CEP", .DataType = ftString, .DisplayLabel = "CEP",
             .Flags = el::kEditado},
            {.FieldName = "LocalidadeBairro_Id_Inicial", .Origin = "LocalidadeLogradouro.LocalidadeBairro_Id_Inicial",
             .DataType = ftInteger, .DisplayLabel = "Bairro inicial", .Flags = el::kExigido,
             .OnSetText = bairroSetText(el::kBairroInicial_Nome)},
            {.FieldName = "BairroInicial_Nome", .Origin = "BairroInicial.Nome", .DataType = ftString,
             .DisplayLabel = "Bairro inicial", .Flags = ffReadOnly},
            {.FieldName = "LocalidadeBairro_Id_Final", .Origin = "LocalidadeLogradouro.LocalidadeBairro_Id_Final",
             .DataType = ftInteger, .DisplayLabel = "Bairro final", .Flags = el::kEditado,
             .OnSetText = bairroSetText(el::kBairroFinal_Nome)},
            {.FieldName = "BairroFinal_Nome", .Origin = "BairroFinal.Nome", .DataType = ftString,
             .DisplayLabel = "Bairro final", .Flags = ffReadOnly},
            {.FieldName = "TipoLogradouro_Id", .Origin = "LocalidadeLogradouro.TipoLogradouro_Id",
             .DataType = ftInteger, .DisplayLabel = "Tipo logradouro", .Flags = el::kExigido,
             .OnSetText = [this](Field& f, const QString& text) { el::tipoLogradouroSetText(*dsMestre, f, text); }},
            {.FieldName = "TipoLogradouro_Descricao", .Origin = "TipoLogradouro.Descricao", .DataType = ftString,
             .DisplayLabel = "Tipo logradouro", .Flags = ffReadOnly},
        });
    // clang-format on
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // The sections and the alternative names go before the street they point at. For an insert
        // or a change, Logradouro_Id is settled before the row is written.
        if (kind == ukDelete)
            el::excluirDetalhes(this, {dsSeccao, dsNomes});
        else
            el::gravarNome(*dsMestre, TListaNomes::Logradouro);
    };

    // The alternative names carry a street type of their own, so one street can be listed under
    // another type as well as under another name.
    dsNomes->setConnection(dsMestre->Connection());
    dsNomes->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsNomes->Metadata().Describe(
        {.TableName = "LocalidadeLogradouroNome",
         .Joins = "JOIN LocalidadeLogradouro ON "
                  "LocalidadeLogradouro.Id = LocalidadeLogradouroNome.LocalidadeLogradouro_Id "
                  "LEFT JOIN Logradouro ON Logradouro.Id = LocalidadeLogradouroNome.Logradouro_Id "
                  "LEFT JOIN TipoLogradouro ON TipoLogradouro.Id = LocalidadeLogradouroNome.TipoLogradouro_Id",
         .Order = "LocalidadeLogradouroNome.Ordem"},
        {
            {.FieldName = "Id", .Origin = "LocalidadeLogradouroNome.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "LocalidadeLogradouro_Id", .Origin = "LocalidadeLogradouroNome.LocalidadeLogradouro_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide},
            {.FieldName = "Logradouro_Id", .Origin = "LocalidadeLogradouroNome.Logradouro_Id", .DataType = ftInteger,
             .Flags = el::kLigacaoNome},
            {.FieldName = "Ordem", .Origin = "LocalidadeLogradouroNome.Ordem", .DataType = ftInteger,
             .DisplayLabel = "Ordem", .DisplayWidth = 5, .Flags = el::kExigido},
            {.FieldName = "Logradouro_Nome", .Origin = "Logradouro.Nome", .DataType = ftString,
             .DisplayLabel = "Nome", .DisplayWidth = 40, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& text) {
                 // The same handling as for the main name, on the detail's fields; the master's
                 // link is not touched.
                 el::nomeSetText(*dsNomes, TListaNomes::Logradouro, text);
             }},
            {.FieldName = "TipoLogradouro_Id", .Origin = "LocalidadeLogradouroNome.TipoLogradouro_Id",
             .DataType = ftInteger, .DisplayLabel = "Tipo logradouro", .DisplayWidth = 8, .Flags = el::kExigido,
             .OnSetText = [this](Field& f, const QString& text) { el::tipoLogradouroSetText(*dsNomes, f, text); }},
            {.FieldName = "TipoLogradouro_Descricao", .Origin = "TipoLogradouro.Descricao", .DataType = ftString,
             .DisplayLabel = "Tipo logradouro descrição", .DisplayWidth = 30, .Flags = ffReadOnly},
        });
    // clang-format on
    dsNomes->BeforePost = [](DataSet& d) { UpperCaseFields(d); };
    // A deleted alternative name leaves the shared Logradouro row in place, as it may serve other
    // streets.
    dsNomes->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind != ukDelete)
            el::gravarNome(*dsNomes, TListaNomes::Logradouro);
    };
    // Set after each opening, because the dataset is opened and closed with its page. Both columns
    // get a button, and grdNomesEditButtonClick tells them apart.
    dsNomes->AfterOpen = [this](DataSet&) {
        grdNomes->SetButtonStyle(QStringLiteral("Logradouro_Nome"), cbsEllipsis);
        grdNomes->SetButtonStyle(el::kTipo_Id, cbsEllipsis);
    };

    // Sections hold numbers and a side, with no shared name to settle, so they have no step before
    // saving.
    dsSeccao->setConnection(dsMestre->Connection());
    dsSeccao->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsSeccao->Metadata().Describe(
        {.TableName = "LocalidadeLogradouroSeccao", .Order = "LocalidadeLogradouroSeccao.NumeroInicial"},
        {
            {.FieldName = "Id", .Origin = "LocalidadeLogradouroSeccao.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "LocalidadeLogradouro_Id", .Origin = "LocalidadeLogradouroSeccao.LocalidadeLogradouro_Id",
             .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide},
            {.FieldName = "NumeroInicial", .Origin = "LocalidadeLogradouroSeccao.NumeroInicial", .DataType = ftInteger,
             .DisplayLabel = "Número inicial", .DisplayWidth = 20, .Flags = el::kExigido},
            {.FieldName = "NumeroFinal", .Origin = "LocalidadeLogradouroSeccao.NumeroFinal", .DataType = ftInteger,
             .DisplayLabel = "Número final", .DisplayWidth = 20, .Flags = el::kExigido},
            {.FieldName = "Lado", .Origin = "LocalidadeLogradouroSeccao.Lado", .DataType = ftString,
             .DisplayLabel = "Lado", .DisplayWidth = 20, .Flags = el::kExigido},
        });
    // clang-format on
    dsSeccao->AfterOpen = [this](DataSet&) {
        // The chosen text itself is what goes into Lado, a string column, so a changed label here
        // would no longer match the rows already stored.
        grdSeccao->SetPickList(QStringLiteral("Lado"),
                               {QStringLiteral("Ambos"), QStringLiteral("Par"), QStringLiteral("Ímpar"),
                                QStringLiteral("Direito"), QStringLiteral("Esquerdo")});
    };
    dsMestre->Open();
}

// Empties both districts, ids and names alike, so that no name stays behind without its id. It
// does not start an edit itself: both callers run it after the city has just been set on the
// record.
void TFLocalidadeLogradouro::LimparBairros()
{
    for (const QString& campo :
         {el::kBairroInicial_Id, el::kBairroInicial_Nome, el::kBairroFinal_Id, el::kBairroFinal_Nome})
        dsMestre->ForceValue(campo, Variant::null());
}

// Filters by the key of the street within its city, so the master then holds at most one row.
void TFLocalidadeLogradouro::navMestreLocalizarClick()
{
    TLocalidadeLogradouro dados;
    if (GetBusca().LocalidadeLogradouro(dados))
        Filtrar(dsMestre, QStringLiteral("LocalidadeLogradouro.Id = ") + QString::number(dados.Id));
}

void TFLocalidadeLogradouro::edtLocalidade_IdButtonClick()
{
    // The districts are cleared only when a city was really chosen; a cancelled search leaves them
    // alone. Typing a city code reaches the same clearing through its own handler.
    if (BuscarLocalidadeNoRegistro(*dsMestre))
        LimparBairros();
}

void TFLocalidadeLogradouro::edtLogradouro_NomeButtonClick()
{
    el::buscarLogradouro(*dsMestre);
}

// Serves both district buttons, which pass the pair of fields to fill. The search is limited to
// the record's present city, the same limit that a typed id meets in bairroSetText.
void TFLocalidadeLogradouro::BuscarBairro(const QString& campoId, const QString& campoNome)
{
    TLocalidadeBairro dados;
    if (!GetBusca().LocalidadeBairroPorLocalidade(dados, dsMestre->FieldByName(el::kLocalidade_Id).AsInteger(), false))
        return;
    dsMestre->EnsureEditing();
    // The id is that of the district within the city, as the query in Preparar expects, and the
    // text beside it is the district's name.
    dsMestre->ForceValue(campoId, dados.Id);
    dsMestre->ForceValue(campoNome, dados.Bairro_Nome);
}

void TFLocalidadeLogradouro::edtBairroInicialButtonClick()
{
    BuscarBairro(el::kBairroInicial_Id, el::kBairroInicial_Nome);
}

void TFLocalidadeLogradouro::edtBairroFinalButtonClick()
{
    BuscarBairro(el::kBairroFinal_Id, el::kBairroFinal_Nome);
}

void TFLocalidadeLogradouro::edtTipoLogradouro_IdButtonClick()
{
    el::buscarTipoLogradouro(*dsMestre);
}

void TFLocalidadeLogradouro::grdNomesEditButtonClick()
{
    const Field* f = grdNomes->SelectedField();
    // The type column opens the search for street types. Any other case, including no selected
    // column, opens the search for street names.
    if (f && f->FieldName() == el::kTipo_Id)
        el::buscarTipoLogradouro(*dsNomes);
    else
        el::buscarLogradouro(*dsNomes);
}

// ---- Openers

TFLocalidadeBairro* ExibirLocalidadeBairro()
{
    return ShowForm<TFLocalidadeBairro>(nullptr);
}

TFLocalidadeLogradouro* ExibirLocalidadeLogradouro()
{
    return ShowForm<TFLocalidadeLogradouro>(nullptr);
}

// The menu of the city screen refers to these two names as text, so they must stay the same in
// both places.
void RegistrarEnderecosLocalidade()
{
    RegistrarAbridor(QStringLiteral("ExibirLocalidadeBairro"), [] { ExibirLocalidadeBairro(); });
    RegistrarAbridor(QStringLiteral("ExibirLocalidadeLogradouro"), [] { ExibirLocalidadeLogradouro(); });
}
