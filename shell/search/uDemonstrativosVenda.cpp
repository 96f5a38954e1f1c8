/*
 * Forwards each of the two sales-statement calls to the implementation registered for its
 * interface, with the arguments unchanged, so callers need not know that implementation.
 */
#include "uDemonstrativosVenda.h"

void ExibirDemoVendaPasDetalhes(DataSet& Dados, int Largura, int Altura, bool Totais, bool Agrupar,
                                const QString& Subtitulo, const QString& Titulo)
{
    TServico<IDemoVendaPasDetalhes>::Obter().ExibirDemoVendaPasDetalhes(Dados, Largura, Altura, Totais, Agrupar,
                                                                        Subtitulo, Titulo);
}

void ExibirDemoVendaPasRMDLinha()
{
    TServico<IDemoVendaPasRMDLinha>::Obter().ExibirDemoVendaPasRMDLinha();
}
