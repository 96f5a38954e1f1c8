// The other-revenue record: the Part's fields at their places, the amount read as a decimal
// whether written with a comma or a point, control characters blanked, no rows refused; the
// payment types; and the payment breakdown with its malformed shapes named by ticket.

#include "DateTime.h"
#include "GlobusBilheteria.h"
#include "GlobusOutrasReceitas.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyTestUtil.h"

#include <gtest/gtest.h>

namespace outrasTeste {

using Valores = std::vector<std::pair<const char*, Variant>>;

// Builds a one-row dataset from the given fields, runs the record generator on it and returns the
// single line. Fields left out of V stay unset, which is how Linha({}) shows what the record
// writes for missing values. The count is checked with EXPECT, so a failure is reported and the
// test goes on; value(0) then gives an empty string instead of reading past the list.
QString Linha(const Valores& V)
{
    TKyClientDataSet dados;
    globus::CriarDadosOutrasReceitas(dados);
    dados.Append();
    for (const auto& [campo, valor] : V)
        dados.FieldByName(QLatin1String(campo)).setValue(valor);
    // The appended row has to be posted before the generator walks the dataset.
    dados.Post();
    QStringList linhas;
    EXPECT_EQ(globus::GerarRegistroOutrasReceitas(dados, linhas), 1);
    return linhas.value(0);
}

TEST(OutrasReceitasGlobus, RecordFieldsAndAmounts)
{
    // No amount here, so that each case below adds its own ValorLancamento to a copy. The
    // description carries a CR and LF on purpose: left in place they would split the fixed-width
    // record in two.
    const Valores base{{"DataLancamento", TDateTime::fromDate(2026, 3, 5)},
                       {"DataMovimento", TDateTime::fromDate(2026, 3, 6)},
                       {"EmpresaCodigo", 1},
                       {"LocalArrecadacao", "0010"},
                       {"UsuarioGLobus", "Tramela"},
                       {"CodigoReceitaDespesa", 137},
                       {"IdentificadorDespesa", "R"},
                       {"Descricao", "MULTA REMARCAÇÃO DE PASSAGEM - Modelo: BPE\r\nSérie: 1"},
                       {"TipoPagamento", "02"}};
    Valores v = base;
    v.push_back({"ValorLancamento", "12,50"});
    const QString l = Linha(v);
    ASSERT_EQ(l.size(), globus::TamanhoRegistroOutrasReceitas);
    // The line is spelled out in full so that a shifted field shows up. The four-character "0010"
    // is padded to five, the user to fifteen, and CR and LF become one blank each, hence the two
    // spaces before "Série". The amount 12,50 is thirteen digits in cents, 0000000001250.
    const QString esperado = QStringLiteral("05/03/2026") + QStringLiteral("001001") + QStringLiteral("0010 ")
                             + QString(25, QLatin1Char(' ')) + QStringLiteral("06/03/2026")
                             + QStringLiteral("Tramela        01") + QStringLiteral("0000000137R0000000001250")
                             + QString(24, QLatin1Char(' '))
                             + QStringLiteral("MULTA REMARCAÇÃO DE PASSAGEM - Modelo: BPE  Série: 1").leftJustified(100)
                             + QStringLiteral("000000 0000000002*");
    EXPECT_EQ(l, esperado);
    // The amount as a decimal value: a point, a whole number and a negative balance's absolute
    // value written the same way.
    for (const auto& [valor, campo] : std::vector<std::pair<const char*, const char*>>{
             {"12.5", "0000000001250"}, {"30", "0000000003000"}, {"0,00", "0000000000000"}}) {
        Valores w = base;
        w.push_back({"ValorLancamento", valor});
        // The amount starts at offset 84, after 10 + 6 + 5 + 25 + 10 + 15 + 2 + 10 + 1 characters.
        // "12.5" has one decimal and still gives 1250 cents; "30" has none and gives 3000.
        EXPECT_EQ(Linha(w).mid(84, 13), QLatin1String(campo)) << valor;
    }
    // Empty dates and numbers.
    EXPECT_EQ(Linha({}).left(13), QStringLiteral("          000"));

    TKyClientDataSet vazio;
    globus::CriarDadosOutrasReceitas(vazio);
    QStringList linhas;
    // An empty dataset raises an error instead of returning a count of zero, and the caller's list
    // is left without lines.
    EXPECT_EQ(errorOf([&] { globus::GerarRegistroOutrasReceitas(vazio, linhas); }), globus::SNenhumRegistro);
    EXPECT_TRUE(linhas.isEmpty());
}

TEST(OutrasReceitasGlobus, PaymentTypes)
{
    // Letter case is ignored, accented letters included, but the whole text must match: "dinheiro
    // " with its trailing blank gets no code. An unknown description gives an empty code, not an
    // error.
    for (const auto& [descricao, codigo] : std::vector<std::pair<const char*, const char*>>{{"Dinheiro", "01"},
                                                                                            {"CARTÃO DE CRÉDITO", "02"},
                                                                                            {"cartão de débito", "03"},
                                                                                            {"Pix", "04"},
                                                                                            {"carteira digital", ""},
                                                                                            {"portais", ""},
                                                                                            {"dinheiro ", ""}})
        EXPECT_EQ(globus::TipoPagamentoGlobus(QString::fromUtf8(descricao)), QString::fromUtf8(codigo)) << descricao;
}

TEST(OutrasReceitasGlobus, BreakdownAndItsMalformedShapes)
{
    // Only identifies the ticket in the error messages; the parser is given it as ready text.
    const QString bilhete = QStringLiteral("empresa 00001, modelo BPE, série 1, número 0000000101");
    const auto p = globus::LerRateioPagamento(
        QStringLiteral(R"({"Pagamento":[{"Valor":"8,00","Tipo":"Dinheiro"},{"Valor":4.5,"Tipo":"Pix"}]})"), bilhete);
    // Stops the test here on a wrong size, since the lines below index both entries.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].Valor, QStringLiteral("8,00"));
    EXPECT_EQ(p[0].Tipo, QStringLiteral("Dinheiro"));
    // A JSON string keeps its text as written, comma included, while a JSON number is formatted
    // with two decimals and a point: 4.5 becomes "4.50". Both separators are accepted later by the
    // record.
    EXPECT_EQ(p[1].Valor, QStringLiteral("4.50"));
    // None: empty, not JSON, no member, an empty list.
    for (const char* nada : {"", "  ", "não é json", "{}", R"({"Pagamento":[]})"})
        EXPECT_TRUE(globus::LerRateioPagamento(QString::fromUtf8(nada), bilhete).empty()) << nada;
    // Every refusal has the same shape: this prefix, the reason, and a final period.
    const QString prefixo =
        QStringLiteral("Rateio de pagamento inválido na passagem ") + bilhete + QStringLiteral(": ");
    // Unlike text that isn't JSON, which counts as no breakdown, valid JSON of the wrong shape is
    // an error. A list entry that isn't an object, such as "x", is reported like one lacking its
    // members.
    for (const auto& [texto, motivo] : std::vector<std::pair<const char*, const char*>>{
             {"[1,2]", "não é um objeto"},
             {"12", "não é um objeto"},
             {R"({"Pagamento":{"Valor":"1"}})", "\"Pagamento\" não é uma lista"},
             {R"({"Pagamento":[{"Valor":"1,00"}]})", "pagamento sem \"Valor\" ou \"Tipo\""},
             {R"({"Pagamento":[{"Tipo":"Pix"}]})", "pagamento sem \"Valor\" ou \"Tipo\""},
             {R"({"Pagamento":["x"]})", "pagamento sem \"Valor\" ou \"Tipo\""}})
        EXPECT_EQ(errorOf([&] { globus::LerRateioPagamento(QString::fromUtf8(texto), bilhete); }),
                  prefixo + QString::fromUtf8(motivo) + QLatin1Char('.'))
            << texto;
}

// The six sources over a fixture: a rebooking fine paid twice, an excess baggage ticket without
// payments, a refund fine, an expense occurrence, and the commission balances of two agencies.
TEST(OutrasReceitasGlobus, SourcesInOrderWithTheirRows)
{
    KyTestDb::instance().reset();
    auto c = KyTestDb::instance().connect();
    // Two rows are there to be left out: ticket 9824 is dated in April and occurrence 9872 isn't
    // confirmed. Only ticket 9821 is linked through a sale to payments, 15.00 and 5.00, which add
    // up to its 20.00 fare.
    for (const char* s : {
             "INSERT INTO Pessoa (Id, Tipo, Nome, eEmpresa) VALUES (9801, 'Juridica', 'VIAÇÃO TESTE', 1)",
             "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9801, '00001')",
             "INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (9810, '0010', 'CENTRAL'), (9811, '0011', 'NORTE')",
             "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, Venda, TipoBilh, "
             "Tarifa)"
             " VALUES (9821, '00001', '00001', 'BPE', '1', '0000000201', '0010', '2026-03-05', '25', 20.00),"
             " (9822, '00001', '00001', 'BPE', '1', '0000000202', '0011', '2026-03-06', '13', 12.50),"
             " (9823, '00001', '00001', 'BPE', '1', '0000000203', '0010', '2026-03-06', '24', 3.00),"
             " (9824, '00001', '00001', 'BPE', '1', '0000000204', '0010', '2026-04-06', '25', 9.00)",
             "INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (9830, 'Passagem', 1)",
             "INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (9830, 9821)",
             "INSERT INTO PlanoPagto (Id, Descricao) VALUES (9841, 'Dinheiro'), (9842, 'Cartão de crédito')",
             "INSERT INTO PlanoAcerto (Id, PlanoPagto_Id, Valor) VALUES (9851, 9841, 15.00), (9852, 9842, 5.00)",
             "INSERT INTO VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id) VALUES (9830, 9851), (9830, 9852)",
             "INSERT INTO OcorrenciaTipo (Id, Descricao, Tipo) VALUES (9861, 'Vale', 'Saída')",
             "INSERT INTO OcorrenciaMovimento (Id, DataMovimento, Usuario_Id, Confirmado, Empresa_Id, Seccionamento_Id,"
             " Pessoa_Id, OcorrenciaTipo_Id, Valor, Observacao) VALUES"
             " (9871, '2026-03-07', 1, 1, 9801, 9810, 1, 9861, -8.00, ' vale\r\ndo caixa '),"
             " (9872, '2026-03-07', 1, 0, 9801, 9810, 1, 9861, 1.00, 'pendente')",
             "INSERT INTO ComissaoMovimento (Empresa_Id, Seccionamento_Id, Passagem_Id, Comissao_Id, DataMovimento,"
             " ValorComissao) VALUES (9801, 9810, 1, 1, '2026-03-08 10:00', -40.00),"
             " (9801, 9810, 1, 1, '2026-03-08 18:00', 10.00), (9801, 9811, 1, 1, '2026-03-08 11:00', 0)",
         })
        KyExecSQL(*c, QString::fromUtf8(s));
    TKyClientDataSet dados;
    // Seven rows: two for the fine paid in two ways, one each for the refund fine, the baggage and
    // the occurrence, and one commission balance for each of the two agencies.
    ASSERT_EQ(globus::CarregarOutrasReceitas(*c, "00001", "", QDate(2026, 3, 1), QDate(2026, 3, 31), dados), 7);
    QStringList linhas;
    // Each row is flattened to one string, so a mismatch in order or in any of these fields shows
    // the whole row.
    for (dados.First(); !dados.Eof(); dados.Next())
        linhas.append(QStringList{
            dados.FieldByName("Id").AsString(), dados.FieldByName("Tipo").AsString(),
            dados.FieldByName("CodigoReceitaDespesa").AsString(), dados.FieldByName("IdentificadorDespesa").AsString(),
            dados.FieldByName("ValorLancamento").AsString(), dados.FieldByName("TipoPagamento").AsString(),
            dados.FieldByName("Descricao").AsString()}
                          .join(QLatin1Char('|')));
    // Tickets without payments keep their whole fare and an empty payment type. The occurrence
    // takes its type's id as the code, turns -8.00 into 8,00 and has its line break reduced to one
    // space. Agency 9810 nets -40.00 + 10.00 = -30.00, written as revenue 152 with 30,00; the zero
    // balance of 9811 falls on the expense side, 153. The extra parentheses keep the macro from
    // splitting the list at its commas.
    EXPECT_EQ(
        linhas,
        (QStringList{
            "9821|Passagem|137|R|15,00|01|MULTA REMARCAÇÃO DE PASSAGEM - Modelo: BPE Série: 1 Bilhete: 0000000201",
            "9821|Passagem|137|R|5,00|02|MULTA REMARCAÇÃO DE PASSAGEM - Modelo: BPE Série: 1 Bilhete: 0000000201",
            "9823|Passagem|105|R|3,00||MULTA 5% DEVOLUÇÃO DA PASSAGEM - Modelo: BPE Série: 1 Bilhete: 0000000203",
            "9822|Excesso de|105|R|12,50||EXCESSO DE BAGAGEM - Modelo: BPE Série: 1 Bilhete: 0000000202",
            "9871|Ocorrencia|9861|D|8,00|01|OCORRENCIA vale do caixa",
            "9810|Comissão|152|R|30,00|01|SALDO COMISSÃO DA AGÊNCIA",
            "9811|Comissão|153|D|0,00|01|SALDO COMISSÃO DA AGÊNCIA",
        }));
    // One agency keeps its own rows; the excess baggage line writes 12,50 as 0000000001250.
    ASSERT_EQ(globus::CarregarOutrasReceitas(*c, "00001", "0011", QDate(2026, 3, 1), QDate(2026, 3, 31), dados), 2);
    // The same dataset was loaded again, and its first row is now the baggage ticket of agency
    // 0011, so a load replaces the earlier rows instead of adding to them.
    QStringList registro;
    globus::GerarRegistroOutrasReceitas(dados, registro);
    EXPECT_EQ(registro.value(0).mid(84, 13), QStringLiteral("0000000001250"));
    // The payment type sits at offset 236, just before the closing asterisk; an empty one is
    // written as two blanks, so the record keeps its length.
    EXPECT_EQ(registro.value(0).mid(236, 2), QStringLiteral("  "));
}

} // namespace outrasTeste
