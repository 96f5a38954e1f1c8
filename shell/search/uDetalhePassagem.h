#pragma once

// The ticket-detail screen of ticket management, which every screen that lists tickets opens on
// one of its rows. Ticket management registers its implementation at start; until it does, a
// caller's command is hidden and disabled:
//   VincularServico<IDetalhePassagem>(navPassagemDetalhes);
//   TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem({.Codigo = ..., .Bilhete = ...});
// The ticket is named by the shell's one ticket key (company code, model, series, number).

#include "ChavePassagem.h"
#include "uServicos.h"

#include <QString>

class DataSet;
class QAbstractButton;

class IDetalhePassagem {
public:
    static constexpr const char* NaoRegistrado = "A consulta de detalhes da passagem não está disponível.";
    virtual ~IDetalhePassagem() = default;
    // Shows the ticket-detail screen with the keys given (an empty one left empty) and, when all
    // four are given, looks the ticket up; an error of the look-up reaches the caller.
    virtual void AbrirDetalhePassagem(const TChavePassagem& Passagem) = 0;
};

// The ticket of a list's current row, by the list's names of the four key columns.
struct TColunasPassagem {
    const char* Codigo = "Codigo";
    const char* Modelo = "Modelo";
    const char* Serie = "Serie";
    const char* Bilhete = "Bilhete";
};
void AbrirDetalhePassagemDaLinha(const DataSet& Linha, const TColunasPassagem& Colunas = {});

// A list's "Detalhes" button: offered while the ticket detail is registered and, under a main
// window, shown while its item mniConsDetalhePassagem is shown and enabled while it is enabled
// (the user's right to the ticket detail).
void VincularDetalhePassagem(QAbstractButton* Botao);
