#include "uIntercambio.h"

#include "uGerarArquivoBilheteriaGlobus.h"
#include "uAbridores.h"

void RegistrarIntercambio()
{
    RegistrarAbridor(QStringLiteral("ExibirGerarArquivoBilheteriaGlobus"),
                     [] { ExibirGerarArquivoBilheteriaGlobus(); });
}
