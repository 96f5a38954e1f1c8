/*
 * Adds to an owner's section list the sections of a selection that it does not hold yet, and lets
 * a single section be picked into a dataset row. The three list descriptors supply the table and
 * column names, so one set of statements serves parameters, groups and versions. A bulk addition
 * locks the owner row, finds the missing sections, then inserts and audits them block by block
 * before one commit. The single pick works on the dataset's pending row and leaves posting to the
 * caller.
 */
#include "SecoesLote.h"

#include "Field.h"
#include "KyAuditoriaLote.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"
#include "uBusca.h"

#include <algorithm>

// Built at the first call and kept for the life of the program, so callers may hold the reference.
const TListaSecoes& ListaSecoesParametro()
{
    static const TListaSecoes lista{QStringLiteral("ParametroSeccionamento"),
                                    QStringLiteral("Parametro_Id"),
                                    QStringLiteral("Parametro"),
                                    {QStringLiteral("Seccionamento_Id")}};
    return lista;
}

const TListaSecoes& ListaSecoesGrupo()
{
    // The owner column is audited here as well, so an added row gets two audited values; the other
    // two lists audit the section alone.
    static const TListaSecoes lista{QStringLiteral("GrupoSeccionamentoItem"),
                                    QStringLiteral("GrupoSeccionamento_Id"),
                                    QStringLiteral("GrupoSeccionamento"),
                                    {QStringLiteral("GrupoSeccionamento_Id"), QStringLiteral("Seccionamento_Id")}};
    return lista;
}

const TListaSecoes& ListaSecoesVersao()
{
    static const TListaSecoes lista{QStringLiteral("VersaoSeccionamento"),
                                    QStringLiteral("Versao_Id"),
                                    QStringLiteral("Versao"),
                                    {QStringLiteral("Seccionamento_Id")}};
    return lista;
}

namespace {

// Joins ids[de] up to, but not including, ids[ate]: ids 4, 7, 9 with de 0 and ate 2 give "4,7". An
// empty range would give an empty IN list, which the caller's loop never asks for.
QString inteiros(const std::vector<int>& ids, std::size_t de, std::size_t ate)
{
    QStringList t;
    for (std::size_t i = de; i < ate; ++i)
        t << QString::number(ids[i]);
    return t.join(QLatin1Char(','));
}

} // namespace

TResultadoSecoes AdicionarSecoes(SqlConnection& Conexao, const TListaSecoes& Lista, int Dono_Id,
                                 const TFiltroSeccionamentos& Selecao, const std::function<void(int, int)>& Progresso)
{
    TResultadoSecoes r;
    SqlBinds binds{{"Dono_Id", Dono_Id}};
    const QString condicao = CondicaoSeccionamentos(Selecao, binds);

    // Opened before the SELECT ... FOR UPDATE, because that row lock lasts until the transaction
    // ends.
    SqlTransaction tx(Conexao);
    // Two workstations filling the same list take turns.
    KyOpenQuery(Conexao, QStringLiteral("SELECT Id FROM %1 WHERE Id = :Dono_Id FOR UPDATE").arg(Lista.TabelaDono),
                {{"Dono_Id", Dono_Id}});
    // One read serves both counts: with 1200 sections selected and 200 of them listed,
    // Selecionadas becomes 1200 and faltam gets 1000 ids.
    auto secoes = KyOpenQuery(Conexao,
                              QStringLiteral(R"(
        SELECT Seccionamento.Id,
               EXISTS(SELECT * FROM %1 AS Lista
                       WHERE Lista.%2 = :Dono_Id AND Lista.Seccionamento_Id = Seccionamento.Id) AS Listada
          FROM %3
         WHERE %4
         ORDER BY Seccionamento.Codigo)")
                                  .arg(Lista.Tabela, Lista.ColunaDono, OrigemSeccionamentos(), condicao),
                              binds);
    std::vector<int> faltam;
    Field& id = secoes->FieldByName("Id");
    Field& listada = secoes->FieldByName("Listada");
    for (secoes->First(); !secoes->Eof(); secoes->Next()) {
        ++r.Selecionadas;
        if (listada.AsInteger() == 0)
            faltam.push_back(id.AsInteger());
    }
    // The references id and listada belong to this dataset and must not be used after this point.
    secoes.reset();

    std::vector<TKyAtributoAuditado> atributos;
    QString valores;
    // The alias number is taken after the push, so Valor1 matches the first audited column. The
    // group list yields Valor1 for GrupoSeccionamento_Id and Valor2 for Seccionamento_Id.
    for (const QString& coluna : Lista.Auditados) {
        atributos.push_back({coluna, ftInteger});
        valores += QStringLiteral(", CAST(Lista.%1 AS CHAR) AS Valor%2").arg(coluna).arg(atributos.size());
    }
    const int total = int(faltam.size());
    for (std::size_t de = 0; de < faltam.size(); de += BlocoSecoes) {
        // The last block may be short: 1200 missing ids end at 500, 1000 and 1200.
        const std::size_t ate = std::min(faltam.size(), de + BlocoSecoes);
        const QString bloco = inteiros(faltam, de, ate);
        r.Incluidas += int(KyExecSQL(Conexao,
                                     QStringLiteral(R"(
            INSERT INTO %1 (%2, Seccionamento_Id)
            SELECT :Dono_Id, Seccionamento.Id
              FROM Seccionamento
             WHERE Seccionamento.Id IN (%3)
               AND NOT EXISTS(SELECT * FROM %1 AS Lista
                               WHERE Lista.%2 = :Dono_Id AND Lista.Seccionamento_Id = Seccionamento.Id)
             ORDER BY Seccionamento.Codigo)")
                                         .arg(Lista.Tabela, Lista.ColunaDono, bloco),
                                     {{"Dono_Id", Dono_Id}}));
        // The insert leaves Id to the database, so the new rows are read back by owner and section
        // to obtain their keys.
        KyAuditarAtributosEmLote(Conexao, QStringLiteral("Inclusao"), Lista.Tabela, atributos,
                                 QStringLiteral("SELECT Lista.Id AS Chave%1 FROM %2 AS Lista"
                                                " WHERE Lista.%3 = :Dono_Id AND Lista.Seccionamento_Id IN (%4)")
                                     .arg(valores, Lista.Tabela, Lista.ColunaDono, bloco),
                                 {{"Dono_Id", Dono_Id}});
        // Called after a block is inserted and audited but before the commit, so an exception from
        // it skips tx.commit(). With nothing missing it is never called.
        if (Progresso)
            Progresso(int(ate), total);
    }
    tx.commit();
    return r;
}

bool EscolherSecao(TKyZDataSet& Lista, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome)
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return false;
    // A row already being inserted or edited keeps its state; only a browsed row has to be put
    // into edit before the values go in.
    if (Lista.State() == TDataSetState::dsBrowse)
        Lista.Edit();
    Lista.ForceValue(CampoId, Variant(s.Id));
    Lista.ForceValue(CampoCodigo, Variant(s.Codigo));
    Lista.ForceValue(CampoNome, Variant(s.Nome));
    return true;
}
