// The demo's TotalBus file and integrated system as a new user meets them: the file's faulty rows
// flagged and its three good rows imported with their history, and the system's four files written
// from the demo's lines, schedules and sales.

#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KySessionInfo.h"
#include "SistemaIntegradoArquivos.h"
#include "TotalBusImportacao.h"
#include "TotalBusLeitura.h"

#include <QFile>

#include <gtest/gtest.h>

namespace demoTotalBus {

// The demo file passes through the same chain as on the screen: read, check, import. The counts
// follow from one another: 11 rows are read, 3 of them already faulty by their own content, the
// database checks raise that to 8, and the remaining 3 become tickets.
TEST(DemoTotalBus, TheDemoFileImportsItsGoodRows)
{
    kyforms::DmDeTeste();
    KyTestDb::instance().loadDemo();
    // The import runs on behalf of the section in the session, so this is set before the rows are
    // prepared.
    GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0010"));
    QFile f(KyTestDb::sourceDir() + QStringLiteral("/db/demo/totalbus/passagens-totalbus.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TKyClientDataSet pre, imp;
    ASSERT_EQ(totalbus::CarregarArquivo(f.readAll(), {.SeparadorCampo = QLatin1Char(';')}, pre), 11);
    EXPECT_EQ(totalbus::ResumoRegistros(pre), QStringLiteral("11 registros encontrados ( 3 contém erros )"));
    SqlConnection& c = DM->Connection;
    const totalbus::TConfiguracaoImportacao config = totalbus::CarregarConfiguracaoImportacao(c);
    EXPECT_EQ(config.Modelo, QStringLiteral("BLOQUEIOTB"));
    // Rows flagged while reading stay flagged; five more fail here because what they refer to must
    // also be found in the database.
    totalbus::PrepararImportacao(c, totalbus::ServicosDoDataModule(*DM), pre, imp, config);
    EXPECT_EQ(totalbus::ResumoRegistros(imp), QStringLiteral("11 registros encontrados ( 8 contém erros )"));
    EXPECT_EQ(totalbus::ImportarPassagens(c, totalbus::ServicosDoDataModule(*DM), imp, config).Importados, 3);
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE TipoSI = 'TB'")), 3);

    // The integrated system's files from the demo's rows.
    const sistemaIntegrado::TConfiguracaoArquivos arquivos = sistemaIntegrado::CarregarConfiguracaoArquivos(c);
    EXPECT_EQ(arquivos.Empresa_Codigo, QStringLiteral("00001"));
    EXPECT_GE(sistemaIntegrado::LinhasSeccionamentos(c).size(), 8);
    EXPECT_GE(sistemaIntegrado::LinhasLinhas(c).size(), 2);
    // The system comes from the stored settings and not from a fixed id, as the screen would have
    // it.
    const QStringList horarios =
        sistemaIntegrado::LinhasHorarios(c, arquivos.SistemaIntegrado_Id, QDate::currentDate());
    EXPECT_GE(horarios.filter(QRegularExpression(QStringLiteral("^01 00(100|200) "))).size(), 2)
        << horarios.join(u'\n').toStdString();
    TKyClientDataSet bilhetes;
    // The period reaches back from the current date, so no fixed dates tie the check to one year.
    // At least one sale is enough.
    EXPECT_GT(sistemaIntegrado::CarregarBilhetes(c,
                                                 {.SistemaIntegrado_Id = arquivos.SistemaIntegrado_Id,
                                                  .DataInicial = QDate::currentDate().addYears(-3),
                                                  .DataFinal = QDate::currentDate()},
                                                 bilhetes),
              0);
    // The demo rows are cleared away so they do not mix with the rows of whichever test comes
    // next.
    KyTestDb::instance().reset();
}

} // namespace demoTotalBus
