#pragma once

// The express parcel as every parcel screen reads it: the kinds of movement, the rights and
// parameter the screens consult, the openers' names, and the one derivation of a parcel's state
// from the rows that exist (no column stores it).
//
//     const auto estado = encomendaModelo::Estado({confirmada, saida, entrada, retirada, devolucao});
//     grid row "Histórico" = encomendaModelo::Texto(estado);

#include <QString>

namespace encomendaModelo {

// EncomendaMovimento.Tipo of a dispatch and of a reception.
inline const QString TipoSaida = QStringLiteral("Saída");
inline const QString TipoEntrada = QStringLiteral("Entrada");

// The parameter that shows the parcel menu, and the two catalogue actions that widen a screen.
inline const QString ParametroModulo = QStringLiteral("HabilitarModuloEncomendasExpress");
inline const QString actMostrarEncomendasRetiradas = QStringLiteral("actMostrarEncomendasRetiradas");
inline const QString actEncomendaTodosSeccionamentos = QStringLiteral("actEncomendaTodosSeccionamentos");

// The openers, registered by name with the shell.
inline const QString ExibirEncomendaSaida = QStringLiteral("ExibirEncomendaSaida");
inline const QString ExibirEncomendaEntrada = QStringLiteral("ExibirEncomendaEntrada");
inline const QString ExibirEncomendaEntrega = QStringLiteral("ExibirEncomendaEntrega");
inline const QString ExibirRastrearEncomenda = QStringLiteral("ExibirRastrearEncomenda");
inline const QString ExibirRelEncomendasExpress = QStringLiteral("ExibirRelEncomendasExpress");
inline const QString ExibirCadEncomendaTarifa = QStringLiteral("ExibirCadEncomendaTarifa");
inline const QString ExibirCadEncomendaClienteDesconto = QStringLiteral("ExibirCadEncomendaClienteDesconto");
inline const QString ExibirCadEncomendaDescontoAutorizado = QStringLiteral("ExibirCadEncomendaDescontoAutorizado");
inline const QString ExibirFormCadEncomendaEmbalagem = QStringLiteral("ExibirFormCadEncomendaEmbalagem");
inline const QString ExibirTabelaExpress = QStringLiteral("ExibirTabelaExpress");
inline const QString ExibirConsTarifaEncomenda = QStringLiteral("ExibirConsTarifaEncomenda");

// ---- The state of a parcel

enum class TEstado {
    Indefinido,         // a combination no rule names (a delivery without movements, ...)
    NaoConfirmada,      // Encomenda.Confirmada = 0; overrides every other state
    AgenciaOrigem,      // confirmed, no movement, no delivery
    Despachada,         // a "Saída", no "Entrada", no delivery
    DisponivelEntrega,  // "Saída" and "Entrada", no delivery
    Entregue,           // "Saída", "Entrada" and an EncomendaRetirada row
    CanceladaDevolvida, // an EncomendaDevolucao row; overrides all but NaoConfirmada
};

// The rows that exist for one parcel (movements at any section).
struct TMarcas {
    bool Confirmada = false;
    bool Saida = false;
    bool Entrada = false;
    bool Retirada = false;
    bool Devolucao = false;
};

// The rules in order, a later match replacing an earlier one.
TEstado Estado(const TMarcas& Marcas);

// The tracking texts of the states.
inline const QString SAgenciaOrigem = QStringLiteral("AGÊNCIA ORIGEM");
inline const QString SEmTransito = QStringLiteral("EM TRANSITO");
inline const QString SAgenciaDestino = QStringLiteral("AGÊNCIA DESTINO");
inline const QString SDisponivelEntrega = QStringLiteral("DISPONIVEL PARA ENTREGA");
inline const QString SEntregue = QStringLiteral("ENTREGUE AO DESTINATÁRIO");
inline const QString SCanceladaDevolvida = QStringLiteral("CANCELADA / DEVOLVIDA");
inline const QString SNaoConfirmada = QStringLiteral("ENCOMENDA NÃO CONFIRMADA");

// The state's text; empty for Indefinido. A dispatched parcel reads "EM TRANSITO" here: tracking
// may show SAgenciaDestino instead once the coach should have arrived.
QString Texto(TEstado Estado);

// "SIM" / "NÃO" of the yes/no columns the parcel screens show (confirmed, courtesy, promotional).
inline const QString SSim = QStringLiteral("SIM");
inline const QString SNao = QStringLiteral("NÃO");
inline const QString& SimNao(bool Valor)
{
    return Valor ? SSim : SNao;
}

} // namespace encomendaModelo
