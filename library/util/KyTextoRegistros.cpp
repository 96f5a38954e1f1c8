/*
 * Words a record count in Portuguese; only exactly 1 takes the singular.
 */
#include "KyTextoRegistros.h"

QString TextoRegistrosEncontrados(int Quantidade)
{
    return QString::number(Quantidade)
           + (Quantidade == 1 ? QStringLiteral(" registro encontrado") : QStringLiteral(" registros encontrados"));
}
