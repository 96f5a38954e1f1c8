// The bank-slip exports of an invoice: the nosso número's check digits, the line file's widths
// byte for byte, and the CNAB 400 file per bank-slip title (a client without a residential address
// among them) numbered once, its postcode and agency at their full width; a second export numbers
// nothing, and one on a full disk keeps the files.

#include "banco_apoio.h"

#include "ExportacaoBoletoFatura.h"

#include "Exception.h"
#include "KyFileSizeLimit.h"

namespace financeiro {
namespace {

class BancoBoleto : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        ASSERT_TRUE(m_pasta.isValid());
        const int contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 1);
        Exec(QStringLiteral("INSERT INTO Fatura (Id, DataFatura, StatusFatura, Contrato_Id, TipoDocumento_Id)"
                            " VALUES (7, '2026-03-10', 'Aprovada', :C, 3)"),
             {{"C", contrato}});
        // A person without an address besides the company client; a title of another kind.
        Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eCliente) VALUES (21, 'Fisica',"
                            " 'José da Conceição', 'JOSÉ', 1)"));
        Exec(QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (21, '529.982.247-25')"));
        Exec(QStringLiteral(
            "INSERT INTO TipoDocumento (Id, Descricao, Ativo, Validacao) VALUES (4, 'DINHEIRO', 1, 'Dinheiro')"));
        for (const auto& [id, numero, vencimento, valor, cliente, tipo] :
             {std::tuple{301, "7-1", "2026-05-10", "1500.00", 20, 3},
              std::tuple{302, "7-2", "2026-04-10", "100.50", 21, 3},
              std::tuple{303, "7-3", "2026-06-10", "80.00", 20, 4}})
            Exec(
                QStringLiteral("INSERT INTO ContaReceber (Id, Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                               " Pessoa_Id_Cliente, TipoDocumento_Id, Contrato_Id, Fatura_Id)"
                               " VALUES (:Id, :Numero, '2026-03-10', :Venc, :Valor, 1, :Cliente, :Tipo, :Contrato, 7)"),
                {{"Id", id},
                 {"Numero", numero},
                 {"Venc", vencimento},
                 {"Valor", valor},
                 {"Cliente", cliente},
                 {"Tipo", tipo},
                 {"Contrato", contrato}});
        Exec(QStringLiteral(
            "INSERT INTO ContaReceberDiferenca (ContaReceber_Id, Valor, Tipo) VALUES (301, 25.005, 'Acréscimo')"));
    }

    static TBeneficiarioHSBC Beneficiario()
    {
        return {QStringLiteral("4321"), QStringLiteral("15"), QStringLiteral("012345678901234567"),
                QStringLiteral("VIAÇÃO TESTE LTDA"), QStringLiteral("11222333000181")};
    }

    QTemporaryDir m_pasta;
};

TEST(BancoBoletoDigito, CheckDigitsAtTheirSpecialRemainders)
{
    // 12345: sum 50, r 6, digit 5; 123456: sum 77, r 0; 19: sum 21, r 10; 6: sum 12, r 1.
    for (const auto& [base, digito] : {std::pair{"12345", '5'}, std::pair{"123456", '0'}, std::pair{"19", '0'},
                                       std::pair{"6", '0'}, std::pair{"7", '8'}})
        EXPECT_EQ(DigitoNossoNumeroHSBC(QString::fromLatin1(base)), QLatin1Char(digito)) << base;
}

TEST_F(BancoBoleto, TheLineFileHasOneLineOfPinnedWidthsPerTitle)
{
    const QString arquivo = m_pasta.filePath(QStringLiteral("fatura7.txt"));
    EXPECT_EQ(ExportarBoletoBradesco(Dm(), 7, arquivo), 3);
    const QByteArray bytes = lerBytes(arquivo);
    for (const QByteArray& linha : bytes.split('\n').mid(0, 3))
        EXPECT_EQ(linha.size(), 477 + 1) << linha.toStdString();
    ExpectGolden(bytes, QStringLiteral("finance/contracts/tests/golden/banco/boleto/fatura7.txt"));
    EXPECT_EQ(ExportarBoletoBradesco(Dm(), 8, m_pasta.filePath(QStringLiteral("vazia.txt"))), 0);
    EXPECT_FALSE(QFile::exists(m_pasta.filePath(QStringLiteral("vazia.txt"))));
}

TEST_F(BancoBoleto, EachBankSlipTitleIsNumberedOnceAndGetsItsFile)
{
    TBeneficiarioHSBC b = Beneficiario();
    b.NumeroSequencial = QStringLiteral("15; DROP");
    EXPECT_EQ(Erro([&] { NumerarBoletosHSBC(C(), 7, b); }),
              QStringLiteral("O parâmetro BoletoHSBC_NumeroSequencial deve conter somente dígitos: \"15; DROP\""));
    b = Beneficiario();
    // By due date: 7-2 first. The base is the client code in 5 and the sequence in 7.
    EXPECT_EQ(NumerarBoletosHSBC(C(), 7, b),
              QStringList({QStringLiteral("04321000156"), QStringLiteral("04321000164")}));
    EXPECT_EQ(Erro([&] { NumerarBoletosHSBC(C(), 7, b); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    EXPECT_EQ(Lista(QStringLiteral("SELECT IFNULL(NossoNumero, '-') FROM ContaReceber ORDER BY Id")),
              QStringLiteral("04321000164|04321000156|-"));

    const QStringList escritos = GravarBoletosHSBC(C(), 7, b, QDate(2026, 4, 15), m_pasta.path());
    EXPECT_EQ(escritos.size(), 2);
    EXPECT_EQ(QDir(m_pasta.path()).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("04321000156.txt"), QStringLiteral("04321000164.txt")}));
    for (const QString& f : QDir(m_pasta.path()).entryList(QDir::Files))
        ExpectGolden(lerBytes(m_pasta.filePath(f)), QStringLiteral("finance/contracts/tests/golden/banco/boleto/") + f);
    // Written again on a disk that takes only part of a file: refused, the earlier files whole.
    KyExpectRefusedOnAFullDisk(m_pasta.path(), [&] {
        return Erro([&] { GravarBoletosHSBC(C(), 7, b, QDate(2026, 4, 15), m_pasta.path()); }).value_or(QString());
    });

    // The locality's postcode, kept as a number, reaches the bank with its leading zero; an
    // agency and account set short are zero-filled to their 18 digits.
    Exec(QStringLiteral("INSERT INTO LocalidadeCEP (Id, Localidade_Id, CEP) VALUES (5, 1, 1310100)"));
    Exec(QStringLiteral("UPDATE PessoaEndereco SET LocalidadeCEP_Id = 5 WHERE Pessoa_Id = 20"));
    b.AgenciaConta = QStringLiteral("0123456789");
    GravarBoletosHSBC(C(), 7, b, QDate(2026, 4, 15), m_pasta.path());
    const QList<QByteArray> linhas = lerBytes(m_pasta.filePath(QStringLiteral("04321000164.txt"))).split('\n');
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas[0].mid(26, 18), QByteArray("000000000123456789"));
    EXPECT_EQ(linhas[1].mid(17, 18), QByteArray("000000000123456789"));
    EXPECT_EQ(linhas[1].mid(326, 8), QByteArray("01310100")) << linhas[1].toStdString();
    EXPECT_EQ(Erro([&] { GravarBoletosHSBC(C(), 7, b, QDate(2026, 4, 15), m_pasta.filePath(QStringLiteral("x"))); }),
              QStringLiteral("A pasta dos arquivos de boleto não foi encontrada:\r")
                  + m_pasta.filePath(QStringLiteral("x")));
}

} // namespace
} // namespace financeiro
