// The load of the postal base over the real tables: a second load of the same files changes
// nothing, the base is kept whole (several ranges per owner, several files of one kind), a hand
// registered row is reused, and any failure or a cancel leaves the tables as they were.

#include "DneCarga.h"
#include "Exception.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// A table that a load writes but that is missing from this list would change without despejo
// noticing, so the list must grow with the load. The demo test also requires a row in each table
// named here.
const QStringList TabelasCarga = {
    QStringLiteral("UFCEP"),
    QStringLiteral("Localidade"),
    QStringLiteral("LocalidadeCEP"),
    QStringLiteral("LocalidadeNome"),
    QStringLiteral("LocalidadeFaixaCEP"),
    QStringLiteral("Bairro"),
    QStringLiteral("LocalidadeBairro"),
    QStringLiteral("LocalidadeBairroNome"),
    QStringLiteral("LocalidadeBairroCEP"),
    QStringLiteral("Logradouro"),
    QStringLiteral("TipoLogradouro"),
    QStringLiteral("LocalidadeLogradouro"),
    QStringLiteral("LocalidadeLogradouroNome"),
    QStringLiteral("LocalidadeLogradouroSeccao"),
    QStringLiteral("CaixaPostalComunitaria"),
    QStringLiteral("CaixaPostalComunitariaFaixa"),
    QStringLiteral("GrandeUsuarioCEP"),
    QStringLiteral("UnidadeOperacionalCEP"),
    QStringLiteral("CaixaPostalFaixa"),
};

// GoogleTest builds a new fixture object for each test, so the connection, both folders and the
// options start fresh, while the database is shared and has to be reset. Loads repeated inside one
// test use the same cache folder; loads of different tests do not.
class CargaDNE : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!conexao.Connected()) {
            SqlConnectionParams p = KyTestDb::instance().params();
            p.characterSet = QStringLiteral("utf8mb4");
            conexao.setParams(p);
            conexao.Connect();
        }
        // The rows below have fixed ids and refer to one another by them, so the reset has to come
        // first and parents go in before children: Pais and Regiao, then PaisRegiao, then UF. UF
        // 41 and UF 90 share the abbreviation PR in two countries on purpose. RJ and XX are left
        // out, which the stop cases rely on.
        KyTestDb::instance().reset();
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR'), (2, 'PARAGUAI', 'PY')"),
             QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'SUL'), (2, 'SUDESTE'), (3, 'CENTRO-OESTE')"),
             QStringLiteral(
                 "INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1), (2, 1, 2), (3, 1, 3), (4, 2, 1)"),
             QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES "
                            "(41, 'PR', 'PARANÁ', 1, 1), (42, 'SC', 'SANTA CATARINA', 1, 1), "
                            "(35, 'SP', 'SÃO PAULO', 1, 2), (50, 'MS', 'MATO GROSSO DO SUL', 1, 3), "
                            "(90, 'PR', 'PARANÁ (PY)', 2, 4)")});
    }

    // Every row of the touched tables but their own ids, sorted: what a load left.
    QStringList despejo()
    {
        QStringList linhas;
        for (const QString& t : TabelasCarga) {
            // Builds the select list from the catalogue, one piece per column, such as
            // IFNULL(`CEP`, '~'). The mark is needed because CONCAT_WS skips nulls: without it
            // ('a', NULL) and (NULL, 'a') would give the same text. Just the column named Id is
            // left out; references such as Localidade_Id stay, so parents inserted again under new
            // ids would show as a difference.
            const QString colunas =
                KyScalar(
                    conexao,
                    QStringLiteral(
                        "SELECT GROUP_CONCAT(CONCAT('IFNULL(`', COLUMN_NAME, '`, ''~'')') ORDER BY ORDINAL_POSITION) "
                        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :T "
                        "AND COLUMN_NAME <> 'Id'"),
                    {{"T", t}})
                    .toString();
            auto q = KyOpenQuery(conexao, QStringLiteral("SELECT CONCAT_WS('|', %1) FROM %2").arg(colunas, t));
            // The table name in front keeps rows with equal contents in two tables apart once the
            // whole list is sorted together.
            for (q->First(); !q->Eof(); q->Next())
                linhas << t + QLatin1Char(':') + q->FieldAt(0).AsString();
        }
        // The query has no ORDER BY, so the server may return the rows in another order next time.
        // After sorting, two equal dumps mean the same rows, repeated ones included.
        std::sort(linhas.begin(), linhas.end());
        return linhas;
    }

    // Reads the first value of the query as a number, so it serves for a postal code or a
    // CodigoDNE as well as for a COUNT.
    int contar(const char* sql) { return KyScalar(conexao, QString::fromUtf8(sql)).toInt(); }
    QString texto(const char* sql) { return KyScalar(conexao, QString::fromUtf8(sql)).toString(); }

    // A folder of base files written in Windows-1252, each listed with the kind of its name.
    std::vector<TArquivoDNE> base(const std::vector<std::pair<const char*, const char*>>& Arquivos)
    {
        // Files are added to whatever the folder already holds, and the whole folder is listed at
        // the end. A test that calls this again for a different base therefore empties the folder
        // first.
        for (const auto& [nome, conteudo] : Arquivos) {
            QFile f(pasta.filePath(QString::fromLatin1(nome)));
            // Truncate makes a later pair with the same name replace the earlier file. The stop
            // cases count on this to swap a good file for a bad one.
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Latin-1 and Windows-1252 agree on the accented letters used here, such as ó and ã. A
            // character like œ, which Latin-1 lacks, would not survive this conversion, so such
            // letters cannot be tested through this helper.
            f.write(QString::fromUtf8(conteudo).toLatin1());
        }
        return ListarArquivosDNE(pasta.path());
    }

    // Runs one import and turns its outcome into a value: nullopt for success, the message for a
    // failure, and a fixed marker for a cancel. Using nullopt keeps a success distinct from an
    // exception with an empty message.
    std::optional<QString> erro(const std::vector<TArquivoDNE>& Lista, const TProgressoImportacaoDNE& Progresso = {})
    {
        try {
            ProcessarImportacaoDNE(conexao, Lista, opcoes, Progresso);
        } catch (const EAbort&) {
            return QStringLiteral("<abort>");
        } catch (const Exception& e) {
            return e.message();
        }
        return std::nullopt;
    }

    // The load and the checks share this connection. A query made from a progress callback
    // therefore sees the rows of the transaction still open.
    SqlConnection conexao;
    QTemporaryDir pasta;
    QTemporaryDir cache;
    // Members are initialised in the order of their declaration, and this one reads cache.path(),
    // so it has to stay below cache.
    TOpcoesCargaDNE opcoes{QStringLiteral("Windows-1252"), cache.path()};
};

// The fields are code, state, name, postal code, postal code type, locality type and code of the
// superior locality; the eighth is beyond those staged. Guaragi (101) names Ponta Grossa (102) as
// its superior one line before that line appears, so the link cannot depend on the order of the
// lines.
const std::pair<const char*, const char*> Localidades = {"LOG_LOCALIDADE.TXT",
                                                         "100@PR@Curitiba@@1@M@@CURITIBA\n"
                                                         "101@PR@Guaragi@84139000@0@D@102@GUARAGI\n"
                                                         "102@PR@Ponta Grossa@84000000@0@M@@P GROSSA\n"
                                                         "200@SC@Florianópolis@88000000@0@M@@FPOLIS\n"};
// Districts 10 and 20 have the same name in different towns, which exercises both the shared
// Bairro row and the lookup by name within a town.
const std::pair<const char*, const char*> Bairros = {"LOG_BAIRRO.TXT", "10@PR@100@Centro@Centro\n"
                                                                       "11@PR@100@Batel@Batel\n"
                                                                       "20@SC@200@Centro@Centro\n"};
// Street 1000 has a first and a final district, 10 and 11. Street 1001 leaves the final one empty,
// carries a complement and says N to the use of its street type.
const std::pair<const char*, const char*> Logradouros = {
    "LOG_LOGRADOURO_PR.TXT", "1000@PR@100@10@11@XV de Novembro@@80020310@Rua@S\n"
                             "1001@PR@100@11@@Sete de Setembro@lado par@80230000@Avenida@N\n"};

TEST_F(CargaDNE, TheDemoBaseLoadsAndASecondLoadChangesNothing)
{
    const auto lista = ListarArquivosDNE(KyTestDb::sourceDir() + QStringLiteral("/db/demo/dne"));
    // Pins the contents of the demo folder: there are 15 kinds and 18 listed files, so a file
    // added to or removed from the folder must be reflected here.
    ASSERT_EQ(lista.size(), 18u);
    ASSERT_EQ(erro(lista), std::nullopt);
    // Has to be taken between the two loads, as it is the state the second one must reproduce.
    const QStringList primeira = despejo();
    EXPECT_GT(contar("SELECT COUNT(*) FROM LocalidadeLogradouro WHERE CodigoDNE IS NOT NULL"), 5);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Localidade WHERE Localidade_Id_Subordinacao IS NOT NULL"), 1);
    // The unaccented literal finds the accented row through a collation that ignores accents. The
    // comparison of the returned text is what shows that the accent was stored.
    EXPECT_EQ(texto("SELECT Nome FROM Logradouro WHERE Nome = 'DO PRINCIPE'"), QString::fromUtf8("DO PRÍNCIPE"));
    // Without this check the comparison of the two dumps could pass for a table that neither load
    // filled.
    for (const QString& t : TabelasCarga)
        EXPECT_GT(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t).toUtf8().constData()), 0) << t.toStdString();

    ASSERT_EQ(erro(lista), std::nullopt);
    EXPECT_EQ(despejo(), primeira);
}

TEST_F(CargaDNE, EveryRangeOfTheBaseIsKeptAndFilesOfOneKindAddUp)
{
    const auto lista =
        base({Localidades,
              Bairros,
              {"LOG_FAIXA_UF.TXT", "PR@80000000@84999999\n"},
              {"LOG_FAIXA_UF_2.TXT", "PR@85000000@87999999\nSC@88000000@89999999\n"},
              {"LOG_FAIXA_LOCALIDADE.TXT", "100@80000000@80999999\n100@81000000@82999999\n"},
              {"LOG_FAIXA_BAIRRO.TXT", "10@80010000@80019999\n10@80020000@80029999\n11@80420000@80440999\n"},
              {"LOG_VAR_LOC.TXT", "100@1@Curityba\n"},
              {"LOG_VAR_LOC_2.TXT", "200@1@Desterro\n"}});
    ASSERT_EQ(erro(lista), std::nullopt);
    // One PR range comes from the first file, and one PR and one SC range from the second. Keeping
    // a single range per state would give 2, and reading just one file of the kind would give 1 or
    // 2.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM UFCEP"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LocalidadeFaixaCEP"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LocalidadeBairroCEP"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LocalidadeNome"), 2);
    // One locality by the state's abbreviation in the country "BRASIL", not its namesake abroad.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Localidade WHERE UF_Id = 90"), 0);
    // The letter D of the file is stored as a word.
    EXPECT_EQ(texto("SELECT TipoLocalidade FROM Localidade WHERE CodigoDNE = 101"), QStringLiteral("Distrito"));
    // Goes from the district to its superior by the table's own ids and reads back the code of the
    // base, so 102 shows that the link reached the right row.
    EXPECT_EQ(contar("SELECT s.CodigoDNE FROM Localidade l JOIN Localidade s ON s.Id = l.Localidade_Id_Subordinacao "
                     "WHERE l.CodigoDNE = 101"),
              102);
    // Shared names: one "CENTRO" for both towns.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Bairro WHERE Nome = 'CENTRO'"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LocalidadeBairro"), 3);

    // The counts after a second run show that existing ranges and names are recognised instead of
    // being added again, which would give 6, 4, 6 and 4.
    ASSERT_EQ(erro(lista), std::nullopt);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM UFCEP"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LocalidadeFaixaCEP"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LocalidadeBairroCEP"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LocalidadeNome"), 2);
}

TEST_F(CargaDNE, AHandRegisteredLocalityIsReusedAndKeepsItsOwnData)
{
    KyTestDb::instance().exec({QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, TipoLocalidade, TipoCep) "
                                              "VALUES (7, 'PONTA GROSSA', 41, 'Povoado', 1)")});
    ASSERT_EQ(erro(base({Localidades})), std::nullopt);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Localidade WHERE Nome = 'PONTA GROSSA'"), 1);
    // The row keeps its own type and TipoCep, and its CodigoDNE stays null, shown as a dash.
    EXPECT_EQ(
        texto("SELECT CONCAT_WS('|', TipoLocalidade, TipoCep, IFNULL(CodigoDNE, '-')) FROM Localidade WHERE Id = 7"),
        QStringLiteral("Povoado|1|-"));
    // The row itself is left alone, but the postal code of the base is still added for it in the
    // table of codes.
    EXPECT_EQ(contar("SELECT CEP FROM LocalidadeCEP WHERE Localidade_Id = 7"), 84000000);
    // Its district points at it although it has no number of the base.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Localidade l JOIN Localidade s ON s.Id = l.Localidade_Id_Subordinacao "
                     "WHERE l.CodigoDNE = 101"),
              0);
}

TEST_F(CargaDNE, StreetsTakeTheirDistrictsOfTheirOwnTownAndOptionalFinalDistricts)
{
    ASSERT_EQ(erro(base({Localidades,
                         Bairros,
                         Logradouros,
                         {"LOG_NUM_SEC.TXT", "1000@1@999@I\n1000@2@998@P\n1000@2@998@P\n9999@1@2@X\n"},
                         {"LOG_VAR_LOG.TXT", "1000@1@Rua@das Flores\n"}})),
              std::nullopt);
    // Street 1001 starts in district 11, BATEL. The dash shows that its empty final district
    // became null, N became 0, and the complement arrived in upper case.
    EXPECT_EQ(
        texto("SELECT CONCAT_WS('|', b.Nome, IFNULL(ll.LocalidadeBairro_Id_Final, '-'), ll.UsarTipoLogradouro, "
              "IFNULL(ll.Complemento, '-')) FROM LocalidadeLogradouro ll JOIN LocalidadeBairro lb ON "
              "lb.Id = ll.LocalidadeBairro_Id_Inicial JOIN Bairro b ON b.Id = lb.Bairro_Id WHERE ll.CodigoDNE = 1001"),
        QStringLiteral("BATEL|-|0|LADO PAR"));
    // Four section lines leave two rows: the repeated 1000@2@998@P counts once, and the line of
    // street 9999, which was not loaded, is passed over without stopping the run. A name variant
    // of an unknown street does stop it, as the stop cases show.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LocalidadeLogradouroSeccao"), 2);
    EXPECT_EQ(texto("SELECT GROUP_CONCAT(Lado ORDER BY NumeroInicial) FROM LocalidadeLogradouroSeccao"),
              QString::fromUtf8("Ímpar,Par"));
    EXPECT_EQ(texto("SELECT l.Nome FROM LocalidadeLogradouroNome n JOIN Logradouro l ON l.Id = n.Logradouro_Id"),
              QStringLiteral("DAS FLORES"));

    // Districts known only by their staged names (the district file is listed, so staged, but not
    // ticked): a street takes the district of that name of its own town, never a namesake of
    // another town.
    KyTestDb::instance().exec(
        {QStringLiteral("UPDATE LocalidadeBairro SET CodigoDNE = NULL WHERE CodigoDNE IN (11, 20)")});
    // Replaces the whole folder with localities, districts and the given street line, then unticks
    // the districts. Emptying the folder matters because the section and variant files of the
    // first load would otherwise be listed again.
    auto comNomes = [&](const char* Rua) {
        QDir(pasta.path()).removeRecursively();
        QDir().mkpath(pasta.path());
        auto lista = base({Localidades, Bairros, {"LOG_LOGRADOURO_PR.TXT", Rua}});
        for (TArquivoDNE& a : lista)
            a.Seleciona = a.Tipo != QLatin1String("Log_Bairro");
        return erro(lista);
    };
    // Code 20 is staged as CENTRO of town 200, and no row carries that code any more. The street
    // belongs to town 100, so it gets that town's CENTRO, which has code 10.
    ASSERT_EQ(comNomes("1002@PR@100@20@@Nova@@80000001@Rua@S\n"), std::nullopt);
    EXPECT_EQ(contar("SELECT lb.CodigoDNE FROM LocalidadeLogradouro ll JOIN LocalidadeBairro lb ON "
                     "lb.Id = ll.LocalidadeBairro_Id_Inicial WHERE ll.CodigoDNE = 1002"),
              10);
    // Code 11 is staged as BATEL, a name that town 200 does not have. The run stops with the code
    // from the file instead of borrowing the district of town 100.
    EXPECT_EQ(comNomes("2000@SC@200@11@@Outra@@88000001@Rua@S\n"),
              QString::fromUtf8("Bairro não cadastrado ou indisponível no DNE: 11"));
}

TEST_F(CargaDNE, EachStopMessageRollsTheWholeRunBack)
{
    // A first good load gives the dump real rows, so the cases below must preserve existing data
    // and not merely leave empty tables empty.
    ASSERT_EQ(erro(base({Localidades, Bairros})), std::nullopt);
    const QStringList antes = despejo();
    struct Caso {
        std::pair<const char*, const char*> Arquivo;
        const char* Mensagem;
    };
    // A letter with no meaning, such as locality type X or street type use X, ends as a blank
    // required field, hence those two messages. Districts 77 and 78 are neither stored nor staged;
    // 78 shows that a final district may be empty but, once given, must exist.
    const std::vector<Caso> casos = {
        {{"LOG_FAIXA_UF.TXT", "PR@1@2\nXX@1@2\n"}, "Unidade federativa não cadastrada ou indisponível: XX"},
        {{"LOG_LOCALIDADE.TXT", "300@RJ@Niterói@@0@M@\n"}, "Unidade federativa não cadastrada ou indisponível: RJ"},
        {{"LOG_LOCALIDADE.TXT", "300@PR@Lapa@@0@X@\n"}, "O campo 'TipoLocalidade' não pode ficar em branco."},
        {{"LOG_BAIRRO.TXT", "30@PR@999@Vila@Vila\n"}, "Localidade não cadastrada no DNE: 999"},
        {{"LOG_LOGRADOURO_PR.TXT", "1000@PR@100@77@@Rua A@@1@Rua@S\n"},
         "Bairro não cadastrado ou indisponível no DNE: 77"},
        {{"LOG_LOGRADOURO_PR.TXT", "1000@PR@100@10@78@Rua A@@1@Rua@S\n"},
         "Bairro não cadastrado ou indisponível no DNE: 78"},
        {{"LOG_LOGRADOURO_PR.TXT", "1000@PR@100@10@@Rua A@@1@Rua@X\n"},
         "O campo 'UsarTipoLogradouro' não pode ficar em branco."},
        {{"LOG_VAR_LOG.TXT", "4444@1@Rua@Outra\n"}, "Localidade logradouro não cadastrado no DNE: 4444"},
    };
    // The cases run one after another over the same tables, so a case that left something behind
    // would also disturb the comparisons of those after it.
    for (const Caso& c : casos) {
        QDir(pasta.path()).removeRecursively();
        QDir().mkpath(pasta.path());
        // Each case comes after lines that do write, so that a rollback has something to undo.
        const auto lista = base({Localidades, Bairros, Logradouros, c.Arquivo});
        EXPECT_EQ(erro(lista), QString::fromUtf8(c.Mensagem));
        EXPECT_EQ(despejo(), antes) << c.Mensagem;
    }
}

TEST_F(CargaDNE, ACancelLeavesTheTablesAsTheyWereAndAnEmptyRunSaysSo)
{
    QByteArray muitas;
    // Makes 120 districts, coded 5000 to 5119, all in town 100, so that there is a stretch of
    // writing to be interrupted.
    for (int i = 0; i < 120; ++i)
        muitas += QByteArray::number(5000 + i) + "@PR@100@Bairro " + QByteArray::number(i) + "@B"
                  + QByteArray::number(i) + "\n";
    const QByteArray conteudo = muitas;
    const auto lista = base({Localidades, {"LOG_BAIRRO.TXT", conteudo.constData()}});
    int escritos = 0;
    TProgressoImportacaoDNE progresso;
    // Cancel in the middle of the districts, once some are written.
    progresso.Verificar = [&] {
        // Runs on the connection of the load itself, which is why it can count districts not yet
        // committed. The last count is kept for the check after the cancel.
        escritos = contar("SELECT COUNT(*) FROM LocalidadeBairro");
        if (escritos > 0)
            throw EAbort();
    };
    EXPECT_EQ(erro(lista, progresso), QStringLiteral("<abort>"));
    // Shows that the cancel came after some writing; otherwise the empty tables below would prove
    // nothing.
    EXPECT_GT(escritos, 0);
    // The localities precede the districts in the load order, and they are gone too, so one
    // rollback covers the kinds already finished.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Localidade"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Bairro"), 0);

    // A run with nothing ticked is reported as an error, so it cannot pass for a successful
    // import.
    std::vector<TArquivoDNE> nenhum = lista;
    for (TArquivoDNE& a : nenhum)
        a.Seleciona = false;
    EXPECT_EQ(erro(nenhum),
              QStringLiteral("Nenhum registro foi importado: nenhum arquivo marcado tem tipo ou linhas."));
}

} // namespace
