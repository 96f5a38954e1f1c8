// The RMD from the ticket record: municipal, state and federal ranges of one agency with a gap,
// a requisitioned ticket splitting a run, cancelled numbers and a range of cancelled tickets only,
// the subtotals of rounded range values; the stamps of a registered agency after the run, none
// after a duplicate number; the passenger-list filter, the stretch filter and the log entry.

#include "RmdPassagens.h"

#include "relatorios_apoio.h"

namespace relatoriosRmd {

using namespace relatoriosApoio;
using kyforms::Contar;
using kyforms::Lista;

class RelatoriosRmd : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        Base();
        Exec(QStringLiteral("INSERT INTO RoDaz.MZVDA18 (cCodAg, cDescri, cAgenci) VALUES ('0001', 'GUICHÊ', NULL)"));
        // Within VILA A: municipal; to VILA B: state.
        Passagem({{"Bilhete", "'0000000300'"}, {"CodDes", "'0902'"}, {"Tarifa", "10"}, {"Seguro", "0.5"}});
        Passagem({{"Bilhete", "'0000000301'"}, {"CodDes", "'0902'"}, {"Tarifa", "10"}, {"Seguro", "0.5"}});
        for (int b : {100, 101, 103, 105, 107})
            Passagem({{"Bilhete", QStringLiteral("'%1'").arg(b, 10, 10, QLatin1Char('0'))},
                      {"Tarifa", "33.33"},
                      {"ExcBag", b == 103 ? QStringLiteral("1.1") : QStringLiteral("0")}});
        Passagem({{"Bilhete", "'0000000102'"}, {"TipoBilh", "'02'"}});
        Passagem({{"Bilhete", "'0000000104'"}, {"SitBilh", "'C'"}});
        Passagem({{"Serie", "'    B'"}, {"Bilhete", "'0000000500'"}, {"SitBilh", "'C'"}});
        Passagem({{"Bilhete", "'0000000900'"}, {"TipLin", "'3'"}, {"Tarifa", "80"}, {"Balsa", "4"}});
        // Never read: a municipal line, another RMD type, another company, a courtesy.
        Passagem({{"Bilhete", "'0000000600'"}, {"TipLin", "'1'"}});
        Passagem({{"Bilhete", "'0000000601'"}, {"CodOAg", "'0009'"}});
        Passagem({{"Codigo", "'00092'"}, {"Bilhete", "'0000000602'"}});
        Passagem({{"Modelo", "'  CORTESIA'"}, {"Bilhete", "'0000000603'"}});
    }

    static TRmdPassagens Param()
    {
        TRmdPassagens p;
        p.Empresa = QStringLiteral("00091");
        p.EmpresaNome = QStringLiteral("ZZ");
        p.Agencia = QStringLiteral("0901");
        p.AgenciaNome = QStringLiteral("AGÊNCIA A");
        p.ValorContabil = 60;
        p.DataInicial = p.DataFinal = TDateTime::fromDate(2030, 5, 2);
        p.Tipos = {QStringLiteral("0001 - GUICHÊ")};
        p.Emissao = QDateTime(QDate(2030, 5, 3), QTime(7, 45, 10));
        return p;
    }

    static TRmdImpresso Imprimir(const TRmdPassagens& p, TextJob& job)
    {
        return ImprimirRmdPassagens(C(), p, job, LocalidadesDoBanco(C()), [](const QString& texto) {
            kyforms::DmDeTeste().LogBanco(QStringLiteral("QBX"), QStringLiteral("RMD"), texto, QString(), 1);
        });
    }
};

TEST_F(RelatoriosRmd, FaixasSubtotaisECarimbo)
{
    TRmdPassagens p = Param();
    p.Registrada = true;
    p.Modelo = QStringLiteral("RMD");
    p.Serie = QStringLiteral("U");
    p.Numero = QStringLiteral("000777");
    TextJob job;
    const TRmdImpresso r = Imprimir(p, job);
    EXPECT_EQ(r.Carimbadas, 11);
    ExpectGolden(Texto(job), QStringLiteral("finance/agency/tests/golden/rmd_passagens.txt"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT DISTINCT CONCAT(ModRmd, '/', SerieRmd, '/', NumRmd) FROM RoDaz.MVDQA50"
                                   " WHERE NumRmd IS NOT NULL")),
              QStringLiteral("RMD/U/000777"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE NumRmd IS NULL")), 4);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Sistema, '|', Operacao, '|', Texto) FROM LogSistema")),
              QStringLiteral("QBX|RMD|Empresa: 00091, Agência: 0901, Período: 02/05/2030 a 02/05/2030"));
}

TEST_F(RelatoriosRmd, DuplicadaNaoCarimbaNemImprime)
{
    Passagem({{"Modelo", "'13'"}, {"Bilhete", "'0000000101'"}});
    TRmdPassagens p = Param();
    p.Registrada = true;
    p.Modelo = QStringLiteral("RMD");
    p.Serie = QStringLiteral("U");
    p.Numero = QStringLiteral("000778");
    TextJob job;
    EXPECT_EQ(
        ErroDe([&] { Imprimir(p, job); }),
        QStringLiteral("Passagem duplicada no banco de dados.\nEmpresa: 00091\nModelo: 13\nSérie: A\nNúmero: 101"));
    EXPECT_TRUE(job.pages().empty());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE NumRmd IS NOT NULL")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema")), 0);
}

// Only the listed ticket and the cancelled ones pass the list; the header takes the first RMD
// number a ticket already has when the agency is not registered.
TEST_F(RelatoriosRmd, ListaDePassageiros)
{
    Exec(QStringLiteral("INSERT INTO ListaPasTmp (Id, Pessoa_Id_Empresa) VALUES (1, 91)"));
    Exec(QStringLiteral("INSERT INTO ListaPasTmpItem (ListaPasTmp_Id, Modelo, Serie, Bilhete) VALUES (1, '13', 'A',"
                        " '000100')"));
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET NumRmd = '000555' WHERE Bilhete = '0000000900'"));
    TRmdPassagens p = Param();
    p.ListaPasTmp = true;
    TextJob job;
    const TRmdImpresso r = Imprimir(p, job);
    EXPECT_EQ(r.Passagens, 3); // 100, and the cancelled 104 and 500
    EXPECT_EQ(r.Carimbadas, 0);
    EXPECT_EQ(r.Numero, QString());
    const QString t = QString::fromLatin1(Texto(job));
    EXPECT_TRUE(t.contains(QStringLiteral("Numero.:   Data: 02/05/2030"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("0000000100 0000000100      1"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("0000000101"))) << t.toStdString();
}

TEST_F(RelatoriosRmd, FiltroDeTrechoEVendaPorTelefone)
{
    TRmdPassagens p = Param();
    p.GrupoA = QStringLiteral("0901");
    p.GrupoB = QStringLiteral("0903");
    p.Municipal = p.Federal = false;
    TextJob job;
    // The state tickets run from group A to group B: dropped, unless the agency's state is exempt.
    EXPECT_EQ(Imprimir(p, job).Passagens, 0);
    p.UFsIsentas = QStringLiteral("SP;ZZ");
    TextJob isento;
    EXPECT_EQ(Imprimir(p, isento).Passagens, 8);
    Passagem({{"Bilhete", "'0000000700'"}, {"TipoBilh", "'12'"}});
    p.VendaTelefone = true;
    TextJob telefone;
    EXPECT_EQ(Imprimir(p, telefone).Passagens, 1);
    EXPECT_TRUE(QString::fromLatin1(Texto(telefone)).contains(QStringLiteral("(Venda por telefone)")));
}

TEST_F(RelatoriosRmd, SemTipoRecusa)
{
    TRmdPassagens p = Param();
    p.Tipos.clear();
    TextJob job;
    EXPECT_EQ(ErroDe([&] { Imprimir(p, job); }), QStringLiteral("Valor inválido no campo 'Tipo do RMD'"));
}

} // namespace relatoriosRmd
