/*
 * Checks a signed update package and puts its files in place of the program's.
 * InstalarPacoteAtualizacao drives the stages in a fixed order: read the package into memory,
 * verify the signature, check the archive's entries, unpack them into a staging folder, then swap
 * the files in one by one. Nothing is unpacked before the signature and the entry list have
 * passed. Each swap is recorded with its backup, so a failure midway can be rolled back. Refusals
 * leave as an Exception thrown by recusar, after the cleanup the stage needs.
 */
#include "uPacoteAtualizacao.h"

#include "Exception.h"
#include "Formats.h"
#include "OsFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// Unix file types as ZIP archives keep them in the upper half of the external attributes.
constexpr zip_uint32_t ZipTipoMascara = 0170000;
constexpr zip_uint32_t ZipTipoArquivo = 0100000;
constexpr zip_uint32_t ZipTipoPasta = 0040000;
constexpr zip_uint32_t ZipTipoLink = 0120000;
// The owner's execute bit: mode 0755 has it, 0644 does not.
constexpr zip_uint32_t ZipExecutavelDono = 0100;

// ok tells a file that could not be opened from an empty one, since both give an empty array.
QByteArray lerArquivo(const QString& fileName, bool& ok)
{
    QFile f(fileName);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? f.readAll() : QByteArray();
}

// Accepts a signature as raw bytes or as hex text with white space around it, and returns the raw
// bytes, or nothing for another shape. The raw length is tested before trimming, because a raw
// signature may begin or end with a byte that counts as white space.
QByteArray assinaturaBruta(const QByteArray& assinatura)
{
    if (assinatura.size() == qsizetype(crypto_sign_BYTES))
        return assinatura;
    const QByteArray text = assinatura.trimmed();
    if (text.size() != 2 * qsizetype(crypto_sign_BYTES))
        return {};
    // QByteArray::fromHex skips characters that are not hex digits, so without this test a damaged
    // text would decode to a shorter value instead of being turned away here.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return QByteArray::fromHex(text);
}

// zip_discard closes the archive without writing anything back. Held in a ZipPtr, the archive is
// also released when recusar throws.
struct ZipFechar {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipFechar>;

struct Entrada {
    zip_uint64_t index = 0;
    QString nome;
    bool pasta = false;
    bool executavel = false;
    zip_uint64_t tamanho = 0;
};

// Being noreturn, it lets the checks below read on as if the refused case were gone; callers must
// release raw handles before calling it.
[[noreturn]] void recusar(const QString& msg)
{
    throw Exception(msg);
}

// The entries of the archive, each checked before anything is written: none may name a place
// outside the folder it is unpacked into, nor be a link or a special file.
QList<Entrada> entradasVerificadas(zip_t* za, const QString& pacote)
{
    QList<Entrada> entradas;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            recusar(QStringLiteral("O pacote de atualização %1 não pôde ser lido: %2")
                        .arg(pacote, QString::fromUtf8(zip_strerror(za))));
        Entrada e;
        e.index = zip_uint64_t(i);
        e.nome = QString::fromUtf8(st.name);
        // An entry with no stated size counts as 0, so desempacotar refuses it if any data comes
        // out.
        e.tamanho = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;

        // Whole path parts are compared: "a/../b" splits into "a", ".." and "b" and is refused,
        // while "a..b" passes. Backslash and colon are refused because Windows reads them as a
        // separator and a drive mark.
        const QStringList partes = e.nome.split(QLatin1Char('/'));
        if (e.nome.isEmpty() || e.nome.startsWith(QLatin1Char('/')) || e.nome.contains(QLatin1Char('\\'))
            || e.nome.contains(QLatin1Char(':')) || partes.contains(QStringLiteral("..")))
            recusar(QStringLiteral(
                        "Pacote de atualização recusado: a entrada \"%1\" aponta para fora da pasta do programa.")
                        .arg(e.nome));

        zip_uint8_t opsys = 0;
        zip_uint32_t atributos = 0;
        if (zip_file_get_external_attributes(za, e.index, 0, &opsys, &atributos) == 0 && opsys == ZIP_OPSYS_UNIX) {
            // The Unix mode sits in the upper 16 bits. Mode 0100755 gives type 0100000, a plain
            // file, with the execute bit set; a link, 0120000, is refused. Type 0 means none was
            // recorded and is accepted.
            const zip_uint32_t modo = atributos >> 16;
            const zip_uint32_t tipo = modo & ZipTipoMascara;
            if (tipo != 0 && tipo != ZipTipoArquivo && tipo != ZipTipoPasta)
                recusar(
                    QStringLiteral("Pacote de atualização recusado: a entrada \"%1\" é um link ou arquivo especial.")
                        .arg(e.nome));
            e.pasta = tipo == ZipTipoPasta;
            e.executavel = (modo & ZipExecutavelDono) != 0;
        }
        // Archives without Unix attributes mark a folder only by the slash that ends its name.
        if (e.nome.endsWith(QLatin1Char('/')))
            e.pasta = true;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            recusar(QStringLiteral("O pacote de atualização %1 não pôde ser lido: a entrada \"%2\" está cifrada.")
                        .arg(pacote, e.nome));
        entradas.append(e);
    }
    return entradas;
}

void removerPasta(const QString& path)
{
    // The link test comes first so that a link is removed itself, and the folder it points to is
    // not emptied. A path that does not exist is left alone.
    const QFileInfo info(path);
    if (info.isSymLink())
        QFile::remove(path);
    else if (info.exists())
        QDir(path).removeRecursively();
}

void desempacotar(zip_t* za, const QList<Entrada>& entradas, const QString& preparo, const QString& pacote)
{
    // Drops the half-filled staging folder and then throws, so the code after a call to it is not
    // reached.
    const auto falha = [&](const QString& nome, const QString& motivo) {
        removerPasta(preparo);
        recusar(QStringLiteral("O pacote de atualização %1 não pôde ser lido: %2 (%3)").arg(pacote, motivo, nome));
    };
    if (!QDir().mkpath(preparo))
        falha(preparo, QStringLiteral("a pasta não pôde ser criada"));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (const Entrada& e : entradas) {
        const QString destino = QDir::cleanPath(preparo + e.nome);
        if (e.pasta) {
            if (!QDir().mkpath(destino))
                falha(e.nome, QStringLiteral("a pasta não pôde ser criada"));
            continue;
        }
        // An archive need not list a folder before the files in it, so the parent is made for each
        // file.
        if (!QDir().mkpath(QFileInfo(destino).absolutePath()))
            falha(e.nome, QStringLiteral("a pasta não pôde ser criada"));
        // Each file whole on the disk or refused: a cut one must never be installed.
        OsSaveFile out(destino);
        if (!out.open(QIODevice::WriteOnly))
            falha(e.nome, out.errorString());
        zip_file_t* zf = zip_fopen_index(za, e.index, 0);
        if (!zf)
            falha(e.nome, QString::fromUtf8(zip_strerror(za)));
        zip_uint64_t total = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                // The reason is copied before zip_fclose, which frees the handle it is read from.
                // The close itself must come before falha, as the throw would leak zf.
                const QString motivo = QString::fromUtf8(zip_file_strerror(zf));
                zip_fclose(zf);
                falha(e.nome, motivo);
            }
            if (n == 0)
                break;
            if (out.write(buffer.constData(), n) != n) {
                zip_fclose(zf);
                falha(e.nome, out.errorString());
            }
            total += zip_uint64_t(n);
        }
        zip_fclose(zf);
        // Catches an entry that ends early or runs on: 900 bytes read for a stated 1000 is refused
        // before commit.
        if (total != e.tamanho)
            falha(e.nome, QStringLiteral("tamanho incorreto"));
        if (!out.commit())
            falha(e.nome, out.errorString());
        // Only the owner's bit is looked at, but group and others get the right to execute as
        // well.
        if (e.executavel)
            QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                               | QFileDevice::ExeOther);
    }
}

// One file put in place: where it went and the backup of what was there.
struct Troca {
    QString destino;
    QString backup; // empty: there was no file
};

// Goes back from the last swap to the first. The new file is removed before the backup returns,
// because QFile::rename does not overwrite. Where there was no file before, removing is all that
// is needed.
void desfazer(const QList<Troca>& trocas)
{
    for (auto it = trocas.crbegin(); it != trocas.crend(); ++it) {
        QFile::remove(it->destino);
        if (!it->backup.isEmpty())
            QFile::rename(it->backup, it->destino);
    }
}

} // namespace

bool AssinaturaValida(const QByteArray& Dados, const QByteArray& Assinatura, const QByteArray& ChavePublica)
{
    // sodium_init returns 1 when the library is already set up, so repeated calls are fine and
    // only a negative result is a failure.
    if (sodium_init() < 0)
        return false;
    const QByteArray assinatura = assinaturaBruta(Assinatura);
    // crypto_sign_verify_detached takes no lengths for the signature and the key; shorter arrays
    // would make it read past their end.
    if (assinatura.size() != qsizetype(crypto_sign_BYTES)
        || ChavePublica.size() != qsizetype(crypto_sign_PUBLICKEYBYTES))
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(assinatura.constData()),
                                       reinterpret_cast<const unsigned char*>(Dados.constData()),
                                       static_cast<unsigned long long>(Dados.size()),
                                       reinterpret_cast<const unsigned char*>(ChavePublica.constData()))
           == 0;
}

// Puts the time stamp between the base name and the last extension: "lib.so.1" becomes "lib.so_",
// the stamp, then ".1". A name without a dot gets the stamp at its end. The folder part is cut
// from Path unchanged, so the backup lies beside the file and a rename is enough to make it.
QString NomeBackupAtualizacao(const QString& Path, TDateTime Quando)
{
    const QFileInfo info(Path);
    const QString nome = info.fileName();
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    const QString base = ponto < 0 ? nome : nome.left(ponto);
    const QString extensao = ponto < 0 ? QString() : nome.mid(ponto);
    const QString pasta = Path.left(Path.size() - nome.size());
    return pasta + base + QLatin1Char('_') + FormatDateTime(QStringLiteral("ddmmyyyy_hhnnss"), Quando) + extensao;
}

// Ends with a slash, since callers append relative names to it directly.
QString PastaPreparoAtualizacao(const QString& PastaPrograma)
{
    return PastaUpdateAtualizacao(PastaPrograma) + QStringLiteral("Preparo/");
}

TInstalacaoAtualizacao InstalarPacoteAtualizacao(const TAtualizacaoContexto& Contexto, const QString& Pacote,
                                                 const QString& Assinatura, TDateTime Quando)
{
    const QString nomePacote = QFileInfo(Pacote).fileName();
    // The bytes verified are the bytes unpacked: the package is read once and both files go.
    bool lido = false, assinado = false;
    const QByteArray dados = lerArquivo(Pacote, lido);
    const QByteArray assinatura = lerArquivo(Assinatura, assinado);
    // Both files go before any check, so a refused package is not left behind for a later run.
    QFile::remove(Pacote);
    QFile::remove(Assinatura);
    if (!lido)
        recusar(QStringLiteral("O pacote de atualização %1 não pôde ser lido.").arg(nomePacote));
    if (Contexto.ChavePublica.isEmpty())
        recusar(
            QStringLiteral("A chave pública de atualização não está instalada com o programa; nada foi instalado."));
    if (!assinado || !AssinaturaValida(dados, assinatura, Contexto.ChavePublica))
        recusar(QStringLiteral("O pacote de atualização %1 não tem uma assinatura válida; nada foi instalado.")
                    .arg(nomePacote));

    zip_error_t erro;
    zip_error_init(&erro);
    // The 0 means libzip neither copies nor frees the buffer, so dados must stay alive and
    // unchanged until za is reset.
    zip_source_t* fonte = zip_source_buffer_create(dados.constData(), zip_uint64_t(dados.size()), 0, &erro);
    ZipPtr za(fonte ? zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro) : nullptr);
    if (!za) {
        const QString motivo = QString::fromUtf8(zip_error_strerror(&erro));
        // zip_open_from_source takes over the source only when it succeeds; after a failure it
        // still has to be freed here.
        if (fonte)
            zip_source_free(fonte);
        zip_error_fini(&erro);
        recusar(QStringLiteral("O pacote de atualização %1 não pôde ser lido: %2").arg(nomePacote, motivo));
    }
    zip_error_fini(&erro);

    const QList<Entrada> entradas = entradasVerificadas(za.get(), nomePacote);
    const QString preparo = PastaPreparoAtualizacao(Contexto.PastaPrograma);
    // Left-overs of an earlier run were never verified: they are not installed.
    removerPasta(preparo);
    desempacotar(za.get(), entradas, preparo, nomePacote);
    za.reset();

    // The package's own archives (".zip" in any case) are no program files: they stay in the
    // update folder, at their place in the package.
    QStringList arquivos, arquivosZip;
    // Hidden and system files are asked for by name, as the iterator would otherwise pass over
    // them and they would be missing from the installation. Only files are listed, so an empty
    // folder in the package is not installed.
    QDirIterator it(preparo, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const bool zip = QFileInfo(f).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
        (zip ? arquivosZip : arquivos).append(f.mid(preparo.size()));
    }
    // Directory order depends on the file system; sorting makes the installation order the same
    // everywhere.
    std::sort(arquivos.begin(), arquivos.end());
    std::sort(arquivosZip.begin(), arquivosZip.end());

    const QString programa = QFileInfo(Contexto.ArquivoPrograma).absoluteFilePath();
    QList<Troca> trocas;
    QStringList mantidos;
    // trocas and mantidos are captured by reference, so the rollback covers just what was done up
    // to the moment of the failure.
    const auto falha = [&](const QString& arquivo, const QString& motivo) {
        desfazer(trocas);
        for (const QString& m : mantidos)
            QFile::remove(m);
        removerPasta(preparo);
        recusar(
            QStringLiteral("Não foi possível instalar a atualização: %1 (%2). Os arquivos do programa foram mantidos.")
                .arg(arquivo, motivo));
    };
    const QString pastaUpdate = PastaUpdateAtualizacao(Contexto.PastaPrograma);
    // The archives go first: a failure here comes before any program file has been touched.
    for (const QString& relativo : arquivosZip) {
        const QString destino = pastaUpdate + relativo;
        const QFileInfo atual(destino);
        if (!QDir().mkpath(atual.absolutePath()))
            falha(relativo, QStringLiteral("a pasta não pôde ser criada"));
        if (atual.isDir())
            falha(relativo, QStringLiteral("há uma pasta com esse nome"));
        QFile::remove(destino);
        if (!QFile::rename(preparo + relativo, destino))
            falha(relativo, QStringLiteral("o arquivo não pôde ser mantido na pasta de atualização"));
        mantidos.append(destino);
    }
    for (const QString& relativo : arquivos) {
        const QString origem = preparo + relativo;
        const QString destino = Contexto.PastaPrograma + relativo;
        const QFileInfo atual(destino);
        if (!QDir().mkpath(atual.absolutePath()))
            falha(relativo, QStringLiteral("a pasta não pôde ser criada"));
        if (atual.isDir())
            falha(relativo, QStringLiteral("há uma pasta com esse nome"));
        // The new file is copied beside the old one first, so a failed copy touches nothing.
        const QString novo = destino + QStringLiteral(".atualizando");
        QFile::remove(novo);
        QString motivo;
        if (!osCopyFile(origem, novo, motivo)) {
            QFile::remove(novo);
            falha(relativo, motivo);
        }
        Troca troca;
        troca.destino = destino;
        // exists() follows links and is false for a broken one, yet the link still occupies the
        // name, so it is tested separately.
        if (atual.exists() || atual.isSymLink()) {
            // The new file takes the rights of the one it replaces, so the rights set while
            // unpacking last only where there was no file.
            QFile::setPermissions(novo, QFile::permissions(destino));
            troca.backup = NomeBackupAtualizacao(destino, Quando);
            QFile::remove(troca.backup);
            // The old file is renamed, not overwritten, because Windows lets a running executable
            // be renamed but not replaced or deleted.
            if (!QFile::rename(destino, troca.backup)) {
                QFile::remove(novo);
                falha(relativo, QStringLiteral("o arquivo atual não pôde ser renomeado"));
            }
        }
        if (!QFile::rename(novo, destino)) {
            QFile::remove(novo);
            // This swap is not in trocas yet, so desfazer would not see it; the old file is put
            // back by hand before falha undoes the finished ones.
            if (!troca.backup.isEmpty())
                QFile::rename(troca.backup, destino);
            falha(relativo, QStringLiteral("o arquivo novo não pôde ser posto no lugar"));
        }
        // Recorded only once both renames are done, so each item in trocas is a complete swap.
        trocas.append(troca);
    }

    TInstalacaoAtualizacao resultado;
    for (const Troca& t : trocas) {
        resultado.Instalados.append(t.destino);
        if (t.backup.isEmpty())
            continue;
        // The running program may still be using its old file, so that backup is kept and its path
        // returned for the restart. The other backups are deleted, which is possible only now that
        // no rollback can follow.
        if (QFileInfo(t.destino).absoluteFilePath() == programa)
            resultado.BackupPrograma = t.backup;
        else
            QFile::remove(t.backup);
    }
    removerPasta(preparo);
    return resultado;
}
