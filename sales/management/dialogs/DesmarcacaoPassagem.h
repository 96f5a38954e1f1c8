#pragma once

// Taking a sold ticket off its trip: open (trip, its company and the seat cleared) or not boarded
// (only the seat cleared), under the time windows of three parameters and six rights, with the
// linked gratuity following its principal, and one history text per ticket. The questions and the
// elderly passenger's reason are asked in a first pass before the transaction opens; inside it the
// rows are read again under lock and every check runs once more on what they hold then, so no box
// waits while a row is locked and a change made meanwhile by another workstation is not written over.

#include "ChavePassagem.h"
#include "DateTime.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TKyZReadOnlyQuery;

namespace dialogosPassagem {

// The rights the unmarking reads (each held when its action is enabled).
struct TDireitosDesmarcacao {
    bool Cobrador = false;             // actDesmarcarPassagemCobrador
    bool Vencida = false;              // actMarcarPassagemVencida
    bool LimiteTempoExcedido = false;  // actDesmarcarPassagemLimiteTempoExcedido
    bool EstadualAposEmbarque = false; // actDesmarcarTransferirPassEstAposHorEmb
    bool JaRemarcada = false;          // actDesmarcarPassagemJaRemarcada
};

struct TPedidoDesmarcacao {
    TChavePassagem Chave;    // as stored
    TChavePassagem Digitada; // as typed, for the messages
    bool NaoEmbarcada = false;
    TDireitosDesmarcacao Direitos;
};

class TDesmarcacaoPassagem {
public:
    TDesmarcacaoPassagem();
    ~TDesmarcacaoPassagem();
    TDesmarcacaoPassagem(TDesmarcacaoPassagem&&) noexcept;
    TDesmarcacaoPassagem& operator=(TDesmarcacaoPassagem&&) noexcept;

    // A warning question (Yes goes on); the elderly passenger's reason (none: cancelled); the local
    // moment of a section. Unset: the message boxes, the reason dialog and the section's clock on the
    // server.
    std::function<bool(const QString& Texto)> Perguntar;
    std::function<std::optional<QString>()> Motivo;
    std::function<TDateTime(const QString& Seccionamento_Codigo)> Agora;

    // The model checks of the parameters page: tourism and reservation models first, then (after the
    // series and the number) the kinds that are unmarked elsewhere; "CONEXAO" passes.
    static void VerificarModelo(const QString& Modelo);
    static void VerificarModeloEspecial(const QString& Modelo);
    // A reservation of a web voucher holds the ticket.
    static bool ReservaWeb(const TChavePassagem& Chave);
    // A section that may not unmark.
    static void VerificarSeccionamento(const QString& Seccionamento_Codigo);

    // The ticket shown on the second page (situation "N"), refused when it is not marked, already
    // not boarded, or a collector's without the right.
    void Carregar(const TChavePassagem& Chave, const TChavePassagem& Digitada, bool Cobrador);
    TKyZReadOnlyQuery* QPassagem() const { return m_passagem.get(); }

    // The unmarking of the ticket and of its linked gratuity, one transaction.
    void Desmarcar(const TPedidoDesmarcacao& Pedido);

private:
    struct TLida;
    struct TRespostas;
    std::optional<TLida> Ler(const TChavePassagem& Chave, bool Travar) const;
    std::optional<TLida> Vinculada(int Passagem_Id, bool Travar) const;
    void Verificar(const TLida& P, const TPedidoDesmarcacao& Pedido, TRespostas& Respostas, bool Repetindo) const;
    void Gravar(const TLida& P, const TPedidoDesmarcacao& Pedido, const QString& Motivo, TDateTime Servidor) const;
    TDateTime AgoraEm(const QString& Seccionamento_Codigo) const;

    std::unique_ptr<TKyZReadOnlyQuery> m_passagem;
};

} // namespace dialogosPassagem
