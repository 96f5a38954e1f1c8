// Our versions of the titles' routines: the reversal and the settlement act on exactly one title
// by its number and answer in their result tables, a number that matches none or several changes
// nothing; the bank-slip base number counts up per client code.

#include "financeiro_apoio.h"

namespace financeiro {
namespace {

class Rotinas : public FinanceiroTeste {
protected:
    static QString Chamar(const QString& call, const QString& tabela, const SqlBinds& binds)
    {
        KyExecSQL(C(), call, binds);
        return Lista(QStringLiteral("SELECT Mensagem FROM ") + tabela);
    }
    static QString Estornar(const QString& numero, const char* acao = "Estornar")
    {
        return Chamar(QStringLiteral("CALL Proc_ContaReceber_Estornar(:N, NULL, NULL, NULL, :A)"),
                      QStringLiteral("Proc_ContaReceber_Estornar"), {{"N", numero}, {"A", QString::fromLatin1(acao)}});
    }
    static QString Baixar(const QString& numero, const char* acao = "ATUALIZAR")
    {
        return Chamar(QStringLiteral("CALL Proc_ContaReceber_Baixar_QBX(:N, '2026-04-10', '2026-04-12', '2026-04-13',"
                                     " 100, 98.5, :A)"),
                      QStringLiteral("Proc_ContaReceber_Baixar_QBX"),
                      {{"N", numero}, {"A", QString::fromLatin1(acao)}});
    }
    static QString Estado(int titulo)
    {
        return Texto(
            QStringLiteral("SELECT CONCAT_WS(' ', IFNULL(DataRecebimento, '-'), IFNULL(DataCaixa, '-'),"
                           " IF(ContaRecebimento_Id IS NULL, 'aberto', 'recebido')) FROM ContaReceber WHERE Id = :Id"),
            {{"Id", titulo}});
    }
};

TEST_F(Rotinas, BaixaEEstornoDeUmSoTitulo)
{
    Cadastros();
    const int contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 0);
    const int titulo = Titulo(contrato, QStringLiteral("2.0-1"), "100.00");
    Titulo(contrato, QStringLiteral("DUP"), "10.00");
    Titulo(contrato, QStringLiteral("DUP"), "20.00");

    EXPECT_EQ(Estornar(QStringLiteral("2.0-1")), QStringLiteral("Título não recebido: 2.0-1"));
    EXPECT_EQ(Baixar(QStringLiteral("2.0-1"), "BAIXAR"), QStringLiteral("Ação não reconhecida: BAIXAR"));
    EXPECT_EQ(Baixar(QStringLiteral("2.0-1")), QStringLiteral("OK"));
    EXPECT_EQ(Estado(titulo), QStringLiteral("2026-04-12 2026-04-13 recebido"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(i.DataRecebimento, ' ', i.Valor) FROM ContaRecebimentoItem i"
                                   " JOIN ContaReceber t ON t.ContaRecebimento_Id = i.ContaRecebimento_Id")),
              QStringLiteral("2026-04-12 98.5000"));
    EXPECT_EQ(Baixar(QStringLiteral("2.0-1")), QStringLiteral("Título já recebido: 2.0-1"));

    EXPECT_EQ(Estornar(QStringLiteral("2.0-1"), "Apagar"), QStringLiteral("Ação não reconhecida: Apagar"));
    EXPECT_EQ(Estornar(QStringLiteral("2.0-1")), QStringLiteral("Título estornado."));
    EXPECT_EQ(Estado(titulo), QStringLiteral("- - aberto"));

    // Unknown and ambiguous numbers answer a message and change nothing.
    EXPECT_EQ(Estornar(QStringLiteral("X")), QStringLiteral("Título não encontrado: X"));
    EXPECT_EQ(Baixar(QStringLiteral("DUP")), QStringLiteral("Mais de um título com o número DUP: nada foi baixado."));
    EXPECT_EQ(Estornar(QStringLiteral("DUP")),
              QStringLiteral("Mais de um título com o número DUP: nada foi estornado."));
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE Numero = 'DUP' AND DataRecebimento IS NULL")),
        2);
}

TEST_F(Rotinas, NumeroDoBoletoPorCliente)
{
    const auto numero = [](const char* cliente, int sequencia) {
        return Texto(QStringLiteral("SELECT Func_CalcNumeroBoleto(:C, :S)"),
                     {{"C", QString::fromLatin1(cliente)}, {"S", sequencia}});
    };
    EXPECT_EQ(numero("12.345-6", 40), QStringLiteral("2345600040"));
    EXPECT_EQ(numero("12.345-6", 40), QStringLiteral("2345600041"));
    EXPECT_EQ(numero("777", 1), QStringLiteral("0077700001"));
    // A sequence set higher in the parameter takes over.
    EXPECT_EQ(numero("12.345-6", 100), QStringLiteral("2345600100"));
    // With the check digit the number fills the slip's 11 positions; the sequence never wraps.
    EXPECT_EQ(numero("777", 99999), QStringLiteral("0077799999"));
    EXPECT_THROW(numero("777", 1), Exception);
}

} // namespace
} // namespace financeiro
