#pragma once

// The seat-marking rules of benefit tickets on the ticket confirmation: free and partial elderly,
// young, student partial, military and promotional-action tickets have special seats per trip,
// quotas, time windows before the departure, state restrictions and seats taken in a fixed order;
// ordinary tickets may not take the last seats kept for gratuities. The rules need no widget: the
// screen hands over the selected trip row of the departure lookup with the lookup's counts, and its
// state (the same TEstadoConfirmacao the write-out reads) to ConsHorarioMarcarPoltrona before each
// seat is marked.

#include "DateTime.h"
#include "GravacaoConfirmacao.h"

#include <QString>

// What one seat marking is judged on.
struct TMarcacaoPoltrona {
    // The selected trip row of the departure lookup (the connection leg's row for a connection).
    QString Sentido; // "Ida" or "Volta"
    QString Linha_Codigo;
    QString Categoria_Codigo;
    TDateTime DataHoraViagem;  // boarding at the boarding stop
    TDateTime DataHoraSaida;   // departure at the first stop (the tickets' Saida and HorInic)
    TDateTime DataHoraInicial; // start of the trip
    QString Empresa_Codigo;
    int Viagem_Id = 0;
    int Conexao_Id = 0; // > 0: a connection row
    int PoltronaEspecialIdoso = 0;
    int PoltronaEspecialJovem = 0;
    int PoltronaEspecialDeficiente = 0;
    // The identified special seats, two digits each, one after the other.
    QString PoltronaEspecialIdosoIdent;
    QString PoltronaEspecialJovemIdent;
    QString Embarque_Codigo;
    QString Desembarque_Codigo;

    // The lookup's counts when the seat is about to be marked.
    int MarcacoesNovas = 0; // markings of kind "Nova" already on the trip
    int PoltronasLivres = 0;
    int QtdPoltronaIdosoIdentDisp = 0;
    int QtdPoltronaJovemIdentDisp = 0;
    int QtdPoltronaAcaoPromocionalIdentDisp = 0;
    int PoltronaSelecionada = 0;
};

struct TMarcacaoPoltronaResultado {
    // The young ticket was turned into a partial one (the 50 % question answered Yes): the screen
    // sets its TipoBilheteJovemParcial.
    bool JovemParcial = false;
};

class TRegrasMarcacao {
public:
    // The rules in order. Returns when the seat may be marked (the screen then moves its
    // printed-form number on for the next seat); a refusal raises its message, and No to the 50 %
    // question raises the silent abort. "Now" is always a section's local time on the server. Of
    // the state it reads the kind, the ticket-type predicates, the parameters page's company,
    // model and series, the form's subtype, the contract, the agency and the promotional type.
    static TMarcacaoPoltronaResultado ConsHorarioMarcarPoltrona(const TMarcacaoPoltrona& Dados,
                                                                const TEstadoConfirmacao& Estado);

    // Identified special seats must be taken before the others: raises while the seat is not one
    // of the identified seats still to be taken.
    static void VerificarPoltronaIdentificada(const TMarcacaoPoltrona& Dados, const TEstadoConfirmacao& Estado,
                                              int Poltrona);
};
