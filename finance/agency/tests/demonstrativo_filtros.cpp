// The voucher query's agency-and-period conditions run on the server, as a table of parameters
// and the tickets they keep: the code over the list, the list by ids, the state, both dates, the
// user's sectors when nothing names the agencies, and a typed code that cannot change the SQL.

#include "FiltroMovimento.h"

#include "fechamento_apoio.h"

using namespace agencia;
using namespace demonstrativo;

namespace {

// Each argument left out keeps its field empty or null, so a case below sets just the conditions
// it is about. To name a later one, the earlier ones are passed as {}.
TParametrosMovimento P(const QString& agencia = {}, const QList<int>& agencias = {}, const QString& uf = {},
                       const QDate& inicial = {}, const QDate& final = {}, const QString& setor = {})
{
    TParametrosMovimento p;
    p.Agencia = agencia;
    p.Agencias = agencias;
    p.UF = uf;
    p.DataInicial = inicial;
    p.DataFinal = final;
    p.FiltroSetor = setor;
    return p;
}

class FiltrosDemonstrativo : public FechamentoTeste {
protected:
    void SetUp() override
    {
        FechamentoTeste::SetUp();
        // Agency 3 moves to Joinville so that a filter by state can tell it from agency 2. The
        // tickets fall on the first, fifteenth and last days of March, and the two sales on the
        // 1st and the 15th, which lets the date cases cut between them.
        for (const char* sql : {
                 "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (2, 'SC', 'Santa Catarina', 1, 1)",
                 "INSERT INTO Localidade (Id, Nome, UF_Id, CodigoIBGE) VALUES (2, 'Joinville', 2, '4209102')",
                 "UPDATE Seccionamento SET Localidade_Id = 2 WHERE Id = 3",
                 "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, Venda) VALUES"
                 " ('00001', 'VOUCHER', '1', '1', '0002', '2026-03-01'),"
                 " ('00001', 'VOUCHER', '1', '2', '0002', '2026-03-31'),"
                 " ('00001', 'VOUCHER', '1', '3', '0003', '2026-03-15')",
                 "INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao, Seccionamento_Id) VALUES"
                 " (1, 'Venda', 1, '2026-03-01', 2), (2, 'Venda', 1, '2026-03-15', 3)",
             })
            Exec(QString::fromUtf8(sql));
    }
    // Appends the condition text from FiltroPassagem to a full query and returns the surviving
    // ticket numbers as one text, such as "1,3". The text and the binds come from the same call
    // and must travel together. WHERE TRUE keeps the SQL valid when the filter is empty, and no
    // surviving row reads back as "".
    static QString Bilhetes(const TParametrosMovimento& p)
    {
        SqlBinds b;
        const QString f = FiltroPassagem(p, b);
        auto q = KyOpenQuery(C(),
                             QStringLiteral("SELECT GROUP_CONCAT(Passagem.Bilhete ORDER BY Passagem.Bilhete) AS B"
                                            " FROM RoDaz.MVDQA50 Passagem"
                                            " JOIN Seccionamento ON Seccionamento.Codigo = Passagem.CodAgExt"
                                            " JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id"
                                            " JOIN UF ON UF.Id = Localidade.UF_Id WHERE TRUE")
                                 + f,
                             b);
        return q->FieldByName("B").AsString();
    }
    // The same check for FiltroGateway, over sales. The agency and state tables carry other
    // aliases here, SeccAgencia and UFEmitente, so the two filters cannot share one condition
    // text.
    static QString Vendas(const TParametrosMovimento& p)
    {
        SqlBinds b;
        const QString f = FiltroGateway(p, b);
        auto q = KyOpenQuery(C(),
                             QStringLiteral("SELECT GROUP_CONCAT(Venda.Id ORDER BY Venda.Id) AS V FROM Venda"
                                            " JOIN Seccionamento SeccAgencia ON SeccAgencia.Id = Venda.Seccionamento_Id"
                                            " JOIN Localidade ON Localidade.Id = SeccAgencia.Localidade_Id"
                                            " JOIN UF UFEmitente ON UFEmitente.Id = Localidade.UF_Id WHERE TRUE")
                                 + f,
                             b);
        return q->FieldByName("V").AsString();
    }
};

TEST_F(FiltrosDemonstrativo, ConditionsKeepTheTicketsTheyName)
{
    // A restricted user of agency 0002 with no other sector.
    kyforms::Direito("actNaoRestringirSetor", false);
    // The marker stands where a column name belongs and is not valid SQL. One sector text serves
    // both queries, so each filter has to put its own agency column in the marker's place.
    const QString setor = kyforms::DmDeTeste().FiltroSetor(QStringLiteral("<agency column>"));
    ASSERT_FALSE(setor.isEmpty());
    // Each case goes through both queries. From 1 to 15 March, ticket 2 of the 31st drops out and
    // "1,3" stays, with both sales; up to the 14th and no initial date, just ticket 1 and sale 1
    // remain. The code with a quote in it must match no agency: if it reached the SQL as text, its
    // OR would keep every row.
    const struct {
        const char* nome;
        TParametrosMovimento p;
        const char* bilhetes;
        const char* vendas;
    } casos[] = {
        {"nothing: all agencies", P(), "1,2,3", "1,2"},
        {"the code over the list", P(QStringLiteral("0003"), {kCentro}), "3", "2"},
        {"the list by ids", P({}, {kCentro}), "1,2", "1"},
        {"the state", P({}, {}, QStringLiteral("SC")), "3", "2"},
        {"both dates, ends included", P({}, {}, {}, QDate(2026, 3, 1), QDate(2026, 3, 15)), "1,3", "1,2"},
        {"only the final date", P({}, {}, {}, {}, QDate(2026, 3, 14)), "1", "1"},
        {"the user's sectors when nothing names the agencies", P({}, {}, {}, {}, {}, setor), "1,2", "1"},
        {"a code with SQL in it", P(QStringLiteral("0002' OR '1'='1")), "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Bilhetes(c.p), QString::fromLatin1(c.bilhetes));
        EXPECT_EQ(Vendas(c.p), QString::fromLatin1(c.vendas));
    }
    // With no parameters there must be neither condition text nor binds, which the first case
    // alone would not show: a condition that is true for all rows would pass it.
    SqlBinds b;
    EXPECT_TRUE(FiltroPassagem(P(), b).isEmpty());
    EXPECT_TRUE(b.empty());
}

} // namespace
