/*
 * Steps through the matches in the SQL text, turning 1-based starts into 0-based results.
 */
#include "RsSQLTexto.h"

#include "KyStrUtils.h"

int RsInicioBusca(int inicioSelecao, int tamanhoSelecao)
{
    // A bare caret at 0 gives 1; five characters selected at 10 give 15.
    return inicioSelecao + tamanhoSelecao + (tamanhoSelecao < 2 ? 1 : 0);
}

int RsLocalizarTexto(const QString& texto, const QString& busca, int inicio)
{
    return TextPosEx(busca, texto, inicio) - 1;
}
