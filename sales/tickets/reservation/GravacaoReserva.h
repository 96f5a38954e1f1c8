#pragma once

// The save of a seat reservation: every seat of the reservation window written as one reservation
// row of the legacy ticket table (type "04", model "RESERVA") in one transaction on the write
// connection, with its expiry, its price on a voucher line, the series and number of its agency,
// the older live reservations of the seat substituted, the seat's hold deleted, a log row, the
// caller's hand-over of each row and, on a voucher line, its discounts and the tele-sale's
// passenger. The window asks what needs a window through the callbacks; nothing here needs a
// widget beyond the library's message routines, which tests answer.
//
//     TGravacaoReserva gravacao;
//     const TResultadoReserva r = gravacao.Gravar(*cdsReserva, estado,
//         [&](const TExpiracaoReserva& limites, TDateTime& valor) { return ExecutarDataHoraDlg(...); },
//         [&](int id, int viagem, const QString& embarque, const QString& desembarque) { ... },
//         [&](int feitas, int total) { espera.Update(false); return !espera.Canceled(); });

#include "AssentoVenda.h"
#include "Currency.h"
#include "DateTime.h"
#include "uRegistros.h"

#include <QString>

#include <functional>
#include <vector>

class DataSet;

// One row of the window's cdsReserva, as the save reads it.
struct TReservaLinha : TAssentoVenda {
    int RecNo = 0; // its position in the dataset (from 1)
    QString Passageiro_Nome;
    QString Passageiro_Telefone;
    QString Passageiro_OrgaoExpedidor;
    QString Passageiro_Identidade;
    // A voucher line's prices, set while saving.
    Currency Tarifa;
    Currency Seguro;
    Currency Adicional;
    Currency TaxaEmbarque;
    Currency DescontoRecurso;
    Currency DescontoEfetivo;
    Currency DescontoAutorizado;
    Currency DescontoLimite;
};

// The rows of the dataset in seat order (rows of one seat keep their order); the row in edit is
// posted first, and the current record is kept.
std::vector<TReservaLinha> LerReservas(DataSet& cdsReserva);

// What the save reads of the window and of its schedule dialog.
struct TEstadoReserva {
    bool AlpTelevenda = false;
    int NumAlpTelevenda = 0;
    bool MarcacaoIdosoParcial = false;
    QString Agencia;    // the dialog's agency: the selling agency of every row
    int Horario_Id = 0; // the dialog's selected schedule
    int Conexao_Id = 0; // above 0: the selected row is a connection
    // The dialog's origin, destination, boarding and alighting.
    TItinerarioTarifaDesconto Itinerario;
    TDateTime DataViagem;             // the dialog's travel-date edit; zero when blank
    bool PodeSobreporReserva = false; // the seat map's setting
    bool EhConexao() const { return Conexao_Id > 0; }
};

// The expiry asked of the user, its bounds and what the date and time edits show first. No
// question on a voucher line of a connection: each row expires at its own boarding moment.
struct TExpiracaoReserva {
    bool Perguntar = true;
    TDateTime MinDataHora; // zero: no bound
    TDateTime MaxDataHora; // zero: no bound
    TDateTime Data;        // the date edit's preset (a whole day)
    TDateTime Hora;        // the time edit's preset (hours and minutes)
};

// The bounds of the expiry for the reservation's first row. A plain reservation may be held until
// the schedule's ExpirarReserva minutes before boarding (the boarding section's ExpiraReserva
// when the schedule gives less than 1), from the boarding section's local time on; with the right
// actReservaAteDataHoraViagem until the boarding moment itself. A voucher line's seats are held
// until boarding, neither less nor more. The minutes are taken off through the date-time type.
TExpiracaoReserva LimitesExpiracao(const TEstadoReserva& Estado, const TReservaLinha& Primeira);

// One row written, in the order written (seat order), with its key as stored (model and series
// padded as the ticket table keeps them, the number zero-filled to 10).
struct TReservaGravada {
    int Id = 0;
    int RecNo = 0;
    int Poltrona = 0;
    QString Empresa;
    QString Modelo;
    QString Serie;
    QString Bilhete;
};

struct TResultadoReserva {
    std::vector<TReservaGravada> Reservas;
    // The expiry written (of the last row on a voucher line of a connection).
    TDateTime Expiracao;
};

// Asked once before the transaction starts; true with the value on OK.
using TPerguntaExpiracao = std::function<bool(const TExpiracaoReserva& Limites, TDateTime& Valor)>;
// The caller's hand-over of a row written, inside the transaction (an error rolls everything back).
using TReservaGravarLinha = std::function<void(int Reserva_Id, int ConexaoViagem_Id, const QString& ConexaoEmbarque,
                                               const QString& ConexaoDesembarque)>;
// Called after each row with the rows done and the total; false stops the save (rolled back).
using TProgressoReserva = std::function<bool(int Feitas, int Total)>;

class TGravacaoReserva {
public:
    // Once the expiry is answered, right before the transaction starts (the window shows its wait
    // dialog there).
    std::function<void()> AntesTransacao;

    // Writes every row of cdsReserva as the state says. On any refusal, error or cancel nothing is
    // stored and it is raised (a cancel, of the expiry or of the progress, as the silent abort);
    // the holds stay as they were. After the commit a voucher line's prices are in its rows.
    TResultadoReserva Gravar(DataSet& cdsReserva, const TEstadoReserva& Estado, const TPerguntaExpiracao& Expiracao,
                             const TReservaGravarLinha& OnGravar = {}, const TProgressoReserva& Progresso = {});
};

// The elderly-partial fare of a voucher line: half the fare, rounded once to cents (halves away
// from zero), the value the row stores and its discounts are reckoned on.
Currency TarifaIdosoParcial(Currency Tarifa);
