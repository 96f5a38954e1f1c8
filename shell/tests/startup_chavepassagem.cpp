// The legacy ticket key padded in SQL as the program pads it, for texts shorter, as long as and
// longer than each width, with blanks around them.

#include "ChavePassagem.h"
#include "KyQuery.h"
#include "KyTestDb.h"

#include <gtest/gtest.h>

namespace {

TEST(ChavePassagemSql, PadsAsTheProgramDoes)
{
    auto c = KyTestDb::instance().connect();
    const struct {
        QString (*programa)(const QString&);
        QString (*sql)(const QString&);
    } partes[] = {{ChavePassagemEmpresa, SqlChavePassagemEmpresa},
                  {ChavePassagemModelo, SqlChavePassagemModelo},
                  {ChavePassagemSerie, SqlChavePassagemSerie},
                  {ChavePassagemBilhete, SqlChavePassagemBilhete}};
    for (const auto& p : partes)
        for (const char* v : {"1", " 13 ", "12345", "ABCDEFGHIJ", "12345678901234", ""}) {
            const QString texto = QString::fromLatin1(v);
            SCOPED_TRACE(v);
            EXPECT_EQ(KyScalar(*c, QStringLiteral("SELECT ") + p.sql(QStringLiteral(":V")), {{"V", texto}}).toString(),
                      p.programa(texto));
        }
}

} // namespace
