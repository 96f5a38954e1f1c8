/*
 * Edits frequencies whose rule lives in a joined table. Descrever defines the columns and hooks
 * the dataset's events, and Ligar adds the grid and the dependent periods. A post passes through
 * VerificarSalvar, then Gravar writes the Frequencia row, its periods and the audit before the
 * link row itself is written. A deleted link's Frequencia row goes last, in AfterUpdate.
 */
#include "uListaFrequencias.h"

#include "KyDBGrid.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "uEvento.h"

#include <deque>

namespace {

const char* const kRotulosDias[7] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};

// Serves both the grid's pick list and the default typing rule, so the two offer the same items in
// the same order.
QStringList RegrasFeriado()
{
    return {QStringLiteral("Incluir"), QStringLiteral("Excluir"), QStringLiteral("Ignorar")};
}

} // namespace

TListaFrequencias::TListaFrequencias(TKyZDataSet* DS, const char* Tabela, const char* ColunaDono,
                                     const TMembroVigencia& Periodos, QObject* Parent)
    : QObject(Parent), FDS(DS), FTabela(Tabela), FColunaDono(ColunaDono), FPeriodos(Periodos)
{
}

void TListaFrequencias::Descrever(FieldSetTextEvent Feriado)
{
    TEvento& evento = GetEvento();
    const QByteArray id = FTabela + ".Id";
    const QByteArray dono = FTabela + '.' + FColunaDono;
    const QByteArray frequencia = FTabela + ".Frequencia_Id";
    const QByteArray juncao = "JOIN Frequencia ON Frequencia.Id = " + frequencia;
    // clang-format off
    FDS->Metadata().Describe({.TableName = FTabela.constData(), .Joins = juncao.constData(), .Order = id.constData()}, {
        {.FieldName = "Id", .Origin = id.constData(), .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = FColunaDono.constData(), .Origin = dono.constData(), .DataType = ftInteger,
         .Flags = ffInsert | ffHide | ffHistory},
        {.FieldName = "Frequencia_Id", .Origin = frequencia.constData(), .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
    });
    // clang-format on
    std::deque<QByteArray> origens;
    // The weekday columns follow kDiasFrequencia, and kRotulosDias must keep that same order,
    // Sunday first, or a label would sit over another day's value. The deque leaves earlier
    // elements in place as it grows, so the pointers already handed over stay valid.
    for (int i = 0; i < 7; ++i) {
        origens.push_back(QByteArray("Frequencia.") + kDiasFrequencia[i]);
        FDS->Metadata().AddFields({
            {.FieldName = kDiasFrequencia[i],
             .Origin = origens.back().constData(),
             .DataType = ftInteger,
             .DisplayLabel = kRotulosDias[i],
             .DisplayWidth = 8,
             .DefaultValue = 0,
             .Flags = ffRequired,
             .OnGetText = std::bind_front(&TEvento::BooleanFieldsGetText, &evento),
             .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        });
    }
    // An owner that passes no setter gets typing matched against the three rules, with surrounding
    // blanks dropped.
    if (!Feriado)
        Feriado = [&evento](Field& f, const QString& t) { evento.EnumSetText(f, t.trimmed(), RegrasFeriado()); };
    FDS->Metadata().AddFields({
        {.FieldName = "Feriado",
         .Origin = "Frequencia.Feriado",
         .DataType = ftString,
         .Size = 10,
         .DisplayLabel = "Feriado",
         .DisplayWidth = 10,
         .DefaultValue = "Ignorar",
         .Flags = ffRequired,
         .OnSetText = std::move(Feriado)},
    });
    // Refuses early, before the user starts changing a row. Bulk mode (Tag = 1) skips this test,
    // but Gravar repeats it for every write, bulk or not.
    const auto guardar = [this](DataSet&) {
        if (VerificarAlterar && FDS->Tag != 1)
            VerificarAlterar();
    };
    FDS->BeforeInsert = guardar;
    FDS->BeforeEdit = guardar;
    FDS->BeforeDelete = guardar;
    FDS->BeforePost = [this](DataSet&) { VerificarSalvar(); };
    FDS->BeforeUpdate = [this](DataSet&, TUpdateKind kind) { Gravar(kind); };
    // The link row still names its Frequencia row until it is deleted, so the shared row can go
    // only now, after the link's own delete.
    FDS->AfterUpdate = [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            ExcluirFrequencia(*FDS->Connection(), FDS->FieldByName(QStringLiteral("Frequencia_Id")).AsInteger());
        if (FDS->Tag != 1 && DepoisGravar)
            DepoisGravar();
    };
}

void TListaFrequencias::Ligar(TKyDBGrid* Grade, TKyZDataSet* Periodos)
{
    FGrade = Grade;
    FDSPeriodos = Periodos;
    // Read once here, so Maiusculas must be set before Ligar for the grid to type in capitals;
    // VerificarSalvar reads it again at each post.
    if (Maiusculas)
        Grade->setCharCase(ecUpperCase);
    FDS->AfterOpen = [this](DataSet&) { FGrade->SetPickList(QStringLiteral("Feriado"), RegrasFeriado()); };
    // Gravar deleted the frequency's periods directly in the database, so the period list has to
    // be read again to stop showing them.
    FDS->AfterDelete = [this](DataSet&) {
        if (FDSPeriodos && FDSPeriodos->Active())
            FDSPeriodos->RefreshAll();
    };
}

TRegraFrequencia TListaFrequencias::Regra() const
{
    TRegraFrequencia regra;
    for (std::size_t i = 0; i < 7; ++i)
        regra.Dias[i] = FDS->FieldByName(QLatin1String(kDiasFrequencia[i])).AsInteger();
    regra.Feriado = FDS->FieldByName(QStringLiteral("Feriado")).AsString();
    return regra;
}

// Runs before each post: the shared rule check first, then the registry's own, and the
// upper-casing last. Both checks therefore see the holiday rule as typed, while Gravar later
// stores it in capitals. A null rule stays null.
void TListaFrequencias::VerificarSalvar()
{
    VerificarRegraFrequencia(Regra());
    if (VerificarMembro)
        VerificarMembro();
    if (Maiusculas) {
        Field& feriado = FDS->FieldByName(QStringLiteral("Feriado"));
        if (!feriado.IsNull())
            feriado.setAsString(feriado.AsString().toUpper());
    }
}

// The rule columns belong to the shared Frequencia row, which the list writes itself: their audit
// rows are written here, in the shape a post writes them, under that row's own key.
void TListaFrequencias::Auditar(const QString& Operacao, int Frequencia_Id, bool SoAlterados)
{
    QStringList campos;
    for (const char* dia : kDiasFrequencia)
        campos << QLatin1String(dia);
    campos << QStringLiteral("Feriado");
    // With SoAlterados only touched columns leave a row: ticking just one weekday writes one audit
    // row, while an insert or a delete writes eight, the seven days and Feriado.
    for (const QString& nome : campos) {
        if (SoAlterados && !FDS->FieldModified(nome))
            continue;
        const Field& f = FDS->FieldByName(nome);
        // The SELECT reads no table: it hands back the key and value bound to it, giving a single
        // audit row per column.
        KyAuditarEmLote(*FDS->Connection(), Operacao, QStringLiteral("Frequencia"), nome, f.DataType(),
                        QStringLiteral("SELECT :Chave AS Chave, :Valor AS Valor"),
                        {{"Chave", Frequencia_Id}, {"Valor", f.AsString()}});
    }
}

// Runs before the link row is written and does the part the dataset can't do itself, since the
// rule columns come from a join. The owner's freeze is tested again because it may have changed
// since the edit began.
void TListaFrequencias::Gravar(int Kind)
{
    if (VerificarAlterar)
        VerificarAlterar();
    SqlConnection& c = *FDS->Connection();
    const int frequencia = FDS->FieldByName(QStringLiteral("Frequencia_Id")).AsInteger();
    if (Kind == ukDelete) {
        // Periods hang from the frequency, so they go first; AfterUpdate removes the Frequencia
        // row once the link is gone.
        ExcluirVigenciasDono(c, FPeriodos, frequencia);
        Auditar(QStringLiteral("Exclusao"), frequencia, false);
        return;
    }
    if (Kind == ukInsert) {
        // The Frequencia row must exist before the link that points to it. Its new id is forced
        // into the field, which is read-only to ordinary edits, so that the link row is inserted
        // with it.
        const int id = InserirFrequencia(c, Regra());
        FDS->ForceValue(QStringLiteral("Frequencia_Id"), Variant(id));
        Auditar(QStringLiteral("Inclusao"), id, false);
        return;
    }
    Auditar(QStringLiteral("Alteracao"), frequencia, true);
    AlterarFrequencia(c, frequencia, Regra());
}
