#pragma once

// The write-out of the ticket confirmation screen: every ticket line of the screen stored in one
// transaction on the write connection (the new ticket or the marking of a stored one, the seat
// check before each write, the replaced reservations, the sale with its settlement plans, the
// per-ticket discounts, events, history and log rows), then the payment of the sale. The screen
// asks its question, shows the wait window and hands over its lines and its state; nothing here
// needs a widget beyond the library's message routines, which tests answer.
//
//     TEstadoConfirmacao estado = ...;            // what the screen holds
//     TGravacaoConfirmacao gravacao;
//     const TResultadoGravacao r = gravacao.Gravar(cdsPassagem, estado, [&](int feitas, int total) {
//         espera.Update(false);
//         return !espera.Canceled();
//     });

#include "DateTime.h"
#include "uRegistros.h"

#include <QString>

#include <functional>
#include <vector>

class DataSet;

// What the screen is opened for.
enum TConfirmarTipo {
    ctConfirmacao,     // a ticket written by hand on a printed form
    ctVenda,           // the sale of a reservation flow
    ctBPeContingencia, // a contingency sale with a reserved BP-e number
};

// The service kind the screen's caller gives; with the ticket-type list it decides the ticket type.
enum TTipoAtendimento {
    ctNormal,
    ctRequisitada,
    ctIdosoGratuito,
    ctIdosoParcial,
    ctClienteDesconto,
    ctJovem,
    ctMilitar,
    ctALP,
    ctWeb,
    ctTelevenda,
    ctEstudanteParcial,
    ctAcaoPromocional,
};

// The state of the screen the write-out reads (and the sale id it writes back).
struct TEstadoConfirmacao {
    TConfirmarTipo ConfirmarTipo = ctConfirmacao;
    TTipoAtendimento TipoAtendimento = ctNormal;

    // The printed form in use; Utilizado says a stored ticket's form was already used, which
    // sends a stored row down the marking path.
    TImpresso Impresso;
    // The sale given by the caller (the sale kind's, or 0); a contingency sale takes the sale it
    // went into. The confirmation kind leaves it as given: its run's sale is in the result.
    int Venda_Id = 0;
    // Contingency: the issuing agency chosen in the main menu (section code).
    QString AgenciaEmitente;
    // Contingency with ctALP: the voucher line the tickets are issued for.
    int AlpPassagem_Id = 0;
    // A contract customer's itinerary (requisitioned tickets).
    TContrato Contrato;
    // An authorised courtesy: its authorisation, used once by the ticket written.
    TCortesiaAutorizacao DadosCortesia;
    bool PassagemCortesiaAutorizada = false;
    // A gratuity linked to the ticket and whether the user chose to confirm it too.
    int PassagemVinculada_Id = 0;
    bool PassagemVinculada_Gravar = false;
    // The ticket-type code of the chosen promotional action.
    QString VendaBilhete_TipoBilhete;
    // Contingency: the last reserved series and number (the screen's; each line's key holds its own).
    TBPeContingencia BPeContingencia;

    // The parameters page.
    QString Empresa_Codigo;     // edtEmpresa_Codigo
    QString Modelo;             // edtModelo, as validated ("CONEXÃO" already "CONEXAO")
    QString Serie;              // edtSerie
    QString Agencia_Codigo;     // edtAgencia_Codigo: the issuing agency of a manual ticket
    TDateTime DataVenda;        // edtPassagem_DataVenda
    QString Agente_CodigoZVD;   // edtAgente_CodigoZVD
    bool AgenteEditavel = true; // the agent field is editable (not a tourism agency)
    QString TipoBilhete;        // the text of cbxTipoBilhete
    bool TipoBilheteJovemParcial = false;

    // The schedule-and-seat dialog.
    QString ConsHorario_Agencia;      // its agency edit
    TDateTime ConsHorario_DataViagem; // its travel date (zero: not set)
    bool PodeSobreporReserva = false; // the seat map's current setting
    QString TipoAproveitamento;       // the seat map's seat reuse kind
    bool LinhaConexao = false;        // the selected row is a connection (Conexao_Id > 0)

    // The ticket-type predicates: the list's text (ignoring case) or the service kind.
    bool Jovem() const;
    bool Militar() const;
    bool IdosoGratuito() const;
    bool IdosoParcial() const;
    bool Idoso() const { return IdosoGratuito() || IdosoParcial(); }
    bool Cortesia() const;
    bool EstudanteParcial() const;
    bool AcaoPromocional() const;
    // Tickets that take no number of the printed-form sequence and open no sale.
    bool SemSequencia() const;
};

// One ticket row the write-out stored, in the order of the lines (seat order).
struct TPassagemGravada {
    int Id = 0;
    // Position of its line in the screen's dataset (RecNo, from 1).
    int Linha = 0;
    QString Empresa;
    QString Modelo;
    QString Serie;
    QString Bilhete;
    int Poltrona = 0;
};

struct TResultadoGravacao {
    std::vector<TPassagemGravada> Passagens;
    // The sale the tickets went into (0: none), and whether this run opened or extended it.
    int Venda_Id = 0;
    bool VendaMovimentada = false;
    // The payment step ran and the sale is confirmed; false when it did not run or the user
    // cancelled it (the sale stays open and the screen offers it again on closing).
    bool VendaConfirmada = false;
};

// Called after each line with the lines done and the total; false stops the write (rolled back).
using TProgressoGravacao = std::function<bool(int Feitas, int Total)>;

class TGravacaoConfirmacao {
public:
    // Stores every line of Passagens (the fields of the screen's ticket lines) as the state says,
    // in one transaction; on any refusal, error or cancel nothing is stored and the refusal is
    // raised (a cancel as the silent abort). After the commit: the payment of a contingency sale,
    // or in the confirmation kind the question "Deseja continuar confirmando?" and the payment
    // on No; a Cancel in the payment leaves the tickets stored and the sale open. The dataset's
    // current record is kept.
    TResultadoGravacao Gravar(DataSet& Passagens, TEstadoConfirmacao& Estado, const TProgressoGravacao& Progresso = {});

    // The payment of a sale: cash confirms it; other means hand it to the card-terminal program
    // and confirm it once the settlement row exists; the choice is asked again until then. A
    // Cancel in the choice leaves the sale open, says so once and raises the silent abort.
    void ReceberVenda(int Venda_Id, const TEstadoConfirmacao& Estado);
};
