#pragma once

// A ticket's discount rows as the ticket writers record them when they store the ticket: the
// amount of each kind the line was priced with, under the ticket's key and the header of its first
// discount. The reservation's save and the confirmation's write-out both record them so.

#include "KyDescontoPassagemTS.h"

// The caller sets the connection, the ticket's key and the header; the four amounts come from the
// line (its Desconto... fields), the receipt kept by hand. In the caller's transaction; an amount
// that entered a cash closing is raised.
//     GravarDescontosPassagem({.Connection = &c, .Empresa = ..., .DataHoraGravacao = ...}, linha);
template <typename Linha> void GravarDescontosPassagem(TKyDescontoPassagem Passagem, const Linha& l)
{
    Passagem.ReciboManual = true;
    Passagem.Gravar({{QStringLiteral("Recurso"), l.DescontoRecurso},
                     {QStringLiteral("Efetivo"), l.DescontoEfetivo},
                     {QStringLiteral("Autorizado"), l.DescontoAutorizado},
                     {QStringLiteral("Limite"), l.DescontoLimite}});
}
