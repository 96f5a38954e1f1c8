#include "ListasRegra.h"

#include "KyAuditoriaLote.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

namespace listasRegraDados {

QString Nome(const char* nome)
{
    return QLatin1String(nome);
}

const QString SJuncaoSeccionamentos = QStringLiteral("FROM Seccionamento"
                                                     " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                                                     " JOIN UF ON UF.Id = Localidade.UF_Id"
                                                     " JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id"
                                                     " JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id");

// The sections of the condition that the rule's list does not hold yet. The list's sections are
// read once into a derived table, which the server looks each section up in, in memory, instead of
// reading the list's own index once for each.
QString faltantes(const TVariacaoRegra& V, const TListaSeccionamentos& L, const TCondicaoSeccionamentos& Condicao)
{
    return QStringLiteral("%1 LEFT JOIN (SELECT DISTINCT %5 FROM %3 WHERE %4 = :Regra_Id) AS Lista"
                          " ON Lista.%5 = Seccionamento.Id WHERE (%2) AND Lista.%5 IS NULL")
        .arg(SJuncaoSeccionamentos, Condicao.Sql, listasRegraDados::Nome(L.Tabela),
             listasRegraDados::Nome(V.ColunaRegra), listasRegraDados::Nome(L.Coluna));
}

// The rule locked; a frozen list of a confirmed rule refused when Muda says the write would touch a
// row.
void bloquear(SqlConnection& Conexao, const TVariacaoRegra& V, const TListaSeccionamentos& L, int Regra_Id,
              const std::function<bool()>& Muda)
{
    if (Regra_Id <= 0)
        RaiseError(SMsgRegraNenhumRegistro);
    if (BloquearRegra(Conexao, V, Regra_Id) != 0 && L.Congelada && Muda())
        RaiseError(SMsgRegraConfirmada);
}

// The audit of the list's rows that Origem (FROM ... WHERE ...) reads: the rule's column and the
// section of each, as a post of the row writes them.
void auditar(SqlConnection& Conexao, const TVariacaoRegra& V, const TListaSeccionamentos& L, const QString& Operacao,
             const QString& Origem, const SqlBinds& Binds)
{
    KyAuditarAtributosEmLote(Conexao, Operacao, Nome(L.Tabela),
                             {{Nome(V.ColunaRegra), ftInteger}, {Nome(L.Coluna), ftInteger}},
                             QStringLiteral("SELECT Id AS Chave, %1 AS Valor1, %2 AS Valor2 %3")
                                 .arg(Nome(V.ColunaRegra), Nome(L.Coluna), Origem),
                             Binds);
}

} // namespace listasRegraDados

QString SemAcentosMaiusculo(const QString& Texto)
{
    QString r;
    for (const QChar c : Texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.toUpper();
}

void VerificarRegraExcecaoLista(SqlConnection& Conexao, const TVariacaoRegra& V, const char* Tabela, int Regra_Id,
                                const QString& Tipo, const QString& Mensagem)
{
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT Tipo AS Qtd FROM %1 WHERE %2 = :Regra_Id GROUP BY %2, Tipo")
                             .arg(listasRegraDados::Nome(Tabela), listasRegraDados::Nome(V.ColunaRegra)),
                         {{"Regra_Id", Regra_Id}});
    if (!q->Eof() && SemAcentosMaiusculo(q->FieldAt(0).AsString()) != SemAcentosMaiusculo(Tipo))
        RaiseError(Mensagem);
}

void VerificarDuplicadoLista(SqlConnection& Conexao, const TVariacaoRegra& V, const char* Tabela, int Regra_Id, int Id,
                             const std::vector<std::pair<const char*, Variant>>& Chave, const QString& Mensagem)
{
    SqlBinds binds = {{"Regra_Id", Regra_Id}, {"Id", Id}};
    QString condicoes;
    for (const auto& [coluna, valor] : Chave) {
        condicoes += QStringLiteral(" AND %1 <=> :%1").arg(listasRegraDados::Nome(coluna));
        binds.push_back({coluna, valor});
    }
    if (KyScalar(Conexao,
                 QStringLiteral("SELECT EXISTS(SELECT * FROM %1 WHERE %2 = :Regra_Id AND Id <> :Id%3)")
                     .arg(listasRegraDados::Nome(Tabela), listasRegraDados::Nome(V.ColunaRegra), condicoes),
                 binds)
            .toInt()
        == 1)
        RaiseError(Mensagem.isEmpty() ? QStringLiteral("Registro duplicado.") : Mensagem);
}

TCondicaoSeccionamentos SeccionamentosDaUF(const QString& Sigla)
{
    return {QStringLiteral("UF.Sigla = :UF_Sigla"), {{"UF_Sigla", Sigla}}};
}

TCondicaoSeccionamentos SeccionamentosDoGrupo(int GrupoSeccionamento_Id)
{
    return {QStringLiteral("Seccionamento.Id IN (SELECT Seccionamento_Id FROM GrupoSeccionamentoItem"
                           " WHERE GrupoSeccionamento_Id = :GrupoSeccionamento_Id)"),
            {{"GrupoSeccionamento_Id", GrupoSeccionamento_Id}}};
}

TCondicaoSeccionamentos SeccionamentosDosPolos(const QList<int>& Polos)
{
    if (Polos.isEmpty())
        return {};
    TCondicaoSeccionamentos c;
    QList<Variant> ids;
    for (int p : Polos)
        ids << Variant(p);
    c.Sql = QStringLiteral("Seccionamento.Id IN (SELECT Seccionamento_Id FROM PoloSeccionamento WHERE Polo_Id IN (%1))")
                .arg(KyBindList("Polo", ids, c.Binds));
    return c;
}

int AdicionarSeccionamentosLista(SqlConnection& Conexao, const TVariacaoRegra& V, const TListaSeccionamentos& L,
                                 int Regra_Id, const TCondicaoSeccionamentos& Condicao)
{
    if (Condicao.Sql.isEmpty())
        return 0;
    int inseridas = 0;
    KyRetryOnDeadlock(Conexao, [&] {
        SqlBinds binds = Condicao.Binds;
        binds.push_back({"Regra_Id", Regra_Id});
        const QString novos = listasRegraDados::faltantes(V, L, Condicao);
        listasRegraDados::bloquear(Conexao, V, L, Regra_Id, [&] {
            return KyScalar(Conexao, QStringLiteral("SELECT EXISTS(SELECT 1 %1)").arg(novos), binds).toInt() == 1;
        });
        auto inclusao = KyReadQuery(Conexao,
                                    QStringLiteral("INSERT INTO %1 (%2, %3) SELECT :Regra_Id, Seccionamento.Id %4"
                                                   " ORDER BY Pais.Nome, UF.Sigla, Localidade.Nome, Seccionamento.Nome")
                                        .arg(listasRegraDados::Nome(L.Tabela), listasRegraDados::Nome(V.ColunaRegra),
                                             listasRegraDados::Nome(L.Coluna), novos),
                                    binds);
        inclusao->ExecSQL();
        inseridas = int(inclusao->RowsAffected());
        if (inseridas == 0)
            return;
        // The audit a post of each row would have written. The rule's rows from the insert's first
        // new id on are the ones it added (the rule's lock keeps every other add out), read by the
        // primary key: from the list's highest id before the insert, 0 once the list was emptied,
        // the server went through the rule's index over the whole list.
        listasRegraDados::auditar(
            Conexao, V, L, QStringLiteral("Inclusao"),
            QStringLiteral("FROM %1 FORCE INDEX (PRIMARY) WHERE %2 = :Regra_Id AND Id >= :Primeira")
                .arg(listasRegraDados::Nome(L.Tabela), listasRegraDados::Nome(V.ColunaRegra)),
            {{"Regra_Id", Regra_Id}, {"Primeira", Variant(std::int64_t(inclusao->LastInsertId()))}});
    });
    return inseridas;
}

int ExcluirTodosLista(SqlConnection& Conexao, const TVariacaoRegra& V, const TListaSeccionamentos& L, int Regra_Id)
{
    int excluidas = 0;
    KyRetryOnDeadlock(Conexao, [&] {
        const SqlBinds id = {{"Regra_Id", Regra_Id}};
        const QString daRegra = QStringLiteral("FROM %1 WHERE %2 = :Regra_Id")
                                    .arg(listasRegraDados::Nome(L.Tabela), listasRegraDados::Nome(V.ColunaRegra));
        listasRegraDados::bloquear(Conexao, V, L, Regra_Id, [&] {
            return KyScalar(Conexao, QStringLiteral("SELECT EXISTS(SELECT 1 %1)").arg(daRegra), id).toInt() == 1;
        });
        listasRegraDados::auditar(Conexao, V, L, QStringLiteral("Exclusao"), daRegra, id);
        excluidas = int(KyExecSQL(Conexao, QStringLiteral("DELETE %1").arg(daRegra), id));
    });
    return excluidas;
}
