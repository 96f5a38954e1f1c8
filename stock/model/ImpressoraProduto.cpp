#include "ImpressoraProduto.h"

namespace impressoras {

QString NomeListado(const QString& Instalada)
{
    return Instalada.mid(Instalada.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString NomeGravado(const QString& Escolhida, bool ServidorTerminal)
{
    // A redirected printer of a session is listed with its session in parentheses, and on a
    // terminal server with the client's domain after a point: the name kept is the printer's own.
    QString nome = Escolhida.left(Escolhida.indexOf(QLatin1Char('('))).trimmed();
    if (ServidorTerminal)
        nome = nome.left(nome.indexOf(QLatin1Char('.'))).trimmed();
    return nome;
}

} // namespace impressoras
