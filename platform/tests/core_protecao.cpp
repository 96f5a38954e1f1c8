// The sealing under a key the caller keeps: it opens under that key only, an altered value opens
// under none, and the workstation's own sealing goes on under its key file.
#include "DataProtection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProtecaoComChave, AbreSoComAMesmaChaveEIntacto)
{
    const QByteArray chave = NewProtectionKey();
    ASSERT_EQ(chave.size(), ProtectionKeySize);
    const QString selado = ProtectTextWithKey(QStringLiteral("tök-123"), chave);
    EXPECT_TRUE(IsProtectedText(selado));
    EXPECT_FALSE(selado.contains(QStringLiteral("tök")));
    EXPECT_NE(ProtectTextWithKey(QStringLiteral("tök-123"), chave), selado) << "a fresh nonce each time";

    bool ok = false;
    EXPECT_EQ(UnprotectTextWithKey(selado, chave, &ok), QStringLiteral("tök-123"));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(UnprotectTextWithKey(selado, NewProtectionKey(), &ok).isEmpty());
    EXPECT_FALSE(ok);
    QString alterado = selado;
    alterado[alterado.size() - 3] =
        alterado[alterado.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_TRUE(UnprotectTextWithKey(alterado, chave, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(UnprotectTextWithKey(QStringLiteral("em claro"), chave, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_THROW(ProtectTextWithKey(QStringLiteral("x"), QByteArray("curta")), std::exception);
}

TEST(ProtecaoComChave, AProtecaoDaEstacaoSegueComSuaChave)
{
    QTemporaryDir pasta;
    const QString anterior = dataProtectionKeyFile();
    setDataProtectionKeyFile(pasta.filePath(QStringLiteral("key")));
    const QString selado = ProtectText(QStringLiteral("senha"));
    EXPECT_EQ(UnprotectText(selado), QStringLiteral("senha"));
    // The workstation's key is not a key someone else could hold by chance.
    EXPECT_TRUE(UnprotectTextWithKey(selado, NewProtectionKey()).isEmpty());
    setDataProtectionKeyFile(anterior);
}
