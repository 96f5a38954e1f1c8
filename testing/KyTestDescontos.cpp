/*
 * Finds the rules that have no row in their link table and writes four rows for each: a
 * Frequencia, its link to the rule, a Vigencia, and the FrequenciaVigencia that joins the two.
 * Each step takes the key it needs from LAST_INSERT_ID(), which the server keeps per connection,
 * so the four statements must run in this order on one connection. Call it after the fixture has
 * inserted its rules; a rule already linked is passed over, so a second call adds nothing for it.
 */
#include "KyTestDescontos.h"

#include "KyTestDb.h"
#include "SqlConnection.h"

void KyFrequenciaVendaDescontos(SqlConnection& Conexao)
{
    SqlRunInfo info;
    const auto regras = Conexao.run(QStringLiteral("SELECT Id FROM Desconto WHERE NOT EXISTS"
                                                   " (SELECT * FROM DescontoFrequencia"
                                                   " WHERE DescontoFrequencia.Desconto_Id = Desconto.Id) ORDER BY Id"),
                                    {}, info);
    // A null result skips the loop, as an empty one does.
    for (int i = 0; regras && i < regras->rowCount(); ++i) {
        const QString id = QString::number(regras->value(i, 0).toInt());
        Conexao.ExecuteDirect(QStringLiteral("INSERT INTO Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta,"
                                             " Sabado, Feriado) VALUES (1, 1, 1, 1, 1, 1, 1, 'IGNORAR')"));
        Conexao.ExecuteDirect(QStringLiteral("INSERT INTO DescontoFrequencia (Desconto_Id, Frequencia_Id)"
                                             " VALUES (%1, LAST_INSERT_ID())")
                                  .arg(id));
        Conexao.ExecuteDirect(QStringLiteral("INSERT INTO Vigencia (DataInicial, ObsInicial) VALUES (NULL, 'TESTE')"));
        // LAST_INSERT_ID() now gives the Vigencia, so the Frequencia's key is read back from the
        // link. With rule 7, Frequencia 31 and Vigencia 12, the link holds (7, 31) and this writes
        // (31, 12). The rule had no link before, so one row matches.
        Conexao.ExecuteDirect(QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id)"
                                             " SELECT Frequencia_Id, LAST_INSERT_ID() FROM DescontoFrequencia"
                                             " WHERE Desconto_Id = %1")
                                  .arg(id));
    }
}

void KyFrequenciaVendaDescontos()
{
    const auto c = KyTestDb::instance().connect();
    KyFrequenciaVendaDescontos(*c);
}

void KyFrequenciaVendaRegras(SqlConnection& Conexao, const char* TabelaRegra, const char* TabelaFrequencia,
                             const char* Coluna)
{
    const QString regra = QLatin1String(TabelaRegra);
    const QString ligacao = QLatin1String(TabelaFrequencia);
    const QString coluna = QLatin1String(Coluna);
    SqlRunInfo info;
    // Table and column names cannot be bound as parameters, so they are put into the text
    // unquoted: pass plain identifiers from the source.
    const auto regras = Conexao.run(
        QStringLiteral("SELECT Id FROM %1 WHERE NOT EXISTS (SELECT * FROM %2 WHERE %2.%3 = %1.Id) ORDER BY Id")
            .arg(regra, ligacao, coluna),
        {}, info);
    for (int i = 0; regras && i < regras->rowCount(); ++i) {
        const QString id = QString::number(regras->value(i, 0).toInt());
        Conexao.ExecuteDirect(QStringLiteral("INSERT INTO Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta,"
                                             " Sabado, Feriado) VALUES (1, 1, 1, 1, 1, 1, 1, 'IGNORAR')"));
        Conexao.ExecuteDirect(QStringLiteral("INSERT INTO %1 (%2, Frequencia_Id) VALUES (%3, LAST_INSERT_ID())")
                                  .arg(ligacao, coluna, id));
        Conexao.ExecuteDirect(QStringLiteral("INSERT INTO Vigencia (DataInicial, ObsInicial) VALUES (NULL, 'TESTE')"));
        // Filtering by the rule's column finds the link just written, and through it the
        // Frequencia.
        Conexao.ExecuteDirect(QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id)"
                                             " SELECT Frequencia_Id, LAST_INSERT_ID() FROM %1 WHERE %2 = %3")
                                  .arg(ligacao, coluna, id));
    }
}

void KyFrequenciaVendaConfiguracoes()
{
    const auto c = KyTestDb::instance().connect();
    KyFrequenciaVendaRegras(*c, "VendaBilhete", "VendaBilheteFrequencia", "VendaBilhete_Id");
}

void KyFrequenciaVendaPrecificacoes()
{
    const auto c = KyTestDb::instance().connect();
    KyFrequenciaVendaRegras(*c, "Precificacao", "PrecificacaoFrequencia", "Precificacao_Id");
}
