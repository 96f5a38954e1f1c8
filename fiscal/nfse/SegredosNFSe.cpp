/*
 * Seals and opens the secrets of the NFS-e registry and looks after the key they depend on. The
 * key is stored by GravarChaveSegredosNFSe and read back by ChaveSegredosNFSe; sealing and opening
 * get it through chaveExigida, which raises when there is none, so a missing key stops the
 * operation. Empty values pass through without needing a key. The last two functions apply this to
 * the service's authorization in the Parametro table.
 */
#include "SegredosNFSe.h"

#include "DataProtection.h"
#include "Exception.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "uConfigLocal.h"
#include "uParametro.h"

const QString ChaveConfigSegredosNFSe = QStringLiteral("ChaveSegredosNFSe");
const QString ParametroBaseURLNFSe = QStringLiteral("eNotasBaseURL");
const QString ParametroAutorizacaoNFSe = QStringLiteral("eNotasAuthorization");

namespace segredosNFSe {

QByteArray chaveExigida()
{
    const QByteArray chave = ChaveSegredosNFSe();
    if (chave.isEmpty())
        throw Exception(QStringLiteral("A chave dos segredos do emissor NFS-e não está configurada nesta estação; "
                                       "nenhuma senha ou token pode ser gravado ou lido."));
    return chave;
}

} // namespace segredosNFSe

QByteArray ChaveSegredosNFSe()
{
    // No setting, text that does not open here and a key of the wrong size all end as an empty
    // array, so callers have one case to test.
    const QString guardada = GetConfigLocal().ReadString(ChaveConfigSegredosNFSe);
    if (guardada.isEmpty())
        return {};
    bool ok = false;
    QString base64 = UnprotectText(guardada, &ok);
    const QByteArray chave = ok ? QByteArray::fromBase64(base64.toLatin1()) : QByteArray();
    WipeText(base64);
    return chave.size() == ProtectionKeySize ? chave : QByteArray();
}

void GravarChaveSegredosNFSe(const QString& ChaveBase64)
{
    // Strict decoding: a stray character gives an empty array, which the size check refuses.
    const QByteArray chave =
        QByteArray::fromBase64(ChaveBase64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (chave.size() != ProtectionKeySize)
        throw Exception(QStringLiteral("A chave dos segredos do emissor NFS-e deve ter %1 bytes em base64.")
                            .arg(ProtectionKeySize));
    GetConfigLocal().WriteString(ChaveConfigSegredosNFSe, ProtectText(ChaveBase64.trimmed()));
}

QString SelarSegredoNFSe(const QString& Valor)
{
    if (Valor.isEmpty())
        return Valor;
    return ProtectTextWithKey(Valor, segredosNFSe::chaveExigida());
}

QString AbrirSegredoNFSe(const QString& Guardado)
{
    if (Guardado.isEmpty() || !IsProtectedText(Guardado))
        return Guardado;
    bool ok = false;
    const QString valor = UnprotectTextWithKey(Guardado, segredosNFSe::chaveExigida(), &ok);
    if (!ok)
        throw Exception(QStringLiteral("Um segredo do emissor NFS-e não pode ser aberto com a chave desta estação."));
    return valor;
}

QString SegredoNFSeParaGravar(const QString& Valor)
{
    if (Valor.isEmpty())
        return Valor;
    const QByteArray chave = segredosNFSe::chaveExigida();
    bool ok = false;
    // Opening the value is the test, not IsProtectedText: text that only looks sealed is treated
    // as clear and sealed.
    QString aberto = UnprotectTextWithKey(Valor, chave, &ok);
    WipeText(aberto);
    return ok ? Valor : ProtectTextWithKey(Valor, chave);
}

QString AutorizacaoEmissorNFSe(SqlConnection& Conexao)
{
    const QString guardada = GetParametro().AsString(ParametroAutorizacaoNFSe);
    if (guardada.isEmpty() || IsProtectedText(guardada))
        return AbrirSegredoNFSe(guardada);
    // Typed in the clear in the parameters' registry: sealed now, where it stands.
    KyExecSQL(Conexao,
              QStringLiteral("UPDATE Parametro SET Valor = :Selado, Secreto = 1 WHERE Nome = :Nome AND Valor = :Claro"),
              {{"Selado", SelarSegredoNFSe(guardada)}, {"Nome", ParametroAutorizacaoNFSe}, {"Claro", guardada}});
    // The UPDATE's condition on the old value leaves the row alone if it was changed since it was
    // read.
    return guardada;
}

void GravarParametrosEmissorNFSe(SqlConnection& Conexao, const QString& BaseURL, const QString& Autorizacao)
{
    // Sealed before the transaction starts, so a missing key raises with no row touched.
    const QString selada = SelarSegredoNFSe(Autorizacao);
    SqlTransaction tx(Conexao);
    for (const auto& [nome, valor, descricao, secreto] :
         {std::tuple{ParametroBaseURLNFSe, BaseURL.trimmed(), QStringLiteral("Endereço das empresas no emissor NFS-e"),
                     0},
          std::tuple{ParametroAutorizacaoNFSe, selada,
                     QStringLiteral("Valor do cabeçalho Authorization do emissor NFS-e (guardado selado)"), 1}}) {
        SqlBinds b = {{"Nome", nome}, {"Valor", valor}, {"Secreto", secreto}};
        // Zero may also mean that the row already held these values, if the server counts only
        // changed rows; hence the INSERT's NOT EXISTS.
        if (KyExecSQL(Conexao,
                      QStringLiteral("UPDATE Parametro SET Valor = :Valor, Secreto = :Secreto WHERE Nome = :Nome"), b)
            == 0) {
            // Bound only now, since the UPDATE has no such parameter.
            b.push_back({"Descricao", descricao});
            KyExecSQL(Conexao,
                      QStringLiteral("INSERT INTO Parametro (Nome, Valor, Descricao, Secreto) SELECT :Nome, :Valor,"
                                     " :Descricao, :Secreto FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM Parametro"
                                     " WHERE Nome = :Nome)"),
                      b);
        }
    }
    tx.commit();
}
