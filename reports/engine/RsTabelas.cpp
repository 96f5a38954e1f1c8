#include "RsTabelas.h"

#include "KyQuery.h"
#include "KyWaitDlg.h"
#include "SqlConnection.h"

namespace {
namespace rstabelas {

// The same definitions as db/schema/04-reports.sql; a test compares the two.
const char* const CriarGeraLst = R"(
    CREATE TABLE IF NOT EXISTS GeraLst (
        Numero INT(10) NULL,
        Codigo INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
        Titulo VARCHAR(32) NULL,
        SubTitulo VARCHAR(64) NULL,
        Alias VARCHAR(100) NULL,
        LPP INT(10) UNSIGNED NULL,
        Formulario INT(10) UNSIGNED NULL,
        Fonte INT(10) UNSIGNED NULL,
        LinDetalhe INT(10) UNSIGNED NULL DEFAULT 1,
        LinQuebra1 INT(10) UNSIGNED NULL DEFAULT 1,
        LinQuebra2 INT(10) UNSIGNED NULL DEFAULT 1,
        LinQuebra3 INT(10) UNSIGNED NULL DEFAULT 1,
        LinRodape INT(10) UNSIGNED NULL DEFAULT 1,
        Traco TINYINT(1) NULL,
        QteColunas INT(10) UNSIGNED NULL,
        Quebra1 VARCHAR(50) NULL,
        Quebra2 VARCHAR(50) NULL,
        Quebra3 VARCHAR(50) NULL,
        Quebra4 VARCHAR(50) NULL,
        Quebra5 VARCHAR(50) NULL,
        Quebra6 VARCHAR(50) NULL,
        Quebra7 VARCHAR(50) NULL,
        Quebra8 VARCHAR(50) NULL,
        NewPage1 TINYINT(1) NULL DEFAULT 0,
        NewPage2 TINYINT(1) NULL DEFAULT 0,
        NewPage3 TINYINT(1) NULL DEFAULT 0,
        ImpRodape1 TINYINT(4) NULL DEFAULT 0,
        ImpRodape2 TINYINT(4) NULL DEFAULT 0,
        ImpRodape3 TINYINT(4) NULL DEFAULT 0,
        ImpRodape4 TINYINT(4) NULL DEFAULT 1,
        FonteQuebra1 INT(10) NULL,
        FonteQuebra2 INT(10) NULL,
        FonteQuebra3 INT(10) NULL,
        FonteQuebra4 INT(10) NULL,
        FonteQuebra5 INT(10) NULL,
        Espaco1 INT(10) UNSIGNED NULL,
        Espaco2 INT(10) UNSIGNED NULL,
        Espaco3 INT(10) UNSIGNED NULL,
        RepeteQuebraPagina1 TINYINT(1) NULL DEFAULT 0,
        RepeteQuebraPagina2 TINYINT(1) NULL DEFAULT 0,
        RepeteQuebraPagina3 TINYINT(1) NULL DEFAULT 0,
        Cabecalho TINYINT(1) NULL DEFAULT 1,
        QtdLinhas INT(10) NULL,
        TituloColunaQuebra1 TINYINT(1) NULL DEFAULT 0,
        TituloColunaQuebra2 TINYINT(1) NULL DEFAULT 0,
        TituloColunaQuebra3 TINYINT(1) NULL DEFAULT 0,
        Documento TINYINT(1) NULL DEFAULT 0,
        TotalLinhas INT(11) NULL DEFAULT 66,
        `SQL` LONGTEXT NULL,
        Bloqueio TINYINT(4) NULL DEFAULT 0,
        PRIMARY KEY (Codigo)
    ) ENGINE=InnoDB DEFAULT CHARSET=latin1)";

const char* const CriarGeraDet = R"(
    CREATE TABLE IF NOT EXISTS GeraDet (
        Relatorio INT(10) UNSIGNED NOT NULL DEFAULT 0,
        Ordem INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
        NomeCampo VARCHAR(255) NULL,
        TituloCampo VARCHAR(255) NULL,
        MascCampo VARCHAR(20) NULL,
        SizeCampo INT(10) UNSIGNED NULL,
        Linha INT(10) UNSIGNED NULL,
        Coluna INT(10) UNSIGNED NOT NULL DEFAULT 0,
        Imprimir TINYINT(1) NULL,
        Totalizar INT(10) UNSIGNED NULL,
        Tipo CHAR(1) NOT NULL DEFAULT 'C',
        Contar CHAR(1) NULL DEFAULT 'S',
        Cor INT(11) NULL,
        Negrito TINYINT(1) NULL DEFAULT 0,
        Italico TINYINT(1) NULL DEFAULT 0,
        Centralizado TINYINT(1) NULL DEFAULT 0,
        Direita TINYINT(1) NULL DEFAULT 0,
        Quebra INT(11) NULL,
        PRIMARY KEY (Ordem, Relatorio, Tipo),
        KEY IX_GeraDet_Relatorio (Relatorio)
    ) ENGINE=InnoDB DEFAULT CHARSET=latin1)";

} // namespace rstabelas
} // namespace

bool RsTabelasExistem(SqlConnection& connection)
{
    // The server may keep the names as written or in lower case, depending on its settings.
    const Variant n = KyScalar(connection, QStringLiteral(R"(
        SELECT COUNT(DISTINCT LOWER(TABLE_NAME))
          FROM information_schema.TABLES
         WHERE TABLE_SCHEMA = DATABASE()
           AND LOWER(TABLE_NAME) IN ('geralst', 'geradet'))"));
    return n.toInt() == 2;
}

void RsCriarTabelas(SqlConnection& connection)
{
    KyExecSQL(connection, QString::fromUtf8(rstabelas::CriarGeraLst));
    KyExecSQL(connection, QString::fromUtf8(rstabelas::CriarGeraDet));
}

void VerificarTabelas(SqlConnection& connection)
{
    if (RsTabelasExistem(connection))
        return;
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Criando tabelas..."));
    RsCriarTabelas(connection);
    espera.Close();
}
