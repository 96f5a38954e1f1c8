#include "ClientDataSet.h"
#include "DataProtection.h"
#include "Exception.h"
#include "KyFileSizeLimit.h"
#include "OsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray conteudo(qsizetype n)
{
    QByteArray b;
    for (qsizetype i = 0; i < n; ++i)
        b += char('a' + i % 26);
    return b;
}

void gravar(const QString& nome, const QByteArray& bytes)
{
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ler(const QString& nome)
{
    QFile f(nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each way of writing a file whole, as its callers use it: false with the message.
struct TEscrita {
    const char* Nome;
    std::function<bool(const QString& arquivo, const QByteArray& bytes, QString& erro)> Gravar;
};

const TEscrita Escritas[] = {
    {"de uma vez", [](const QString& a, const QByteArray& b, QString& e) { return osWriteFile(a, b, e); }},
    {"em pedaços",
     [](const QString& a, const QByteArray& b, QString& e) {
         OsSaveFile f(a);
         bool ok = f.open(QIODevice::WriteOnly);
         for (qsizetype i = 0; ok && i < b.size(); i += 300)
             ok = f.write(b.mid(i, 300)) >= 0;
         ok = f.commit() && ok;
         e = f.errorMessage();
         return ok;
     }},
    {"só do dono",
     [](const QString& a, const QByteArray& b, QString& e) { return osWriteFile(a, b, e, OsSaveFile::OwnerOnly); }},
    {"em grupo",
     [](const QString& a, const QByteArray& b, QString& e) {
         OsSaveFileGroup g;
         const bool ok = g.write(a, b) && g.commit();
         e = g.errorMessage();
         return ok;
     }},
};

} // namespace

// A disk that takes only part of the file: every way of writing refuses in words, and the folder
// holds what it held before, the earlier file whole and no temporary file beside it.
TEST(OsSaveFile, DiscoQueRecebeSoParteRecusaEDeixaOAnterior)
{
    for (const TEscrita& escrita : Escritas) {
        for (const qint64 limite : KyFileSizeLimits) {
            for (const qsizetype tamanho : {qsizetype(1200), qsizetype(40000)}) {
                SCOPED_TRACE(std::string(escrita.Nome) + " limite " + std::to_string(limite) + " tamanho "
                             + std::to_string(tamanho));
                QTemporaryDir pasta;
                const QString nome = pasta.filePath(QStringLiteral("saida.txt"));
                gravar(nome, "anterior\n");
                const auto antes = KyFilesIn(pasta.path());
                QString erro;
                bool gravou = false;
                {
                    KyFileSizeLimit limitado(limite);
                    gravou = escrita.Gravar(nome, conteudo(tamanho), erro);
                }
                EXPECT_FALSE(gravou);
                EXPECT_TRUE(erro.startsWith(
                    QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(QDir::toNativeSeparators(nome))))
                    << erro.toStdString();
                EXPECT_TRUE(erro.contains(
                    QStringLiteral("o arquivo passou do tamanho que o disco ou a cota do usuário aceita")))
                    << erro.toStdString();
                EXPECT_EQ(KyFilesIn(pasta.path()), antes);
            }
        }
    }
}

// A copy (the update's files, the settings copied to the user's folder) on a disk that takes only
// part of it: refused in words, the earlier file whole; done whole, a new copy keeps the source's
// permissions.
TEST(OsCopyFile, DiscoQueRecebeSoParteDeixaOAnterior)
{
    QTemporaryDir pasta;
    const QString origem = pasta.filePath(QStringLiteral("origem")),
                  destino = pasta.filePath(QStringLiteral("destino"));
    gravar(origem, conteudo(3000));
    gravar(destino, "anterior");
    const auto antes = KyFilesIn(pasta.path());
    for (const qint64 limite : KyFileSizeLimits) {
        SCOPED_TRACE(limite);
        QString erro;
        bool copiou = false;
        {
            KyFileSizeLimit limitado(limite);
            copiou = osCopyFile(origem, destino, erro);
        }
        EXPECT_FALSE(copiou);
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\": o arquivo passou do"
                                                   " tamanho")
                                        .arg(destino)))
            << erro.toStdString();
        EXPECT_EQ(KyFilesIn(pasta.path()), antes);
    }
    QFile::setPermissions(origem, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QString erro;
    const QString novo = pasta.filePath(QStringLiteral("novo"));
    ASSERT_TRUE(osCopyFile(origem, novo, erro)) << erro.toStdString();
    EXPECT_EQ(ler(novo), conteudo(3000));
    EXPECT_EQ(QFile::permissions(novo) & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(OsSaveFile, GravaInteiroComAsPermissoesDoAnterior)
{
    for (const TEscrita& escrita : Escritas) {
        SCOPED_TRACE(escrita.Nome);
        QTemporaryDir pasta;
        const QString nome = pasta.filePath(QStringLiteral("saida.txt"));
        const QString novo = pasta.filePath(QStringLiteral("novo.txt"));
        gravar(nome, "anterior\n");
        QFile::setPermissions(nome, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        QString erro;
        ASSERT_TRUE(escrita.Gravar(nome, conteudo(40000), erro)) << erro.toStdString();
        ASSERT_TRUE(escrita.Gravar(novo, "x", erro)) << erro.toStdString();
        EXPECT_EQ(ler(nome), conteudo(40000));
        const bool soDono = std::string(escrita.Nome) == "só do dono";
        EXPECT_EQ(QFile::permissions(nome) & 0x7077,
                  soDono ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                         : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        if (soDono) {
            EXPECT_EQ(QFile::permissions(novo) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        EXPECT_EQ(KyFilesIn(pasta.path()).size(), 2u);
    }
}

TEST(OsSaveFile, RecusasDaPastaEDoNome)
{
    QTemporaryDir pasta;
    QString erro;
    EXPECT_FALSE(osWriteFile(pasta.filePath(QStringLiteral("nada/saida.txt")), "x", erro));
    EXPECT_TRUE(erro.endsWith(QStringLiteral(": a pasta não existe."))) << erro.toStdString();
    EXPECT_FALSE(osWriteFile(pasta.path(), "x", erro));
    EXPECT_TRUE(erro.endsWith(QStringLiteral(": o nome é de uma pasta."))) << erro.toStdString();
    // Dropped without commit: nothing of it is left.
    {
        OsSaveFile f(pasta.filePath(QStringLiteral("saida.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("meio");
    }
    EXPECT_TRUE(KyFilesIn(pasta.path()).empty());
}

// A key's link is replaced, never followed: the file it pointed at keeps its bytes.
TEST(OsSaveFile, SoDoDonoNaoSegueLink)
{
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(QStringLiteral("alvo"));
    const QString nome = pasta.filePath(QStringLiteral("chave"));
    gravar(alvo, "alheio");
    ASSERT_TRUE(QFile::link(alvo, nome));
    QString erro;
    ASSERT_TRUE(osWriteFile(nome, "segredo", erro, OsSaveFile::OwnerOnly)) << erro.toStdString();
    EXPECT_EQ(ler(alvo), "alheio");
    EXPECT_FALSE(QFileInfo(nome).isSymLink());
    EXPECT_EQ(ler(nome), "segredo");
}

// Undoable: put in place, then taken back to what stood before (a file or nothing), or kept.
TEST(OsSaveFile, DesfeitoVoltaAoQueHaviaAntes)
{
    for (const bool haviaAnterior : {false, true}) {
        for (const int desfecho : {0, 1, 2}) { // undo(), destroyed without a word, keep()
            SCOPED_TRACE(std::to_string(haviaAnterior) + "/" + std::to_string(desfecho));
            QTemporaryDir pasta;
            const QString nome = pasta.filePath(QStringLiteral("CC010101.REM"));
            if (haviaAnterior)
                gravar(nome, "anterior");
            const auto antes = KyFilesIn(pasta.path());
            {
                OsSaveFile f(nome, OsSaveFile::Undoable);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("novo");
                ASSERT_TRUE(f.commit()) << f.errorMessage().toStdString();
                EXPECT_EQ(ler(nome), "novo");
                if (desfecho == 0)
                    EXPECT_TRUE(f.undo());
                else if (desfecho == 2)
                    f.keep();
            }
            if (desfecho == 2)
                EXPECT_EQ(KyFilesIn(pasta.path()), (std::map<QString, QByteArray>{{"CC010101.REM", "novo"}}));
            else
                EXPECT_EQ(KyFilesIn(pasta.path()), antes);
        }
    }
}

// A log's line that the disk takes only part of is cut off again: the earlier lines stand as they
// were and the next line starts on a line of its own.
TEST(OsAppendWhole, LinhaCortadaNaoFicaNoArquivo)
{
    for (const qint64 limite : KyFileSizeLimits) {
        SCOPED_TRACE(limite);
        QTemporaryDir pasta;
        const QString nome = pasta.filePath(QStringLiteral("log.txt"));
        const QByteArray anterior = limite > 1 ? conteudo(limite / 2) + "\r\n" : QByteArray();
        gravar(nome, anterior);
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        QString erro;
        bool gravou = false;
        {
            KyFileSizeLimit limitado(limite);
            gravou = osAppendWhole(f, conteudo(2000) + "\r\n", erro);
        }
        EXPECT_FALSE(gravou);
        EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo \"%1\": o arquivo passou do tamanho que o"
                                       " disco ou a cota do usuário aceita (o disco recebeu %2 de 2.002 bytes).")
                            .arg(nome, QString::number(limite - anterior.size())));
        EXPECT_EQ(ler(nome), anterior);
        ASSERT_TRUE(osAppendWhole(f, "seguinte\r\n", erro)) << erro.toStdString();
        EXPECT_EQ(ler(nome), anterior + "seguinte\r\n");
    }
}

// A group's files wait aside until their sync; one refused leaves the earlier ones to commit().
TEST(OsSaveFileGroup, ArquivosEntramJuntosDepoisDoSync)
{
    QTemporaryDir pasta;
    const QString a = pasta.filePath(QStringLiteral("a.xml")), b = pasta.filePath(QStringLiteral("b.xml"));
    gravar(b, "anterior");
    OsSaveFileGroup grupo(3);
    ASSERT_TRUE(grupo.write(a, conteudo(100)));
    EXPECT_FALSE(QFile::exists(a));
    {
        KyFileSizeLimit limitado(500);
        EXPECT_FALSE(grupo.write(b, conteudo(2000)));
    }
    EXPECT_EQ(ler(b), "anterior");
    ASSERT_TRUE(grupo.commit()) << grupo.errorMessage().toStdString();
    EXPECT_EQ(KyFilesIn(pasta.path()),
              (std::map<QString, QByteArray>{{"a.xml", conteudo(100)}, {"b.xml", "anterior"}}));
    // The third file of a group of three puts the three in place at once.
    for (const char* n : {"c", "d", "e"})
        ASSERT_TRUE(grupo.write(pasta.filePath(QLatin1String(n)), n));
    EXPECT_EQ(KyFilesIn(pasta.path()).size(), 5u);
}

// The workstation's key (32 bytes), made on its first use, on a disk that takes only part of it:
// refused in words and no cut key left under its name, so that the next use makes a whole one and
// what it seals opens again.
TEST(ChaveDeProtecao, DiscoQueRecebeSoParteNaoDeixaChaveCortada)
{
    const QString anterior = dataProtectionKeyFile();
    for (const qint64 limite : {qint64(1), qint64(16)}) {
        SCOPED_TRACE(limite);
        QTemporaryDir pasta;
        const QString chave = pasta.filePath(QStringLiteral("protection.key"));
        setDataProtectionKeyFile(chave);
        QString erro;
        {
            KyFileSizeLimit limitado(limite);
            try {
                ProtectText(QStringLiteral("senha"));
            } catch (const Exception& e) {
                erro = e.message();
            }
        }
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível criar a chave de proteção de senhas: Não foi"
                                                   " possível gravar o arquivo \"%1\": o arquivo passou do tamanho")
                                        .arg(chave)))
            << erro.toStdString();
        EXPECT_TRUE(KyFilesIn(pasta.path()).empty());
        const QString selado = ProtectText(QStringLiteral("senha"));
        EXPECT_EQ(UnprotectText(selado), QStringLiteral("senha"));
        EXPECT_EQ(ler(chave).size(), 32);
        EXPECT_EQ(QFile::permissions(chave) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    setDataProtectionKeyFile(anterior);
}

// A dataset saved to a file on a disk that takes only part of it: refused in words, the earlier file
// whole.
TEST(ClientDataSetArquivo, DiscoQueRecebeSoParteDeixaOAnterior)
{
    ClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 60);
    ds.CreateDataSet();
    for (int i = 0; i < 100; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Nome")).setText(QStringLiteral("Passageiro %1").arg(i));
        ds.Post();
    }
    QTemporaryDir pasta;
    const QString nome = pasta.filePath(QStringLiteral("dados.xml"));
    gravar(nome, "anterior");
    for (const qint64 limite : KyFileSizeLimits) {
        SCOPED_TRACE(limite);
        QString erro;
        {
            KyFileSizeLimit limitado(limite);
            try {
                ds.SaveToFile(nome, TDataPacketFormat::dfXML);
            } catch (const Exception& e) {
                erro = e.message();
            }
        }
        EXPECT_TRUE(erro.startsWith(
            QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo passou do tamanho").arg(nome)))
            << erro.toStdString();
        EXPECT_EQ(KyFilesIn(pasta.path()), (std::map<QString, QByteArray>{{"dados.xml", "anterior"}}));
    }
}
