// The hand-over of titles to the finance system's stand-in: one call per title in title order
// with its 22 parameters in their order (a postcode with its leading zero) and the operation's
// letter, the title's mark after "OK"; a title answered with another text, a call that raises and
// a finance server that cannot be reached: each failure logged as the finance system's and
// returned, the other titles handed over, the marks of the failed ones as they were.

#include "RepasseFinanceiro.h"

#include "financeiro_apoio.h"

#include <QScopeGuard>

namespace financeiro {
namespace {

class Repasse : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 7);
        t1 = Titulo(contrato, QStringLiteral("2.7-1"), "300.00", "2026-04-10");
        t2 = Titulo(contrato, QStringLiteral("2.7-2"), "300.00", "2099-05-10", 0);
    }
    static QString Marcas() { return Lista(QStringLiteral("SELECT EnviadoZark FROM ContaReceber ORDER BY Id")); }
    static QString Falhas(const std::vector<TFalhaRepasse>& falhas)
    {
        QStringList r;
        for (const TFalhaRepasse& f : falhas)
            r << f.Titulo + QStringLiteral(": ") + f.Mensagem;
        return r.join(QLatin1Char('|'));
    }
    int contrato = 0, t1 = 0, t2 = 0;
};

TEST_F(Repasse, IncluiEExcluiUmaChamadaPorTitulo)
{
    Dm().Connection.ExecuteDirect(QStringLiteral("SET timestamp = UNIX_TIMESTAMP('2026-04-23 09:00:00')"));
    // Inactive or not, each title given goes, in title order.
    EXPECT_TRUE(RepassarTitulos(Dm(), {t2, t1}, QLatin1Char('I')).empty());
    EXPECT_EQ(Marcas(), QStringLiteral("1|1"));
    EXPECT_FALSE(Dm().ConnectionVizo.Connected()) << "disconnected after the run";
    // The late title is worth its interest to today: ten days beyond the grace, 2 % a month.
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT CONCAT(SeuNumero, ' ', Operacao) FROM Chamada ORDER BY Id")),
              QStringLiteral("2.7-1 I|2.7-2 I"));
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT Parametros FROM Chamada ORDER BY Id LIMIT 1")),
              QStringLiteral("55666777000188|TURISMO SERRA {ALTA} LTDA.|4133334444|AV. SÃO JOÃO|500|BATEL|4106902|"
                             "CURITIBA|PR|PARANÁ|80020000|NULL|2.7-1|2026-03-10|2026-04-10|302.00|0.00|NULL|0001|"
                             "00001|I|20"));
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT CONCAT(SeuNumero, ' ', Situacao) FROM Titulo ORDER BY SeuNumero")),
              QStringLiteral("2.7-1 Registrado|2.7-2 Registrado"));

    EXPECT_TRUE(RepassarTitulos(Dm(), {t1, t2}, QLatin1Char('E')).empty());
    EXPECT_EQ(Marcas(), QStringLiteral("0|0"));
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT Operacao FROM Chamada ORDER BY Id")), QStringLiteral("I|I|E|E"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema")), 0);
}

TEST_F(Repasse, FalhasRegistradasEDevolvidas)
{
    ExecFinanceiro(QStringLiteral("INSERT INTO Resposta (Rotina, SeuNumero, Mensagem) VALUES"
                                  " ('proc_cnab400_qbx', '2.7-1', 'Cliente bloqueado no financeiro')"));
    EXPECT_EQ(Falhas(RepassarTitulos(Dm(), {t1, t2}, QLatin1Char('I'))),
              QStringLiteral("2.7-1: Cliente bloqueado no financeiro"));
    EXPECT_EQ(Marcas(), QStringLiteral("0|1"));
    EXPECT_EQ(Lista(QStringLiteral(
                  "SELECT CONCAT_WS(' / ', Sistema, Operacao, Mensagem, Atualizado, Usuario_Id) FROM LogSistema")),
              QStringLiteral("Vizo / proc_cnab400_qbx / Cliente bloqueado no financeiro / 0 / 1"));
    const QString texto = Texto(QStringLiteral("SELECT Texto FROM LogSistema"));
    EXPECT_TRUE(
        texto.startsWith(QStringLiteral("CALL proc_cnab400_qbx(\"55666777000188\", \"TURISMO SERRA {ALTA} LTDA.\"")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("\"80020000\", NULL, \"2.7-1\", \"2026-03-10\", \"2026-04-10\", \"")))
        << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\"00001\", \"I\", \"20\");"))) << texto.toStdString();

    // An SQL error of the routine.
    ExecFinanceiro(QStringLiteral("INSERT INTO Resposta (Rotina, Erro) VALUES ('proc_cnab400_qbx', 'tabela travada')"));
    const auto falhas = RepassarTitulos(Dm(), {t2}, QLatin1Char('E'));
    ASSERT_EQ(falhas.size(), 1U);
    EXPECT_TRUE(falhas[0].Mensagem.contains(QStringLiteral("tabela travada"))) << falhas[0].Mensagem.toStdString();
    EXPECT_EQ(Marcas(), QStringLiteral("0|1"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema")), 2);
}

// The titles answered "OK" are marked together after the calls: when that write fails, each of
// them is a failure of its own, logged, and the failures come back in title order with the one
// answered otherwise; no mark changes.
TEST_F(Repasse, MarcaQueFalhaViraFalhaDeCadaTitulo)
{
    const int t3 = Titulo(contrato, QStringLiteral("2.7-3"), "300.00", "2026-06-10");
    ExecFinanceiro(QStringLiteral("INSERT INTO Resposta (Rotina, SeuNumero, Mensagem) VALUES"
                                  " ('proc_cnab400_qbx', '2.7-3', 'Cliente bloqueado no financeiro')"));
    Exec(QStringLiteral("CREATE TRIGGER TesteFalha BEFORE UPDATE ON ContaReceber FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    const auto semGatilho = qScopeGuard([] { Exec(QStringLiteral("DROP TRIGGER IF EXISTS TesteFalha")); });
    const auto falhas = RepassarTitulos(Dm(), {t3, t2, t1}, QLatin1Char('I'));
    ASSERT_EQ(falhas.size(), 3U);
    EXPECT_EQ(falhas[0].Titulo + QLatin1Char(' ') + falhas[1].Titulo + QLatin1Char(' ') + falhas[2].Titulo,
              QStringLiteral("2.7-1 2.7-2 2.7-3"));
    EXPECT_EQ(falhas[0].ContaReceber_Id, t1);
    EXPECT_TRUE(falhas[1].Mensagem.contains(QStringLiteral("falha de teste"))) << falhas[1].Mensagem.toStdString();
    EXPECT_EQ(falhas[2].Mensagem, QStringLiteral("Cliente bloqueado no financeiro"));
    EXPECT_EQ(Marcas(), QStringLiteral("0|0|0"));
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT COUNT(*) FROM Chamada")), QStringLiteral("3"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT SUBSTRING_INDEX(SUBSTRING_INDEX(Texto, '\"', 24), '\"', -1) FROM"
                                   " LogSistema ORDER BY Id")),
              QStringLiteral("2.7-3|2.7-1|2.7-2"))
        << "each failure logged with its own call";
}

// A client with two residential addresses is sent once per title, with the newest one; a
// cancellation reaches the finance system and leaves the marks as they were.
TEST_F(Repasse, EnderecoMaisNovoECancelamento)
{
    Exec(QStringLiteral("INSERT INTO PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro, CEP)"
                        " VALUES (20, 'Residencial', 1, 'Rua Nova', '9', 'Água Verde', '80240-000')"));
    EXPECT_TRUE(RepassarTitulos(Dm(), {t1}, QLatin1Char('I')).empty());
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT CONCAT(SeuNumero, ' ', SUBSTRING_INDEX(SUBSTRING_INDEX("
                                             "Parametros, '|', 4), '|', -1)) FROM Chamada ORDER BY Id")),
              QStringLiteral("2.7-1 RUA NOVA"));
    EXPECT_TRUE(RepassarTitulos(Dm(), {t1}, QLatin1Char('C')).empty());
    EXPECT_EQ(Marcas(), QStringLiteral("1|0"));
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT CONCAT(Operacao, ' ', Resposta) FROM Chamada ORDER BY Id")),
              QStringLiteral("I OK|C OK"));
}

// The locality's postcode, kept as a number by the postal base, reaches the finance system with
// its leading zero.
TEST_F(Repasse, CepDaLocalidadeComZeroInicial)
{
    Exec(QStringLiteral("UPDATE PessoaEndereco SET CEP = NULL WHERE Pessoa_Id = 20"));
    Exec(QStringLiteral("INSERT INTO LocalidadeCEP (Localidade_Id, CEP) VALUES (1, 1310100)"));
    EXPECT_TRUE(RepassarTitulos(Dm(), {t1}, QLatin1Char('I')).empty());
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT SUBSTRING_INDEX(SUBSTRING_INDEX(Parametros, '|', 11), '|', -1)"
                                             " FROM Chamada ORDER BY Id")),
              QStringLiteral("01310100"));
}

TEST_F(Repasse, FinanceiroInacessivel)
{
    const SqlConnectionParams f = KyTestDb::instance().financeiroParams();
    GetConfigLocal().setConexao(TServidor::Vizo, {f.host, f.database, 1, f.user, f.password});
    const auto falhas = RepassarTitulos(Dm(), {t1, t2}, QLatin1Char('I'));
    ASSERT_EQ(falhas.size(), 2U);
    EXPECT_EQ(falhas[0].Titulo + QLatin1Char(' ') + falhas[1].Titulo, QStringLiteral("2.7-1 2.7-2"));
    EXPECT_FALSE(falhas[0].Mensagem.isEmpty());
    EXPECT_EQ(Marcas(), QStringLiteral("0|0"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema WHERE Sistema = 'Vizo'")), 2);
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT COUNT(*) FROM Chamada")), QStringLiteral("0"));
}

} // namespace
} // namespace financeiro
