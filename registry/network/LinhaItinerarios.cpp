/*
 * Derives a line's itineraries, ordered pairs of stops, from the stretches it runs, and writes
 * them with the rows that hang from them: kilometres per floor, fare add-ons, vias, toll points
 * and state-line links. Reading starts at SqlParadasLinha, whose stop order decides which pairs
 * exist, in what order, and which stored itineraries no longer fit a stretch. Each writing
 * function opens its own SqlTransaction, and those that compare stored rows with a new selection
 * first lock the line's row. Deletions are audited before the DELETE, while the rows can still be
 * read; insertions afterwards, by picking the ids above the table's previous maximum.
 */
#include "LinhaItinerarios.h"

#include "Exception.h"
#include "KyAuditoriaLote.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

// Rows written or deleted per statement.
constexpr std::size_t Bloco = 500;

// Serialises the writes of one line's derived rows between workstations.
void travarLinha(SqlConnection& c, int Linha_Id)
{
    // FOR UPDATE holds the row only until the transaction ends, so callers open their
    // SqlTransaction before calling this. A null scalar means no line has the id, and the
    // exception leaves the caller before it has written anything.
    if (KyScalar(c, QStringLiteral("SELECT Id FROM Linha WHERE Id = :Linha_Id FOR UPDATE"), {{"Linha_Id", Linha_Id}})
            .isNull())
        throw Exception(QStringLiteral("Linha não cadastrada ou indisponível: %1").arg(Linha_Id));
}

void progresso(const TProgressoLinha& p, const QString& fase, int pos, int max)
{
    // An empty callback is allowed; callers pass theirs through without testing it.
    if (p)
        p(fase, pos, max);
}

// One audited column: its name goes into the SQL text as it stands, its type goes along to the
// audit writer.
struct TAuditado {
    const char* Coluna;
    TFieldType Tipo;
};

// Position is not among the audited columns, so moving an itinerary to another place writes no
// audit row.
const TAuditado AuditItinerario[] = {
    {"Linha_Id", ftInteger}, {"SeccionamentoInicial_Id", ftInteger}, {"SeccionamentoFinal_Id", ftInteger}};
const TAuditado AuditKmPiso[] = {
    {"ItinerarioLinha_Id", ftInteger}, {"PisoPoderConcedente_Id", ftInteger}, {"Km", ftFloat}};
const TAuditado AuditAdicional[] = {{"ItinerarioLinha_Id", ftInteger},
                                    {"VigenciaTarifa_Id", ftInteger},
                                    {"TipoAdicionalTarifa_Id", ftInteger},
                                    {"Valor", ftFloat},
                                    {"Ida", ftInteger},
                                    {"Volta", ftInteger}};

// The audit rows of the audited columns of Tabela for the rows the condition selects.
template <std::size_t N> void auditar(SqlConnection& c, const char* operacao, const char* tabela,
                                      const TAuditado (&colunas)[N], const QString& condicao,
                                      const SqlBinds& binds = {})
{
    // The audit rows come from a SELECT over the live table, so this must run before a DELETE and
    // after an INSERT with a condition that picks exactly the same rows. Table, columns and
    // condition become SQL text; values belong in the binds.
    std::vector<TKyAtributoAuditado> atributos;
    QString valores;
    for (const TAuditado& a : colunas) {
        atributos.push_back({QString::fromLatin1(a.Coluna), a.Tipo});
        // The size is read after the push_back, so the aliases count from 1: the three columns of
        // AuditKmPiso come out as Valor1, Valor2 and Valor3, in the order of the attributes handed
        // over beside them.
        valores += QStringLiteral(", CAST(%1 AS CHAR) AS Valor%2").arg(QLatin1String(a.Coluna)).arg(atributos.size());
    }
    KyAuditarAtributosEmLote(
        c, QString::fromLatin1(operacao), QString::fromLatin1(tabela), atributos,
        QStringLiteral("SELECT Id AS Chave%1 FROM %2 WHERE %3").arg(valores, QString::fromLatin1(tabela), condicao),
        binds);
}

// Deletes the itineraries with what hangs from them, audited, in blocks.
void excluirItinerarios(SqlConnection& c, const std::vector<int>& ids, const TProgressoLinha& p, const QString& fase,
                        int& pos, int max)
{
    // With 1200 ids the blocks are 0 to 500, 500 to 1000 and 1000 to 1200. With no ids the body
    // never runs, which matters because an empty IN () is not valid SQL.
    for (std::size_t de = 0; de < ids.size(); de += Bloco) {
        const std::size_t ate = std::min(ids.size(), de + Bloco);
        const QString lista = ListaIdsSql(ids, de, ate);
        // The rows that point at the itineraries go first and the itineraries last, so no
        // kilometre or add-on row is left without its itinerary. Each DELETE reuses the condition
        // of the audit just before it.
        const QString dosItinerarios = QStringLiteral("ItinerarioLinha_Id IN (%1)").arg(lista);
        auditar(c, "Exclusao", "KmPisoTrecho", AuditKmPiso, dosItinerarios);
        KyExecSQL(c, QStringLiteral("DELETE FROM KmPisoTrecho WHERE ") + dosItinerarios);
        auditar(c, "Exclusao", "AdicionalTarifa", AuditAdicional, dosItinerarios);
        KyExecSQL(c, QStringLiteral("DELETE FROM AdicionalTarifa WHERE ") + dosItinerarios);
        const QString proprios = QStringLiteral("Id IN (%1)").arg(lista);
        auditar(c, "Exclusao", "ItinerarioLinha", AuditItinerario, proprios);
        KyExecSQL(c, QStringLiteral("DELETE FROM ItinerarioLinha WHERE ") + proprios);
        // The counter belongs to the caller, who may start it above zero to count itineraries
        // already dealt with.
        pos += int(ate - de);
        progresso(p, fase, pos, max);
    }
}

std::int64_t maiorId(SqlConnection& c, const char* tabela)
{
    // Taken just before an insertion, this is the mark that separates the new rows from the old;
    // an empty table gives 0. It covers the whole table and not one line, so the audit conditions
    // also name the line.
    return KyScalar(c, QStringLiteral("SELECT IFNULL(MAX(Id), 0) FROM %1").arg(QString::fromLatin1(tabela))).toInt();
}

} // namespace

// Takes the half-open range from De up to but not including Ate: for ids 7, 9, 12 with De 1 and
// Ate 3 the text is "9,12". Ate must not pass the size of the vector, and an empty range gives an
// empty text that cannot go inside IN ().
QString ListaIdsSql(const std::vector<int>& Ids, std::size_t De, std::size_t Ate)
{
    QStringList l;
    for (std::size_t i = De; i < Ate; ++i)
        l << QString::number(Ids[i]);
    return l.join(QLatin1Char(','));
}

QString SqlParadasLinha()
{
    // OrdemKm makes ascending order the order of travel. A stretch run from km 100 down to km 40
    // with a stop at km 70 gives -100, -70, -40, so the start still sorts first. LEAST and
    // GREATEST are needed because BETWEEN matches nothing when its bounds are reversed. Both ends
    // are included, so a section where two stretches meet appears once in each. The text is also
    // embedded as a subquery in ItinerariosSemTrecho, so it must stay a single SELECT with
    // :Linha_Id as its parameter.
    return QStringLiteral(R"(
        SELECT Trecho.Id AS Trecho_Id,
               IF(Inicial.KmPercurso < Final.KmPercurso, ComplementoRota.KmPercurso, -ComplementoRota.KmPercurso) AS OrdemKm,
               Seccionamento.Id AS Secc_Id, Seccionamento.Codigo AS Secc_Codigo, Seccionamento.Nome AS Secc_Nome
          FROM ItinerarioLinhaRota AS Trecho
          JOIN ComplementoRota AS Inicial ON Inicial.Id = Trecho.ComplementoRotaInicial_Id
          JOIN ComplementoRota AS Final ON Final.Id = Trecho.ComplementoRotaFinal_Id
          JOIN ComplementoRota ON ComplementoRota.Rota_Id = Trecho.Rota_Id
               AND ComplementoRota.KmPercurso BETWEEN LEAST(Inicial.KmPercurso, Final.KmPercurso)
                                                  AND GREATEST(Inicial.KmPercurso, Final.KmPercurso)
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE Trecho.Linha_Id = :Linha_Id
         ORDER BY Trecho.Id, OrdemKm)");
}

std::vector<TParadaLinha> ParadasLinha(SqlConnection& Conexao, int Linha_Id)
{
    std::vector<TParadaLinha> r;
    auto q = KyOpenQuery(Conexao, SqlParadasLinha(), {{"Linha_Id", Linha_Id}});
    // The fields are looked up by name once and reused for every row, as the same references
    // follow the query's current record.
    Field& trecho = q->FieldByName("Trecho_Id");
    Field& ordem = q->FieldByName("OrdemKm");
    Field& id = q->FieldByName("Secc_Id");
    Field& codigo = q->FieldByName("Secc_Codigo");
    Field& nome = q->FieldByName("Secc_Nome");
    // The rows keep the SQL order, by stretch and then by travel; ParesItinerario and SecoesLinha
    // rely on it.
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({trecho.AsInteger(), ordem.AsFloat(), id.AsInteger(), codigo.AsString(), nome.AsString()});
    return r;
}

// Lists each pair of sections the line can serve, from an earlier stop to a later one, crossing
// from one stretch to the next. With stops A, B on the first stretch and B, C on the second, the
// result is A-B, A-C, B-C, numbered 1 to 3. Nothing is written; the caller chooses among the pairs
// and hands them to GravarItinerarios.
std::vector<TParItinerario> ParesItinerario(SqlConnection& Conexao, int Linha_Id)
{
    const std::vector<TParadaLinha> paradas = ParadasLinha(Conexao, Linha_Id);
    // Id of the stored itinerary by its pair of sections, so each generated pair can tell whether
    // it already exists.
    std::map<std::pair<int, int>, int> existentes;
    {
        auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
            SELECT Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id FROM ItinerarioLinha WHERE Linha_Id = :Linha_Id)"),
                             {{"Linha_Id", Linha_Id}});
        for (q->First(); !q->Eof(); q->Next())
            existentes[{q->FieldByName("SeccionamentoInicial_Id").AsInteger(),
                        q->FieldByName("SeccionamentoFinal_Id").AsInteger()}] = q->FieldByName("Id").AsInteger();
    }
    std::vector<TParItinerario> pares;
    std::set<std::pair<int, int>> vistos;
    for (std::size_t i = 0; i < paradas.size(); ++i)
        for (std::size_t j = i + 1; j < paradas.size(); ++j) {
            const TParadaLinha& a = paradas[i];
            const TParadaLinha& b = paradas[j];
            // The same section comes up twice where stretches meet, and an itinerary from a
            // section to itself is not offered.
            if (a.Seccionamento_Id == b.Seccionamento_Id)
                continue;
            // The stops are already sorted, so what this drops is ties: two sections at the same
            // kilometre of one stretch, where neither comes before the other. ItinerariosSemTrecho
            // applies the same test in SQL, and the two must agree, or a pair offered here would
            // be listed there as having no stretch.
            if (!(b.Trecho_Id > a.Trecho_Id || (b.Trecho_Id == a.Trecho_Id && b.OrdemKm > a.OrdemKm)))
                continue;
            const std::pair<int, int> chave{a.Seccionamento_Id, b.Seccionamento_Id};
            // The first occurrence of a pair fixes its place in the list; later ones, through
            // another stretch or a repeated stop, are dropped.
            if (!vistos.insert(chave).second)
                continue;
            const auto e = existentes.find(chave);
            // The size is read before the row is added, so numbering starts at 1 without gaps. An
            // id of 0 marks a pair that is not yet an itinerary of the line.
            pares.push_back({double(pares.size() + 1), a.Seccionamento_Id, a.Codigo, a.Nome, b.Seccionamento_Id,
                             b.Codigo, b.Nome, e == existentes.end() ? 0 : e->second});
        }
    return pares;
}

std::unique_ptr<TKyZReadOnlyQuery> ItinerariosSemTrecho(SqlConnection& Conexao, int Linha_Id)
{
    // Lists the stored itineraries for which no start stop precedes an end stop on the current
    // stretches, for instance after a stretch was changed. The order test is written out in the
    // join, so it does not depend on the ORDER BY inside Parada. The LEFT JOINs keep an itinerary
    // in the list even when one of its sections cannot be found. The caller receives the open
    // query and owns it.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        WITH Parada AS ()") + SqlParadasLinha()
                             + QStringLiteral(R"()
        SELECT Origem.Nome AS Origem, Destino.Nome AS Destino
          FROM ItinerarioLinha
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = ItinerarioLinha.SeccionamentoInicial_Id
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = ItinerarioLinha.SeccionamentoFinal_Id
         WHERE ItinerarioLinha.Linha_Id = :Linha_Id
           AND NOT EXISTS(SELECT 1 FROM Parada AS A
                            JOIN Parada AS B ON B.Trecho_Id > A.Trecho_Id
                                 OR (B.Trecho_Id = A.Trecho_Id AND B.OrdemKm > A.OrdemKm)
                           WHERE A.Secc_Id = ItinerarioLinha.SeccionamentoInicial_Id
                             AND B.Secc_Id = ItinerarioLinha.SeccionamentoFinal_Id)
         ORDER BY ItinerarioLinha.Position, ItinerarioLinha.Id)"),
                         {{"Linha_Id", Linha_Id}});
    q->FieldByName("Origem").setDisplayLabel(QStringLiteral("Origem"));
    q->FieldByName("Destino").setDisplayLabel(QStringLiteral("Destino"));
    return q;
}

// Makes the line's itineraries match the selection: pairs not chosen are deleted with their
// dependent rows, kept ones keep their id and so their kilometres and add-ons, and new ones are
// inserted. The order of the vector alone decides the positions; the number carried by each pair
// is not read.
TGravacaoItinerarios GravarItinerarios(SqlConnection& Conexao, int Linha_Id,
                                       const std::vector<TParItinerario>& Selecionados,
                                       const TProgressoLinha& Progresso)
{
    TGravacaoItinerarios r;
    SqlTransaction tx(Conexao);
    travarLinha(Conexao, Linha_Id);
    struct Existente {
        int Id;
        double Posicao;
        bool PosicaoNula;
    };
    std::map<std::pair<int, int>, Existente> existentes;
    {
        // The rows are read again under the lock instead of trusting the ids in the selection,
        // which may have been listed before another workstation saved.
        auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
            SELECT Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position
              FROM ItinerarioLinha WHERE Linha_Id = :Linha_Id ORDER BY Position, Id FOR UPDATE)"),
                             {{"Linha_Id", Linha_Id}});
        for (q->First(); !q->Eof(); q->Next())
            existentes[{q->FieldByName("SeccionamentoInicial_Id").AsInteger(),
                        q->FieldByName("SeccionamentoFinal_Id").AsInteger()}] = {q->FieldByName("Id").AsInteger(),
                                                                                 q->FieldByName("Position").AsFloat(),
                                                                                 q->FieldByName("Position").IsNull()};
    }
    std::set<std::pair<int, int>> escolhidos;
    for (const TParItinerario& p : Selecionados)
        escolhidos.insert({p.SeccInicial_Id, p.SeccFinal_Id});

    const QString SRemovendo = QStringLiteral("Removendo itinerários da linha...");
    std::vector<int> removidos;
    for (const auto& [par, e] : existentes)
        if (!escolhidos.count(par))
            removidos.push_back(e.Id);
    int pos = 0;
    const int totalExistentes = int(existentes.size());
    progresso(Progresso, SRemovendo, 0, totalExistentes);
    // Removal comes before the update and the insertion, and the blocks report against the number
    // of itineraries the line had at the start.
    excluirItinerarios(Conexao, removidos, Progresso, SRemovendo, pos, totalExistentes);
    r.Removidos = int(removidos.size());

    const QString SAtualizando = QStringLiteral("Atualizando itinerários da linha...");
    const int total = int(Selecionados.size());
    progresso(Progresso, SAtualizando, 0, total);
    std::vector<std::pair<int, int>> mover; // id, new place
    // The pointers refer to elements of Selecionados, which stays unchanged for the whole call.
    std::vector<std::pair<const TParItinerario*, int>> novos;
    std::set<std::pair<int, int>> feitos;
    int i = 0;
    for (const TParItinerario& p : Selecionados) {
        // A repeated pair is skipped before the counter moves, so positions stay contiguous: A-B,
        // A-C, A-B, B-C get 1, 2, none, 3.
        if (!feitos.insert({p.SeccInicial_Id, p.SeccFinal_Id}).second)
            continue;
        ++i;
        const auto e = existentes.find({p.SeccInicial_Id, p.SeccFinal_Id});
        if (e == existentes.end())
            novos.push_back({&p, i});
        else if (e->second.PosicaoNula || e->second.Posicao != double(i))
            mover.push_back({e->second.Id, i});
    }
    pos = 0;
    for (std::size_t de = 0; de < mover.size(); de += Bloco) {
        const std::size_t ate = std::min(mover.size(), de + Bloco);
        QString casos;
        std::vector<int> ids;
        for (std::size_t k = de; k < ate; ++k) {
            // One statement moves a whole block: ids 12 and 9 going to places 1 and 4 give CASE Id
            // WHEN 12 THEN 1 WHEN 9 THEN 4 END. The WHERE must list the same ids, since a row
            // matching no WHEN would have its Position set to null.
            casos += QStringLiteral(" WHEN %1 THEN %2").arg(mover[k].first).arg(mover[k].second);
            ids.push_back(mover[k].first);
        }
        KyExecSQL(Conexao, QStringLiteral("UPDATE ItinerarioLinha SET Position = CASE Id%1 END WHERE Id IN (%2)")
                               .arg(casos, ListaIdsSql(ids, 0, ids.size())));
        pos += int(ate - de);
        progresso(Progresso, SAtualizando, pos, total);
    }
    r.Reposicionados = int(mover.size());

    // Must be read before the first INSERT, or the audit below would miss the rows of the earlier
    // blocks.
    const std::int64_t antes = maiorId(Conexao, "ItinerarioLinha");
    for (std::size_t de = 0; de < novos.size(); de += Bloco) {
        const std::size_t ate = std::min(novos.size(), de + Bloco);
        KyMultiInsert valores(Conexao, QStringLiteral("INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id,"
                                                      " SeccionamentoFinal_Id, Position)"));
        for (std::size_t k = de; k < ate; ++k)
            valores.Add({Linha_Id, novos[k].first->SeccInicial_Id, novos[k].first->SeccFinal_Id, novos[k].second});
        valores.Send();
        pos += int(ate - de);
        progresso(Progresso, SAtualizando, pos, total);
    }
    // One audit covers all the blocks. With nothing new there is nothing above the mark to record,
    // and the query is spared.
    if (!novos.empty())
        auditar(Conexao, "Inclusao", "ItinerarioLinha", AuditItinerario,
                QStringLiteral("Linha_Id = :Linha_Id AND Id > :Antes"),
                {{"Linha_Id", Linha_Id}, {"Antes", Variant(static_cast<long long>(antes))}});
    r.Incluidos = int(novos.size());
    tx.commit();
    return r;
}

// Deletes the line's itineraries that have no kilometres on any floor and returns how many went.
// The scan only collects ids; the deletions follow once it is over.
int LimparItinerariosSemPiso(SqlConnection& Conexao, int Linha_Id,
                             const std::function<bool(int ItinerarioLinha_Id)>& ExcluirTarifaManual,
                             const TProgressoLinha& Progresso)
{
    const QString SFase = QStringLiteral("Excluindo itinerários sem km por piso...");
    SqlTransaction tx(Conexao);
    travarLinha(Conexao, Linha_Id);
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT ItinerarioLinha.Id,
               EXISTS(SELECT 1 FROM KmPisoTrecho WHERE KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id) AS ExistePiso,
               EXISTS(SELECT 1 FROM TarifaManual WHERE TarifaManual.ItinerarioLinha_Id = ItinerarioLinha.Id) AS ExisteTarifa
          FROM ItinerarioLinha
         WHERE ItinerarioLinha.Linha_Id = :Linha_Id
         ORDER BY ItinerarioLinha.Position, ItinerarioLinha.Id
           FOR UPDATE)"),
                         {{"Linha_Id", Linha_Id}});
    const int total = q->RecordCount();
    progresso(Progresso, SFase, 0, total);
    std::vector<int> semPiso;
    std::vector<int> tarifasExcluir;
    int pos = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++pos;
        if (q->FieldByName("ExistePiso").AsInteger() == 0) {
            const int id = q->FieldByName("Id").AsInteger();
            // The question is asked only for an itinerary that has manual fares. The answer
            // decides about those fares alone, as the itinerary is put on the list either way;
            // without a callback the fares are left untouched. It is asked inside the transaction,
            // with the line still locked.
            if (q->FieldByName("ExisteTarifa").AsInteger() != 0 && ExcluirTarifaManual && ExcluirTarifaManual(id))
                tarifasExcluir.push_back(id);
            semPiso.push_back(id);
        }
        // The scan reports each step only until the first itinerary to delete turns up, then once
        // more at its end; from there the deletion drives the progress.
        if (semPiso.empty() || pos == total)
            progresso(Progresso, SFase, pos, total);
    }
    for (std::size_t de = 0; de < tarifasExcluir.size(); de += Bloco)
        KyExecSQL(Conexao, QStringLiteral("DELETE FROM TarifaManual WHERE ItinerarioLinha_Id IN (%1)")
                               .arg(ListaIdsSql(tarifasExcluir, de, std::min(tarifasExcluir.size(), de + Bloco))));
    // Itineraries that stay count as done: with 10 in all and 3 to delete, the deletion starts at
    // 7 and ends at 10.
    int feitos = total - int(semPiso.size());
    excluirItinerarios(Conexao, semPiso, Progresso, SFase, feitos, total);
    tx.commit();
    return int(semPiso.size());
}

void ExcluirKmAdicionaisLinha(SqlConnection& Conexao, int Linha_Id)
{
    SqlTransaction tx(Conexao);
    // The itineraries themselves stay. The subquery finds the rows in the database, so no id list
    // or blocks are needed, and both audits and both deletions share the one condition and its
    // bind.
    const QString daLinha =
        QStringLiteral("ItinerarioLinha_Id IN (SELECT Id FROM ItinerarioLinha WHERE Linha_Id = :Linha_Id)");
    const SqlBinds binds = {{"Linha_Id", Linha_Id}};
    auditar(Conexao, "Exclusao", "KmPisoTrecho", AuditKmPiso, daLinha, binds);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM KmPisoTrecho WHERE ") + daLinha, binds);
    auditar(Conexao, "Exclusao", "AdicionalTarifa", AuditAdicional, daLinha, binds);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM AdicionalTarifa WHERE ") + daLinha, binds);
    tx.commit();
}

double KmUmaDecimalPar(Currency Km)
{
    // Hundredths: the kilometres of the route are kept with two decimals at most.
    std::int64_t c = Km.raw() / 100;
    // The sign is set aside so that the remainder is never negative and a distance rounds alike in
    // both directions.
    const bool negativo = c < 0;
    if (negativo)
        c = -c;
    std::int64_t d = c / 10;
    const std::int64_t resto = c % 10;
    // A half goes to the even tenth: 12.35 has d 123 and remainder 5, and the odd 123 becomes 124,
    // giving 12.4; 12.45 has the even 124 and also gives 12.4. Above half it goes up, so 12.46
    // gives 12.5.
    if (resto > 5 || (resto == 5 && d % 2 == 1))
        ++d;
    return double(negativo ? -d : d) / 10.0;
}

// Gives a floor to the itineraries of the line that do not have it yet, and returns how many rows
// were added; existing kilometres are not changed, so a second call adds nothing. Sections at km
// 30.25 and 82.60 are 52.35 apart and are stored as 52.4. When the line has no stretch, or a
// section is not on the route of its first one, the distance is 0. The subqueries require a
// section to appear at most once on that route.
int AdicionarKmPiso(SqlConnection& Conexao, int Linha_Id, int PisoPoderConcedente_Id)
{
    SqlTransaction tx(Conexao);
    travarLinha(Conexao, Linha_Id);
    // The distance on the line's first stretch, as the floor kilometres were always given; a
    // stretch run backwards measures the same distance.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT ItinerarioLinha.Id,
               ABS(IFNULL((SELECT Final.KmPercurso FROM ComplementoRota AS Final
                            WHERE Final.Rota_Id = Primeiro.Rota_Id
                              AND Final.Seccionamento_Id = ItinerarioLinha.SeccionamentoFinal_Id)
                        - (SELECT Inicial.KmPercurso FROM ComplementoRota AS Inicial
                            WHERE Inicial.Rota_Id = Primeiro.Rota_Id
                              AND Inicial.Seccionamento_Id = ItinerarioLinha.SeccionamentoInicial_Id), 0)) AS Km
          FROM ItinerarioLinha
          LEFT JOIN (SELECT Rota_Id FROM ItinerarioLinhaRota WHERE Linha_Id = :Linha_Id ORDER BY Id LIMIT 1) AS Primeiro
               ON TRUE
         WHERE ItinerarioLinha.Linha_Id = :Linha_Id
           AND NOT EXISTS(SELECT 1 FROM KmPisoTrecho
                           WHERE KmPisoTrecho.ItinerarioLinha_Id = ItinerarioLinha.Id
                             AND KmPisoTrecho.PisoPoderConcedente_Id = :Piso_Id)
         ORDER BY ItinerarioLinha.Position, ItinerarioLinha.Id)"),
                         {{"Linha_Id", Linha_Id}, {"Piso_Id", PisoPoderConcedente_Id}});
    std::vector<std::pair<int, double>> linhas;
    for (q->First(); !q->Eof(); q->Next())
        linhas.push_back({q->FieldByName("Id").AsInteger(), KmUmaDecimalPar(q->FieldByName("Km").AsCurrency())});
    // All the rows are in memory by now, so the query is closed before writing to the table it
    // reads from.
    q.reset();
    const std::int64_t antes = maiorId(Conexao, "KmPisoTrecho");
    for (std::size_t de = 0; de < linhas.size(); de += Bloco) {
        const std::size_t ate = std::min(linhas.size(), de + Bloco);
        KyMultiInsert valores(
            Conexao, QStringLiteral("INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km)"));
        for (std::size_t k = de; k < ate; ++k)
            valores.Add({linhas[k].first, PisoPoderConcedente_Id, linhas[k].second});
        valores.Send();
    }
    // The mark alone could take in rows that others added to the table meanwhile; the floor and
    // the line narrow it to the ones inserted here.
    if (!linhas.empty())
        auditar(Conexao, "Inclusao", "KmPisoTrecho", AuditKmPiso,
                QStringLiteral("Id > :Antes AND PisoPoderConcedente_Id = :Piso_Id AND ItinerarioLinha_Id IN"
                               " (SELECT Id FROM ItinerarioLinha WHERE Linha_Id = :Linha_Id)"),
                {{"Antes", Variant(static_cast<long long>(antes))},
                 {"Piso_Id", PisoPoderConcedente_Id},
                 {"Linha_Id", Linha_Id}});
    tx.commit();
    return int(linhas.size());
}

Currency ValorReajustado(Currency Valor, Currency Reajuste)
{
    // In ten-thousandths, V + V*R/100 is v * (10^6 + r) / 10^6, rounded as a whole.
    const __int128 divisor = 1000000;
    // The product of two 64-bit amounts may not fit in 64 bits, hence the wider type. A value of
    // 10.00 raised by 5 is 100000 * 1050000 / 1000000 = 105000, or 10.50; a negative adjustment
    // lowers the value.
    const __int128 produto = __int128(Valor.raw()) * (divisor + __int128(Reajuste.raw()));
    __int128 q = produto / divisor;
    __int128 resto = produto % divisor;
    // C++ division truncates towards zero and the remainder takes the sign of the product, so the
    // correction must move away from zero on the side of that sign.
    const bool negativo = resto < 0;
    if (negativo)
        resto = -resto;
    // An exact half goes to the even neighbour: raw 5 raised by 30 gives 6.5 and stays 6, raised
    // by 10 gives 5.5 and becomes 6. Comparing twice the remainder avoids a fraction.
    if (2 * resto > divisor || (2 * resto == divisor && q % 2 != 0))
        q += negativo ? -1 : 1;
    return Currency::fromRaw(std::int64_t(q));
}

// Copies the line's fare add-ons from one validity to another, adjusted by a percentage. Add-ons
// the destination already has are kept as they are, so repeating the copy, or naming the same
// validity twice, adds nothing. Returns the number of rows added.
int CopiarAdicionais(SqlConnection& Conexao, int Linha_Id, int VigenciaOrigem_Id, int VigenciaDestino_Id,
                     int TipoAdicionalTarifa_Id, Currency Reajuste, const std::function<bool()>& ConfirmarSenha,
                     const TProgressoLinha& Progresso)
{
    SqlTransaction tx(Conexao);
    travarLinha(Conexao, Linha_Id);
    const QString SelecaoLinha = QStringLiteral(R"(
        SELECT AdicionalTarifa.ItinerarioLinha_Id, AdicionalTarifa.TipoAdicionalTarifa_Id, AdicionalTarifa.Valor,
               AdicionalTarifa.Ida, AdicionalTarifa.Volta
          FROM AdicionalTarifa
          JOIN ItinerarioLinha ON ItinerarioLinha.Id = AdicionalTarifa.ItinerarioLinha_Id
         WHERE ItinerarioLinha.Linha_Id = :Linha_Id
           AND AdicionalTarifa.VigenciaTarifa_Id = :Vigencia_Id)");
    // A type of 0 copies every type. The bind is added under the same test, so that the text and
    // the parameters agree.
    const QString doTipo = TipoAdicionalTarifa_Id != 0
                               ? QStringLiteral(" AND AdicionalTarifa.TipoAdicionalTarifa_Id = :Tipo_Id")
                               : QString();
    SqlBinds binds{{"Linha_Id", Linha_Id}, {"Vigencia_Id", VigenciaOrigem_Id}};
    if (TipoAdicionalTarifa_Id != 0)
        binds.push_back({"Tipo_Id", TipoAdicionalTarifa_Id});
    auto origem = KyOpenQuery(Conexao, SelecaoLinha + doTipo + QStringLiteral(" ORDER BY AdicionalTarifa.Id"), binds);
    if (origem->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    // Asked only once there is something to copy and before anything is written; a refusal returns
    // 0, the same result as when the destination already had every row.
    if (ConfirmarSenha && !ConfirmarSenha())
        return 0;
    std::set<std::pair<int, int>> existentes;
    {
        // The destination is read without the type filter, as the extra keys do not affect the
        // comparison. FOR UPDATE reads its current rows and holds them until the commit.
        auto d = KyOpenQuery(Conexao, SelecaoLinha + QStringLiteral(" FOR UPDATE"),
                             {{"Linha_Id", Linha_Id}, {"Vigencia_Id", VigenciaDestino_Id}});
        for (d->First(); !d->Eof(); d->Next())
            existentes.insert({d->FieldByName("ItinerarioLinha_Id").AsInteger(),
                               d->FieldByName("TipoAdicionalTarifa_Id").AsInteger()});
    }
    struct Novo {
        int Itinerario, Tipo, Ida, Volta;
        Currency Valor;
    };
    std::vector<Novo> novos;
    const int total = origem->RecordCount();
    const QString SFase = QStringLiteral("Aguarde enquanto o sistema atualiza os dados...");
    progresso(Progresso, SFase, 0, total);
    for (origem->First(); !origem->Eof(); origem->Next()) {
        const int itinerario = origem->FieldByName("ItinerarioLinha_Id").AsInteger();
        const int tipo = origem->FieldByName("TipoAdicionalTarifa_Id").AsInteger();
        // The set also takes in each pair as it is copied, so this skips both what the destination
        // had and a second source row for the same itinerary and type; the lowest Id wins, by the
        // ORDER BY of the source.
        if (!existentes.insert({itinerario, tipo}).second)
            continue;
        novos.push_back({itinerario, tipo, origem->FieldByName("Ida").AsInteger(),
                         origem->FieldByName("Volta").AsInteger(),
                         ValorReajustado(origem->FieldByName("Valor").AsCurrency(), Reajuste)});
    }
    origem.reset();
    const std::int64_t antes = maiorId(Conexao, "AdicionalTarifa");
    // Skipped rows count as done: of 40 source rows with 15 already present, the insertion starts
    // at 15 and ends at 40.
    int pos = total - int(novos.size());
    for (std::size_t de = 0; de < novos.size(); de += Bloco) {
        const std::size_t ate = std::min(novos.size(), de + Bloco);
        KyMultiInsert valores(Conexao,
                              QStringLiteral("INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id,"
                                             " TipoAdicionalTarifa_Id, Valor, Ida, Volta)"));
        for (std::size_t k = de; k < ate; ++k)
            valores.Add(
                {VigenciaDestino_Id, novos[k].Itinerario, novos[k].Tipo, novos[k].Valor, novos[k].Ida, novos[k].Volta});
        valores.Send();
        pos += int(ate - de);
        progresso(Progresso, SFase, pos, total);
    }
    if (!novos.empty())
        auditar(Conexao, "Inclusao", "AdicionalTarifa", AuditAdicional,
                QStringLiteral("Id > :Antes AND VigenciaTarifa_Id = :Vigencia_Id AND ItinerarioLinha_Id IN"
                               " (SELECT Id FROM ItinerarioLinha WHERE Linha_Id = :Linha_Id)"),
                {{"Antes", Variant(static_cast<long long>(antes))},
                 {"Vigencia_Id", VigenciaDestino_Id},
                 {"Linha_Id", Linha_Id}});
    tx.commit();
    return int(novos.size());
}

namespace {

const char* tabelaSecoes(bool PracaPedagio)
{
    // The same functions serve both tables because both link Linha_Id to Seccionamento_Id;
    // AuditSecao fits either for the same reason.
    return PracaPedagio ? "LinhaPracaPedagio" : "LinhaVia";
}

const TAuditado AuditSecao[] = {{"Linha_Id", ftInteger}, {"Seccionamento_Id", ftInteger}};
const TAuditado AuditEstadual[] = {{"Linha_Id", ftInteger}, {"Linha_Id_Estadual", ftInteger}};

// Inserts (Linha_Id, each value) into the table in the values' order, audited.
template <std::size_t N> void inserirVinculos(SqlConnection& c, const char* tabela, const char* coluna, int Linha_Id,
                                              const std::vector<int>& valores, const TAuditado (&auditados)[N])
{
    // Leaves before the mark is read and the audit is run, so callers may pass an empty selection.
    if (valores.empty())
        return;
    const std::int64_t antes = maiorId(c, tabela);
    for (std::size_t de = 0; de < valores.size(); de += Bloco) {
        KyMultiInsert v(c, QStringLiteral("INSERT INTO %1 (Linha_Id, %2)")
                               .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna)));
        for (std::size_t k = de; k < std::min(valores.size(), de + Bloco); ++k)
            v.Add({Linha_Id, valores[k]});
        v.Send();
    }
    auditar(c, "Inclusao", tabela, auditados, QStringLiteral("Linha_Id = :Linha_Id AND Id > :Antes"),
            {{"Linha_Id", Linha_Id}, {"Antes", Variant(static_cast<long long>(antes))}});
}

} // namespace

// Lists each section the line passes once, in order of first passage, with the id of its via or
// toll point, or 0 when it has none. A linked section that is no longer on any stretch does not
// appear.
std::vector<TSecaoLinha> SecoesLinha(SqlConnection& Conexao, int Linha_Id, bool PracaPedagio)
{
    std::vector<TSecaoLinha> r;
    std::map<int, int> vinculos;
    {
        auto q = KyOpenQuery(Conexao,
                             QStringLiteral("SELECT Id, Seccionamento_Id FROM %1 WHERE Linha_Id = :Linha_Id")
                                 .arg(QString::fromLatin1(tabelaSecoes(PracaPedagio))),
                             {{"Linha_Id", Linha_Id}});
        for (q->First(); !q->Eof(); q->Next())
            vinculos[q->FieldByName("Seccionamento_Id").AsInteger()] = q->FieldByName("Id").AsInteger();
    }
    QSet<int> vistos;
    for (const TParadaLinha& p : ParadasLinha(Conexao, Linha_Id)) {
        if (vistos.contains(p.Seccionamento_Id))
            continue;
        vistos.insert(p.Seccionamento_Id);
        const auto v = vinculos.find(p.Seccionamento_Id);
        r.push_back({p.Seccionamento_Id, p.Codigo, p.Nome, v == vinculos.end() ? 0 : v->second});
    }
    return r;
}

// The two kinds are saved differently. Vias are replaced: all are deleted and the selection is
// inserted in its order. Toll points are only added, since plazas are allocated to them by their
// id, and one missing from the selection stays.
void GravarSecoesLinha(SqlConnection& Conexao, int Linha_Id, bool PracaPedagio, const std::vector<int>& Secoes)
{
    const char* tabela = tabelaSecoes(PracaPedagio);
    SqlTransaction tx(Conexao);
    travarLinha(Conexao, Linha_Id);
    std::set<int> ficam;
    if (!PracaPedagio) {
        auditar(Conexao, "Exclusao", tabela, AuditSecao, QStringLiteral("Linha_Id = :Linha_Id"),
                {{"Linha_Id", Linha_Id}});
        KyExecSQL(Conexao, QStringLiteral("DELETE FROM LinhaVia WHERE Linha_Id = :Linha_Id"), {{"Linha_Id", Linha_Id}});
    } else {
        auto q = KyOpenQuery(
            Conexao, QStringLiteral("SELECT Seccionamento_Id FROM LinhaPracaPedagio WHERE Linha_Id = :Linha_Id"),
            {{"Linha_Id", Linha_Id}});
        for (q->First(); !q->Eof(); q->Next())
            ficam.insert(q->FieldByName("Seccionamento_Id").AsInteger());
    }
    std::vector<int> novas;
    for (int s : Secoes)
        if (ficam.insert(s).second)
            novas.push_back(s);
    inserirVinculos(Conexao, tabela, "Seccionamento_Id", Linha_Id, novas, AuditSecao);
    tx.commit();
}

// Lists the other lines whose PoderConcedente has a UF_Id, whether linked to this one or not;
// Vinculo_Id tells which are. LIMIT 1 keeps the subquery to a single value if a link is stored
// twice.
std::vector<TLinhaEstadual> LinhasEstaduais(SqlConnection& Conexao, int Linha_Id)
{
    std::vector<TLinhaEstadual> r;
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Linha.Id, Linha.Codigo, Origem.Nome AS Origem, Destino.Nome AS Destino,
               (SELECT EstaduaisLinha.Id FROM EstaduaisLinha
                 WHERE EstaduaisLinha.Linha_Id = :Linha_Id AND EstaduaisLinha.Linha_Id_Estadual = Linha.Id
                 LIMIT 1) AS Vinculo_Id
          FROM Linha
          JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
         WHERE Linha.Id <> :Linha_Id
           AND PoderConcedente.UF_Id IS NOT NULL
         ORDER BY Linha.Id)"),
                         {{"Linha_Id", Linha_Id}});
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("Id").AsInteger(), q->FieldByName("Codigo").AsString(),
                     q->FieldByName("Origem").AsString(), q->FieldByName("Destino").AsString(),
                     q->FieldByName("Vinculo_Id").AsInteger()});
    return r;
}

// Replaces all the links of the line, so those that remain chosen are audited as deleted and
// inserted again and get new ids. An empty vector simply removes them.
void GravarLinhasEstaduais(SqlConnection& Conexao, int Linha_Id, const std::vector<int>& Linhas)
{
    SqlTransaction tx(Conexao);
    travarLinha(Conexao, Linha_Id);
    auditar(Conexao, "Exclusao", "EstaduaisLinha", AuditEstadual, QStringLiteral("Linha_Id = :Linha_Id"),
            {{"Linha_Id", Linha_Id}});
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM EstaduaisLinha WHERE Linha_Id = :Linha_Id"),
              {{"Linha_Id", Linha_Id}});
    std::vector<int> unicas;
    std::set<int> vistas;
    for (int l : Linhas)
        if (vistas.insert(l).second)
            unicas.push_back(l);
    inserirVinculos(Conexao, "EstaduaisLinha", "Linha_Id_Estadual", Linha_Id, unicas, AuditEstadual);
    tx.commit();
}

void ProcessarKmTempoLinha(SqlConnection& Conexao, int Linha_Id)
{
    SqlTransaction tx(Conexao);
    // The procedure takes a route or a line, with NULL for the one not given; ProcessarKmTempoRota
    // makes the same call with the route filled in.
    KyExecSQL(Conexao, QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, :Linha_Id)"), {{"Linha_Id", Linha_Id}});
    tx.commit();
}

void ProcessarKmTempoRota(SqlConnection& Conexao, int Rota_Id)
{
    SqlTransaction tx(Conexao);
    KyExecSQL(Conexao, QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(:Rota_Id, NULL)"), {{"Rota_Id", Rota_Id}});
    tx.commit();
}
