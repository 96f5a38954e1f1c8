/*
 * Checks the program's self-update from the version query to the restart. Most of the install
 * tests build a zip package in memory, sign it with a key pair made for the test, and either
 * publish it for the full check-and-download run or put it straight into the update folder and
 * install it. Afterwards they compare the program folder with a snapshot or with the expected new
 * contents. The restart is replaced by a callback that records its arguments, and message boxes
 * are answered by a responder that also closes the update window. Further tests cover the rules
 * for versions, addresses, names and key files, and the real restart layer.
 */
#include "KyDownloadTS.h"
#include "KyFileSizeLimit.h"
#include "KyHttpTestServer.h"
#include "KyMessages.h"
#include "KyTestDb.h"
#include "OsProcess.h"
#include "uAtualizacao.h"
#include "uFormAtualizacao.h"
#include "uPacoteAtualizacao.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <sodium.h>
#include <zip.h>

#include <utility>
#include <vector>

namespace {

TFileVersion versao(const char* text)
{
    TFileVersion v;
    StrToVersion(QString::fromLatin1(text), v);
    return v;
}

// A file that cannot be opened and an empty file both give an empty array, so a check against
// non-empty contents also fails when the file is missing.
QByteArray lerArquivo(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first, so tests can write nested paths directly. The assertion leaves
// just this helper; the calling test goes on after a failure.
void gravarArquivo(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    f.write(data);
}

struct Chaves {
    // Both buffers need their full length before the key pair is made, because libsodium writes
    // through the raw pointers and does not resize anything.
    QByteArray publica{int(crypto_sign_PUBLICKEYBYTES), '\0'};
    QByteArray secreta{int(crypto_sign_SECRETKEYBYTES), '\0'};
    Chaves()
    {
        // Repeated calls are fine: libsodium returns 1 when it is already initialised, and just a
        // negative result is a failure.
        if (sodium_init() < 0)
            ADD_FAILURE() << "sodium_init";
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publica.data()),
                            reinterpret_cast<unsigned char*>(secreta.data()));
    }
    // Signs the whole package as one message and returns the bare signature, which is published as
    // a separate ".sig" file. The length output is not needed, as the buffer has the fixed
    // signature size.
    QByteArray assinar(const QByteArray& dados) const
    {
        QByteArray sig(int(crypto_sign_BYTES), '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(dados.constData()), dados.size(),
                             reinterpret_cast<const unsigned char*>(secreta.constData()));
        return sig;
    }
};

// One entry of a test package; modo is the Unix mode kept in the archive (0: none kept).
struct EntradaZip {
    QString nome;
    QByteArray dados;
    zip_uint32_t modo = 0100644;
};

QByteArray criarZip(const std::vector<EntradaZip>& entradas)
{
    // libzip writes to a path, so the archive is built in a folder of its own that disappears when
    // the function returns.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("p.zip")));
    int err = 0;
    zip_t* za = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        ADD_FAILURE() << "zip_open " << err;
        return {};
    }
    for (const EntradaZip& e : entradas) {
        // The last argument 0 means libzip does not take over the buffer. It reads the bytes when
        // the archive is closed, so the entries must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(za, e.dados.constData(), zip_uint64_t(e.dados.size()), 0);
        const zip_int64_t idx = zip_file_add(za, e.nome.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            ADD_FAILURE() << "zip_file_add " << qPrintable(e.nome) << ": " << zip_strerror(za);
            // A source belongs to the archive once the entry is added; after a failed add it still
            // belongs to the caller and has to be freed here.
            zip_source_free(src);
            continue;
        }
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes, hence the
        // shift. This is how the tests make an entry that claims to be a link or a FIFO.
        if (e.modo != 0)
            zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, e.modo << 16);
    }
    // The file is written at this point. If that fails the archive handle stays open, so it has to
    // be discarded by hand.
    if (zip_close(za) != 0) {
        ADD_FAILURE() << "zip_close " << zip_strerror(za);
        zip_discard(za);
        return {};
    }
    // The bytes are copied into memory before the temporary folder is removed on return.
    return lerArquivo(dir.filePath(QStringLiteral("p.zip")));
}

// The program folder's files (relative path -> contents), leaving out the update folder and the
// download history.
QMap<QString, QByteArray> conteudo(const QString& pasta)
{
    QMap<QString, QByteArray> m;
    // Hidden and system files are included, so a leftover with a dot name also shows up as a
    // difference from the snapshot.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // The folder must be given with its trailing slash; without it the names would begin with
        // "/" and the update folder would not be left out.
        const QString rel = f.mid(pasta.size());
        if (rel.startsWith(QStringLiteral("Update/")) || rel == QStringLiteral("historico.log"))
            continue;
        m.insert(rel, lerArquivo(f));
    }
    return m;
}

// Clicks the update window's "&Fechar" once the event loop is back in its modal loop.
void fecharJanelaDepois()
{
    QTimer::singleShot(0, [] {
        // The lookup happens when the timer fires, not when it is set: by then the message is
        // answered and the update window is the active modal one. With no such window or button
        // nothing happens.
        if (QWidget* w = QApplication::activeModalWidget())
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("btnFechar")))
                b->click();
    });
}

// A program folder with its program file, a report and the operator's key, a published folder,
// and the update setting of a run that records its restart.
class Atualizacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The trailing slash belongs to the path, since file names are simply appended to it here
        // and in the tests.
        prog = tmp.path() + QStringLiteral("/prog/");
        www = tmp.path() + QStringLiteral("/www/");
        QDir().mkpath(prog);
        QDir().mkpath(www);
        gravarArquivo(prog + QStringLiteral("update.pub"), chaves.publica.toHex() + "\n");
        gravarArquivo(prog + QStringLiteral("tramela"), "programa antigo");
        // The old program carries the owner's execute bit, so tests can check that the bit
        // survives a replacement or a rollback.
        QFile::setPermissions(prog + QStringLiteral("tramela"),
                              QFile::permissions(prog + QStringLiteral("tramela")) | QFileDevice::ExeOwner);
        gravarArquivo(prog + QStringLiteral("relatorios/Relatorio.fr3"), "relatorio antigo");
    }

    TAtualizacaoContexto contexto()
    {
        TAtualizacaoContexto c;
        c.PastaPrograma = prog;
        c.ArquivoPrograma = prog + QStringLiteral("tramela");
        c.VersaoPrograma = versao("2.0.0.901");
        // Read from the file rather than taken from chaves, so the run uses the key the way an
        // installed program gets it.
        c.ChavePublica = LerChavePublicaArquivo(prog + QStringLiteral("update.pub"));
        c.TransporteTeste = true;
        // Takes the place of the real restart: it notes the program path and the path of the old
        // file and reports success. It captures the fixture, so the context must not outlive the
        // test.
        c.Reiniciar = [this](const QString& programa, const QString& antigo) {
            reinicios.append({programa, antigo});
            return true;
        };
        return c;
    }

    // Publishes a package and, unless told otherwise, its signature.
    void publicar(const QString& nome, const QByteArray& pacote, const QByteArray& assinatura)
    {
        gravarArquivo(www + nome, pacote);
        // A null array means that no signature is published, while an empty but non-null one would
        // still be written as an empty file.
        if (!assinatura.isNull())
            gravarArquivo(www + nome + QStringLiteral(".sig"), assinatura);
    }

    // The downloaded package in the update folder, as the window leaves it before installing.
    void baixado(const QByteArray& pacote, const QByteArray& assinatura)
    {
        gravarArquivo(PastaUpdateAtualizacao(prog) + QStringLiteral("p.zip"), pacote);
        gravarArquivo(PastaUpdateAtualizacao(prog) + QStringLiteral("p.zip.sig"), assinatura);
    }
    // Uses the contexto_ member, not a fresh context: a test has to assign it first, or the
    // install would run without folder and key.
    void instalarBaixado() const
    {
        InstalarPacoteAtualizacao(contexto_, PastaUpdateAtualizacao(prog) + QStringLiteral("p.zip"),
                                  PastaUpdateAtualizacao(prog) + QStringLiteral("p.zip.sig"));
    }

    // The number is captured as a pointer, so it must outlive the source; string literals do. The
    // default 902 is above the installed 901 and therefore counts as new.
    TFonteAtualizacao fonte(const QString& base, const char* numero = "2.0.0.902")
    {
        TFonteAtualizacao f;
        f.VersaoPublicada = [numero] {
            return TVersaoPublicada{QString::fromLatin1(numero), QStringLiteral("pacote.zip")};
        };
        f.UrlBase = [base] { return base; };
        return f;
    }

    // The entries cover different paths: a program file without an execute bit, a replaced report,
    // a new folder whose file has no stored mode, and inner archives with upper and lower case
    // extensions, one of them in a subfolder.
    std::vector<EntradaZip> pacoteBom() const
    {
        return {{QStringLiteral("tramela"), "programa novo", 0100644},
                {QStringLiteral("relatorios/Relatorio.fr3"), "relatorio novo"},
                {QStringLiteral("novos/Leiame.txt"), "leia-me", 0},
                {QStringLiteral("interno/Extra.ZIP"), "zip interno"},
                {QStringLiteral("Anexo.zip"), "zip anexo"}};
    }

    QTemporaryDir tmp;
    QString prog, www;
    Chaves chaves;
    QList<std::pair<QString, QString>> reinicios;
    TAtualizacaoContexto contexto_;
};

} // namespace

TEST(AtualizacaoRegras, VersaoMaisNova)
{
    struct Caso {
        const char* publicada;
        const char* programa;
        bool instala;
    } casos[] = {
        {"2.0.3.900", "2.0.1.901", false},                                        // fourth number lower
        {"3.0.0.902", "2.5.9.901", true},        {"1.9.9.999", "2.0.0.1", false}, // first number lower
        {"2.0.0.950", "2.9.0.901", false}, // the published rule alone would install this downgrade
        {"2.0.0.902", "2.0.0.901", true},        {"2.0.0.901", "2.0.0.901", false},
        {"2.9.0.901", "2.0.0.950", false}, // higher in order, but the fourth number is lower
        {"2.1.0.901", "2.0.0.901", false}, // second and third numbers alone never count
        {"Versão 2.0.1.950", "2.0.1.901", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VersaoMaisNova(versao(c.publicada), versao(c.programa)), c.instala)
            << c.publicada << " over " << c.programa;
}

TEST(AtualizacaoRegras, SomenteHttpsSemTransporteDeTeste)
{
    // The test transport adds loopback http and file addresses and nothing else: http to another
    // host, ftp, a relative name and https without a host stay refused in both columns.
    struct Caso {
        const char* url;
        bool normal;
        bool teste;
    } casos[] = {
        {"https://atualiza.example.com/qbx/pacote.zip", true, true},
        {"https:///pacote.zip", false, false},
        {"http://atualiza.example.com/pacote.zip", false, false},
        {"http://127.0.0.1:8080/pacote.zip", false, true},
        {"http://localhost/pacote.zip", false, true},
        {"file:///tmp/pacote.zip", false, true},
        {"ftp://atualiza.example.com/pacote.zip", false, false},
        {"pacote.zip", false, false},
    };
    for (const Caso& c : casos) {
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(UrlDownloadPermitida(url, false), c.normal) << c.url;
        EXPECT_EQ(UrlDownloadPermitida(url, true), c.teste) << c.url;
    }
}

TEST(AtualizacaoRegras, NomesDePacoteEBackup)
{
    // The stamp is day, month, year, then the time, so 5 March 2024 at 15:30:00 becomes
    // 05032024_153000. It goes before the extension, or at the end when the name has none.
    const TDateTime quando = TDateTime::fromDateTime(2024, 3, 5, 15, 30, 0);
    EXPECT_EQ(NomeBackupAtualizacao(QStringLiteral("/p/relatorios/Relatorio.fr3"), quando),
              QStringLiteral("/p/relatorios/Relatorio_05032024_153000.fr3"));
    EXPECT_EQ(NomeBackupAtualizacao(QStringLiteral("/p/tramela"), quando),
              QStringLiteral("/p/tramela_05032024_153000"));

    for (const char* bom : {"pacote.zip", "QBX 2.0.0.950.zip"})
        EXPECT_TRUE(NomePacoteValido(QString::fromUtf8(bom))) << bom;
    // A package name is joined to the base address and to the update folder, so it must be one
    // plain name: separators of both kinds, a drive, dot folders and characters with a meaning in
    // an address are refused.
    for (const char* mau : {"", ".", "..", "../pacote.zip", "sub/pacote.zip", "sub\\pacote.zip", "/etc/pacote.zip",
                            "C:pacote.zip", "pacote.zip?x=1", "pacote.zip#x", "pacote%2F.zip"})
        EXPECT_FALSE(NomePacoteValido(QString::fromUtf8(mau))) << mau;
}

TEST(AtualizacaoRegras, ChavePublicaEmHexOuBruta)
{
    QTemporaryDir dir;
    // Thirty-two bytes, the length of a public signing key; written as hex it takes 64 characters.
    const QByteArray chave = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    // Overwrites the same file on each call, so every form is read through the real file path.
    const auto ler = [&](const QByteArray& conteudo) {
        gravarArquivo(dir.filePath(QStringLiteral("update.pub")), conteudo);
        return LerChavePublicaArquivo(dir.filePath(QStringLiteral("update.pub")));
    };
    EXPECT_EQ(ler(chave.toHex() + "\n"), chave);
    EXPECT_EQ(ler("  " + chave.toHex().toUpper() + "\r\n"), chave);
    EXPECT_EQ(ler(chave), chave);
    // One byte short of a raw key, and no hex text either. The two cases below have the 64
    // characters of a hex key but contain letters that are not hex digits; a failed read gives an
    // empty key.
    EXPECT_TRUE(ler(chave.left(31)).isEmpty());
    EXPECT_TRUE(ler(QByteArray(64, 'z')).isEmpty());
    EXPECT_TRUE(ler(chave.toHex().left(62) + "zz").isEmpty());
    EXPECT_TRUE(LerChavePublicaArquivo(dir.filePath(QStringLiteral("falta.pub"))).isEmpty());
}

TEST_F(Atualizacao, TextosDoProgresso)
{
    // The figure is the bytes divided by 1024 twice: 2621440 / 1048576 = 2.5, shown with three
    // decimals and a comma.
    EXPECT_EQ(TformAtualizacao::RetornaKiloBytes(2621440), QStringLiteral("2,500 KBs"));
    EXPECT_EQ(TformAtualizacao::RetornaPorcentagem(2621440, 5242880), QStringLiteral("50%"));
    // Percentages are rounded, not cut: 2 of 3 is 66.67 and shows as 67.
    EXPECT_EQ(TformAtualizacao::RetornaPorcentagem(2, 3), QStringLiteral("67%"));

    TformAtualizacao form([] { return QStringLiteral("https://atualiza.example.com"); }, contexto());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Baixando atualização"));
    EXPECT_EQ(form.lbStatus->text(), QStringLiteral("Clique em baixar..."));
    EXPECT_EQ(form.lbDownload->text(), QStringLiteral("0,0%"));
    // Building the window is enough to create the update folder; no download has started yet.
    EXPECT_TRUE(QFileInfo(prog + QStringLiteral("Update")).isDir());

    // The total comes first and the position second: 2621440 of 5242880 is 50%.
    form.DownloadProgress(5242880, 2621440);
    EXPECT_EQ(form.lbStatus->text(), QStringLiteral("Baixando...2,500 KBs"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Download em ... 50%"));
    EXPECT_EQ(form.lbDownload->text(), QStringLiteral("50%"));
    EXPECT_EQ(form.pgBar->value(), 2621440);

    // A report at position 0 changes only the bar's maximum.
    form.DownloadProgress(1000, 0);
    EXPECT_EQ(form.pgBar->maximum(), 1000);
    EXPECT_EQ(form.lbStatus->text(), QStringLiteral("Baixando...2,500 KBs"));
    EXPECT_EQ(form.lbDownload->text(), QStringLiteral("50%"));
}

// The whole run from the update check: download (loopback HTTP and a local file address, both
// through the test transport), signature, unpacking, swap, history and the recorded restart.
TEST_F(Atualizacao, PacoteBomSubstituiOsArquivosEReinicia)
{
    // Serves the www folder over loopback, so whatever publicar writes there can be downloaded at
    // once.
    KyHttpTestServer servidor(www);
    ASSERT_NE(servidor.port(), 0);
    const QByteArray pacote = criarZip(pacoteBom());
    publicar(QStringLiteral("pacote.zip"), pacote, chaves.assinar(pacote));
    // An earlier record is in place, so the check at the end can tell that new lines are appended
    // and do not replace it.
    gravarArquivo(prog + QStringLiteral("historico.log"), "1000\n2,5\n");

    for (const QString& base : {servidor.baseUrl(), QUrl::fromLocalFile(www).toString()}) {
        SCOPED_TRACE(qPrintable(base));
        // The first round has already installed the new files; without this reset the second round
        // would pass even if it replaced nothing.
        gravarArquivo(prog + QStringLiteral("tramela"), "programa antigo");
        gravarArquivo(prog + QStringLiteral("relatorios/Relatorio.fr3"), "relatorio antigo");
        reinicios.clear();
        // Answers a message and queues the click that closes the window. A good run shows no
        // message, so the click is never queued and the window has to close by itself.
        KyMessageResponder respostas([](KyMessage&) {
            fecharJanelaDepois();
            return mrOk;
        });
        QString guardada;

        // The file address ends in "/": it is joined as it is (a double slash).
        EXPECT_TRUE(ExecutarVerificacaoAtualizacao(fonte(base), contexto(), [&](const QString& v) { guardada = v; }));
        EXPECT_EQ(guardada, QStringLiteral("2.0.0.902"));
        EXPECT_TRUE(respostas.shown().isEmpty()) << qPrintable(respostas.shown().value(0).text);

        EXPECT_EQ(lerArquivo(prog + QStringLiteral("tramela")), QByteArray("programa novo"));
        // The package stores the program as 0100644, without an execute bit, so the bit has to
        // come from the install and not from the archive.
        EXPECT_TRUE(QFile::permissions(prog + QStringLiteral("tramela")) & QFileDevice::ExeOwner);
        EXPECT_EQ(lerArquivo(prog + QStringLiteral("relatorios/Relatorio.fr3")), QByteArray("relatorio novo"));
        EXPECT_EQ(lerArquivo(prog + QStringLiteral("novos/Leiame.txt")), QByteArray("leia-me"));
        // The package's archives, whatever the case of their extension, stay in the update folder.
        for (const auto& [nome, dados] :
             {std::pair{"interno/Extra.ZIP", "zip interno"}, std::pair{"Anexo.zip", "zip anexo"}}) {
            EXPECT_FALSE(QFile::exists(prog + QString::fromLatin1(nome))) << nome;
            EXPECT_EQ(lerArquivo(PastaUpdateAtualizacao(prog) + QString::fromLatin1(nome)), QByteArray(dados)) << nome;
        }

        // Only the old program file keeps its backup, handed to the restart to erase.
        ASSERT_EQ(reinicios.size(), 1);
        EXPECT_EQ(reinicios[0].first, prog + QStringLiteral("tramela"));
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^%1tramela_\\d{8}_\\d{6}$").arg(QRegularExpression::escape(prog)))
                .match(reinicios[0].second)
                .hasMatch())
            << qPrintable(reinicios[0].second);
        // The file handed to the restart holds the old program, so its contents must still be the
        // old ones at this point.
        EXPECT_EQ(lerArquivo(reinicios[0].second), QByteArray("programa antigo"));
        // The recording callback erases nothing, so the test does it; a backup from the first
        // round would otherwise stay beside the program in the second.
        QFile::remove(reinicios[0].second);
        // The report's backup is gone after a successful install: its name would show up here
        // beside the report.
        EXPECT_EQ(QDir(prog + QStringLiteral("relatorios")).entryList(QDir::Files),
                  QStringList{QStringLiteral("Relatorio.fr3")});
        // The package and its signature are gone too; just the inner archives remain in the update
        // folder.
        EXPECT_EQ(QDir(PastaUpdateAtualizacao(prog)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("Anexo.zip"), QStringLiteral("interno")}));
    }
    // Two requests in total, the package and then its signature: the second round used the file
    // address and did not reach the server.
    EXPECT_EQ(servidor.requests(), (QStringList{QStringLiteral("/pacote.zip"), QStringLiteral("/pacote.zip.sig")}));

    // Two lines per completed download: the size, then the seconds.
    const QStringList historico = QString::fromUtf8(lerArquivo(prog + QStringLiteral("historico.log")))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two lines were there before and two rounds add two each: 2 + 2 × 2 = 6. Sizes are therefore
    // at 2 and 4, and the seconds follow at 3 and 5.
    ASSERT_EQ(historico.size(), 6);
    EXPECT_EQ(historico[0], QStringLiteral("1000"));
    for (int i : {2, 4}) {
        EXPECT_EQ(historico[i], QString::number(pacote.size()));
        // The seconds are a whole number or have one decimal after a comma, as in the "2,5"
        // planted above.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(,\\d)?$")).match(historico[i + 1]).hasMatch())
            << qPrintable(historico[i + 1]);
    }
}

TEST_F(Atualizacao, PacoteAlteradoOuSemAssinaturaNadaInstala)
{
    KyHttpTestServer servidor(www);
    ASSERT_NE(servidor.port(), 0);
    const QByteArray pacote = criarZip(pacoteBom());
    QByteArray alterado = pacote;
    // Flips one bit in the middle and leaves the length as it was, so a size check alone would not
    // notice the change.
    alterado[alterado.size() / 2] = char(alterado[alterado.size() / 2] ^ 0x01);
    // A second valid key pair: its signature fits the package but not the key installed in the
    // program folder.
    const Chaves outras;
    struct Caso {
        const char* nome;
        QByteArray publicado;
        QByteArray assinatura;
        QString mensagem;
    } casos[] = {
        {"alterado", alterado, chaves.assinar(pacote),
         QStringLiteral("O pacote de atualização pacote.zip não tem uma assinatura válida; nada foi instalado.")},
        {"outra chave", pacote, outras.assinar(pacote),
         QStringLiteral("O pacote de atualização pacote.zip não tem uma assinatura válida; nada foi instalado.")},
        {"assinatura truncada", pacote, chaves.assinar(pacote).left(63),
         QStringLiteral("O pacote de atualização pacote.zip não tem uma assinatura válida; nada foi instalado.")},
        {"sem assinatura", pacote, QByteArray(),
         QStringLiteral("Não foi possível baixar a assinatura da atualização pacote.zip: HTTP 404")},
    };
    // Taken once before the loop. As every case must leave the folder untouched, the same snapshot
    // serves for each of them.
    const QMap<QString, QByteArray> antes = conteudo(prog);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The case without a signature writes no file, so the one left by the case before would be
        // served in place of the 404.
        QFile::remove(www + QStringLiteral("pacote.zip.sig"));
        publicar(QStringLiteral("pacote.zip"), c.publicado, c.assinatura);
        KyMessageResponder respostas([](KyMessage&) {
            fecharJanelaDepois();
            return mrOk;
        });
        // The window closes after the message and the program goes on with its present version.
        EXPECT_FALSE(ExecutarVerificacaoAtualizacao(fonte(servidor.baseUrl()), contexto(), {}));
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown()[0].type, mtError);
        EXPECT_TRUE(respostas.shown()[0].text.startsWith(c.mensagem)) << qPrintable(respostas.shown()[0].text);
        EXPECT_EQ(conteudo(prog), antes);
        EXPECT_TRUE(reinicios.isEmpty());
        // A refused package is not kept for later: neither it nor its signature remains in the
        // update folder.
        EXPECT_EQ(QDir(PastaUpdateAtualizacao(prog)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

TEST_F(Atualizacao, DownloadQueFalhaDizEDeixaOProgramaRodando)
{
    KyHttpTestServer servidor(www);
    ASSERT_NE(servidor.port(), 0);
    const QByteArray pacote = criarZip(pacoteBom());
    publicar(QStringLiteral("pacote.zip"), pacote, chaves.assinar(pacote));
    const QMap<QString, QByteArray> antes = conteudo(prog);

    struct Caso {
        const char* nome;
        bool transporteTeste;
        bool parado;
        QString base;
        QString mensagem;
    } casos[] = {
        // The https rule: a plain http address is refused before anything is asked of the server.
        {"http sem transporte de teste", false, false, servidor.baseUrl(),
         QStringLiteral("Endereço de download não permitido (somente https): %1/pacote.zip").arg(servidor.baseUrl())},
        {"arquivo que falta", true, false, servidor.baseUrl() + QStringLiteral("/falta"),
         QStringLiteral("Não foi possível baixar a atualização pacote.zip: HTTP 404")},
        {"servidor que não responde", true, true, servidor.baseUrl(),
         QStringLiteral("Não foi possível baixar a atualização pacote.zip: tempo esgotado sem resposta")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Set on every pass, so the server answers normally in the cases that do not need it to
        // stall.
        servidor.setStall(c.parado);
        TAtualizacaoContexto ctx = contexto();
        ctx.TransporteTeste = c.transporteTeste;
        // A small limit lets the stalled download end quickly in its timeout message.
        ctx.TempoLimite = 300;
        // Noted before the run, so the check below counts just what this case asked of the server.
        const qsizetype pedidos = servidor.requests().size();
        KyMessageResponder respostas([](KyMessage&) {
            fecharJanelaDepois();
            return mrOk;
        });
        EXPECT_FALSE(ExecutarVerificacaoAtualizacao(fonte(c.base), ctx, {}));
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_TRUE(respostas.shown()[0].text.startsWith(c.mensagem)) << qPrintable(respostas.shown()[0].text);
        EXPECT_EQ(conteudo(prog), antes);
        EXPECT_TRUE(reinicios.isEmpty());
        if (!c.transporteTeste) {
            // An unchanged count shows that the address was refused before a request went out, not
            // after an answer.
            EXPECT_EQ(servidor.requests().size(), pedidos);
        }
    }
}

// A disk that takes only part of what the update writes: the download, then the unpacking and
// copying of a package already downloaded, are refused in words and the program's files stand as
// they were, with no part of a file left beside them.
TEST_F(Atualizacao, DiscoQueRecebeSoParteNadaInstalaEDiz)
{
    KyHttpTestServer servidor(www);
    ASSERT_NE(servidor.port(), 0);
    // Builds 6000 bytes of a mixed but repeatable pattern, so the packed program does not shrink
    // to almost nothing. For example i = 1 gives 7919 % 251 = 138 and i = 2 gives 15838 % 251 =
    // 25.
    QByteArray programa;
    for (int i = 0; i < 6000; ++i)
        programa += char((i * 7919 + i / 13) % 251);
    const QByteArray pacote = criarZip({{QStringLiteral("tramela"), programa, 0100755},
                                        {QStringLiteral("relatorios/Relatorio.fr3"), "relatorio novo"}});
    // Guards the setup: with a tiny package the size limits might not cut anything, and the test
    // would prove nothing.
    ASSERT_GT(pacote.size(), 1000);
    publicar(QStringLiteral("pacote.zip"), pacote, chaves.assinar(pacote));
    const QMap<QString, QByteArray> antes = conteudo(prog);
    // Lists files in the update folder, hidden ones included, so a partly written download shows
    // up under whatever name it has.
    const auto sobras = [&] {
        return QDir(PastaUpdateAtualizacao(prog)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    for (const qint64 limite : KyFileSizeLimits) {
        SCOPED_TRACE(limite);
        KyMessageResponder respostas([](KyMessage&) {
            fecharJanelaDepois();
            return mrOk;
        });
        {
            // The limit lives in this inner block alone, so the reads and comparisons after it,
            // and the preparation of the next case, run without it.
            KyFileSizeLimit limitado(limite);
            EXPECT_FALSE(ExecutarVerificacaoAtualizacao(fonte(servidor.baseUrl()), contexto(), {}));
        }
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_TRUE(respostas.shown()[0].text.startsWith(
            QStringLiteral("Não foi possível baixar a atualização pacote.zip: o arquivo passou do tamanho")))
            << qPrintable(respostas.shown()[0].text);
        EXPECT_EQ(conteudo(prog), antes);
        EXPECT_EQ(sobras(), QStringList());
    }
    // From here the download is skipped: the package is put in place whole, so the limit strikes
    // while it is unpacked or copied.
    contexto_ = contexto();
    for (const qint64 limite : KyFileSizeLimits) {
        SCOPED_TRACE(limite);
        // The install takes the downloaded package away whatever comes of it.
        baixado(pacote, chaves.assinar(pacote));
        // Declared outside the limited block so the message can be checked afterwards. It stays
        // empty if the install goes through, and then the check below fails.
        QString erro;
        {
            KyFileSizeLimit limitado(limite);
            try {
                instalarBaixado();
            } catch (const Exception& e) {
                erro = e.message();
            }
        }
        EXPECT_TRUE(
            erro.contains(QStringLiteral("o arquivo passou do tamanho que o disco ou a cota do usuário aceita")))
            << qPrintable(erro);
        EXPECT_EQ(conteudo(prog), antes);
        EXPECT_TRUE(QFile::permissions(prog + QStringLiteral("tramela")) & QFileDevice::ExeOwner);
        // The folder in which the package is prepared is removed after a failure as well.
        EXPECT_FALSE(QFileInfo::exists(PastaPreparoAtualizacao(prog)));
        EXPECT_EQ(sobras(), QStringList());
    }
    EXPECT_TRUE(reinicios.isEmpty());
}

TEST_F(Atualizacao, EntradasPerigosasSaoRecusadasAntesDeEscrever)
{
    contexto_ = contexto();
    // Names may leave the program folder by "..", by an absolute path, by backslashes or by a
    // drive. The last two entries have harmless names, but their modes mark them as a symbolic
    // link (0120777) and a FIFO (0010644).
    struct Caso {
        EntradaZip entrada;
        const char* mensagem;
    } casos[] = {
        {{QStringLiteral("../fora.txt"), "x"}, "aponta para fora da pasta do programa"},
        {{QStringLiteral("a/../../fora.txt"), "x"}, "aponta para fora da pasta do programa"},
        {{QStringLiteral("/tmp/fora.txt"), "x"}, "aponta para fora da pasta do programa"},
        {{QStringLiteral("a\\..\\..\\fora.txt"), "x"}, "aponta para fora da pasta do programa"},
        {{QStringLiteral("C:/fora.txt"), "x"}, "aponta para fora da pasta do programa"},
        {{QStringLiteral("link"), "/etc/passwd", 0120777}, "é um link ou arquivo especial"},
        {{QStringLiteral("fifo"), "", 0010644}, "é um link ou arquivo especial"},
    };
    const QMap<QString, QByteArray> antes = conteudo(prog);
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.entrada.nome));
        // A harmless entry first: nothing at all may be written.
        const QByteArray pacote = criarZip({{QStringLiteral("primeiro.txt"), "bom"}, c.entrada});
        // The signature is valid, so the refusal has to come from the check of the entries and not
        // from the signature.
        baixado(pacote, chaves.assinar(pacote));
        try {
            instalarBaixado();
            // Reached when the install did not throw; without it, a package that was accepted
            // would skip the message checks in silence.
            ADD_FAILURE() << "installed";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Pacote de atualização recusado: a entrada \"%1\" ").arg(c.entrada.nome)))
                << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mensagem))) << qPrintable(e.message());
        }
        EXPECT_EQ(conteudo(prog), antes);
        EXPECT_FALSE(QFileInfo::exists(PastaPreparoAtualizacao(prog)));
        // The place where "../fora.txt" would land, one level above the program folder and so
        // outside what the snapshot covers.
        EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/fora.txt")));
        EXPECT_FALSE(QFileInfo::exists(PastaUpdateAtualizacao(prog) + QStringLiteral("fora.txt")));
        EXPECT_FALSE(QFileInfo::exists(PastaUpdateAtualizacao(prog) + QStringLiteral("p.zip")));
    }
}

TEST_F(Atualizacao, CopiaQueFalhaRestauraOsArquivos)
{
    contexto_ = contexto();
    // "zz" is a file in the program folder, so the last entry cannot get its folder.
    gravarArquivo(prog + QStringLiteral("zz"), "arquivo no caminho");
    const QMap<QString, QByteArray> antes = conteudo(prog);
    // The conflicting entry is listed last, behind new files, an inner archive and replaced files,
    // so the rollback has each of these kinds to undo.
    const QByteArray pacote = criarZip({{QStringLiteral("a.txt"), "novo"},
                                        {QStringLiteral("Anexo.ZIP"), "zip anexo"},
                                        {QStringLiteral("relatorios/Relatorio.fr3"), "relatorio novo"},
                                        {QStringLiteral("tramela"), "programa novo"},
                                        {QStringLiteral("zz/conflito.txt"), "conflito"}});
    baixado(pacote, chaves.assinar(pacote));
    try {
        instalarBaixado();
        ADD_FAILURE() << "installed";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível instalar a atualização: zz/conflito.txt")))
            << qPrintable(e.message());
    }
    // Every replaced file is back, the new ones are gone, and no backup is left behind.
    EXPECT_EQ(conteudo(prog), antes);
    // Equal contents are not enough after a rollback: the restored program must also still be
    // executable.
    EXPECT_TRUE(QFile::permissions(prog + QStringLiteral("tramela")) & QFileDevice::ExeOwner);
    EXPECT_FALSE(QFileInfo::exists(PastaPreparoAtualizacao(prog)));
    EXPECT_FALSE(QFileInfo::exists(PastaUpdateAtualizacao(prog) + QStringLiteral("Anexo.ZIP")))
        << "a failed package keeps nothing";
}

TEST_F(Atualizacao, SemChaveInstaladaNadaInstala)
{
    contexto_ = contexto();
    // The package and its signature are in order and just the key is missing, so an empty key must
    // lead to a refusal and not to a skipped check.
    contexto_.ChavePublica.clear();
    const QMap<QString, QByteArray> antes = conteudo(prog);
    const QByteArray pacote = criarZip(pacoteBom());
    baixado(pacote, chaves.assinar(pacote));
    EXPECT_THROW(instalarBaixado(), Exception);
    EXPECT_EQ(conteudo(prog), antes);
}

TEST_F(Atualizacao, VerificacaoSemPacoteOuSemVersaoNova)
{
    // The last column tells whether the version number is handed to the save callback. It is for
    // complete data even when the version is equal or lower, but not when the number or the
    // package name is missing.
    struct Caso {
        TVersaoPublicada publicada;
        bool guarda;
    } casos[] = {
        {{QStringLiteral("2.0.0.950"), QString()}, false},
        {{QString(), QStringLiteral("pacote.zip")}, false},
        {{QStringLiteral("2.0.0.900"), QStringLiteral("pacote.zip")}, true},
        {{QStringLiteral("2.0.0.901"), QStringLiteral("pacote.zip")}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.publicada.NumeroVersao + QLatin1Char(' ') + c.publicada.ArquivoZip));
        // Counts how often the base address is asked for; zero shows that the run ended before it
        // got to the download window.
        int enderecos = 0;
        QStringList guardadas;
        TFonteAtualizacao f;
        f.VersaoPublicada = [&] { return c.publicada; };
        f.UrlBase = [&] {
            ++enderecos;
            return QStringLiteral("https://atualiza.example.com");
        };
        EXPECT_FALSE(ExecutarVerificacaoAtualizacao(f, contexto(), [&](const QString& v) { guardadas << v; }));
        EXPECT_EQ(enderecos, 0); // no window
        EXPECT_EQ(guardadas, c.guarda ? QStringList{c.publicada.NumeroVersao} : QStringList());
    }
    // A missing base-address parameter is passed over: the program starts as it is.
    TFonteAtualizacao f = fonte(QString());
    f.UrlBase = []() -> QString {
        throw Exception(QStringLiteral("Parametro não configurado: UrlBaseAtualizacaoRetaguarda"));
    };
    EXPECT_FALSE(ExecutarVerificacaoAtualizacao(f, contexto(), {}));
}

TEST(AtualizacaoVersaoPublicada, LeAVersaoMaisNovaPublicadaDoSistema)
{
    KyTestDb::instance().reset();
    // The rows 990 to 993 each miss one condition: not published, not active, another update type,
    // another system. Their numbers are higher than 950, so a condition that is not applied would
    // return the wrong row. Row 905 meets them all but is older.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Versao (Sistema_Id, Descricao, DataPublicacao, Publicada, Critica, "
                       "TipoAtualizacao, ArquivoZip, Ativo) VALUES "
                       "(1, '2.0.0.905', '2024-01-10', 1, 0, 'Todos', 'velha.zip', 1),"
                       "(1, '2.0.0.990', '2024-02-10', 0, 0, 'Todos', 'naopublicada.zip', 1),"
                       "(1, '2.0.0.991', '2024-02-11', 1, 0, 'Todos', 'inativa.zip', 0),"
                       "(1, '2.0.0.992', '2024-02-12', 1, 0, 'Seccionamento', 'secao.zip', 1),"
                       "(2, '2.0.0.993', '2024-02-13', 1, 0, 'Todos', 'outro.zip', 1),"
                       "(1, '2.0.0.950', '2024-02-01', 1, 1, 'Todos', 'nova.zip', 1)"),
    });
    auto conn = KyTestDb::instance().connect();
    TVersaoPublicada v = LerVersaoPublicada(conn.get());
    EXPECT_EQ(v.NumeroVersao, QStringLiteral("2.0.0.950"));
    EXPECT_EQ(v.ArquivoZip, QStringLiteral("nova.zip"));

    // With an empty table the result has to be empty texts and no exception; the check for updates
    // takes such a result as nothing to do.
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM Versao")});
    v = LerVersaoPublicada(conn.get());
    EXPECT_TRUE(v.NumeroVersao.isEmpty());
    EXPECT_TRUE(v.ArquivoZip.isEmpty());

    // Components of different digit counts: the digits alone read 2100 below 2915.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Versao (Sistema_Id, Descricao, DataPublicacao, Publicada, Critica, "
                       "TipoAtualizacao, ArquivoZip, Ativo) VALUES "
                       "(1, '2.9.15', '2024-03-01', 1, 0, 'Todos', 'v2915.zip', 1),"
                       "(1, '2.10.0', '2024-03-02', 1, 0, 'Todos', 'v2100.zip', 1),"
                       "(1, '2.9.9', '2024-03-03', 1, 0, 'Todos', 'v299.zip', 1)"),
    });
    // 2.9.9 has the latest date and 2.9.15 the largest digits, yet 2.10.0 is expected: the number
    // decides, compared part by part, since 10 is above 9.
    v = LerVersaoPublicada(conn.get());
    EXPECT_EQ(v.NumeroVersao, QStringLiteral("2.10.0"));
    EXPECT_EQ(v.ArquivoZip, QStringLiteral("v2100.zip"));
}

TEST(AtualizacaoRegras, NumerosDeVersaoComparadosPorComponente)
{
    struct Caso {
        const char* a;
        const char* b;
        int sinal;
    };
    // A version that runs out of parts first is the lower one, so 2.0 comes before 2.0.0. A
    // leading letter does not count, and 10 beats 9.99.99 by its first part alone.
    for (const Caso& c : {Caso{"2.10.0", "2.9.15", 1}, Caso{"2.0.0.10", "2.0.0.9", 1}, Caso{"2.0", "2.0.0", -1},
                          Caso{"2.0.1", "2.0.1", 0}, Caso{"v2.1", "2.1", 0}, Caso{"10", "9.99.99", 1}}) {
        const int r = CompararNumerosVersao(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        // Compared the other way round as well: the sign has to flip, which a sort or a search for
        // the highest version depends on.
        const int inverso = CompararNumerosVersao(QString::fromLatin1(c.b), QString::fromLatin1(c.a));
        // Reduces the result to -1, 0 or 1, since just its sign matters: 7 would give 1 - 0 = 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sinal) << c.a << " vs " << c.b;
        EXPECT_EQ((inverso > 0) - (inverso < 0), -c.sinal) << c.b << " vs " << c.a;
    }
}

// The restart layer of the running program: the old file goes, the new program runs on its own.
TEST(AtualizacaoReinicio, IniciaONovoProgramaEApagaOAntigo)
{
    QTemporaryDir dir;
    const QString programa = dir.filePath(QStringLiteral("novo"));
    const QString antigo = dir.filePath(QStringLiteral("antigo_05032024_153000"));
    const QString marca = dir.filePath(QStringLiteral("marca"));
    // A shell script plays the new program. It finds its own folder through $0 and leaves a marker
    // there, which shows that it really ran, whatever its working folder was.
    gravarArquivo(programa, "#!/bin/sh\necho iniciado > \"$(dirname \"$0\")/marca\"\n");
    // Without the execute bit the system would refuse to start the script.
    QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner);
    gravarArquivo(antigo, "programa antigo");

    EXPECT_TRUE(osRestartProgram(programa, antigo));
    // The old file is already gone when the call returns; nothing has to wait for the new program
    // to do it.
    EXPECT_FALSE(QFileInfo::exists(antigo));
    // The new program runs on its own, so its marker may appear later than the return. The loop
    // polls for it and gives up after 60 seconds; a good run ends as soon as the file exists.
    const QDeadlineTimer prazo(60000);
    while (!QFileInfo::exists(marca) && !prazo.hasExpired())
        QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(marca));

    // A program that does not exist has to be reported to the caller as false, even though the
    // start is detached.
    EXPECT_FALSE(osStartDetachedProgram(dir.filePath(QStringLiteral("falta")), {}));
}
