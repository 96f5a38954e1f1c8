// The demo's bank files as a new user finds them: both companies' settings read for both layouts,
// a CNAB 240 file of the tourism client's title, and the two return files of db/demo/bank/ read
// against the demo titles and settled.

#include "banco_apoio.h"

#include "ConsultaContasReceber.h"
#include "GravacaoRemessa.h"
#include "RetornoCnab400.h"

#include "KyCodePage.h"
#include "KyDBClient.h"
#include "uParametro.h"

namespace financeiro {
namespace {

// Runs the bank-file code against the demo database instead of rows inserted by the test. Two
// tests go outwards: they build titles, by hand from a query or from the receivables list, pair
// them with a company's settings and have GravarRemessa write a file into a temporary folder. The
// third goes inwards: LerRetorno fills a TArquivoRetorno from a return file's lines, and
// ImportarRetorno then applies that same object to the database. Expected values are tied to the
// demo rows and files, so a change to either has to be matched here.
class DemoBanco : public FinanceiroTeste {
protected:
    // The tests need fresh demo rows: the first gives title 90001 a slip number, while the last
    // expects that title to have none.
    void PrepararBanco() override { KyTestDb::instance().loadDemo(); }
    void SetUp() override { FinanceiroTeste::SetUp(); }

    // Decoding comes before the split, so accented text arrives as Unicode. A file ending in CR LF
    // yields a last empty line, and one that cannot be opened yields a single empty line.
    static QStringList Linhas(const char* arquivo)
    {
        return Win1252ToString(
                   lerBytes(KyTestDb::sourceDir() + QStringLiteral("/db/demo/bank/") + QLatin1String(arquivo)))
            .split(QStringLiteral("\r\n"));
    }

    // A title without a message shows as its number, colon and blank, as in "BOL-0001: ", so the
    // comparison also proves that nothing was reported for it.
    static QStringList Mensagens(const TArquivoRetorno& a)
    {
        QStringList r;
        for (const TTituloRetorno& t : a.Titulos)
            r << t.ContaReceber_Numero + QStringLiteral(": ") + t.Mensagem;
        return r;
    }
};

TEST_F(DemoBanco, SettingsOfBothCompaniesAndACnab240FileOfADemoTitle)
{
    TParametro parametros(&C());
    for (TLeiauteRemessa l : {TLeiauteRemessa::Cnab400, TLeiauteRemessa::Cnab240})
        for (int empresa : {0, 1}) {
            const TBeneficiarioRemessa b = BeneficiarioRemessa(parametros, l, empresa);
            EXPECT_FALSE(b.Nome.isEmpty() || b.CNPJ.isEmpty() || b.Codigo.isEmpty() || b.Agencia.isEmpty());
        }
    EXPECT_EQ(PastaRemessaCnab240(parametros), QStringLiteral("/tmp/"));

    // The inner joins return no row if the client lacks a CNPJ record, a residential address or
    // its locality. The address number is renamed Nr because Numero is already the title's.
    const auto q = KyOpenQuery(C(), QStringLiteral(R"(
        SELECT t.Id, t.Numero, t.DataLancamento, t.DataVencimento, t.Valor, j.CNPJ, p.Nome, e.Logradouro, e.Numero AS Nr,
               e.Bairro, e.CEP, l.Nome AS Cidade, u.Sigla
          FROM ContaReceber t JOIN Pessoa p ON p.Id = t.Pessoa_Id_Cliente
          JOIN PessoaJuridica j ON j.Pessoa_Id = p.Id
          JOIN PessoaEndereco e ON e.Pessoa_Id = p.Id AND e.Tipo = 'Residencial' JOIN Localidade l ON l.Id = e.Localidade_Id JOIN UF u ON u.Id = l.UF_Id
         WHERE t.Id = 90001 LIMIT 1)"));
    ASSERT_FALSE(q->IsEmpty());
    TTituloRemessa t;
    t.Id = q->FieldByName(QStringLiteral("Id")).AsInteger();
    t.Numero = q->FieldByName(QStringLiteral("Numero")).AsString();
    t.DataLancamento = q->FieldByName(QStringLiteral("DataLancamento")).AsDateTime().toQDate();
    t.DataVencimento = q->FieldByName(QStringLiteral("DataVencimento")).AsDateTime().toQDate();
    t.Valor = q->FieldByName(QStringLiteral("Valor")).AsCurrency();
    // The query does not supply these two values: the description is the one the title checks
    // accept, and "02" goes with a CNPJ, as "01" does with a CPF.
    t.TipoDocumento_Descricao = QStringLiteral("BOLETO BANCÁRIO");
    t.Cliente_TipoDocto = QStringLiteral("02");
    t.Cliente_NumDocto = q->FieldByName(QStringLiteral("CNPJ")).AsString();
    t.Cliente_RazaoSocial = q->FieldByName(QStringLiteral("Nome")).AsString();
    t.Cliente_Logradouro = q->FieldByName(QStringLiteral("Logradouro")).AsString();
    t.Cliente_Numero = q->FieldByName(QStringLiteral("Nr")).AsString();
    t.Cliente_Bairro = q->FieldByName(QStringLiteral("Bairro")).AsString();
    t.Cliente_CEP = q->FieldByName(QStringLiteral("CEP")).AsString();
    t.Cliente_Localidade = q->FieldByName(QStringLiteral("Cidade")).AsString();
    t.Cliente_UF = q->FieldByName(QStringLiteral("Sigla")).AsString();
    QTemporaryDir pasta;
    // The fixed date keeps the file name predictable: 20 April gives the 2004 in CS200401.REM.
    TPedidoRemessa p{TLeiauteRemessa::Cnab240,
                     BeneficiarioRemessa(parametros, TLeiauteRemessa::Cnab240, 0),
                     {t},
                     QDateTime(QDate(2026, 4, 20), QTime(10, 0)),
                     pasta.path()};
    const auto r = Erro([&] { GravarRemessa(C(), p); });
    EXPECT_EQ(r, std::nullopt);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("CS200401.REM"))));
    // The row is marked as sent, and its slip number is sequence 1 in seven digits followed by
    // check digit 0.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(EnviadoRemessa, ' ', NossoNumero) FROM ContaReceber WHERE Id = 90001")),
        QStringLiteral("1 00000010"));
}

// The receivables query lists the three slips of the vehicle sale; selected, they pass the checks
// and go into one CNAB 400 file.
TEST_F(DemoBanco, TheQueryHandsTheDemoSlipsToTheCnab400Writer)
{
    TFiltroContasReceber filtro;
    filtro.TipoContrato = QStringLiteral("Venda de Veiculo");
    filtro.DataPagamento = QDate(2026, 4, 20);
    TKyClientDataSet lista;
    CarregarContasReceber(C(), filtro, lista);
    // Selecao is a field of the list in memory, so each row has to be put in edit mode and posted
    // for the mark to stay.
    for (lista.First(); !lista.Eof(); lista.Next()) {
        lista.Edit();
        lista.FieldByName(QStringLiteral("Selecao")).setAsBoolean(true);
        lista.Post();
    }
    const QList<TTituloRemessa> titulos = TitulosRemessa(lista);
    ASSERT_EQ(titulos.size(), 3);
    QTemporaryDir pasta;
    TParametro parametros(&C());
    const TPedidoRemessa p{TLeiauteRemessa::Cnab400, BeneficiarioRemessa(parametros, TLeiauteRemessa::Cnab400, 1),
                           titulos, QDateTime(QDate(2026, 4, 20), QTime(9, 0)), pasta.path()};
    TResultadoRemessa r;
    // r is assigned inside the lambda, so after an exception it would keep its initial state and
    // the count below would fail too.
    EXPECT_EQ(Erro([&] { r = GravarRemessa(C(), p); }), std::nullopt);
    EXPECT_EQ(r.Registros, 3);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("CC200401.REM"))));
}

TEST_F(DemoBanco, TheTwoReturnFilesMatchTheDemoTitlesAndSettleThem)
{
    TArquivoRetorno bradesco;
    LerRetorno(C(), TBancoRetorno::Bradesco, Linhas("RETORNO_BRADESCO.RET"), bradesco);
    EXPECT_EQ(Mensagens(bradesco),
              QStringList({QStringLiteral("BOL-0001: "), QStringLiteral("BOL-0002: Valor recebido é menor")}));
    // Two titles were read but one is processed: BOL-0002, paid short, stays open.
    EXPECT_EQ(ImportarRetorno(Dm(), TBancoRetorno::Bradesco, bradesco, QStringLiteral("ZZ OPERADOR")).Processados, 1);

    TArquivoRetorno credisis;
    LerRetorno(C(), TBancoRetorno::Credisis, Linhas("RETORNO_CREDISIS.RET"), credisis);
    EXPECT_EQ(Mensagens(credisis), QStringList({QStringLiteral("BOL-0002: Confirmação de inclusão de boleto"),
                                                QStringLiteral("BOL-0003: ")}));
    // Both count here, although BOL-0002 brings a confirmation and not a payment.
    EXPECT_EQ(ImportarRetorno(Dm(), TBancoRetorno::Credisis, credisis, QStringLiteral("ZZ OPERADOR")).Processados, 2);
    // CONCAT_WS skips nulls, so IFNULL puts "-" in their place and keeps the columns apart.
    // BOL-0002 ends with a slip number but no receipt date, while the other two have a date and no
    // slip number.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT_WS(' ', Numero, IFNULL(DataRecebimento, '-'), IFNULL(NossoNumero, '-'))"
                             " FROM ContaReceber WHERE Id BETWEEN 90001 AND 90003 ORDER BY Id")),
        QStringLiteral("BOL-0001 2026-05-11 -|BOL-0002 - 00000000902|BOL-0003 2026-05-21 -"));
}

} // namespace
} // namespace financeiro
