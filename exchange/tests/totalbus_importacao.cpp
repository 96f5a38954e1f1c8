// The TotalBus import on the private server: a file of good and faulty rows checked into exactly
// the expected problems, its good rows written as ticket rows with their history and TotalBus
// identity, the counts said; the same file again writing nothing; Cancel and a database error
// leaving no ticket; the routine's re-ask bounded; two workstations importing at once never
// writing one number twice; random and damaged files ending in flags or a Portuguese error; and
// the screen offscreen from the file to the import.

#include "DataModule.h"
#include "Exception.h"
#include "KyCancelarNoServidor.h"
#include "KyCodePage.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "TotalBusImportacao.h"
#include "TotalBusLeitura.h"
#include "uImportarPassagemTotalBus.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

using kyforms::Erro;
using kyforms::Lista;

namespace importacaoTeste {

using namespace totalbus;

// One line of 24 fields separated by ";", from the values given by position (1-based).
QByteArray Linha(std::initializer_list<std::pair<int, const char*>> Valores)
{
    QStringList campos{"1",
                       "501",
                       "01/03/2025 10:00:00",
                       "05/03/2025 08:00:00",
                       "05/03/2025 08:30:00",
                       "100",
                       "1",
                       "502",
                       "503",
                       "7",
                       "Ana Souza",
                       "rg",
                       "123456",
                       "4199990000",
                       "A1",
                       "77",
                       "2550",
                       "450",
                       "125",
                       "0",
                       "0",
                       "Leito",
                       "Normal",
                       "Venda de internet"};
    // Positions run from 1 to 24, as in the file's layout, hence the minus one; anything outside
    // would index past the list.
    for (const auto& [i, v] : Valores)
        campos[i - 1] = QString::fromUtf8(v);
    // The reader is given bytes as a real file holds them, in Windows-1252 with CR LF after the
    // last line too.
    return StringToWin1252(campos.join(QLatin1Char(';'))) + "\r\n";
}

// The tables hold just enough for the default row of Linha to pass its checks, so a problem
// reported in a test comes from the field that test changed. Most tests then go through Preparar
// and ImportarPassagens, and registrados gathers the ids the import reports on the way.
class ImportacaoTotalBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // The sections carry both their own code and the code used in the file, which is how 501
        // becomes 0010. Curitiba and Florianópolis are placed in different states, and the line
        // type calculated between them is 3, which a test below expects.
        for (const char* s : {
                 "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9601, 'PR', 'PARANÁ', 1), (9602, 'SC', 'SANTA"
                 " CATARINA', 1)",
                 "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9611, 'PONTA GROSSA', 9601), (9612,"
                 " 'FLORIANÓPOLIS', 9602)",
                 "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, GlobusCodigoReferencia) VALUES"
                 " (9701, '0010', 'RODOVIÁRIA DE PONTA GROSSA', 'Agência', 9611, '501'),"
                 " (9702, '0011', 'RODOVIÁRIA DE CURITIBA', 'Agência', 9611, '502'),"
                 " (9703, '0017', 'RODOVIÁRIA DE FLORIANÓPOLIS', 'Agência', 9612, '503')",
                 "INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo) VALUES"
                 " (9800, '00100', 9701, 9703, 'Rodoviário')",
             })
            KyExecSQL(DM->Connection, QString::fromUtf8(s));
        // The history text of an imported ticket is made from these values. The accents in the
        // names are deliberate, as the text is expected without them.
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0010"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("RODOVIÁRIA DE PONTA GROSSA"));
        s.SetAsString(QStringLiteral("Funcionario_CodigoZVD"), QStringLiteral("0042"));
        s.SetAsString(QStringLiteral("Funcionario_NomeUsual"), QStringLiteral("JOÃO"));
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // The import receives what it needs from the program as two functions: the type of line
    // between two sections, and the reporting of a ticket's id. The second captures this, so the
    // result must not be used after the fixture is gone.
    TServicosImportacao Servicos()
    {
        return {.TipoLinha = [](const QString& o, const QString& d) { return DM->CalcTipLin(o, d); },
                .Registrar = [this](int id) { registrados << id; }};
    }
    // Read, checked and numbered on the connection; the import rows.
    void Preparar(SqlConnection& c, const QByteArray& Arquivo, TKyClientDataSet& Importacao)
    {
        TKyClientDataSet pre;
        // The files made by Linha have no heading, so the first line must not be skipped or the
        // first ticket would be lost.
        CarregarArquivo(Arquivo, {.SeparadorCampo = QLatin1Char(';'), .IgnorarCabecalho = false}, pre);
        // The read rows can go when this function ends; the checked rows are delivered in the
        // caller's data set.
        PrepararImportacao(c, Servicos(), pre, Importacao, {});
    }
    // This walks the data set to its end and leaves it there, so a caller that wants to read
    // fields afterwards must call First again. A good row gives an empty text.
    static QStringList Problemas(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next())
            r << d.FieldByName("PROBLEMA_IDENTIFICADO").AsString();
        return r;
    }

    // googletest makes a new fixture object for each test, so this list starts empty without being
    // cleared.
    QList<int> registrados;
};

// Eight lines are prepared and imported, of which the first and the seventh are good, and then the
// same bytes are imported again. The first run fixes what a ticket, its history and its TotalBus
// identity look like; the second relies on that identity being stored.
TEST_F(ImportacaoTotalBus, GoodRowsWrittenFaultyRowsSkipped)
{
    // Each faulty line has a ticket number of its own, from 78 to 82, so it cannot be flagged as a
    // repeat besides the fault it is there for. The last line alone repeats number 77.
    const QByteArray arquivo = Linha({}) + Linha({{2, "999"}, {15, "A1"}, {16, "78"}}) // an agency no section carries
                               + Linha({{6, "200"}, {7, "3"}, {16, "79"}})       // no such line, no such direction
                               + Linha({{10, "-1"}, {22, "Ônibus"}, {16, "80"}}) // seat and category
                               + Linha({{3, "31/02/2025 10:00:00"}, {16, "81"}}) // an impossible date
                               + Linha({{17, "12,345"}, {16, "82"}})             // an amount of more than two decimals
                               + Linha({{10, "P1"},
                                        {11, "null"},
                                        {12, ""},
                                        {13, ""},
                                        {14, "NULL"},
                                        {16, "83"},
                                        {23, "Espaço Mulher"},
                                        {8, "503"},
                                        {9, "502"},
                                        {7, "2"}})
                               + Linha({{2, "501"}, {16, "77"}}); // the first row's TotalBus ticket again
    TKyClientDataSet imp;
    Preparar(DM->Connection, arquivo, imp);
    // A row lists the names of all its faulty columns, joined by a comma, instead of stopping at
    // the first. A repeat within one file gets the same mark as a ticket that is already in the
    // database.
    EXPECT_EQ(Problemas(imp), (QStringList{"", "COD_AGENCIA", "COD_LINHA, SENTIDO_IDA", "ASSENTO, CATEGORIA_ONIBUS",
                                           "DATA_HORA_VENDA", "TARIFA", "", "PASSAGEM_IMPORTADA"}));
    // Problemas has left the data set past its last row, so it is moved back before the first row
    // is read.
    imp.First();
    EXPECT_EQ(imp.FieldByName("COD_AGENCIA").AsString() + u'|' + imp.FieldByName("COD_ORIGEM").AsString() + u'|'
                  + imp.FieldByName("COD_DESTINO").AsString() + u'|' + imp.FieldByName("TIPO_LINHA").AsString(),
              QStringLiteral("0010|0011|0017|3"));
    // The sixth problem is the repeated ticket: five lines with faulty values and one repeat make
    // 6 of 8.
    EXPECT_EQ(ResumoRegistros(imp), QStringLiteral("8 registros encontrados ( 6 contém erros )"));

    const TResultadoImportacao r = ImportarPassagens(DM->Connection, Servicos(), imp, {});
    EXPECT_EQ(r.Importados, 2);
    EXPECT_EQ(r.Ignorados, 6);
    EXPECT_EQ(ResumoImportacao(r), QStringLiteral("Operação concluída com sucesso.\r2 passagem(ns) importada(s); 6"
                                                  " registro(s) com problema ignorado(s)."));
    // IFNULL is needed because CONCAT_WS skips nulls, which would shift the columns after it. The
    // second ticket is number 6 and not 2, since numbers are handed out during preparation, before
    // the faulty rows are left out. Missing values, whether empty or the word null in either case,
    // become NAO_INFORMADO; at 13 characters it loses its last letter in the telephone.
    EXPECT_EQ(Lista(QStringLiteral(R"(
        SELECT CONCAT_WS('|', Codigo, Empresa, Modelo, Serie, Bilhete, Venda, Hora, Saida, HorInic, Viagem, HorPart,
                         CodLin, Linha, Sentido, CodOrig, CodEmb, CodDes, Desemb, Poltrona, Categ, Tarifa, Seguro,
                         TaxaEmb, Pedagio, Balsa, CodAgExt, Agencia, TipoBilh, SitBilh, NomePass, NumDoc, OrgExp, Fone,
                         Operador, OperConf, OperResv, OpDigit, TipoSI, IFNULL(Tipo, '-'), DataCaixa, ExcBag, Desconto,
                         Acres, MotViag, DataDigit, Class, TipLin)
          FROM RoDaz.MVDQA50 ORDER BY Id)")),
              QStringLiteral("00001|00001|BLOQUEIOTB| 0010|0000000001|2025-03-01|10:00:00|2025-03-05|08:00:00|"
                             "2025-03-05|08:30:00|00100|00100|1|0011|0011|0017|0017|07|03|25.50|1.25|4.50|0.00|0.00|"
                             "0010|0010|15|N|ANA SOUZA|123456|RG|4199990000|000100|000100|000100|000100|TB||"
                             "1900-01-01|0.00|0.00|0.00|0|2025-03-01|02|3"
                             "|00001|00001|BLOQUEIOTB| 0010|0000000006|2025-03-01|10:00:00|2025-03-05|08:00:00|"
                             "2025-03-05|08:30:00|00100|00100|2|0017|0017|0011|0011|00|03|25.50|1.25|4.50|0.00|0.00|"
                             "0010|0010|01|N|NAO_INFORMADO|NAO_INFORMADO|RG|NAO_INFORMAD|000100|000100|000100|"
                             "000100|TB|3|1900-01-01|0.00|0.00|0.00|0|2025-03-01|02|3"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('|', cCodigo, cMod, cSerie, cBilhet, cOrdem)"
                                   " FROM RoDaz.MZVDA63 ORDER BY Id")),
              QStringLiteral("00001|BLOQUEIOTB| 0010|0000000001|01|00001|BLOQUEIOTB| 0010|0000000006|01"))
        << "the telephone cut to its field's twelve characters, as every text of the rows";
    // The middle of the text holds the moment of the import, so just its beginning and end are
    // compared.
    const QString historico = Lista(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 ORDER BY Id LIMIT 1"));
    EXPECT_TRUE(historico.startsWith(QStringLiteral("Operacao.....: Passagem importada do TotalBus\r\n"
                                                    "Seccionamento: 0010 - RODOVIARIA DE PONTA GROSSA\r\n"
                                                    "Usuario......: 0042 - JOAO\r\nData e hora..: ")))
        << historico.toStdString();
    EXPECT_TRUE(historico.endsWith(QStringLiteral(" (Servidor)")));
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63")), 2);
    // Each written ticket is reported once, matching the two history rows.
    EXPECT_EQ(registrados.size(), 2);
    // The company, series and number identify a TotalBus ticket. The number is filled to ten
    // digits, so 77 is stored as 0000000077, and a search for repeats has to use that form.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(Empresa, '/', Serie, '/', Numero) FROM PassagemTotalBus ORDER BY Id")),
        QStringLiteral("00001/A1/0000000077|00001/A1/0000000083"));

    // The same file again: nothing of it is written twice, and no success is reported.
    Preparar(DM->Connection, arquivo, imp);
    // The row that was good in the first run is now flagged, because its identity is found in
    // PassagemTotalBus.
    EXPECT_EQ(Problemas(imp).value(0), QStringLiteral("PASSAGEM_IMPORTADA"));
    const TResultadoImportacao outra = ImportarPassagens(DM->Connection, Servicos(), imp, {});
    EXPECT_EQ(outra.Importados, 0);
    // With nothing imported the summary changes its wording altogether, and all 8 rows count as
    // having a problem.
    EXPECT_EQ(ResumoImportacao(outra), QStringLiteral("Nenhuma passagem foi importada: 8 registro(s) com problema."));
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 2);
}

// The import is all or nothing. The same prepared rows are used twice, first with a cancel and
// then with a failing insert, and neither may leave a row in any of the three tables.
TEST_F(ImportacaoTotalBus, CancelOrDatabaseErrorLeavesNoTicket)
{
    TKyClientDataSet imp;
    // The failing name is on the third row, so two good tickets come before it and a rollback has
    // something to undo.
    Preparar(DM->Connection, Linha({}) + Linha({{16, "78"}}) + Linha({{16, "79"}, {11, "FALHA"}}), imp);
    // The last argument is asked whether to go on; answering false ends the import as an abort,
    // which Erro shows as "(abort)".
    EXPECT_EQ(Erro([&] { ImportarPassagens(DM->Connection, Servicos(), imp, {}, [] { return false; }); }),
              QStringLiteral("(abort)"));
    KyExecSQL(DM->Connection,
              QStringLiteral("CREATE TRIGGER RoDaz.Teste_FalhaImportacao BEFORE INSERT ON RoDaz.MVDQA50"
                             " FOR EACH ROW BEGIN IF NEW.NomePass = 'FALHA' THEN SIGNAL SQLSTATE '45000'"
                             " SET MESSAGE_TEXT = 'Falha do teste'; END IF; END"));
    const auto erro = Erro([&] { ImportarPassagens(DM->Connection, Servicos(), imp, {}); });
    ASSERT_TRUE(erro.has_value());
    // The server's own message must reach the user, though other text may surround it.
    EXPECT_TRUE(erro->contains(QStringLiteral("Falha do teste"))) << erro->toStdString();
    for (const char* t : {"RoDaz.MVDQA50", "RoDaz.MZVDA63", "PassagemTotalBus"})
        EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    // A transaction left open would take in whatever is next done on this shared connection.
    EXPECT_FALSE(DM->Connection.InTransaction());
}

// Here the cancel arrives while the program is waiting for the server, not between two rows. The
// insert is made to wait by a table lock, the waiting statement is cancelled, and then both the
// database and the screen must be as they were before the button.
TEST_F(ImportacaoTotalBus, CancelWhileTheServerWritesKillsTheStatementAndLeavesTheScreenAsItWas)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("totalbus.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Linha({}) + Linha({{16, "78"}}));
    f.close();
    TFImportarPassagemTotalBus* t = ExibirImportarPassagemTotalBus();
    t->chkIgnorarCabecalho->setChecked(false);
    t->edtEnderecoArquivo->setText(f.fileName());
    t->DetectarSeparador();
    ASSERT_EQ(Erro([t] { t->Assistente->setActivePage(t->pagImportacao); }), std::nullopt);
    // The text is remembered before the attempt, to be compared once the import has been undone.
    const QString antes = t->lblImportacao->text();
    // The ticket table held by another workstation keeps the import's statement on the server.
    auto dono = KyTestDb::instance().connect();
    // Three connections take part: one holds the lock, one serves to watch the server, and the
    // data module's runs the import. The import's own cannot do the watching, because it is busy
    // waiting.
    auto sonda = KyTestDb::instance().connect();
    dono->ExecuteDirect(QStringLiteral("LOCK TABLES RoDaz.MVDQA50 WRITE"));
    // This has to exist before the button is pressed, since the click returns just when the import
    // has ended. The table's name tells which statement to wait for.
    KyCancelarNoServidor cancelar(*sonda, DM->Connection, QStringLiteral("MVDQA50"));
    // One answer serves both questions, so yes confirms the import and later confirms the cancel
    // as well.
    kyforms::Mensagens m(mrYes);
    EXPECT_EQ(Erro([t] { t->pagImportacaoFinishButtonClick(); }), QStringLiteral("(abort)"));
    // The lock must go before the counts below, which read the same table from another connection
    // and would wait for it.
    dono->ExecuteDirect(QStringLiteral("UNLOCK TABLES"));
    ASSERT_TRUE(cancelar.cancelou());
    EXPECT_EQ(m.textos,
              (QStringList{"Deseja realmente importar estes registros?", "Deseja cancelar esta operação?",
                           "Problema com a importação! Rollback executado: Operação cancelada pelo usuário."}))
        << cancelar.instrucao().toStdString();
    for (const char* tabela : {"RoDaz.MVDQA50", "RoDaz.MZVDA63", "PassagemTotalBus"})
        EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)), 0) << tabela;
    EXPECT_FALSE(DM->Connection.InTransaction());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == u"KyProgressDlg");
    // The page, its summary and its rows are kept, and both rows are still without a problem, so
    // the user can press the button again without reading the file anew.
    EXPECT_EQ(t->Assistente->activePage(), t->pagImportacao);
    EXPECT_EQ(t->lblImportacao->text(), antes);
    EXPECT_EQ(t->dtsImportacao->DataSet(), t->cdsImportacao);
    EXPECT_EQ(Problemas(*t->cdsImportacao).count(QString()), 2);
}

// The check for repeats is made in the preparation, and time passes before the import. A ticket
// that appears in between must be caught at writing, and the error has to name the line of the
// file, since the rows on the screen all look good.
TEST_F(ImportacaoTotalBus, ATicketImportedSinceThePreparationNamesItsLineAndLeavesNothing)
{
    TKyClientDataSet imp;
    Preparar(DM->Connection, Linha({{16, "90"}}) + Linha({{16, "91"}}) + Linha({{16, "92"}}), imp);
    // This shows that the repeat is unknown at preparation, so what follows tests the import's own
    // check.
    ASSERT_EQ(Problemas(imp), (QStringList{"", "", ""}));
    // Another workstation imports the second line's ticket meanwhile.
    KyExecSQL(DM->Connection, QStringLiteral("INSERT INTO PassagemTotalBus (MVDQA50_Id, Empresa, Serie, Numero)"
                                             " VALUES (1, '00001', 'A1', '0000000091')"));
    EXPECT_EQ(Erro([&] { ImportarPassagens(DM->Connection, Servicos(), imp, {}); }),
              QStringLiteral("A passagem da linha 2 do arquivo (série A1, número 0000000091) já foi importada do"
                             " TotalBus."));
    // The first line was good, yet it must be undone with the second.
    for (const char* t : {"RoDaz.MVDQA50", "RoDaz.MZVDA63"})
        EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    // The row left is the other workstation's, which the rollback must not touch.
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM PassagemTotalBus")), 1);
    EXPECT_EQ(registrados.size(), 2) << "the text log's lines up to the refused one, as a row at a time";
}

// The number comes from a stored procedure, and when it gives a number already taken the import
// asks again. A replacement that gives the same number for good shows that the asking ends and the
// row is flagged instead.
TEST_F(ImportacaoTotalBus, ReaskOfARepeatedNumberIsBounded)
{
    SqlConnection& c = DM->Connection;
    // SHOW CREATE PROCEDURE returns the name, the SQL mode and then the statement itself, which is
    // the third column, index 2 from zero.
    const QString original =
        KyOpenQuery(c, QStringLiteral("SHOW CREATE PROCEDURE Proc_CalcularSerieBilhetes"))->FieldAt(2).AsString();
    // The restoring is done by a destructor so that it also happens when an exception leaves the
    // test. IF EXISTS covers the moment when the original has been dropped but the replacement not
    // yet created.
    struct Restaurar {
        SqlConnection& c;
        QString sql;
        ~Restaurar()
        {
            KyExecSQL(c, QStringLiteral("DROP PROCEDURE IF EXISTS Proc_CalcularSerieBilhetes"));
            KyExecSQL(c, sql);
        }
    } restaurar{c, original};
    // Every call (the file's one for both lines, then the second line's own) gives number 7 again.
    KyExecSQL(c, QStringLiteral("DROP PROCEDURE Proc_CalcularSerieBilhetes"));
    // The replacement keeps the parameters and the result table of the same name, which its caller
    // reads. It fills one row per requested number, using MariaDB's sequence table, so up to 100
    // can be asked for at once. Its last insert leaves one row per call to be counted.
    KyExecSQL(c, QStringLiteral(R"(
        CREATE PROCEDURE Proc_CalcularSerieBilhetes(IN pAgencia VARCHAR(10), IN pEmpresa VARCHAR(5),
                                                    IN pModelo VARCHAR(10), IN pQuantidade INT)
        BEGIN
            CREATE TEMPORARY TABLE IF NOT EXISTS Proc_CalcularSerieBilhetes (Serie VARCHAR(5), Bilhete VARCHAR(10));
            DELETE FROM Proc_CalcularSerieBilhetes;
            INSERT INTO Proc_CalcularSerieBilhetes SELECT ' 0010', '0000000007' FROM seq_1_to_100 WHERE seq <= pQuantidade;
            INSERT INTO Teste_Chamadas VALUES (NULL);
        END)"));
    // The procedure names this table but does not need it until it is called, so creating it now
    // is early enough. Being temporary, it belongs to this connection, the same one the
    // preparation uses.
    KyExecSQL(c, QStringLiteral("CREATE TEMPORARY TABLE Teste_Chamadas (Id INT AUTO_INCREMENT PRIMARY KEY)"));
    TKyClientDataSet imp;
    Preparar(c, Linha({}) + Linha({{16, "78"}}), imp);
    // The first line takes number 7. The second gets 7 as well, asks again without success and is
    // flagged rather than written with a repeated number.
    EXPECT_EQ(Problemas(imp), (QStringList{"", "NUM_IMPRESO"}));
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM Teste_Chamadas")), TentativasReserva)
        << "the number of the file's call and four of the line's own";
}

// Two threads each read, prepare and import a file of their own, as two workstations would.
// Numbers are reserved in the preparation and used in the import, so the runs overlap in the
// stretch where one number could be given to both.
TEST_F(ImportacaoTotalBus, TwoWorkstationsNeverWriteOneNumberTwice)
{
    constexpr int linhas = 40;
    // The files use TotalBus numbers 1000 to 1039 and 2000 to 2039. They must not overlap, or rows
    // would be refused as repeats and the total would fall short.
    const auto arquivo = [](int de) {
        QByteArray a;
        for (int i = 0; i < linhas; ++i) {
            // The bytes are kept in a variable because Linha receives a bare pointer into them.
            const QByteArray n = QByteArray::number(de + i);
            a += Linha({{16, n.constData()}});
        }
        return a;
    };
    // Both threads append to the one list, so the append is made under this lock.
    std::mutex m;
    QList<int> importados;
    const auto estacao = [&](const QByteArray& a) {
        // A connection carries its own transaction, so each thread opens one for itself.
        auto c = KyTestDb::instance().connect();
        TKyClientDataSet pre, imp;
        CarregarArquivo(a, {.SeparadorCampo = QLatin1Char(';'), .IgnorarCabecalho = false}, pre);
        // The type of line is a constant here, so the threads do not call into the data module
        // they would otherwise share.
        const TServicosImportacao s{.TipoLinha = [](const QString&, const QString&) { return QStringLiteral("3"); },
                                    .Registrar =
                                        [&](int id) {
                                            std::lock_guard l(m);
                                            importados << id;
                                        }};
        PrepararImportacao(*c, s, pre, imp, {});
        ImportarPassagens(*c, s, imp, {});
    };
    std::thread a(estacao, arquivo(1000)), b(estacao, arquivo(2000));
    // Both must have ended before the list is read, which from here on is done without the lock.
    a.join();
    b.join();
    EXPECT_EQ(importados.size(), 2 * linhas);
    // Read with the count before it, this rules out repeats: 80 tickets were reported and 80
    // different pairs of series and number are stored. The series belongs in the pair, since the
    // number alone is unique just within it.
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(DISTINCT Serie, Bilhete) FROM RoDaz.MVDQA50")), 2 * linhas);
}

// Valid, odd and impossible rows are damaged at random and sent through reading and preparation. A
// file may end with flagged rows or with an error that speaks of a line, but not with any other
// kind of failure.
TEST_F(ImportacaoTotalBus, RandomAndDamagedFilesEndInFlagsOrAPortugueseError)
{
    // The seed is fixed, so a round that fails does so again on the next run.
    QRandomGenerator gerador(20261220);
    const QByteArray base = Linha({}) + Linha({{10, "P9"}, {17, "1.234,56"}}) + Linha({{3, "99/99/9999 99:99:99"}});
    for (int volta = 0; volta < 200; ++volta) {
        QByteArray a = base;
        // The upper bound is excluded, so a file gets 1 to 11 damages. At most 7 bytes go with
        // each, 77 in all, which is far less than the three lines hold; the file cannot become
        // empty and a position can be drawn each time.
        const int danos = int(gerador.bounded(1, 12));
        for (int i = 0; i < danos; ++i) {
            const int pos = int(gerador.bounded(a.size()));
            switch (gerador.bounded(4)) {
            case 0: a[pos] = char(gerador.bounded(256)); break;
            // The ten characters are those that quoting and splitting might stumble on; among them
            // the semicolon adds a field and so shifts the rest of the line.
            case 1: a.insert(pos, "\"'()[]{};\t"[gerador.bounded(10)]); break;
            case 2: a.remove(pos, int(gerador.bounded(1, 8))); break;
            // A line break in the middle of a row leaves two rows with too few fields.
            default: a.insert(pos, "\r\n"); break;
            }
        }
        TKyClientDataSet pre, imp;
        try {
            // Even rounds skip the first line as a heading and odd ones read it, so damage there
            // is tried both ways.
            CarregarArquivo(a, {.SeparadorCampo = QLatin1Char(';'), .IgnorarCabecalho = volta % 2 == 0}, pre);
            PrepararImportacao(DM->Connection, Servicos(), pre, imp, {});
        } catch (const EAbort&) {
            // The abort has a handler of its own because it would mean a cancel, and nobody
            // cancels here.
            FAIL() << "no cancel was asked";
        } catch (const Exception& e) {
            // The message must begin by naming the line, which a raw error from a conversion or
            // from the server would not do.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("A linha "))) << e.message().toStdString();
        }
    }
    // The rounds stop at the preparation, which may reserve numbers but must not write tickets.
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 0);
}

// The wizard is walked from an empty path through reading, checking and a declined import to a
// confirmed one, then back to a changed file and on to an empty one. It shows which page does what
// work, and that a refused step leaves the user on the page he was on.
TEST_F(ImportacaoTotalBus, ScreenFromTheFileToTheImport)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("totalbus.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The heading has just two fields, which does no harm because it is skipped. The second row
    // has an agency that no section carries.
    f.write("EMPRESA;AGENCIA\r\n" + Linha({}) + Linha({{2, "999"}, {16, "78"}}));
    f.close();
    TFImportarPassagemTotalBus* t = ExibirImportarPassagemTotalBus();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Importação de passagem do TotalBus"));
    EXPECT_TRUE(t->chkIgnorarCabecalho->isChecked());
    EXPECT_EQ(t->cbxSeparadorDecimal->ItemIndex(), 0);
    // Entering a page does its work, and what goes wrong there comes back as a text, or nullopt
    // when the page was reached.
    const auto ir = [t](WizardPage* p) { return Erro([t, p] { t->Assistente->setActivePage(p); }); };
    EXPECT_EQ(ir(t->pagPreProcessamento), QStringLiteral("Informe o endereço do arquivo."));
    t->edtEnderecoArquivo->setText(f.fileName());
    // The detection is called by hand because setting the path from code is not the same as
    // choosing a file in the screen. The semicolon is the second entry of the list, index 1.
    t->DetectarSeparador();
    EXPECT_EQ(t->cbxSeparadorCampo->ItemIndex(), 1);
    ASSERT_EQ(ir(t->pagPreProcessamento), std::nullopt);
    // Both rows are well formed, so reading finds no error. The unknown agency shows on the next
    // page, where the codes are looked up in the database.
    EXPECT_EQ(t->lblDemo->text(), QStringLiteral("2 registros encontrados ( 0 contém erros )"));
    ASSERT_EQ(ir(t->pagImportacao), std::nullopt);
    EXPECT_EQ(t->lblImportacao->text(), QStringLiteral("2 registros encontrados ( 1 contém erros )"));
    {
        // Declining must end after the single question, with neither a summary nor a ticket.
        kyforms::Mensagens m(mrNo);
        t->pagImportacaoFinishButtonClick();
        EXPECT_EQ(m.textos, QStringList{"Deseja realmente importar estes registros?"});
        EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 0);
    }
    kyforms::Mensagens m(mrYes);
    t->pagImportacaoFinishButtonClick();
    // The question is the first message, so the summary is at index 1. It counts the faulty row as
    // ignored.
    EXPECT_EQ(m.textos.value(1), QStringLiteral("Operação concluída com sucesso.\r1 passagem(ns) importada(s); 1"
                                                " registro(s) com problema ignorado(s)."));
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 1);
    // After a successful import the wizard steps back by itself, so the rows just written are no
    // longer offered for import.
    EXPECT_EQ(t->Assistente->activePage(), t->pagPreProcessamento);
    // Coming back to the pre-processing page reads the file again.
    ASSERT_EQ(ir(t->pagImportacao), std::nullopt);
    // The file is replaced while the import page is showing, so the new count can come just from a
    // second reading.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("EMPRESA;AGENCIA\r\n" + Linha({{16, "90"}}));
    f.close();
    ASSERT_EQ(ir(t->pagPreProcessamento), std::nullopt);
    // One row also has its own singular wording.
    EXPECT_EQ(t->lblDemo->text(), QStringLiteral("1 registro encontrado ( 0 contém erros )"));

    // An empty file is refused on either page.
    QFile vazio(dir.filePath(QStringLiteral("vazio.csv")));
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    // With the heading skipped, a file that has nothing else counts as empty.
    vazio.write("EMPRESA;AGENCIA\r\n");
    vazio.close();
    t->Assistente->setActivePage(t->pagMestre);
    t->edtEnderecoArquivo->setText(vazio.fileName());
    EXPECT_EQ(ir(t->pagPreProcessamento), QStringLiteral("Nenhum registro encontrado."));
    // Jumping straight over the reading page must not get round the check, so the import page
    // refuses the same file with the same text, and the wizard stays on its first page.
    EXPECT_EQ(ir(t->pagImportacao), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(t->Assistente->activePage(), t->pagMestre);
}

} // namespace importacaoTeste
