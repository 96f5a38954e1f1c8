// The fiscal bookkeeping export: the listing's ICMS, CFOP and left-out tickets on the database,
// the file of two tickets as golden bytes, its name in the chosen folder, and the export's
// refusals (an empty, unknown or path-like state, nothing listed, a folder it cannot write to).

#include "fiscal_apoio.h"

#include "EscritaFiscal.h"
#include "Formats.h"
#include "KyFileSizeLimit.h"
#include "KyGolden.h"
#include "KyJvWizard.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDemoPasEscritaFiscal.h"
#include "uDemonstrativosFiscais.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>

namespace fiscal {
namespace {

using kyforms::Erro;

// The listing of September 2021 in SC as "ticket|fare|rate|ICMS|CFOP".
QStringList Listagem(const char* UF = "SC")
{
    SqlBinds b;
    // The call returns the text and fills b with its binds, so it must come before the query is
    // opened.
    const QString sql = SqlEscritaFiscal(
        {.UF_Sigla = QString::fromLatin1(UF), .DataInicial = Dia(2021, 9, 1), .DataFinal = Dia(2021, 9, 30)}, b);
    auto q = KyOpenQuery(C(), sql, b);
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << QStringList{q->FieldByName("Bilhete").AsString(), q->FieldByName("Tarifa").AsCurrency().toFixed(2),
                         q->FieldByName("ICMSEstadual").AsCurrency().toFixed(4),
                         q->FieldByName("ValorICMS").AsCurrency().toFixed(2), q->FieldByName("CFOP").AsString()}
                 .join(u'|');
    return r;
}

// The ICMS is cut to cents exactly, on the server and here: these fares and rates are those whose
// product a binary double puts just under the cent.
TEST_F(Fiscal, IcmsTruncatedExactlyWithCfopAndLeftOutTickets)
{
    // One fare and rate with the row they should list, less the ticket number, which the loop puts
    // in front.
    struct Caso {
        const char* Tarifa;
        const char* Aliquota;
        const char* Destino;
        const char* Modelo;
        const char* Esperado; // empty: not listed
    };
    // The first case tells cutting from rounding: 10.05 at 12 % is 1.2060, listed as 1.20 where
    // rounding would give 1.21. The others that are listed come out exact, such as 4.64 at 12.5 %
    // = 0.58, and would lose a cent if the product fell just short. Agency 0002 is in the issuing
    // state and gives 5357; 0003 is in the other and gives 6357.
    const Caso casos[] = {
        {"10.05", "12", "0002", "BPR", "10.05|12.0000|1.20|5357"},
        {"2.05", "20", "0002", "BPR", "2.05|20.0000|0.41|5357"},
        {"4.50", "20", "0003", "BPR", "4.50|20.0000|0.90|6357"},
        {"4.64", "12.5", "0003", "BPR", "4.64|12.5000|0.58|6357"},
        {"15.00", "17", "0002", "BPR", "15.00|17.0000|2.55|5357"},
        {"15.84", "25", "0002", "BPR", "15.84|25.0000|3.96|5357"},
        {"9.12", "12.5", "0003", "BPR", "9.12|12.5000|1.14|6357"},
        {"100.00", "12", "0002", "BPE", ""},
        {"100.00", "12", "0002", "BPe1", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Tarifa) + " " + c.Aliquota + " " + c.Modelo);
        // Each case sells ticket 1 again and expects it alone in the listing, so the previous one
        // has to go.
        KyTestDb::instance().exec(QStringList{"DELETE FROM RoDaz.MVDQA50"});
        // The rate is changed on SC because the ticket's default agency, 0001, lies there.
        KyExecSQL(C(), QStringLiteral("UPDATE UF SET ICMSSaida = :A WHERE Sigla = 'SC'"),
                  {{"A", QString::fromLatin1(c.Aliquota)}});
        Vender({.Bilhete = "1", .Modelo = c.Modelo, .Des = c.Destino, .Tarifa = c.Tarifa});
        const QStringList esperado =
            *c.Esperado ? QStringList{QStringLiteral("1|") + QString::fromLatin1(c.Esperado)} : QStringList{};
        EXPECT_EQ(Listagem(), esperado);
        // The same figure is asked of ValorICMS, so the server's and the program's arithmetic
        // cannot drift apart. Counting from 0, section 2 of "10.05|12.0000|1.20|5357" is the 1.20.
        if (*c.Esperado) {
            EXPECT_EQ(
                ValorICMS(*Currency::parse(std::string_view(c.Tarifa)), *Currency::parse(std::string_view(c.Aliquota)))
                    .toFixed(2),
                QString::fromLatin1(c.Esperado).section(u'|', 2, 2));
        }
    }
    // A negative amount is cut toward zero: -1.2060 becomes -1.20, where rounding down would give
    // -1.21.
    EXPECT_EQ(ValorICMS(*Currency::parse(std::string_view("-10.05")), Currency(12)).toFixed(2),
              QStringLiteral("-1.20"));
}

TEST_F(Fiscal, ListsOnlyTheSoldTicketsOfTheIssuingAgencysState)
{
    Vender({.Bilhete = "1"});
    // Issued in SC for a journey within PR: listed by its agency's state, in-state by its own.
    Vender({.Bilhete = "2", .Orig = "0003", .Des = "0003"});
    // Situation E is listed just as N is.
    Vender({.Bilhete = "3", .SitBilh = "E"});
    for (const char* modelo : {"VOUCHER", "CORTESIA", "CONEXAO", "RESERVA", "51"})
        Vender({.Bilhete = "10", .Modelo = modelo});
    // The situation letter doubles as the ticket number, so a ticket listed by mistake names
    // itself in the failure.
    for (const char* sit : {"C", "D", "S"})
        Vender({.Bilhete = sit, .SitBilh = sit});
    // Issued in PR, so it is missing from the SC listing and appears in the PR one at 17.5 %. Its
    // CFOP is still 5357, since the journey from 0001 to 0002 stays within one state.
    Vender({.Bilhete = "20", .Agencia = "0003"});
    // Sold on the first day after the period, to hold the upper limit.
    Vender({.Bilhete = "21", .Venda = "2021-10-01"});
    EXPECT_EQ(Listagem(),
              (QStringList{"1|10.00|12.0000|1.20|5357", "2|10.00|12.0000|1.20|5357", "3|10.00|12.0000|1.20|5357"}));
    EXPECT_EQ(Listagem("PR"), (QStringList{"20|10.00|17.5000|1.75|5357"}));
    // A state that matches nothing gives an empty listing, and an apostrophe in it does not break
    // the statement.
    EXPECT_TRUE(Listagem("").isEmpty());
    EXPECT_TRUE(Listagem("S'C").isEmpty());
}

// The layout table covers positions 1 to 100 once each, in order.
TEST_F(Fiscal, LayoutHasTheHundredPositions)
{
    // The position the next entry must start at. An entry ending at 5 makes it 6, so a gap or an
    // overlap fails at the entry that causes it, and 101 at the end means the last one stopped at
    // 100.
    int proxima = 1;
    for (const TPosicaoEscritaFiscal& p : LayoutEscritaFiscal()) {
        EXPECT_EQ(p.De, proxima);
        EXPECT_LE(p.De, p.Ate);
        proxima = p.Ate + 1;
    }
    EXPECT_EQ(proxima, 101);
}

// A record written from the list's values as the file wants them: amounts rounded with a point
// (negative, half a cent, large), a series with an accent in Windows-1252, a number of zeros as
// 0, a listing without a sale date as empty dates.
TEST_F(Fiscal, RecordOfAmountsAccentsZerosAndNoDate)
{
    TKyClientDataSet dados;
    // The dataset needs its fields before a record can be appended.
    PrepararDadosEscritaFiscal(dados);
    const char* const valores[] = {"0", "-10.05", "0.005", "-0.005", "0.0049", "1.9999", "-0.0001", "987654321.4321"};
    for (const char* v : valores) {
        SCOPED_TRACE(v);
        const Currency c = *Currency::parse(std::string_view(v));
        // Leaves just the current amount's record in the dataset.
        dados.EmptyDataSet();
        dados.Append();
        dados.FieldByName("Codigo").setAsString(QStringLiteral("00001"));
        dados.FieldByName("Serie").setAsString(QStringLiteral(" É1 "));
        dados.FieldByName("Bilhete").setAsString(QStringLiteral("0000"));
        for (const char* campo : {"Tarifa", "ICMSEstadual", "ValorICMS"})
            dados.FieldByName(campo).setAsCurrency(c);
        dados.Post();
        const QByteArray registro = RegistroEscritaFiscal(dados);
        ASSERT_TRUE(registro.endsWith("\r\n"));
        // Splitting on commas works because the amounts are written with a point; a decimal comma
        // would raise the count above 100.
        const QList<QByteArray> campos = registro.chopped(2).split(',');
        ASSERT_EQ(campos.size(), 100);
        // The layout counts positions from 1, the list from 0.
        const auto posicao = [&campos](int n) { return campos[n - 1]; };
        // The expected text comes from Currency's own toFixed, so the check is that the file
        // rounds as Currency does. Position 22 carries four decimals, 23 to 25 two.
        const QByteArray duas = '"' + c.toFixed(2).toLatin1() + '"', quatro = '"' + c.toFixed(4).toLatin1() + '"';
        EXPECT_EQ(posicao(22), quatro);
        EXPECT_EQ(posicao(23), duas);
        EXPECT_EQ(posicao(24), duas);
        EXPECT_EQ(posicao(25), duas);
        // Leading zeros are dropped, so company "00001" becomes "1", and "0000" below keeps a
        // single 0.
        EXPECT_EQ(posicao(2), QByteArray("\"1\""));
        EXPECT_EQ(posicao(6), QByteArray("\"0\""));
        EXPECT_EQ(posicao(7), QByteArray("\"0\""));
        // \xC9 is É in Windows-1252. The literal is split because a hex escape takes every hex
        // digit that follows, and the 1 would be read as part of it. The blanks around the series
        // are gone.
        EXPECT_EQ(posicao(10), QByteArray("\"\xC9"
                                          "1\""));
        EXPECT_EQ(posicao(11), QByteArray("\"\""));
        EXPECT_EQ(posicao(12), QByteArray("\"\""));
    }
}

// Opens the export form on top of the fiscal fixture. A test sells its tickets, calls Listar, then
// prepares the answers to the dialogs before it triggers the export, because the export blocks
// while a dialog is open.
class Exportacao : public Fiscal {
protected:
    void SetUp() override
    {
        Fiscal::SetUp();
        // A fatal failure in the set-up keeps the test body from running, so the tests can use the
        // folder and f unchecked.
        ASSERT_TRUE(pasta.isValid());
        // At the console the folder browser opens on the whole computer (no terminal client's share).
        qputenv("ClientName", "Console");
        // Registration comes first, since the opener is looked up by name.
        RegistrarDemonstrativosFiscais();
        Abridor(QStringLiteral("ExibirDemoPasEscritaFiscal"))();
        f = FindForm<TFDemoPasEscritaFiscal>();
        ASSERT_NE(f, nullptr);
    }
    // Lists the month in the state.
    void Listar(const char* UF)
    {
        // Returns to the first page so that a test can list several times; moving on from there is
        // what runs the listing.
        f->Assistente->setActivePage(f->pagMestre);
        f->edtUF_Sigla->setText(QString::fromUtf8(UF));
        f->edtDataInicial->setAsDate(Dia(2021, 9, 1));
        f->edtDataFinal->setAsDate(Dia(2021, 9, 30));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
        ASSERT_EQ(f->Assistente->activePage(), f->pagDados);
    }
    // The folder browser about to open is given the folder.
    static void EscolherPasta(const QString& Pasta)
    {
        // Must be called before the action that opens the dialog. The folder is captured by value
        // because the lambda runs after this function has returned.
        whenModal([Pasta](QWidget* w) {
            if (auto* chooser = qobject_cast<QFileDialog*>(w)) {
                chooser->selectFile(Pasta);
                // QFileDialog declares accept as protected, so the slot is invoked by name.
                QMetaObject::invokeMethod(chooser, "accept");
            }
            // Also reached for the folder browser, so a dialog that did not accept the folder is
            // closed and cannot hang the test.
            if (auto* d = qobject_cast<QDialog*>(w))
                closeIfOpen(*d);
        });
    }
    void TearDown() override
    {
        // The environment belongs to the process and would carry over to later tests.
        qunsetenv("ClientName");
        Fiscal::TearDown();
    }
    // State, first day and last day, the dates as ddmmyy: the September 2021 that Listar asks for.
    QString Arquivo() const { return pasta.filePath(QStringLiteral("SC-010921-300921.txt")); }
    static QByteArray Ler(const QString& Nome)
    {
        QFile a(Nome);
        // A missing file reads as empty, so comparing with known content also proves that the file
        // exists.
        return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
    }

    // The folder is removed with the fixture object, so a test that locks it must unlock it again.
    QTemporaryDir pasta;
    TFDemoPasEscritaFiscal* f = nullptr;
};

// A disk that takes only part of the file: refused with the cause, the earlier file whole.
TEST(EscritaFiscalArquivo, ADiskThatTakesOnlyPartOfTheFileKeepsTheFormerOne)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("SC-010921-300921.txt"));
    GravarArquivoEscritaFiscal(arquivo, "anterior");
    // The lambda hands back the refusal's message, or an empty string if the write went through.
    KyExpectRefusedOnAFullDisk(pasta.path(), [&] {
        try {
            GravarArquivoEscritaFiscal(arquivo, QByteArray(3000, '"'));
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    });
}

TEST_F(Exportacao, TwoTicketsAsTheAccountingSoftwaresBytes)
{
    // In-state, with its journey date; interstate, sold on the 30th, with a discount and fees.
    Vender({.Bilhete = "000123", .Venda = "2021-09-02", .Tarifa = "10.05", .Viagem = "2021-09-05"});
    // The id is kept because the complement row refers to the ticket by id, while the discount row
    // finds it by company, model, series and number.
    const int id = Vender({.Bilhete = "0045678",
                           .Des = "0003",
                           .Venda = "2021-09-30",
                           .Tarifa = "87.30",
                           .TipoBilh = "15",
                           .Serie = "2"});
    KyTestDb::instance().exec(QStringList{
        QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor)"
                       " VALUES (%1, 3.5, 1.25)")
            .arg(id),
        "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
        " VALUES (1, '00001', 'BPR', '2', '0045678', 'Autorizado', 5)",
    });
    Listar("SC");
    ASSERT_EQ(f->cdsDados->RecordCount(), 2);
    f->cdsDados->Last();
    // The fare less the discount plus both fees: 87.30 - 5 + 3.50 + 1.25 = 87.05.
    EXPECT_EQ(f->cdsDados->FieldByName("ValorPassagem").AsCurrency().toFixed(2), QStringLiteral("87.05"));
    EXPECT_EQ(f->cdsDados->FieldByName("ICMSEstadual").DisplayText(), QStringLiteral("12,00%"));
    f->cdsDados->First();
    EXPECT_EQ(f->cdsDados->FieldByName("DataViagem").AsDateTime(), Dia(2021, 9, 5));

    // Answers yes to the message boxes and keeps their texts; like the folder choice, it has to be
    // in place before the export starts.
    kyforms::Mensagens caixas(mrYes);
    EscolherPasta(pasta.path());
    ASSERT_EQ(Erro([&] { f->mniExportarTXTClick(); }), std::nullopt);
    ASSERT_EQ(caixas.textos.size(), 2);
    EXPECT_EQ(caixas.textos[0], QStringLiteral("Deseja gerar o arquivo TXT de integração agora?"));
    EXPECT_EQ(caixas.textos[1], QStringLiteral("Arquivo gravado com sucesso.\r") + QDir::toNativeSeparators(Arquivo()));
    // The raw bytes are compared, so the encoding and line ends count as well as the text.
    ExpectGolden(Ler(Arquivo()), QStringLiteral("reports/sales/tests/golden/EscritaFiscal-SC.txt"));
    // A finished export goes back to the first page, and another one needs a new listing.
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // The screen's amounts keep their decimal comma.
    EXPECT_EQ(FormatCurr(QStringLiteral("#,##0.00"), Currency(1234) + *Currency::parse(std::string_view("0.5"))),
              QStringLiteral("1.234,50"));
}

TEST_F(Exportacao, RefusesAnEmptyUnknownOrPathLikeStateAndAnEmptyList)
{
    Vender({.Bilhete = "1"});
    kyforms::Mensagens caixas(mrYes);
    // None of these states lists a ticket, yet the message is about the state, so that check comes
    // before the one for an empty list. Listing itself goes through; the refusal comes on export.
    const struct {
        const char* UF;
        const char* Mensagem;
    } casos[] = {
        {"", "O campo 'UF' não pode ficar em branco."},
        {"XX", "Unidade federativa não cadastrada ou indisponível: XX"},
        {"../X", "Unidade federativa não cadastrada ou indisponível: ../X"},
    };
    for (const auto& c : casos) {
        Listar(c.UF);
        EXPECT_EQ(Erro([&] { f->mniExportarTXTClick(); }), QString::fromUtf8(c.Mensagem));
    }
    // The refusals are raised as errors, before the user is asked anything.
    EXPECT_TRUE(caixas.textos.isEmpty());
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    // A state of no ticket: no question, no folder, no file.
    Listar("PR");
    // PR is registered but has no ticket, which ends in a message box and not in an error.
    ASSERT_EQ(Erro([&] { f->mniExportarTXTClick(); }), std::nullopt);
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Nenhum registro encontrado.")});
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

TEST_F(Exportacao, ATicketNumberNotANumberOrAFolderNotWritableKeepsTheFormerFile)
{
    // The listing accepts this number; the export is what needs it to be numeric.
    Vender({.Bilhete = "12A"});
    Listar("SC");
    QFile antigo(Arquivo());
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("anterior");
    antigo.close();
    kyforms::Mensagens caixas(mrYes);
    // No folder choice is prepared for this call, as the number is refused before a folder is
    // needed.
    EXPECT_EQ(Erro([&] { f->mniExportarTXTClick(); }),
              QStringLiteral("Não foi possível gerar o arquivo: a passagem da empresa 00001, bilhete 12A, tem o "
                             "número do bilhete que não é um número."));
    EXPECT_EQ(Ler(Arquivo()), QByteArray("anterior"));

    KyExecSQL(C(), QStringLiteral("UPDATE RoDaz.MVDQA50 SET Bilhete = '12'"));
    // The form still holds the rows read earlier, so the corrected number is seen only after
    // listing again.
    Listar("SC");
    // The folder made read-only (and immutable where permissions do not hold the process back).
    QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A probe file shows whether the permissions really stop this process; they do not stop one
    // running as root. In that case the folder is made immutable, and if that fails too the test
    // is skipped.
    const QString sonda = pasta.filePath(QStringLiteral("sonda"));
    bool imutavel = false;
    if (QFile s(sonda); s.open(QIODevice::WriteOnly)) {
        s.close();
        QFile::remove(sonda);
        imutavel = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), pasta.path()}) == 0;
        if (!imutavel) {
            // Restored before the skip, which leaves the function at once.
            QFile::setPermissions(pasta.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            GTEST_SKIP() << "no way to make a folder unwritable here";
        }
    }
    EscolherPasta(pasta.path());
    const std::optional<QString> erro = Erro([&] { f->mniExportarTXTClick(); });
    // Undone ahead of the assertions, since a failed ASSERT would return with the folder still
    // locked. The immutable flag goes first because it also blocks the change of permissions.
    if (imutavel)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), pasta.path()});
    QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Must hold before the message is dereferenced below.
    ASSERT_TRUE(erro.has_value());
    // Only the start of the message is fixed; the text after the file name is left open.
    EXPECT_TRUE(
        erro->startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + QDir::toNativeSeparators(Arquivo())))
        << erro->toStdString();
    EXPECT_EQ(Ler(Arquivo()), QByteArray("anterior"));
    EXPECT_FALSE(
        caixas.textos.contains(QStringLiteral("Arquivo gravado com sucesso.\r") + QDir::toNativeSeparators(Arquivo())));
}

} // namespace
} // namespace fiscal
