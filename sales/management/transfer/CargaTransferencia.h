#pragma once

// What the transfer wizard checks before it writes, without its widgets: the parameters page's
// model checks, the first ticket read and judged against the rights and time windows, the room left
// in its printed-form range, each seat the user marks on the schedule dialog (category, company,
// delay and the special seats kept for gratuities), and the pairing of the marked seats with the
// consecutive tickets. "Now" is always a section's local moment on the server unless a test sets it.
//
//     TCargaTransferencia c;
//     const std::optional<TPassagemCarregada> p = c.Carregar(chave, digitada, alterarPoltrona, direitos);
//     c.VerificarMarcacao(*p, marcacao, direitos);                 // OnMarcarPoltrona
//     const auto pares = TCargaTransferencia::Parear(digitada, bilhete, marcacoes);  // OnConfirmar

#include "ChavePassagem.h"
#include "Currency.h"
#include "DateTime.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace transferenciaPassagem {

// The rights the wizard reads (each held when its action is enabled).
struct TDireitosCarga {
    bool NaoEmbarcada = false;         // actMarcarPassagemNaoEmbarcada
    bool EmAberto = false;             // actMarcarPassagemEmAberto
    bool Vencida = false;              // actMarcarPassagemVencida
    bool EstadualAposEmbarque = false; // actDesmarcarTransferirPassEstAposHorEmb
    bool LimiteTempoExcedido = false;  // actDesmarcarPassagemLimiteTempoExcedido
    bool EmpresaDiferente = false;     // actTransferirPassagemEmpresaDiferenteImpresso
    bool ForaPrazo = false;            // actMarcarPassagemIdosoDeficienteForaPrazo (visible and enabled)
};

// The first ticket as the wizard keeps it after its checks.
struct TPassagemCarregada {
    int Id = 0;
    QString CodLin{}, Sentido{}, TipoBilh{}, Categ{}, Poltrona{};
    QString Origem_Codigo{}, Origem_Nome{}, Destino_Codigo{}, Destino_Nome{};
    QString Embarque_Codigo{}, Embarque_Nome{}, Desembarque_Codigo{}, Desembarque_Nome{};
    TDateTime Embarque{}; // Viagem + HorPart
    TDateTime HorInic{};  // the departure time at the line's start
    Currency Tarifa{};
    bool Gratuito = false;
    bool Idoso = false;      // free "11"
    bool Jovem = false;      // free "10"
    bool Deficiente = false; // free "06"
    bool Federal = false;    // boarding and alighting in different states
};

// The seat about to be marked: the dialog's chosen departure and its counts before this seat.
struct TMarcacaoTransferencia {
    QString Empresa{};          // the parameters' company
    QString Empresa_Codigo{};   // the departure's
    QString Categoria_Codigo{}; // the departure's
    QString Linha_Codigo{};
    QString Sentido{}; // "Ida"/"Volta"
    TDateTime DataHoraSaida{};
    TDateTime DataHoraViagem{};
    TDateTime DataHoraInicial{};
    int PoltronaEspecialIdoso = 0;
    int PoltronaEspecialJovem = 0;
    int PoltronaEspecialDeficiente = 0;
    QString Embarque_Codigo{}; // the dialog's
    QString Agencia_Codigo{};  // the dialog's
    int PoltronasLivres = 0;
    int MarcacoesNovas = 0;
};

// A new marking of the dialog, and the record the wizard shows and the commit reads.
struct TMarcacaoNova {
    int Poltrona = 0;
    int Semaforo_Id = 0;
};
struct TPassagemPareada {
    int Id = 0;
    int Bilhete = 0;
    int Poltrona = 0;
    int Semaforo_Id = 0;
    QString Passageiro_Nome{}, Passageiro_Telefone{}, Passageiro_Identidade{}, Passageiro_OrgaoExpedidor{};
};

class TCargaTransferencia {
public:
    // The warning question (Yes goes on); the local moment of a section. Unset: the message box and
    // the section's clock on the server.
    std::function<bool(const QString& Texto)> Perguntar;
    std::function<TDateTime(const QString& Seccionamento_Codigo)> Agora;

    // The parameters page's model checks in their places: tourism after the model, the sales
    // terminals' reservation after the series, BP-e, voucher and contingency after the number.
    static void VerificarModelo(const QString& Modelo);
    static void VerificarReserva(const QString& Modelo, const QString& Serie);
    static void VerificarModeloEspecial(const QString& Modelo);
    // A ticket of a sale not yet confirmed is refused.
    static void VerificarVendaPendente(const TChavePassagem& Digitada);
    // A voucher reservation holds the ticket: its itinerary may not change.
    static bool ReservaVoucher(const TChavePassagem& Chave);

    // The first ticket (situation "N") and its checks in order; none when the configured-boarding
    // question was answered No. Chave as stored, Digitada as typed (for the messages).
    std::optional<TPassagemCarregada> Carregar(const TChavePassagem& Chave, const TChavePassagem& Digitada,
                                               bool AlterarPoltrona, const TDireitosCarga& Direitos) const;

    // How many seats may be marked: one to change the itinerary, else the numbers left in the
    // printed-form range from the first ticket on, at most 10 (0 or less: no bound).
    static int MaxMarcacao(const TChavePassagem& Digitada, int BilheteInicial, bool AlterarItinerario);

    // The checks of one seat before the dialog holds it.
    void VerificarMarcacao(const TPassagemCarregada& Passagem, const TMarcacaoTransferencia& Marcacao,
                           const TDireitosCarga& Direitos) const;
    // On confirmation: the special seats of a gratuity counted again with the new markings.
    static void VerificarQuota(const TPassagemCarregada& Passagem, const TMarcacaoTransferencia& Marcacao);

    // The new markings in ascending seat order paired with the first ticket and the numbers after
    // it; every ticket must be marked, not excess baggage, and board and alight where the first does.
    static std::vector<TPassagemPareada> Parear(const TChavePassagem& Digitada, int BilheteInicial,
                                                std::vector<TMarcacaoNova> Marcacoes);

private:
    TDateTime AgoraEm(const QString& Seccionamento_Codigo) const;
};

} // namespace transferenciaPassagem
