#pragma once

// The cancel of a seat reservation: its row read by the four keys whatever its situation, the
// rights of the agency that issued it, and the cancel itself (situation "C" and the history text in
// one transaction). Only a reservation still open is cancelled: one that a transfer substituted or
// another workstation cancelled meanwhile changes nothing and answers "Nenhum registro encontrado.".

#include "ChavePassagem.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

namespace dialogosPassagem {

// The rights the cancel reads (each held when its action is visible and enabled).
struct TDireitosCancelamento {
    bool OutraAgencia = false; // actCancelarReservaOutraAgencia
    bool Web = false;          // actCancelarReservaWeb
};

class TCancelamentoReserva {
public:
    // The reads and the cancel go through the data module's write connection, where the history is
    // written.
    TCancelamentoReserva();
    ~TCancelamentoReserva();

    // QReserva opened for the key; "Nenhum registro encontrado." when no row has it.
    void Carregar(const TChavePassagem& Chave);
    TKyZReadOnlyQuery* QReserva() const { return m_reserva.get(); }
    // A row is loaded and its situation is "Normal".
    bool PodeConfirmar() const;

    // The agency checks before the question: another agency's reservation, then the web agency's.
    void VerificarDireitos(const TDireitosCancelamento& Direitos, const QString& Seccionamento_Codigo,
                           const QString& AgenciaWEB) const;
    // Situation "C" and the four-line history text of the loaded reservation, in one transaction.
    void Cancelar();

private:
    std::unique_ptr<TKyZReadOnlyQuery> m_reserva;
};

} // namespace dialogosPassagem
