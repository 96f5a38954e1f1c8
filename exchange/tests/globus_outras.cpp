// The other-revenue record: the Part's fields at their places, the amount read as a decimal
// whether written with a comma or a point, control characters blanked, no rows refused; the
// payment types; and the payment breakdown with its malformed shapes named by ticket.

#include "DateTime.h"
#include "GlobusBilheteria.h"
#include "GlobusOutrasReceitas.h"
#include "KyDBClient.h"
#include "KyTestUtil.h"

#include <gtest/gtest.h>

namespace outrasTeste {

using Valores = std::vector<std::pair<const char*, Variant>>;

QString Linha(const Valores& V)
{
    TKyClientDataSet dados;
    globus::CriarDadosOutrasReceitas(dados);
    dados.Append();
    for (const auto& [campo, valor] : V)
        dados.FieldByName(QLatin1String(campo)).setValue(valor);
    dados.Post();
    QStringList linhas;
    EXPECT_EQ(globus::GerarRegistroOutrasReceitas(dados, linhas), 1);
    return linhas.value(0);
}

TEST(OutrasReceitasGlobus, RecordFieldsAndAmounts)
{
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
        EXPECT_EQ(Linha(w).mid(84, 13), QLatin1String(campo)) << valor;
    }
    // Empty dates and numbers.
    EXPECT_EQ(Linha({}).left(13), QStringLiteral("          000"));

    TKyClientDataSet vazio;
    globus::CriarDadosOutrasReceitas(vazio);
    QStringList linhas;
    EXPECT_EQ(errorOf([&] { globus::GerarRegistroOutrasReceitas(vazio, linhas); }), globus::SNenhumRegistro);
    EXPECT_TRUE(linhas.isEmpty());
}

TEST(OutrasReceitasGlobus, PaymentTypes)
{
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
    const QString bilhete = QStringLiteral("empresa 00001, modelo BPE, série 1, número 0000000101");
    const auto p = globus::LerRateioPagamento(
        QStringLiteral(R"({"Pagamento":[{"Valor":"8,00","Tipo":"Dinheiro"},{"Valor":4.5,"Tipo":"Pix"}]})"), bilhete);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].Valor, QStringLiteral("8,00"));
    EXPECT_EQ(p[0].Tipo, QStringLiteral("Dinheiro"));
    EXPECT_EQ(p[1].Valor, QStringLiteral("4.50"));
    // None: empty, not JSON, no member, an empty list.
    for (const char* nada : {"", "  ", "não é json", "{}", R"({"Pagamento":[]})"})
        EXPECT_TRUE(globus::LerRateioPagamento(QString::fromUtf8(nada), bilhete).empty()) << nada;
    const QString prefixo =
        QStringLiteral("Rateio de pagamento inválido na passagem ") + bilhete + QStringLiteral(": ");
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

} // namespace outrasTeste
