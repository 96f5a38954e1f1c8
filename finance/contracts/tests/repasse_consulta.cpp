// The query's hand-over of its selected titles: only active titles are registered; the settlement
// calls the cash routine once per title with the company, number and user, and a title the finance
// system refuses, or a finance server out of reach, comes back as a failure and is logged, so
// success is told only when no title failed.

#include "RepasseConsulta.h"

#include "financeiro_apoio.h"

namespace financeiro {
namespace {

class RepasseConsultado : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        const int contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 8);
        t1 = Titulo(contrato, QStringLiteral("2.8-1"), "100.00");
        t2 = Titulo(contrato, QStringLiteral("2.8-2"), "100.00", "2026-04-10", 0);
        t3 = Titulo(contrato, QStringLiteral("2.8-3"), "100.00");
    }
    static QString Falhas(const std::vector<TFalhaRepasse>& falhas)
    {
        QStringList r;
        for (const TFalhaRepasse& f : falhas)
            r << f.Titulo + QStringLiteral(": ") + f.Mensagem;
        return r.join(QLatin1Char('|'));
    }
    int t1 = 0, t2 = 0, t3 = 0;
};

TEST_F(RepasseConsultado, EnviaSoOsAtivos)
{
    const auto falhas = EnviarTitulosConsultados(Dm(), {t1, t2, t3});
    EXPECT_TRUE(falhas.empty());
    EXPECT_EQ(ResultadoRepasse(3, falhas), SMsgRepasseConcluido);
    EXPECT_EQ(Lista(QStringLiteral("SELECT EnviadoZark FROM ContaReceber ORDER BY Id")), QStringLiteral("1|0|1"));
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT SeuNumero FROM Chamada ORDER BY Id")),
              QStringLiteral("2.8-1|2.8-3"));
    // A marked title is sent again; one the finance system refuses is listed, with no success.
    ExecFinanceiro(QStringLiteral("INSERT INTO Resposta (Rotina, SeuNumero, Mensagem) VALUES"
                                  " ('proc_cnab400_qbx', '2.8-3', 'Título duplicado')"));
    const auto segunda = EnviarTitulosConsultados(Dm(), {t1, t3});
    EXPECT_EQ(Falhas(segunda), QStringLiteral("2.8-3: Título duplicado"));
    EXPECT_EQ(ResultadoRepasse(2, segunda), QString());
    EXPECT_EQ(ResultadoRepasse(0, {}), SMsgNenhumRegistroRepasse);
}

TEST_F(RepasseConsultado, BaixaUmaChamadaPorTitulo)
{
    ExecFinanceiro(QStringLiteral("INSERT INTO Resposta (Rotina, SeuNumero, Mensagem) VALUES"
                                  " ('proc_caixazark', '2.8-2', 'Título não encontrado')"));
    const auto falhas = BaixarTitulosFinanceiro(Dm(), {t3, t2, t1}, QStringLiteral("ZZ OPERADOR"));
    EXPECT_EQ(Falhas(falhas), QStringLiteral("2.8-2: Título não encontrado"));
    EXPECT_EQ(ResultadoRepasse(3, falhas), QString());
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT Parametros FROM Chamada ORDER BY Id")),
              QStringLiteral("00001|2.8-1|ZZ OPERADOR|00001|2.8-2|ZZ OPERADOR|00001|2.8-3|ZZ OPERADOR"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS(' / ', Sistema, Operacao, Texto, Mensagem, Atualizado)"
                                   " FROM LogSistema")),
              QStringLiteral("Vizo / proc_caixazark / CALL proc_caixazark(\"00001\", \"2.8-2\", \"ZZ OPERADOR\"); / "
                             "Título não encontrado / 0"));
    EXPECT_FALSE(Dm().ConnectionVizo.Connected());
    // Nothing of ours changes.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ContaReceber WHERE DataRecebimento IS NOT NULL")), 0);
}

TEST_F(RepasseConsultado, BaixaComFinanceiroInacessivel)
{
    const SqlConnectionParams f = KyTestDb::instance().financeiroParams();
    GetConfigLocal().setConexao(TServidor::Vizo, {f.host, f.database, 1, f.user, f.password});
    const auto falhas = BaixarTitulosFinanceiro(Dm(), {t1, t3}, QStringLiteral("ZZ OPERADOR"));
    ASSERT_EQ(falhas.size(), 2U);
    EXPECT_EQ(ResultadoRepasse(2, falhas), QString());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema WHERE Operacao = 'proc_caixazark'")), 2);
}

} // namespace
} // namespace financeiro
