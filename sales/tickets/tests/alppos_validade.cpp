// The voucher's validity extension on the private server: nothing with a counter-entry, the
// question, the validity day refused and the day after extended to tomorrow, both days on the
// section's own clock, and the extension row and the new validity written together or not at all.

#include "alppos_apoio.h"

namespace alpPosTeste {
namespace validade {

class ValidadeTest : public PosVendaTest {
protected:
    void SetUp() override
    {
        PosVendaTest::SetUp();
        // Two days ahead at the section: the server's day would give other answers.
        adiantarSecao(2);
    }

    int vencendo(int dias)
    {
        return alp({{"Tipo", "'Agência'"}, {"Confirmada", "1"}, {"DataValidade", diaSecao(dias)}});
    }
    QString validade(int Alp_Id)
    {
        return texto(QStringLiteral("SELECT CAST(DataValidade AS CHAR) FROM Alp WHERE Id = %1").arg(Alp_Id));
    }
    QString extensoes(int Alp_Id)
    {
        return lista(QStringLiteral("SELECT CONCAT_WS('/', Usuario_Id, DataValidade, DataRegistro) FROM AlpValidade"
                                    " WHERE ALP_Id = %1 ORDER BY Id")
                         .arg(Alp_Id));
    }
};

TEST_F(ValidadeTest, TheChecksInTheirOrder)
{
    struct Caso {
        const char* nome;
        int dias; // the validity, days from the section's today
        bool contraPartida;
        QString erro;
        bool prorrogada;
    };
    const Caso casos[] = {
        {"a counter-entry: nothing, even when expired", -1, true, QString(), false},
        {"the validity day itself", 0, false, SNaoVencida, false},
        {"still valid tomorrow", 1, false, SNaoVencida, false},
        {"the day after the validity", -1, false, QString(), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = vencendo(c.dias);
        if (c.contraPartida)
            inserir(QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id) VALUES (%1)").arg(id));
        const QString antes = validade(id);
        TDateTime nova;
        EXPECT_EQ(erroDe([&] { nova = GravarProrrogacaoValidadeAlp(id); }), c.erro);
        EXPECT_EQ(!nova.isZero(), c.prorrogada);
        EXPECT_EQ(validade(id), c.prorrogada ? dataSecao(1) : antes);
        EXPECT_EQ(extensoes(id), c.prorrogada ? QStringLiteral("57/%1/%2").arg(dataSecao(1), dataSecao(0)) : QString());
    }
}

TEST_F(ValidadeTest, TheDialogueAsksFirstAndTellsTheExtension)
{
    const int comContraPartida = vencendo(-1);
    inserir(QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id) VALUES (%1)").arg(comContraPartida));
    {
        Caixas caixas;
        EXPECT_FALSE(ProrrogarValidadeAlp(comContraPartida));
        EXPECT_TRUE(caixas.textos.isEmpty()) << "no question with a counter-entry";
    }
    // The server's tomorrow is the section's yesterday: expired there.
    const int id = alp({{"Confirmada", "1"}, {"DataValidade", "DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)"}});
    {
        Caixas caixas({mrNo});
        EXPECT_FALSE(ProrrogarValidadeAlp(id));
        EXPECT_EQ(caixas.textos, QStringList{SConfirmarProrrogacao});
        EXPECT_EQ(caixas.padraoNao, QList<bool>{true});
        EXPECT_EQ(extensoes(id), QString());
    }
    Caixas caixas({mrYes});
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(ProrrogarValidadeAlp(id)); }), QString());
    EXPECT_EQ(caixas.textos, (QStringList{SConfirmarProrrogacao, SValidadeProrrogada}));
    EXPECT_EQ(validade(id), dataSecao(1));
    // On its new validity day it is not expired yet.
    Caixas outra({mrYes});
    EXPECT_EQ(erroDe([&] { ProrrogarValidadeAlp(id); }), SNaoVencida);
}

TEST_F(ValidadeTest, TheExtensionRowAndTheValidityAreWrittenTogetherOrNotAtAll)
{
    const int id = vencendo(-3);
    const QString antes = validade(id);
    falhar("AlpPosFalhaValidade", "BEFORE UPDATE", "Alp");
    EXPECT_TRUE(erroDe([&] { GravarProrrogacaoValidadeAlp(id); }).contains(QStringLiteral("falha de teste")));
    EXPECT_EQ(extensoes(id), QString());
    EXPECT_EQ(validade(id), antes);
}

} // namespace validade
} // namespace alpPosTeste
