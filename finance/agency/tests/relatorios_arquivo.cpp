// The ticket file as golden bytes: an elderly ticket with its name (a ";" in it made a blank),
// a courtesy model read with blanks, the stop at the agency, cancelled tickets and reservations
// left out; nothing qualifying: no record; an unwritable folder: the failure and no file.

#include "ArquivoPassagens.h"
#include "KyFileSizeLimit.h"

#include "relatorios_apoio.h"

#include <QTemporaryDir>

namespace relatoriosArquivo {

using namespace relatoriosApoio;

class RelatoriosArquivo : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        Base();
        const std::map<QString, QString> viagem = {
            {"Viagem", "'2030-05-04'"}, {"HorInic", "'07:00:00'"}, {"HorPart", "'07:40:00'"}};
        const auto com = [&](std::map<QString, QString> c) {
            c.insert(viagem.begin(), viagem.end());
            Passagem(c);
        };
        com({{"CodEmb", "'0901'"}, {"Desemb", "'0903'"}});
        com({{"Bilhete", "'0000000101'"},
             {"TipoBilh", "'11'"},
             {"NomePass", "' JOSÉ; DA SILVA\r\n'"},
             {"CodEmb", "'0903'"},
             {"Desemb", "'0901'"}});
        com({{"Bilhete", "'0000000102'"},
             {"Modelo", "'  CORTESIA'"},
             {"NomePass", "'MARIA'"},
             {"CodEmb", "'0902'"},
             {"Desemb", "'0903'"}});
        com({{"Bilhete", "'0000000103'"},
             {"Modelo", "'CORTESIA'"},
             {"NomePass", "'JOANA'"},
             {"CodEmb", "'0901'"},
             {"Desemb", "'0901'"}});
        com({{"Bilhete", "'0000000104'"}, {"SitBilh", "'C'"}});
        com({{"Bilhete", "'0000000105'"}, {"Modelo", "'   RESERVA'"}});
        com({{"Bilhete", "'0000000106'"}, {"TipoBilh", "'05'"}});
        Passagem({{"Bilhete", "'0000000107'"}}); // no trip date
    }

    static TArquivoPassagens Param()
    {
        TArquivoPassagens p;
        p.Agencia = QStringLiteral("0901");
        p.DataInicial = p.DataFinal = TDateTime::fromDate(2030, 5, 2);
        p.CodigoEmpresa = QStringLiteral("77");
        return p;
    }
};

TEST_F(RelatoriosArquivo, RegistrosEmBytes)
{
    int registros = 0;
    const QByteArray conteudo = ConteudoArquivoPassagens(C(), Param(), registros);
    EXPECT_EQ(registros, 4);
    ExpectGolden(conteudo, QStringLiteral("finance/agency/tests/golden/Passagens.txt"));

    QTemporaryDir pasta;
    QString erro;
    ASSERT_TRUE(GravarArquivoPassagens(conteudo, pasta.path(), erro)) << erro.toStdString();
    QFile f(pasta.filePath(QStringLiteral("Passagens.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), conteudo);
}

// A disk that takes only part of the file: refused with the cause, the earlier file whole.
TEST_F(RelatoriosArquivo, DiscoQueRecebeSoParteDeixaOAnterior)
{
    QTemporaryDir pasta;
    QString erro;
    ASSERT_TRUE(GravarArquivoPassagens("anterior\r\n", pasta.path(), erro)) << erro.toStdString();
    KyExpectRefusedOnAFullDisk(pasta.path(), [&] {
        QString motivo;
        return GravarArquivoPassagens(QByteArray(3000, '9'), pasta.path(), motivo) ? QString() : motivo;
    });
}

TEST_F(RelatoriosArquivo, PeriodoVazio)
{
    TArquivoPassagens p = Param();
    p.DataInicial = p.DataFinal = TDateTime::fromDate(2030, 6, 1);
    int registros = -1;
    EXPECT_TRUE(ConteudoArquivoPassagens(C(), p, registros).isEmpty());
    EXPECT_EQ(registros, 0);
}

TEST_F(RelatoriosArquivo, PastaSemPermissaoNaoDeixaArquivo)
{
    QTemporaryDir pasta;
    const QString dentro = pasta.filePath(QStringLiteral("inexistente"));
    QString erro;
    EXPECT_FALSE(GravarArquivoPassagens(QByteArrayLiteral("x\r\n"), dentro, erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(dentro).filePath(QStringLiteral("Passagens.txt"))));
}

} // namespace relatoriosArquivo
