/*
 * Keeps the registry of daylight-saving periods and, for each period, the list of localities it
 * applies to. The constructor builds the two pages, then FormCreate links them to their datasets
 * and Preparar describes the columns, hooks the events and opens the master with no row until a
 * search picks one. Saving a period passes through VerificarPeriodo, and deleting one takes its
 * localities along. The list is filled by typing an id, by picking a locality, or by adding a
 * whole state through AdicionarLocalidadesUF. Those set-based writes bypass the dataset, so they
 * audit their rows through AuditarLocalidades.
 */
#include "uCadHorarioVerao.h"

#include "Formats.h"
#include "KyAuditoriaLote.h"
#include "KyDBGrid.h"
#include "KyFieldMessages.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <functional>

namespace {

// What a post of the localities list audits, for rows written set-based.
const char* const kAuditadosLocalidade[] = {"HorarioVerao_Id", "Localidade_Id"};

// Audits the rows of HorarioVeraoLocalidade that a condition selects, reading them from the table
// itself. The rows must exist when this runs: after an insert, before a delete. Linhas goes into
// the SQL as it stands, so it must name the table by its alias Lista and leave its values to
// placeholders supplied in Binds.
void AuditarLocalidades(SqlConnection& Conexao, const QString& Operacao, const QString& Linhas, const SqlBinds& Binds)
{
    std::vector<TKyAtributoAuditado> atributos;
    QString valores;
    for (const char* coluna : kAuditadosLocalidade) {
        // The attribute is pushed before its number is taken, so numbering starts at 1. The two
        // columns yield ", CAST(Lista.HorarioVerao_Id AS CHAR) AS Valor1, CAST(Lista.Localidade_Id
        // AS CHAR) AS Valor2", in the same order as the attributes.
        atributos.push_back({QLatin1String(coluna), ftInteger});
        valores +=
            QStringLiteral(", CAST(Lista.%1 AS CHAR) AS Valor%2").arg(QLatin1String(coluna)).arg(atributos.size());
    }
    KyAuditarAtributosEmLote(
        Conexao, Operacao, QStringLiteral("HorarioVeraoLocalidade"), atributos,
        QStringLiteral("SELECT Lista.Id AS Chave%1 FROM HorarioVeraoLocalidade AS Lista WHERE %2").arg(valores, Linhas),
        Binds);
}

// A prefix for LIKE ... ESCAPE '!' that matches the typed text literally.
QString PrefixoLike(const QString& Texto)
{
    QString r;
    for (QChar c : Texto) {
        // The escape sign must itself be escaped, or a typed '!' would change the meaning of the
        // character after it. Typing 50%_a! gives 50!%!_a!!% once the final wildcard is added.
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('!');
        r += c;
    }
    // Only this last percent sign acts as a wildcard. An empty text therefore gives "%", which
    // matches every name that is not null.
    return r + QLatin1Char('%');
}

} // namespace

// Locks the period, inserts the missing localities, audits them and commits, in that order. The
// joins are inner, so a locality whose state has no region or country on record is not added. When
// nothing is missing it returns 0, and a second call for the same state adds no duplicates.
int AdicionarLocalidadesUF(SqlConnection& Conexao, int HorarioVerao_Id, int UF_Id)
{
    const SqlBinds binds = {{"HorarioVerao_Id", HorarioVerao_Id}, {"UF_Id", UF_Id}};
    SqlTransaction tx(Conexao);
    // Two workstations adding to the same period take turns.
    KyOpenQuery(Conexao, QStringLiteral("SELECT Id FROM HorarioVerao WHERE Id = :HorarioVerao_Id FOR UPDATE"),
                {{"HorarioVerao_Id", HorarioVerao_Id}});
    // One statement: the server reads the missing localities whole (the statement reads its own
    // table, so it buffers them) before it writes the first, in the order of their ids.
    auto inclusao = KyReadQuery(Conexao, QStringLiteral(R"(
        INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id)
        SELECT :HorarioVerao_Id, Localidade.Id
          FROM Localidade
          JOIN UF ON UF.Id = Localidade.UF_Id
          JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id
          JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id
         WHERE UF.Id = :UF_Id
           AND NOT EXISTS(SELECT * FROM HorarioVeraoLocalidade AS Lista
                           WHERE Lista.HorarioVerao_Id = :HorarioVerao_Id AND Lista.Localidade_Id = Localidade.Id)
         ORDER BY Localidade.Id)"),
                                binds);
    inclusao->ExecSQL();
    // Read right after the insert, before the audit runs other statements on the same connection.
    const int incluidas = int(inclusao->RowsAffected());
    // The period's rows from the statement's first new id on are the ones it added: the period's
    // row keeps every other add out until the commit.
    if (incluidas > 0)
        AuditarLocalidades(
            Conexao, QStringLiteral("Inclusao"),
            QStringLiteral("Lista.HorarioVerao_Id = :HorarioVerao_Id AND Lista.Id >= :Primeira"),
            {{"HorarioVerao_Id", HorarioVerao_Id}, {"Primeira", Variant(std::int64_t(inclusao->LastInsertId()))}});
    // Comes after the audit so that rows and audit become visible together; it also releases the
    // lock on the period's row.
    tx.commit();
    return incluidas;
}

// Builds the controls only; no columns are described and nothing is opened here. The order
// matters: the detail dataset comes before the page that shows it, and the page before the lines
// that use the pointers its Into entries fill.
TFCadHorarioVerao::TFCadHorarioVerao(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadHorarioVerao"));
    setWindowTitle(QStringLiteral("Horário de verão"));
    setBorderStyle(bsSingle);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro de horário de verão, que deverá ter um registro para cada ano.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true},
            {.Kind = ckEdit, .Name = "edtDiferencaFuso", .Field = "DiferencaFuso", .Caption = "Diferença de fuso",
             .Width = 10},
            {.Kind = ckDatePicker, .Name = "dtpDataInicial", .Field = "DataInicial", .Caption = "Data inicial",
             .Width = 12},
            {.Kind = ckEdit, .Name = "edtHoraInicial", .Field = "HoraInicial", .Caption = "Hora inicial", .Width = 8,
             .Beside = true},
            {.Kind = ckDatePicker, .Name = "dtpDataFinal", .Field = "DataFinal", .Caption = "Data final", .Width = 12},
            {.Kind = ckEdit, .Name = "edtHoraFinal", .Field = "HoraFinal", .Caption = "Hora final", .Width = 8,
             .Beside = true},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // Must run before the page below is built, since that page takes dtsLocalidade as its source
    // and the pointer is null until then.
    dsLocalidade = CriarDetalhe("Localidade", dtsLocalidade, QStringLiteral("HorarioVerao_Id"));
    // The filter between the navigator and the list; Enter in either typed edit filters.
    // clang-format off
    pagLocalidade = MontarPagina(this, {.Name = "pagLocalidade",
        .Title = "Localidades",
        .Subtitle = "Localidades onde se aplica o horário de verão.",
        .Source = dtsLocalidade,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navLocalidade",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Into = &navLocalidade},
            {.Kind = ckComboEdit, .Name = "edtUF", .Caption = "UF", .Width = 4,
             .OnButtonClick = [this](QObject*) {
                 TUF uf;
                 // A cancelled search leaves the three edits as they were. A choice fills them
                 // together, so the name and country agree with the code.
                 if (!GetBusca().UF(uf))
                     return;
                 edtUF->setText(uf.Sigla);
                 edtUF_Nome->setText(uf.Nome);
                 edtPais_Nome->setText(uf.Pais);
             },
             .CharCase = ecUpperCase, .OnValidate = [this](QObject*) { edtUFValidar(); }, .Into = &edtUF},
            {.Name = "edtUF_Nome", .Caption = "Nome da UF", .Width = 20, .Beside = true, .ReadOnly = true,
             .TabStop = false, .Into = &edtUF_Nome},
            {.Name = "edtPais_Nome", .Caption = "País", .Width = 15, .Beside = true, .ReadOnly = true, .TabStop = false,
             .Into = &edtPais_Nome},
            {.Name = "edtLocalidade_Nome", .Caption = "Localidade", .Width = 26, .Beside = true,
             .Into = &edtLocalidade_Nome},
            {.Kind = ckButton, .Name = "btnFiltrar", .Caption = "Filtrar", .Beside = true,
             .OnChange = [this](QObject*) { btnFiltrarClick(); }, .Into = &btnFiltrar},
            {.Kind = ckGrid, .Name = "grdLocalidade", .Into = &grdLocalidade},
        }});
    // clang-format on
    navLocalidadeAdicionarUF =
        navLocalidade->AddButton(QStringLiteral("navLocalidadeAdicionarUF"), QStringLiteral("Adicionar UF"));
    navLocalidadeAdicionarUF->setHint(QStringLiteral("Adicionar as localidades \r\nde uma unidade federativa"));
    navLocalidadeAdicionarUF->OnClick = [this](QObject*) { navLocalidadeAdicionarUFClick(); };
    // In a Qt dialog an auto-default button may answer an Enter pressed in another field. Here
    // Enter is to filter only from the two edits watched by eventFilter.
    btnFiltrar->setAutoDefault(false);
    // The filter goes on the inner editors, because those are the objects that receive the key
    // events and that eventFilter compares with.
    edtUF->Editor()->installEventFilter(this);
    edtLocalidade_Nome->Editor()->installEventFilter(this);
    grdLocalidade->OnEditButtonClick = [this](TDBGrid&) { grdLocalidadeEditButtonClick(); };
}

// Turns Enter, from the main keys or the numeric pad, into a click on the filter button. The event
// type is tested first, which is what makes the casts to QKeyEvent valid.
bool TFCadHorarioVerao::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
            || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)
        && (watched == edtUF->Editor() || watched == edtLocalidade_Nome->Editor())) {
        // The filter raises errors for bad input, and Qt does not support exceptions passing
        // through its event delivery, so they are handled here.
        try {
            btnFiltrarClick();
        } catch (...) {
            HandleControlException();
        }
        // The key is consumed even when the filter failed, so that Enter does not also trigger
        // whatever the edit or the window would do with it.
        return true;
    }
    return TFBaseAssDBMap::eventFilter(watched, event);
}

// The pages linked here were made by the constructor. The list page gets paOpen and paClose
// besides paPost, while the master gets only paPost, as Preparar opens it directly. Preparar comes
// last, with the links in place.
void TFCadHorarioVerao::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagLocalidade, {dsLocalidade}, {paOpen, paClose, paPost});
    Preparar();
}

void TFCadHorarioVerao::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    TEvento& evento = GetEvento();
    // Completes a time column's description with the shared functions that format and read hours.
    // They are bound to the address of evento, so that object must outlive the dataset.
    const auto hora = [&evento](TKyMetaFieldDef d) {
        d.OnGetText = std::bind_front(&TEvento::HoraGetText, &evento);
        d.OnSetText = std::bind_front(&TEvento::HoraSetText, &evento);
        return d;
    };
    // The initial filter asks for a null key, which no stored row has, so the form opens empty;
    // navMestreLocalizarClick replaces it with the chosen period's id. The time difference starts
    // at 60 in a new row and goes through its own pair of text functions.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "HorarioVerao", .Filter = "HorarioVerao.Id IS NULL",
                                   .Order = "HorarioVerao.DataInicial"}, {
        {.FieldName = "Id", .Origin = "HorarioVerao.Id", .DataType = ftInteger, .DisplayLabel = "Id",
         .DisplayWidth = 6, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "HorarioVerao.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição", .Flags = editado | ffRequired},
        {.FieldName = "DiferencaFuso", .Origin = "HorarioVerao.DiferencaFuso", .DataType = ftInteger,
         .Alignment = faLeft, .DisplayLabel = "Diferença de fuso", .DefaultValue = Variant(60),
         .Flags = editado | ffRequired, .OnGetText = std::bind_front(&TEvento::FusoGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::FusoSetText, &evento)},
        {.FieldName = "DataInicial", .Origin = "HorarioVerao.DataInicial", .DataType = ftDate,
         .DisplayLabel = "Data inicial", .Flags = editado | ffRequired},
        hora({.FieldName = "HoraInicial", .Origin = "HorarioVerao.HoraInicial", .DataType = ftTime,
              .DisplayFormat = "hh:nn", .DisplayLabel = "Hora inicial", .Flags = editado | ffRequired}),
        {.FieldName = "DataFinal", .Origin = "HorarioVerao.DataFinal", .DataType = ftDate,
         .DisplayLabel = "Data final", .Flags = editado | ffRequired},
        hora({.FieldName = "HoraFinal", .Origin = "HorarioVerao.HoraFinal", .DataType = ftTime,
              .DisplayFormat = "hh:nn", .DisplayLabel = "Hora final", .Flags = editado | ffRequired}),
    });
    dsLocalidade->setIdField(QStringLiteral("Id"));
    // The joins are outer so that a list row still shows when its locality, state or region is not
    // found. Only the two id columns belong to the table; name, state and country come from the
    // joins, are read-only, and are filled by ForceValue while a row is being edited.
    dsLocalidade->Metadata().Describe({.TableName = "HorarioVeraoLocalidade",
        .Joins = "LEFT JOIN Localidade ON Localidade.Id = HorarioVeraoLocalidade.Localidade_Id "
                 "LEFT JOIN UF ON UF.Id = Localidade.UF_Id "
                 "LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id "
                 "LEFT JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id",
        .Order = "Pais.Nome, UF.Sigla, Localidade.Nome"}, {
        {.FieldName = "Id", .Origin = "HorarioVeraoLocalidade.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "HorarioVerao_Id", .Origin = "HorarioVeraoLocalidade.HorarioVerao_Id", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Localidade_Id", .Origin = "HorarioVeraoLocalidade.Localidade_Id", .DataType = ftInteger,
         .DisplayLabel = "Localidade", .DisplayWidth = 8, .Flags = editado | ffRequired,
         .OnSetText = [this](Field&, const QString& t) { LocalidadeSetText(t); }},
        {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da localidade", .DisplayWidth = 50, .Flags = ffReadOnly},
        {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF",
         .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "Pais_Nome", .Origin = "Pais.Nome", .DataType = ftString, .DisplayLabel = "País",
         .DisplayWidth = 30, .Flags = ffReadOnly},
    });
    // clang-format on
    dsMestre->BeforePost = [this](DataSet&) { VerificarPeriodo(); };
    // The period's localities go with it, in the delete's transaction, whatever the list shows.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // Inserts and changes of the period leave its localities alone.
        if (kind != ukDelete)
            return;
        SqlConnection& c = *dsMestre->Connection();
        const SqlBinds id = {{"HorarioVerao_Id", dsMestre->FieldByName(QStringLiteral("Id")).AsInteger()}};
        // The audit reads the rows from the table, so it has to come before the DELETE; afterwards
        // it would find none.
        AuditarLocalidades(c, QStringLiteral("Exclusao"), QStringLiteral("Lista.HorarioVerao_Id = :HorarioVerao_Id"),
                           id);
        KyExecSQL(c, QStringLiteral("DELETE FROM HorarioVeraoLocalidade WHERE HorarioVerao_Id = :HorarioVerao_Id"), id);
    };
    dsLocalidade->AfterOpen = [this](DataSet&) {
        grdLocalidade->SetButtonStyle(QStringLiteral("Localidade_Id"), cbsEllipsis);
    };
    // Opened last, when the columns and the event handlers are already set.
    dsMestre->Open();
}

// Runs before each post of the period and refuses it by raising an error. It checks the time
// difference, then the order of the two bounds, then overlap with the other periods. The query
// comes last, so it only sees a complete and ordered period.
void TFCadHorarioVerao::VerificarPeriodo()
{
    Field& diferenca = dsMestre->FieldByName(QStringLiteral("DiferencaFuso"));
    // Zero is refused because the period would change nothing. A null is left to the required
    // check.
    if (!diferenca.IsNull() && diferenca.AsInteger() == 0)
        RaiseFieldErrorFmt(&diferenca, SMsgValorInvalido, {diferenca.DisplayLabel()});
    Field& dataInicial = dsMestre->FieldByName(QStringLiteral("DataInicial"));
    Field& horaInicial = dsMestre->FieldByName(QStringLiteral("HoraInicial"));
    Field& dataFinal = dsMestre->FieldByName(QStringLiteral("DataFinal"));
    Field& horaFinal = dsMestre->FieldByName(QStringLiteral("HoraFinal"));
    // The required checks come after this event; a period without its bounds is theirs to refuse.
    for (Field* f : {&dataInicial, &horaInicial, &dataFinal, &horaFinal})
        if (f->IsNull())
            return;
    // Joins the day of one field with the time of day of the other, as a number of days. Day 45000
    // with 12:00 gives 45000 + 0.5 = 45000.5. Taking only the whole part of the date and the
    // fraction of the hour keeps a stray time or date in either value from shifting the result.
    const auto momento = [](const Field& data, const Field& hora) {
        const double dia = data.AsDateTime().value();
        const double h = hora.AsDateTime().value();
        return int(dia) + (h - int(h));
    };
    // Equal bounds are refused too, so a period has a length above zero.
    if (!(momento(dataInicial, horaInicial) < momento(dataFinal, horaFinal)))
        RaiseFieldError(&dataInicial, QStringLiteral("Período inválido."));
    const Field& id = dsMestre->FieldByName(QStringLiteral("Id"));
    // Compares with the other periods in four ways: the new start or end falls inside a stored
    // period, or a stored start or end falls inside the new one. The last two catch a new period
    // that encloses a stored one. BETWEEN includes its ends, so if one period ends on 18 February
    // at 00:00, another starting at that same moment is refused. Localities play no part in the
    // test.
    const bool sobrepoe = KyScalar(*dsMestre->Connection(), QStringLiteral(R"(
        SELECT EXISTS(SELECT * FROM HorarioVerao WHERE Id <> :Id AND
          ((TIMESTAMP(:DataInicial, :HoraInicial) BETWEEN
              TIMESTAMP(DataInicial, HoraInicial) AND TIMESTAMP(DataFinal, HoraFinal)) OR
           (TIMESTAMP(:DataFinal, :HoraFinal) BETWEEN
              TIMESTAMP(DataInicial, HoraInicial) AND TIMESTAMP(DataFinal, HoraFinal)) OR
           (TIMESTAMP(DataInicial, HoraInicial) BETWEEN
              TIMESTAMP(:DataInicial, :HoraInicial) AND TIMESTAMP(:DataFinal, :HoraFinal)) OR
           (TIMESTAMP(DataFinal, HoraFinal) BETWEEN
              TIMESTAMP(:DataInicial, :HoraInicial) AND TIMESTAMP(:DataFinal, :HoraFinal)))))"),
                                   {{"Id", id.IsNull() ? 0 : id.AsInteger()},
                                    {"DataInicial", dataInicial.Value(), ftDate},
                                    {"HoraInicial", horaInicial.Value(), ftTime},
                                    {"DataFinal", dataFinal.Value(), ftDate},
                                    {"HoraFinal", horaFinal.Value(), ftTime}})
                              .toInt()
                          == 1;
    if (sobrepoe)
        RaiseError(QStringLiteral("A vigência informada inclui datas que já estão em outra vigência."));
}

// Handles text typed in the Localidade_Id column. Empty text clears the id and the three
// descriptive columns together. Text that is not a whole number, or an id that is not registered,
// raises an error.
void TFCadHorarioVerao::LocalidadeSetText(const QString& Texto)
{
    static const char* const campos[] = {"Localidade_Id", "Localidade_Nome", "UF_Sigla", "Pais_Nome"};
    const QString t = Texto.trimmed();
    if (t.isEmpty()) {
        for (const char* c : campos)
            dsLocalidade->ForceValue(QLatin1String(c), Variant());
        return;
    }
    Field& campo = dsLocalidade->FieldByName(QStringLiteral("Localidade_Id"));
    const std::optional<int> id = TryStrToInt(t);
    if (!id)
        RaiseFieldErrorFmt(&campo, SMsgValorInvalido, {campo.DisplayLabel()});
    auto q = KyOpenQuery(*dsLocalidade->Connection(), QStringLiteral(R"(
        SELECT Localidade.Nome, UF.Sigla, Pais.Nome AS Pais_Nome
          FROM Localidade
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
          LEFT JOIN Pais ON Pais.Id = UF.Pais_Id
         WHERE Localidade.Id = :Id)"),
                         {{"Id", *id}});
    if (q->IsEmpty())
        RaiseErrorFmt(QStringLiteral("Localidade não cadastrada ou indisponivel: %d"), {*id});
    // Reached only after the lookup found a row, so a refused text leaves the earlier values
    // untouched.
    dsLocalidade->ForceValue(QStringLiteral("Localidade_Id"), Variant(*id));
    dsLocalidade->ForceValue(QStringLiteral("Localidade_Nome"), q->FieldByName("Nome").Value());
    dsLocalidade->ForceValue(QStringLiteral("UF_Sigla"), q->FieldByName("Sigla").Value());
    dsLocalidade->ForceValue(QStringLiteral("Pais_Nome"), q->FieldByName("Pais_Nome").Value());
}

// Fills the row from the search instead of typed text. The search comes first, so cancelling it
// does not put the row into edit mode.
void TFCadHorarioVerao::grdLocalidadeEditButtonClick()
{
    TLocalidade l;
    if (!GetBusca().Localidade(l))
        return;
    // Edit is called only from browse; a row already being inserted or changed stays in that state
    // and receives the values.
    if (dsLocalidade->State() == TDataSetState::dsBrowse)
        dsLocalidade->Edit();
    dsLocalidade->ForceValue(QStringLiteral("Localidade_Id"), Variant(l.Id));
    dsLocalidade->ForceValue(QStringLiteral("Localidade_Nome"), Variant(l.Nome));
    dsLocalidade->ForceValue(QStringLiteral("UF_Sigla"), Variant(l.UF_Sigla));
    dsLocalidade->ForceValue(QStringLiteral("Pais_Nome"), Variant(l.Pais_Nome));
}

void TFCadHorarioVerao::navMestreLocalizarClick()
{
    THorarioVerao h;
    if (!GetBusca().HorarioVerao(h))
        return;
    Filtrar(dsMestre, QStringLiteral("HorarioVerao.Id = ") + QString::number(h.Id));
}

void TFCadHorarioVerao::navLocalidadeAdicionarUFClick()
{
    // Stands first, before the search opens and before the period's id is read below.
    VerificarSalvar();
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    const int periodo = dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    // Remembers the current row, as new localities may land before it in the list's order by
    // country, state and name. It stays null when the list is closed.
    const Variant atual = dsLocalidade->Active() ? dsLocalidade->FieldByName(QStringLiteral("Id")).Value() : Variant();
    TKyWaitDlg espera;
    espera.setShowCancel(false);
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    grdLocalidade->setUpdatesEnabled(false);
    // Runs on leaving the method, by return or by exception, so the grid does not stay frozen nor
    // the wait window open. Being declared after espera and atual, it is destroyed before them and
    // can still use both.
    auto restaurar = qScopeGuard([&] {
        grdLocalidade->setUpdatesEnabled(true);
        espera.Close();
        // The list shows what the database holds: all of the state, or none of it.
        if (dsLocalidade->Active()) {
            dsLocalidade->ReOpen();
            if (!atual.isNullOrUnassigned())
                dsLocalidade->Locate(QStringLiteral("Id"), atual);
        }
    });
    AdicionarLocalidadesUF(*dsLocalidade->Connection(), periodo, uf.Id);
}

// Looks the code up and rewrites both descriptive edits on each call. An empty or unknown code
// leaves them blank, and btnFiltrarClick relies on that blank name to tell that the state was not
// found.
void TFCadHorarioVerao::edtUFValidar()
{
    const QString sigla = edtUF->Text().trimmed();
    QString nome, pais;
    if (!sigla.isEmpty()) {
        auto q = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
            SELECT UF.Nome AS UF_Nome, Pais.Nome AS Pais_Nome
              FROM UF
              JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id
              JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id
             WHERE UF.Sigla = :Sigla)"),
                             {{"Sigla", sigla}});
        if (!q->IsEmpty()) {
            nome = q->FieldByName("UF_Nome").AsString();
            pais = q->FieldByName("Pais_Nome").AsString();
        }
    }
    edtUF_Nome->setText(nome);
    edtPais_Nome->setText(pais);
}

// Builds the list's filter from whichever of the two edits is filled, and refuses when both are
// empty. With SP and Cam typed, the condition is UF.Sigla = :FiltroUF AND Localidade.Nome LIKE
// :FiltroNome ESCAPE '!', with the name bound as Cam%.
void TFCadHorarioVerao::btnFiltrarClick()
{
    // Enter filters while the focus is still in the edit, so the name shown may belong to an
    // earlier code until it is looked up again.
    edtUFValidar();
    const QString sigla = edtUF->Text().trimmed();
    const QString nome = edtLocalidade_Nome->Text().trimmed();
    if (!sigla.isEmpty() && edtUF_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtUF, QStringLiteral("Unidade federativa não cadastrada ou indisponível: %s"), {sigla});
    QStringList partes;
    if (!sigla.isEmpty())
        partes << QStringLiteral("UF.Sigla = :FiltroUF");
    if (!nome.isEmpty())
        partes << QStringLiteral("Localidade.Nome LIKE :FiltroNome ESCAPE '!'");
    if (partes.isEmpty())
        RaiseControlError(edtUF, QStringLiteral("Parâmetros insuficientes para esta operação."));
    // Added only when absent, since the same dataset is filtered again and again. Both parameters
    // are given values even if the condition uses just one.
    for (const char* p : {"FiltroUF", "FiltroNome"})
        if (!dsLocalidade->Params().FindParam(p))
            dsLocalidade->Params().Add(QLatin1String(p));
    dsLocalidade->ParamByName("FiltroUF").setAsString(sigla);
    dsLocalidade->ParamByName("FiltroNome").setAsString(PrefixoLike(nome));
    Filtrar(dsLocalidade, partes.join(QStringLiteral(" AND ")));
}

TFCadHorarioVerao* ExibirCadHorarioVerao()
{
    return ShowForm<TFCadHorarioVerao>(nullptr);
}
