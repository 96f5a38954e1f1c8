/*
 * Turns failure codes into short Portuguese phrases that can be set inside a longer message.
 * osTextoErro() maps errno numbers straight to text. osMotivoArquivo() starts from the error kind
 * a Qt file object holds and borrows phrases from osTextoErro() where the meaning is the same. For
 * a failed open the kind alone says too little, so it looks at the path on the disk as it is at
 * the time of the call. Neither function changes the file or keeps state.
 */
#include "OsErro.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>

// One switch with one phrase per code. The labels must stay distinct values, so an alias such as
// EWOULDBLOCK, which equals EAGAIN on Linux, cannot have its own case there.
QString osTextoErro(int Codigo)
{
    // Zero gives a text here, whereas osMotivoArquivo() gives an empty string for no error, so
    // testing for emptiness tells success only with the latter.
    switch (Codigo) {
    case 0: return QStringLiteral("sem erro");
    case EPERM: return QStringLiteral("operação não permitida");
    case ENOENT: return QStringLiteral("arquivo ou pasta inexistente");
    case ESRCH: return QStringLiteral("processo inexistente");
    case EINTR: return QStringLiteral("chamada interrompida");
    case EIO: return QStringLiteral("erro de entrada e saída");
    case ENXIO: return QStringLiteral("dispositivo ou endereço inexistente");
    case E2BIG: return QStringLiteral("lista de argumentos longa demais");
    case ENOEXEC: return QStringLiteral("o arquivo não é um programa executável");
    case EBADF: return QStringLiteral("descritor de arquivo inválido");
    case ECHILD: return QStringLiteral("nenhum processo filho");
    case EAGAIN: return QStringLiteral("recurso temporariamente indisponível");
    case ENOMEM: return QStringLiteral("memória insuficiente");
    case EACCES: return QStringLiteral("permissão negada");
    case EFAULT: return QStringLiteral("endereço inválido");
    case EBUSY: return QStringLiteral("dispositivo ou recurso ocupado");
    case EEXIST: return QStringLiteral("o arquivo já existe");
    case EXDEV: return QStringLiteral("os caminhos estão em dispositivos diferentes");
    case ENODEV: return QStringLiteral("dispositivo inexistente");
    case ENOTDIR: return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR: return QStringLiteral("o caminho é uma pasta");
    case EINVAL: return QStringLiteral("argumento inválido");
    case ENFILE: return QStringLiteral("arquivos abertos demais no sistema");
    case EMFILE: return QStringLiteral("arquivos abertos demais no programa");
    case ETXTBSY: return QStringLiteral("o arquivo do programa está em uso");
    case EFBIG: return QStringLiteral("arquivo grande demais");
    case ENOSPC: return QStringLiteral("não há espaço livre no dispositivo");
    case ESPIPE: return QStringLiteral("posicionamento inválido");
    case EROFS: return QStringLiteral("sistema de arquivos somente para leitura");
    case EMLINK: return QStringLiteral("links demais");
    case EPIPE: return QStringLiteral("a outra ponta fechou a comunicação");
    case ENAMETOOLONG: return QStringLiteral("nome de arquivo longo demais");
    case ELOOP: return QStringLiteral("links simbólicos demais no caminho");
    case ENOTEMPTY: return QStringLiteral("a pasta não está vazia");
    case EDQUOT: return QStringLiteral("cota de disco excedida");
    case ETIMEDOUT: return QStringLiteral("tempo esgotado");
    case ECONNREFUSED: return QStringLiteral("conexão recusada");
    case ECONNRESET: return QStringLiteral("conexão interrompida pela outra ponta");
    case EHOSTUNREACH: return QStringLiteral("computador inalcançável");
    case ENETUNREACH: return QStringLiteral("rede inalcançável");
    // The number stays in the text so that an unlisted code can still be looked up. On Linux
    // ENOSYS is 38 and gives "erro do sistema nº 38".
    default: return QStringLiteral("erro do sistema nº %1").arg(Codigo);
    }
}

// Call it before another operation on File changes the error it holds.
QString osMotivoArquivo(const QFileDevice& File)
{
    switch (File.error()) {
    case QFileDevice::NoError: return QString();
    case QFileDevice::ReadError: return QStringLiteral("erro de leitura");
    case QFileDevice::WriteError: return QStringLiteral("erro de gravação (o disco pode estar cheio)");
    case QFileDevice::FatalError: return QStringLiteral("erro grave do sistema de arquivos");
    case QFileDevice::ResourceError: return QStringLiteral("faltam recursos do sistema (espaço em disco ou memória)");
    case QFileDevice::AbortError: return QStringLiteral("operação interrompida");
    case QFileDevice::TimeOutError: return QStringLiteral("tempo esgotado");
    case QFileDevice::RemoveError: return QStringLiteral("o arquivo não pôde ser removido");
    case QFileDevice::RenameError: return QStringLiteral("o arquivo não pôde ser renomeado");
    case QFileDevice::PositionError: return QStringLiteral("posicionamento inválido no arquivo");
    case QFileDevice::ResizeError: return QStringLiteral("o tamanho do arquivo não pôde ser mudado");
    case QFileDevice::PermissionsError: return QStringLiteral("permissão negada");
    case QFileDevice::CopyError: return QStringLiteral("o arquivo não pôde ser copiado");
    case QFileDevice::OpenError: {
        // The answer comes from fresh queries of the path, not from the moment the open failed, so
        // a file created or removed in between changes the reason given.
        const QFileInfo info(File.fileName());
        const QFileInfo pasta(info.absolutePath());
        // The folder test comes before the existence test, because a folder also exists and would
        // otherwise be reported as a denied permission.
        if (info.isDir())
            return osTextoErro(EISDIR);
        if (info.exists())
            return osTextoErro(EACCES);
        if (!pasta.exists())
            return QStringLiteral("a pasta não existe");
        // Reached when the parent exists but is not a folder: for "/a/b/c" where "/a/b" is a
        // regular file, the reason is ENOTDIR's.
        if (!pasta.isDir())
            return osTextoErro(ENOTDIR);
        if (!(File.openMode() & QIODevice::WriteOnly))
            return osTextoErro(ENOENT);
        return QStringLiteral("sem permissão de gravar na pasta");
    }
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // without a case. Unlisted values also reach the general text below.
    case QFileDevice::UnspecifiedError: break;
    }
    return QStringLiteral("erro desconhecido do sistema de arquivos");
}
