/*
 * Queries the fare validities of an authority, their coefficients and the authority's own rows of
 * a type, and copies add-ons between validities, all through the connection the caller passes in.
 * Apart from the locking form of the coefficient check, the reads take no lock and hand back plain
 * structs. The copy does the real work: it locks the destination, collects the keys already there,
 * picks the source rows whose key is new, inserts them in blocks, then audits what it inserted
 * before committing. Its steps depend on that order, because both the key comparison and the audit
 * query count on nobody else adding rows to the destination meanwhile.
 */
#include "VigenciasTarifa.h"

#include "Exception.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

#include <set>
#include <tuple>

namespace {

// Source rows copied per statement.
constexpr std::size_t Bloco = 200;

// The callback defaults to an empty std::function, and calling an empty one throws
// std::bad_function_call, hence the test. What the callback itself throws passes straight through,
// which is how a caller stops the copy.
void avisar(const TProgressoCopia& p, int posicao, int total)
{
    if (p)
        p(posicao, total);
}

} // namespace

std::vector<TVigenciaTarifaData> VigenciasPoderConcedente(SqlConnection& Conexao, int PoderConcedente_Id)
{
    std::vector<TVigenciaTarifaData> r;
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Id, VigenciaTarifaData FROM VigenciaTarifa
         WHERE PoderConcedente_Id = :PoderConcedente_Id
         ORDER BY VigenciaTarifaData DESC)"),
                         {{"PoderConcedente_Id", PoderConcedente_Id}});
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("Id").AsInteger(), q->FieldByName("VigenciaTarifaData").AsDateTime()});
    return r;
}

// The two forms answer the same question, but only the locking one has a lasting effect. Its lock
// lives as long as the surrounding transaction, so the caller must have opened one for Travar to
// mean anything.
bool VigenciaTemCoeficientes(SqlConnection& Conexao, int VigenciaTarifa_Id, bool Travar)
{
    const SqlBinds vigencia{{"VigenciaTarifa_Id", VigenciaTarifa_Id}};
    // The locking form selects a real row, so no row gives a null scalar and means there are no
    // coefficients.
    if (Travar)
        return !KyScalar(Conexao, QStringLiteral(R"(
            SELECT Id FROM CoeficienteTarifario WHERE VigenciaTarifa_Id = :VigenciaTarifa_Id LIMIT 1 FOR UPDATE)"),
                         vigencia)
                    .isNull();
    // This form yields one row in either case, holding 1 or 0, so the number is compared instead
    // of testing for null.
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT IF(EXISTS(SELECT 1 FROM CoeficienteTarifario
         WHERE VigenciaTarifa_Id = :VigenciaTarifa_Id), 1, 0))"),
                    vigencia)
               .toInt()
           == 1;
}

namespace {

// The authority's row of a type: Tabela the authority's table of it (VeiculoPoderConcedente,
// PisoPoderConcedente), Tipo the table of the types, Descricao the type's description column.
std::optional<TTipoDoPoder> tipoDoPoder(SqlConnection& c, const char* Tabela, const char* Tipo, const char* Descricao,
                                        int PoderConcedente_Id, int Id)
{
    // Table and column names cannot be bound as parameters, so they are put into the text and only
    // the ids are bound. With "PisoPoderConcedente" and "TipoPiso" the join reads TipoPiso.Id =
    // PisoPoderConcedente.TipoPiso_Id, so a type table must share its name with the foreign key's
    // prefix. The condition on the type's Id drops rows without a type, in spite of the LEFT JOIN.
    auto q = KyOpenQuery(c,
                         QStringLiteral(R"(
        SELECT %1.Id, %2.%3
          FROM %1
          LEFT JOIN %2 ON %2.Id = %1.%2_Id
         WHERE %1.PoderConcedente_Id = :PoderConcedente_Id
           AND %2.Id = :Id)")
                             .arg(QLatin1String(Tabela), QLatin1String(Tipo), QLatin1String(Descricao)),
                         {{"PoderConcedente_Id", PoderConcedente_Id}, {"Id", Id}});
    if (q->IsEmpty())
        return std::nullopt;
    // Fields are read by position because the description column has a different name for each
    // caller. If several rows match, the first one is used.
    return TTipoDoPoder{q->FieldAt(0).AsInteger(), q->FieldAt(1).AsString()};
}

} // namespace

std::optional<TTipoDoPoder> VeiculoDoPoderConcedente(SqlConnection& Conexao, int PoderConcedente_Id, int TipoVeiculo_Id)
{
    return tipoDoPoder(Conexao, "VeiculoPoderConcedente", "TipoVeiculo", "Descricao_Empresa", PoderConcedente_Id,
                       TipoVeiculo_Id);
}

std::optional<TTipoDoPoder> PisoDoPoderConcedente(SqlConnection& Conexao, int PoderConcedente_Id, int TipoPiso_Id)
{
    return tipoDoPoder(Conexao, "PisoPoderConcedente", "TipoPiso", "Descricao", PoderConcedente_Id, TipoPiso_Id);
}

std::vector<TCoeficienteReajustado> CoeficientesReajustados(SqlConnection& Conexao, int PoderConcedente_Id,
                                                            int VigenciaTarifa_Id, double Percentual)
{
    // The inner join ties the validity to the authority, so a validity of another authority yields
    // no rows and ends in the same exception as one without coefficients. The left joins keep a
    // coefficient in the list even when its vehicle or floor row is not found.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT CoeficienteTarifario.VeiculoPoderConcedente_Id, TipoVeiculo.Id AS TipoVeiculo_Id,
               TipoVeiculo.Descricao_Empresa AS TipoVeiculo_Descricao, CoeficienteTarifario.PisoPoderConcedente_Id,
               TipoPiso.Id AS TipoPiso_Id, TipoPiso.Descricao AS TipoPiso_Descricao, CoeficienteTarifario.Valor
          FROM CoeficienteTarifario
          JOIN VigenciaTarifa ON VigenciaTarifa.Id = CoeficienteTarifario.VigenciaTarifa_Id
          LEFT JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = CoeficienteTarifario.VeiculoPoderConcedente_Id
          LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
          LEFT JOIN PisoPoderConcedente ON PisoPoderConcedente.Id = CoeficienteTarifario.PisoPoderConcedente_Id
          LEFT JOIN TipoPiso ON TipoPiso.Id = PisoPoderConcedente.TipoPiso_Id
         WHERE VigenciaTarifa.PoderConcedente_Id = :PoderConcedente_Id
           AND VigenciaTarifa.Id = :VigenciaTarifa_Id
         ORDER BY CoeficienteTarifario.Id)"),
                         {{"PoderConcedente_Id", PoderConcedente_Id}, {"VigenciaTarifa_Id", VigenciaTarifa_Id}});
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    std::vector<TCoeficienteReajustado> r;
    for (q->First(); !q->Eof(); q->Next()) {
        // The percentage is a whole-number rate, not a fraction: a value of 2 with Percentual 10
        // becomes 2 + 2 x 10 / 100 = 2.2, and with -10 it becomes 1.8.
        const double valor = q->FieldByName("Valor").AsFloat();
        r.push_back({q->FieldByName("VeiculoPoderConcedente_Id").AsInteger(),
                     q->FieldByName("TipoVeiculo_Id").AsInteger(), q->FieldByName("TipoVeiculo_Descricao").AsString(),
                     q->FieldByName("PisoPoderConcedente_Id").AsInteger(), q->FieldByName("TipoPiso_Id").AsInteger(),
                     q->FieldByName("TipoPiso_Descricao").AsString(), valor, valor + valor * Percentual / 100});
    }
    return r;
}

int CopiarAdicionaisTarifa(SqlConnection& Conexao, int VigenciaOrigem_Id, int VigenciaDestino_Id,
                           const TProgressoCopia& Progresso)
{
    // The transaction has to be open before the FOR UPDATE below, or the lock would not last
    // through the copy. Leaving by an exception skips the commit at the end.
    SqlTransaction tx(Conexao);
    // Two copies into one destination wait for each other, so neither misses what the other adds.
    if (KyScalar(Conexao, QStringLiteral("SELECT Id FROM VigenciaTarifa WHERE Id = :Id FOR UPDATE"),
                 {{"Id", VigenciaDestino_Id}})
            .isNull())
        throw Exception(
            QStringLiteral("Vigência de tarifa não cadastrada ou indisponível: %1").arg(VigenciaDestino_Id));

    // Both sides are read with the same text, each adding its own ending, so the key function
    // finds the same columns in either result.
    const QString SAdicionais = QStringLiteral(R"(
        SELECT Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id, Ida, Volta FROM AdicionalTarifa
         WHERE VigenciaTarifa_Id = :VigenciaTarifa_Id)");
    using TChave = std::tuple<int, int, int, int>;
    // Two add-ons are the same when these four values match. Valor is left out, so a destination
    // row with a different value still blocks the source row.
    const auto chave = [](const TKyZReadOnlyQuery& q) {
        return TChave{q.FieldByName("ItinerarioLinha_Id").AsInteger(),
                      q.FieldByName("TipoAdicionalTarifa_Id").AsInteger(), q.FieldByName("Ida").AsInteger(),
                      q.FieldByName("Volta").AsInteger()};
    };
    std::set<TChave> existentes;
    {
        // The destination's rows are locked as they are read, so the set of keys stays true until
        // the commit.
        auto d = KyOpenQuery(Conexao, SAdicionais + QStringLiteral(" FOR UPDATE"),
                             {{"VigenciaTarifa_Id", VigenciaDestino_Id}});
        for (d->First(); !d->Eof(); d->Next())
            existentes.insert(chave(*d));
    }
    // The source rows to copy, each with the count of source rows handled once it is.
    struct TCopia {
        int Id;
        int Posicao;
    };
    std::vector<TCopia> copias;
    int total = 0;
    {
        auto o = KyOpenQuery(Conexao, SAdicionais + QStringLiteral(" ORDER BY Id"),
                             {{"VigenciaTarifa_Id", VigenciaOrigem_Id}});
        // The total counts the source rows that will be passed over too, so progress is measured
        // against the whole source and not against the rows inserted.
        total = o->RecordCount();
        // insert().second is true only for a key not seen before, and the key is then remembered,
        // so duplicates inside the source are copied once, from the row with the lowest Id. With
        // five source rows whose second and fourth are already in the destination, the positions
        // kept are 1, 3 and 5.
        for (o->First(); !o->Eof(); o->Next())
            if (existentes.insert(chave(*o)).second)
                copias.push_back({o->FieldByName("Id").AsInteger(), o->RecNo()});
    }
    avisar(Progresso, 0, total);

    std::int64_t primeiro = 0;
    // Blocks bound the number of parameters per statement: 450 rows go as 0 to 199, 200 to 399 and
    // 400 to 449, the last one cut short by the min.
    for (std::size_t de = 0; de < copias.size(); de += Bloco) {
        const std::size_t ate = std::min(copias.size(), de + Bloco);
        SqlBinds binds{{"Destino_Id", VigenciaDestino_Id}};
        // The names are kept here until the statement has run, because constData() only points
        // into them.
        std::vector<QByteArray> nomes;
        nomes.reserve(ate - de);
        QStringList marcas;
        for (std::size_t k = de; k < ate; ++k) {
            // Numbering restarts in each block, so a full block uses Id0 to Id199 and the IN list
            // reads ":Id0, :Id1, ...".
            nomes.push_back("Id" + QByteArray::number(qulonglong(k - de)));
            marcas << QLatin1Char(':') + QString::fromLatin1(nomes.back());
            binds.push_back({nomes.back().constData(), copias[k].Id});
        }
        // The rows are copied inside the server by Id, so the values do not pass through the
        // program; only the validity is replaced.
        KyExecSQL(Conexao,
                  QStringLiteral("INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id,"
                                 " TipoAdicionalTarifa_Id, Valor, Ida, Volta)"
                                 " SELECT :Destino_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id, Valor, Ida, Volta"
                                 " FROM AdicionalTarifa WHERE Id IN (%1) ORDER BY Id")
                      .arg(marcas.join(QStringLiteral(", "))),
                  binds);
        // Only the first block sets this. For a multi-row INSERT MySQL reports the id generated
        // for the first row, which makes it the lower bound the audit query needs.
        if (primeiro == 0)
            primeiro = std::int64_t(Conexao.LastInsertId());
        avisar(Progresso, copias[ate - 1].Posicao, total);
    }
    // Source rows passed over after the last copied one have not been reported yet, and with
    // nothing to copy no block reported at all, so the end is announced here.
    avisar(Progresso, total, total);

    // The destination's rows from the first one inserted are this copy's: nobody else could add
    // any while it holds the destination's rows.
    if (!copias.empty()) {
        struct TAuditado {
            const char* Coluna;
            TFieldType Tipo;
        };
        // The audit is written one column at a time, each pass selecting the new rows' ids with
        // that column cast to text under the common alias Valor. A copy of 3 add-ons thus selects
        // 3 rows in each of 6 passes.
        for (const TAuditado& a :
             {TAuditado{"VigenciaTarifa_Id", ftInteger}, TAuditado{"ItinerarioLinha_Id", ftInteger},
              TAuditado{"TipoAdicionalTarifa_Id", ftInteger}, TAuditado{"Valor", ftFloat}, TAuditado{"Ida", ftInteger},
              TAuditado{"Volta", ftInteger}})
            KyAuditarEmLote(
                Conexao, QStringLiteral("Inclusao"), QStringLiteral("AdicionalTarifa"), QString::fromLatin1(a.Coluna),
                a.Tipo,
                QStringLiteral("SELECT Id AS Chave, CAST(%1 AS CHAR) AS Valor FROM AdicionalTarifa"
                               " WHERE VigenciaTarifa_Id = :Destino_Id AND Id >= :Primeiro")
                    .arg(QString::fromLatin1(a.Coluna)),
                {{"Destino_Id", VigenciaDestino_Id}, {"Primeiro", Variant(static_cast<long long>(primeiro))}});
    }
    // Committing after the audit keeps the add-ons and their audit rows together: either both
    // remain or neither does.
    tx.commit();
    return int(copias.size());
}
