// The amount due of a title as one table of cases: the shell's SQL fragment and the C++ rule give
// the same delay, differences, interest and total, and the cases the rule spells out give the
// values it states; the stored sign of each kind of difference.

#include "ValorDevido.h"
#include "ValorDevidoSql.h"

#include "financeiro_apoio.h"

namespace financeiro {
namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ValorDevido : public FinanceiroTeste {};

// Each case is stored as a title and read through the SQL fragment; the inputs in that row are
// then fed to CalcularValorDevido. The SQL result is checked against the table and the C++ result
// against the SQL, so a change made on one side alone fails here.
TEST_F(ValorDevido, FragmentoEReceitaConcordam)
{
    Cadastros();
    // A class without grace days and with a higher rate, to set against the three days and 2 % of
    // kCliente.
    Exec(QStringLiteral("INSERT INTO PessoaClassificacaoCliente (Id, Descricao, JurosMensal, CarenciaDias) VALUES"
                        " (2, 'VAREJO', 3.5, 0)"));
    // Client 21 has no class: his title is 91 days late by the reference day and still bears no
    // interest.
    Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, PessoaClassificacaoCliente_Id) VALUES"
                        " (21, 'Fisica', 'SEM CLASSE', NULL), (22, 'Fisica', 'VAREJO', 2)"));
    // Open titles count their delay up to this day, paid ones up to the day of receipt.
    const QDate referencia(2026, 5, 31);
    // Delay is the days past due less the grace days, never below zero, and interest is the
    // monthly rate over 30 days, rounded to cents. From 29 April to 10 May is 11 days, less 3
    // makes 8: 250.00 × 2 % × 8 / 30 = 1.33. Differences come first: 100.00 - 10.00 - 5.00 + 2.50
    // = 87.50, whose 8 days give 0.47 and a total of 87.97, where interest on the face value would
    // be 0.53. A null recebimento is an open title.
    const struct Caso {
        const char* nome;
        int cliente;
        const char* valor;
        const char* vencimento;
        const char* recebimento;
        std::vector<std::pair<const char*, const char*>> diferencas;
        int atraso;
        const char* juro;
        const char* total;
    } casos[] = {
        {"sem classe", 21, "100.00", "2026-03-01", nullptr, {}, 91, "0", "100"},
        // Three grace days and 2 % a month: paid ten days late, seven count.
        {"pago com atraso", kCliente, "100.00", "2026-03-01", "2026-03-11", {}, 7, "0.47", "100.47"},
        {"pago na carência", kCliente, "100.00", "2026-03-01", "2026-03-04", {}, 0, "0", "100"},
        {"carência na virada do mês", kCliente, "250.00", "2026-04-29", "2026-05-10", {}, 8, "1.33", "251.33"},
        {"diferenças",
         kCliente,
         "100.00",
         "2026-05-20",
         nullptr,
         {{"Previdência", "-10.00"}, {"Desconto", "-5.00"}, {"Acréscimo", "2.50"}},
         8,
         "0.47",
         "87.97"},
        {"aberto até a referência", 22, "1234.56", "2026-05-01", nullptr, {}, 30, "43.21", "1277.77"},
        {"a vencer", 22, "80.00", "2026-06-30", nullptr, {}, 0, "0", "80"},
    };
    // Runs parallel to casos: the id at position i belongs to the case at position i.
    std::vector<int> ids;
    for (const Caso& c : casos) {
        Exec(QStringLiteral("INSERT INTO ContaReceber (Numero, DataLancamento, DataVencimento, DataRecebimento, Valor,"
                            " Pessoa_Id_Cliente) VALUES (:N, '2026-01-01', :V, :R, :Valor, :C)"),
             {{"N", QString::fromUtf8(c.nome)},
              {"V", QString::fromLatin1(c.vencimento)},
              {"R", c.recebimento ? Variant(QString::fromLatin1(c.recebimento)) : Variant::null()},
              {"Valor", QString::fromLatin1(c.valor)},
              {"C", c.cliente}});
        // Read before the differences are inserted, since those inserts would replace the last id.
        ids.push_back(kyforms::UltimoId());
        // The table gives the differences with the sign they are stored with, so this insert
        // bypasses ValorDiferenca.
        for (const auto& [tipo, valor] : c.diferencas)
            Exec(QStringLiteral(
                     "INSERT INTO ContaReceberDiferenca (ContaReceber_Id, Tipo, Valor) VALUES (:T, :Tipo, :V)"),
                 {{"T", ids.back()}, {"Tipo", QString::fromUtf8(tipo)}, {"V", QString::fromLatin1(valor)}});
    }
    // The inner query exposes the fragment's base columns under the alias T, and the outer one
    // derives the amounts from them. The left join on the class is what keeps the client without
    // one in the result. One query object serves all the cases, with the title's id and the
    // reference day as its parameters.
    const auto q = KyReadQuery(
        C(), QStringLiteral(R"(
        SELECT T.ContaReceber_Id, T.Carencia, T.Atraso, T.Diferenca, %1 AS ValorTitulo, %2 AS ValorJuro,
               %3 AS TotalTitulo, T.TaxaJuro, T.ValorFace, T.DataVencimento, T.DataRecebimento
          FROM (SELECT ContaReceber.Id AS ContaReceber_Id, ContaReceber.DataVencimento, ContaReceber.DataRecebimento,
                       %4
                  FROM ContaReceber
                  JOIN Pessoa AS Cliente ON Cliente.Id = ContaReceber.Pessoa_Id_Cliente
                  LEFT JOIN PessoaClassificacaoCliente ON PessoaClassificacaoCliente.Id = Cliente.PessoaClassificacaoCliente_Id
                 WHERE ContaReceber.Id = :Id) AS T)")
                 .arg(ValorDevidoTitulo(QStringLiteral("T")), ValorDevidoJuro(QStringLiteral("T")),
                      ValorDevidoTotal(QStringLiteral("T")),
                      ValorDevidoColunas(QStringLiteral("ContaReceber"), QStringLiteral("PessoaClassificacaoCliente"),
                                         QStringLiteral(":Referencia"))));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        // The query is still open from the previous case; it is closed and opened again so that
        // the new values take effect.
        q->Close();
        q->bind({{"Id", ids[i]}, {"Referencia", Variant(TDateTime::fromQDate(referencia))}});
        q->Open();
        // Stops the test when the title is missing or the joins multiply it, since the reads below
        // would then mean nothing.
        ASSERT_EQ(q->RecordCount(), 1);
        const auto coluna = [&](const char* campo) { return q->FieldByName(QLatin1String(campo)).AsCurrency(); };
        EXPECT_EQ(q->FieldByName(QStringLiteral("Atraso")).AsInteger(), c.atraso);
        EXPECT_EQ(coluna("ValorJuro"), moeda(c.juro));
        EXPECT_EQ(coluna("TotalTitulo"), moeda(c.total));

        // Filled from the raw columns of the row and not from the table of cases, so both
        // calculations start from identical inputs.
        TTituloDevido t;
        t.Valor = coluna("ValorFace");
        t.DataVencimento = q->FieldByName(QStringLiteral("DataVencimento")).AsDateTime().toQDate();
        // An open title leaves the field unset, and the delay then runs to referencia.
        if (!q->FieldByName(QStringLiteral("DataRecebimento")).IsNull())
            t.DataRecebimento = q->FieldByName(QStringLiteral("DataRecebimento")).AsDateTime().toQDate();
        t.Diferenca = coluna("Diferenca");
        t.CarenciaDias = q->FieldByName(QStringLiteral("Carencia")).AsInteger();
        t.JurosMensal = coluna("TaxaJuro");
        const TValorDevido v = CalcularValorDevido(t, referencia);
        EXPECT_EQ(v.Atraso, c.atraso);
        // The table states no value for this one, so here the two sides are checked against each
        // other alone.
        EXPECT_EQ(v.ValorTitulo, coluna("ValorTitulo"));
        EXPECT_EQ(v.ValorJuro, coluna("ValorJuro"));
        EXPECT_EQ(v.TotalTitulo, coluna("TotalTitulo"));
    }
}

TEST_F(ValorDevido, SinalDasDiferencas)
{
    // The third decimal shows that the value is cut to cents and not rounded: 10.259 becomes
    // 10.25, not 10.26.
    const Currency dez = moeda("10.259");
    // The kind decides the sign and the sign passed in is ignored: social security and discount
    // are stored negative, a surcharge positive, whichever way the user typed them.
    EXPECT_EQ(ValorDiferenca(SDiferencaPrevidencia, dez), moeda("-10.25"));
    EXPECT_EQ(ValorDiferenca(SDiferencaDesconto, -dez), moeda("-10.25"));
    EXPECT_EQ(ValorDiferenca(SDiferencaAcrescimo, -dez), moeda("10.25"));
    // The zero check follows the cut to cents, so 0.009 becomes 0.00 and is refused.
    EXPECT_EQ(Erro([] { ValorDiferenca(SDiferencaAcrescimo, moeda("0.009")); }),
              QStringLiteral("O valor da diferença não pode ser zero."));
    // A kind outside the known ones is refused by name; it gets no default sign.
    EXPECT_EQ(Erro([] { ValorDiferenca(QStringLiteral("Multa"), Currency(1)); }),
              QStringLiteral("Tipo de diferença inválido: Multa"));
}

} // namespace
} // namespace financeiro
