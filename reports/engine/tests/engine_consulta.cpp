// A report's statement runs only as one SELECT, read-only, on the reports' own account and under
// the time limit of the SQL filter: the hostile statements of a review are each refused or come to
// nothing, and every stored report of the demo still opens, finds the demo's rows with its test
// values and composes there.

#include "Exception.h"
#include "KyDmTeste.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "Params.h"
#include "RsCompositor.h"
#include "RsDados.h"
#include "RsLayout.h"
#include "TextPrint.h"
#include "uConfigLocal.h"

#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Loads the demo once for the whole suite and keeps the server's day of that load. Each test gets
// its own configuration file in a temporary directory, with a limit of one second, before it runs
// statements through RsConexaoConsulta() or reads layouts through DM.
class ConsultaRelatorioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        KyTestDb::instance().loadDemo();
        diaDaDemo() = diaDoServidor();
    }
    // Asks the server for its date instead of using the local clock, so that the day kept after
    // the load and the day read at the end of a test come from the same clock and can be compared
    // as text.
    static QString diaDoServidor()
    {
        SqlRunInfo info;
        return KyTestDb::instance()
            .connect()
            ->run(QStringLiteral("SELECT CURRENT_DATE"), {}, info)
            ->value(0, 0)
            .toString();
    }
    // Returns a reference to a function-local static: SetUpTestSuite assigns through it and a
    // later test reads the same text.
    static QString& diaDaDemo()
    {
        static QString dia;
        return dia;
    }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The file name comes before the limit; in the other order the limit would go to whatever
        // configuration was in force, not to this test's.
        SetConfigLocalFileName(dir.filePath(QStringLiteral("retaguarda.ini")));
        // The time-limit case below expects "1 segundo(s)" in its message, so this number and that
        // text change together.
        GetConfigLocal().setTempoLimiteFiltroSQL(1);
        kyforms::DmDeTeste();
    }
    // Gives up the path before the directory goes: dir is deleted with the fixture object, right
    // after this, and the global file name would still point into it.
    void TearDown() override { SetConfigLocalFileName(QString()); }

    // Returns the message with which the statement was refused or failed, or an empty text when it
    // opened. Only Exception is caught; another type reaches the test framework and fails the
    // test.
    static QString erroDe(const QString& sql)
    {
        try {
            RsAbrirConsulta(RsConexaoConsulta(), sql, Params(), true);
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ConsultaRelatorioTest, TheStatementRunsReadOnlyOnTheReportsAccountNeverTheWriteOne)
{
    // The statement reports on its own session: CURRENT_USER() is the account the server matched,
    // with its host part, and @@tx_read_only is 1 where the session's transactions are read-only.
    auto q =
        RsAbrirConsulta(RsConexaoConsulta(),
                        QStringLiteral("SELECT CURRENT_USER() AS Conta, @@tx_read_only AS SoLeitura"), Params(), false);
    EXPECT_EQ(q->FieldByName("Conta").AsString(), KyTestDb::instance().reportUser() + QStringLiteral("@127.0.0.1"));
    EXPECT_EQ(q->FieldByName("SoLeitura").AsInteger(), 1);
    // Compares the addresses of two connection objects; the cast brings DM's connection to the
    // base type, so that both pointers have the same type.
    EXPECT_NE(&RsConexaoConsulta(), static_cast<SqlConnection*>(&DM->Connection));
}

TEST_F(ConsultaRelatorioTest, HostileStatementsAreRefusedOrComeToNothing)
{
    // Three ways to end: Recusada gives the fixed refusal text, Negada gives the server's own
    // error, which contains "denied", and TempoLimite gives the message of a statement interrupted
    // after the limit.
    enum Fim { Recusada, Negada, TempoLimite };
    const struct {
        const char* sql;
        Fim fim;
    } casos[] = {
        {"UPDATE Usuarios SET SenhaHash = NULL", Recusada},
        {"DELETE FROM GeraLst", Recusada},
        {"INSERT INTO Parametro (Nome, Valor) VALUES ('Intruso', 'x')", Recusada},
        {"SELECT 1; DELETE FROM GeraLst", Recusada},
        {"SELECT 1 /*! ; DELETE FROM GeraLst */", Recusada},
        {"SELECT SLEEP(30)", Recusada},
        {"SELECT BENCHMARK/**/(1000000000, MD5('x'))", Recusada},
        {"SELECT GET_LOCK('ky_relatorio', 30)", Recusada},
        {"SELECT * FROM GeraLst FOR UPDATE", Recusada},
        {"SELECT * FROM GeraLst LOCK IN SHARE MODE", Recusada},
        {"SELECT LOAD_FILE('/etc/passwd') AS Arquivo", Recusada},
        {"SELECT Titulo FROM GeraLst INTO OUTFILE '/tmp/ky_relatorio_saida'", Recusada},
        {"CALL Proc_MarcarPoltrona()", Recusada},
        {"SET GLOBAL max_connections = 2", Recusada},
        {"DROP TABLE GeraLst", Recusada},
        {"SELECT SenhaHash FROM Usuarios", Negada},
        {"SELECT * FROM Usuarios", Negada},
        {"SELECT Titulo FROM GeraLst UNION SELECT Valor FROM Parametro WHERE Secreto = 1", Negada},
        {"SELECT User, Password FROM mysql.user", Negada},
        {"SELECT COUNT(*) AS N FROM information_schema.COLLATIONS a, information_schema.COLLATIONS b, "
         "information_schema.COLLATIONS c, information_schema.COLLATIONS d",
         TempoLimite},
    };
    const int relatorios = kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM GeraLst"));
    // CONCAT_WS leaves out NULL, so a cleared hash turns "1,abc" into "1" and the comparison after
    // the loop notices it.
    const QString usuarios = kyforms::Lista(QStringLiteral("SELECT CONCAT_WS(',', IdUser, SenhaHash) FROM Usuarios"));
    const QString conexoes = kyforms::Texto(QStringLiteral("SELECT @@GLOBAL.max_connections"));
    for (const auto& c : casos) {
        const QString erro = erroDe(QString::fromUtf8(c.sql));
        switch (c.fim) {
        case Recusada: EXPECT_EQ(erro, QStringLiteral("Operação não permitida em relatórios.")) << c.sql; break;
        // Only a part of the text is compared, because the rest of the server's message varies
        // with the statement. An empty erro, meaning that the statement opened, fails here too.
        case Negada: EXPECT_TRUE(erro.contains(QStringLiteral("denied"))) << c.sql << ": " << erro.toStdString(); break;
        case TempoLimite:
            EXPECT_EQ(erro,
                      QStringLiteral("A consulta excedeu o tempo limite de 1 segundo(s) e foi interrompida. Refine o "
                                     "filtro e tente novamente."))
                << c.sql;
            break;
        }
    }
    // The state is compared with what was read before the loop, so a statement that gave the right
    // message and still had an effect is caught as well.
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM GeraLst")), relatorios);
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT CONCAT_WS(',', IdUser, SenhaHash) FROM Usuarios")), usuarios);
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM Parametro WHERE Nome = 'Intruso'")), 0);
    EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT @@GLOBAL.max_connections")), conexoes);
    // IS_FREE_LOCK returns 1 when no session holds the lock, so GET_LOCK did not take it on the
    // way to its refusal.
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT IS_FREE_LOCK('ky_relatorio')")), 1);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/ky_relatorio_saida")));
}

// Opening is not enough: the values are read back, which shows that the text inside the quotes
// reached the server unchanged. The doubled quote in 'it''s; INTO' must not end the literal, or
// the rest would read as a second statement.
TEST_F(ConsultaRelatorioTest, LiteralsCommentsAndNamesMayHoldTheForbiddenWords)
{
    // What reads like a second statement or a forbidden call inside a literal, a comment or a
    // quoted name is only text; a closing ";" is allowed.
    auto q = RsAbrirConsulta(RsConexaoConsulta(), QStringLiteral(R"SQL(
        /*
        @Nome=x; DELETE
        */
        SELECT 'a; DELETE FROM GeraLst' AS `into`, "SLEEP(9)" AS Texto -- FOR UPDATE
          FROM GeraLst
         WHERE Titulo <> 'it''s; INTO' LIMIT 1;)SQL"),
                             Params(), true);
    EXPECT_EQ(q->FieldByName("into").AsString(), QStringLiteral("a; DELETE FROM GeraLst"));
    // Had SLEEP(9) run as a call, the column would hold its numeric result instead of this text.
    EXPECT_EQ(q->FieldByName("Texto").AsString(), QStringLiteral("SLEEP(9)"));
}

TEST_F(ConsultaRelatorioTest, EveryStoredReportOfTheDemoOpensAndComposesOnTheReportsAccount)
{
    // Lista gives the numbers in one text separated by "|". Their order here is also the order of
    // vazios, which is compared as one text at the end.
    const QStringList codigos =
        kyforms::Lista(QStringLiteral("SELECT Numero FROM GeraLst WHERE Numero IS NOT NULL ORDER BY Numero"))
            .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // A floor, so that the loop cannot pass by going over an empty or nearly empty list.
    ASSERT_GE(codigos.size(), 20);
    QStringList vazios;
    for (const QString& codigo : codigos) {
        // The layout is read through DM's connection and only its statement runs on the reports'
        // one. This call stands outside the try, so an error in reading a layout ends the test,
        // while one in opening or composing is counted against that report alone.
        const TRsLayout layout = RsLerLayout(DM->Connection, codigo.toLongLong());
        try {
            auto linhas = RsAbrirConsulta(RsConexaoConsulta(), layout.SQL, Params(), true);
            if (linhas->IsEmpty())
                vazios << codigo;
            TextJob job;
            // A report without rows is composed as well; being empty is noted in vazios and is no
            // reason to skip it.
            TRsCompositor compositor(layout, *linhas, job, {});
            compositor.AbrirTrabalho();
            EXPECT_TRUE(compositor.Compor()) << codigo.toStdString();
            job.finish();
        } catch (const Exception& e) {
            ADD_FAILURE() << "report " << codigo.toStdString() << ": " << e.message().toStdString();
        }
    }
    // The demo's day is what the reports' test values name: run across midnight, the day it was
    // loaded for is no longer theirs, and the list says nothing.
    if (diaDoServidor() != diaDaDemo())
        GTEST_SKIP() << "the day changed since the demo was loaded";
    // With its test values each shows the demo's rows; the demo holds no voucher or tele-sale refund,
    // the transfer reports 170 and 173, the pass trips' 182 and the booked-ticket reports print only
    // the rows their screens hand over, and the elderly tickets' 124 selects the period its screen
    // gives.
    EXPECT_EQ(vazios.join(u','), QStringLiteral("121,124,127,146,151,152,155,164,169,170,173,175,182,185"));
}

namespace {

// A row whose every printed field is as wide as its place holds: texts of its size, amounts of
// the most digits its mask writes in its size, dates with the widest day and time.
QString LinhaLarga(const TRsLayout& layout)
{
    // What is known of a field so far: tamanho 0 means that no size has been found yet, an empty
    // mascara that it prints as plain text.
    struct TUso {
        int tamanho = 0;
        QString mascara;
    };
    // One entry for each field name, so a field printed in several places still gives a single
    // column.
    QMap<QString, TUso> campos;
    // Break fields need a column even when no element prints them; they start with a size of 10
    // and no mask.
    for (const QString& q : layout.Quebra)
        if (!q.isEmpty())
            campos.insert(q, {10, {}});
    for (const TRsElemento& e : layout.Elementos) {
        if (e.EhLabel() || e.NomeCampo.isEmpty() || e.NomeCampo.contains(QLatin1Char('$')))
            continue;
        // The entry is made before Imprimir is looked at: a field that does not print still needs
        // its column in the row, but its size and mask do not count.
        TUso& u = campos[e.NomeCampo];
        if (!e.Imprimir)
            continue;
        // The narrowest positive size wins, since one value has to fit all its places: sizes 30,
        // 12 and 0 leave 12. A break field starts at 10, so 30 leaves it at 10 and 6 brings it
        // down to 6.
        if (u.tamanho == 0 || (e.SizeCampo > 0 && e.SizeCampo < u.tamanho))
            u.tamanho = e.SizeCampo;
        if (!e.MascCampo.isEmpty())
            u.mascara = e.MascCampo;
    }
    QStringList colunas;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        const QString& m = it->mascara;
        // A field without a size still gets one character.
        const int tamanho = std::max(1, it->tamanho);
        QString valor;
        if (m.contains(QLatin1String("<<Extenso>>"))) {
            valor = QStringLiteral("1234.56");
        } else if (m.contains(QLatin1Char('/')) || m.contains(QLatin1Char(':'))) {
            valor = QStringLiteral("CAST('2026-12-28 23:58:59' AS DATETIME)");
        } else if (!m.isEmpty()) {
            // The largest run of nines whose text the mask keeps within the size.
            valor = QStringLiteral("0");
            // Adds nines until the formatted text is too wide and keeps the last that fitted. If
            // the mask writes thousands separators and two decimals and the size is 8, 9999.99
            // takes 8 characters and stays, while 99999.99 takes 9 and ends the loop. When not
            // even 9.99 fits, the value stays 0.
            for (int digitos = 1; digitos <= 13; ++digitos) {
                const QString nove = QString(digitos, QLatin1Char('9')) + QStringLiteral(".99");
                if (TRsCompositor::FormatarValor(m, nove, tamanho).trimmed().size() > tamanho)
                    break;
                valor = nove;
            }
        } else {
            valor = QLatin1Char('\'') + QString(tamanho, QLatin1Char('M')) + QLatin1Char('\'');
        }
        colunas << valor + QStringLiteral(" AS `") + it.key() + QLatin1Char('`');
    }
    // Without a FROM the statement yields exactly one row.
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "));
}

// What prints past the form's right edge or touches the text beside it on its line.
QStringList Colisoes(const TextJob& job)
{
    QStringList achados;
    const double direita = job.settings().formColumns;
    for (std::size_t p = 0; p < job.pages().size(); ++p) {
        // The visible part of a run, from its first column to the end of its last character, and
        // the width of one of its characters, all in columns of the form.
        struct TTexto {
            double de, ate, largura;
            QString texto;
        };
        QMap<int, std::vector<TTexto>> linhas;
        for (const TextRun& run : job.pages()[p].runs) {
            const QString texto = job.expanded(run, int(p) + 1);
            qsizetype antes = 0;
            while (antes < texto.size() && texto[antes].isSpace())
                ++antes;
            // A run of nothing but spaces prints nothing and cannot collide.
            if (antes == texto.size())
                continue;
            const QString visivel = texto.trimmed();
            // A column is a tenth of an inch: a character at 10 cpi takes 1 column, at 20 cpi 0.5,
            // and expanded style doubles that.
            const double largura = 10.0 / run.cpi * (run.style.expanded ? 2 : 1);
            // Surrounding spaces are left out of the span: "  AB " at column 5 and 20 cpi goes
            // from 6.0 to 7.0.
            TTexto t{run.x + double(antes) * largura, run.x + double(antes + visivel.size()) * largura, largura,
                     visivel};
            // The small tolerance keeps rounding in the sums from reporting a text that ends
            // exactly on the edge.
            if (t.ate > direita + 1e-6)
                achados << QStringLiteral("página %1 linha %2: \"%3\" passa da coluna %4")
                               .arg(p + 1)
                               .arg(run.line)
                               .arg(visivel)
                               .arg(direita);
            linhas[run.line].push_back(std::move(t));
        }
        for (auto it = linhas.begin(); it != linhas.end(); ++it) {
            auto& l = *it;
            // Sorted by start, so that comparing each text with the one before it is enough to
            // find neighbours that touch.
            std::sort(l.begin(), l.end(), [](const TTexto& a, const TTexto& b) { return a.de < b.de; });
            // Between neighbours there must be at least one character of the narrower of the two.
            // After a 10 cpi text ending at 20.0, a 20 cpi text may start at 20.5 but not at
            // 20.25; an overlap gives a negative gap and is reported too.
            for (std::size_t i = 1; i < l.size(); ++i)
                if (l[i].de - l[i - 1].ate < std::min(l[i].largura, l[i - 1].largura) - 1e-6)
                    achados << QStringLiteral("página %1 linha %2: \"%3\" encosta em \"%4\"")
                                   .arg(p + 1)
                                   .arg(it.key())
                                   .arg(l[i - 1].texto, l[i].texto);
        }
    }
    return achados;
}

} // namespace

TEST_F(ConsultaRelatorioTest, EveryStoredLayoutOfTheDemoKeepsItsWidestValuesOnTheFormApart)
{
    const QStringList codigos =
        kyforms::Lista(QStringLiteral("SELECT Numero FROM GeraLst WHERE Numero IS NOT NULL ORDER BY Numero"))
            .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    ASSERT_GE(codigos.size(), 20);
    QStringList achados;
    for (const QString& codigo : codigos) {
        const TRsLayout layout = RsLerLayout(DM->Connection, codigo.toLongLong());
        try {
            // The generated row takes the place of the report's own statement, so the widths do
            // not depend on what the demo holds.
            auto linhas = RsAbrirConsulta(RsConexaoConsulta(), LinhaLarga(layout), Params(), true);
            TextJob job;
            TRsCompositor compositor(layout, *linhas, job,
                                     {QStringLiteral("Viação Serra Azul Ltda."), QStringLiteral("Retaguarda"),
                                      QDateTime(QDate(2026, 12, 28), QTime(23, 58))});
            compositor.AbrirTrabalho();
            ASSERT_TRUE(compositor.Compor()) << codigo.toStdString();
            job.finish();
            // Collisions are gathered over all reports and checked once after the loop, so one run
            // lists them all.
            for (const QString& a : Colisoes(job))
                achados << codigo + QStringLiteral(": ") + a;
        } catch (const Exception& e) {
            ADD_FAILURE() << "report " << codigo.toStdString() << ": " << e.message().toStdString();
        }
    }
    EXPECT_TRUE(achados.isEmpty()) << achados.join(u'\n').toStdString();
}
