/*
 * Derives a parcel's state from five flags and turns that state into its tracking text.
 */
#include "EncomendaModelo.h"

namespace encomendaModelo {

TEstado Estado(const TMarcas& m)
{
    // Flags matching no rule keep this value: an Entrada without a Saida stays Indefinido and
    // reads as empty text.
    TEstado estado = TEstado::Indefinido;
    if (!m.Saida && !m.Entrada && !m.Retirada)
        estado = TEstado::AgenciaOrigem;
    if (m.Saida && !m.Entrada && !m.Retirada)
        estado = TEstado::Despachada;
    if (m.Saida && m.Entrada && !m.Retirada)
        estado = TEstado::DisponivelEntrega;
    if (m.Saida && m.Entrada && m.Retirada)
        estado = TEstado::Entregue;
    if (m.Devolucao)
        estado = TEstado::CanceladaDevolvida;
    // Must stay last: an unconfirmed parcel with a Devolucao is first set to CanceladaDevolvida
    // and ends as NaoConfirmada.
    if (!m.Confirmada)
        estado = TEstado::NaoConfirmada;
    return estado;
}

QString Texto(TEstado Estado)
{
    switch (Estado) {
    case TEstado::NaoConfirmada: return SNaoConfirmada;
    case TEstado::AgenciaOrigem: return SAgenciaOrigem;
    case TEstado::Despachada: return SEmTransito;
    case TEstado::DisponivelEntrega: return SDisponivelEntrega;
    case TEstado::Entregue: return SEntregue;
    case TEstado::CanceladaDevolvida: return SCanceladaDevolvida;
    case TEstado::Indefinido: break;
    }
    return {};
}

} // namespace encomendaModelo
