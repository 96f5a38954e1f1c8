#pragma once

// What the seat reservation window does without its widgets: the reservation rows' fields and
// text rules, the checks of a seat before the schedule dialog marks it, and the rows built from
// the confirmed markings after their seat checks and hold stamps. The window hands over what it
// read of the schedule dialog.
//
//     ValidarMarcacaoReserva(marcacao);                 // OnMarcarPoltrona: raises to refuse
//     TMontagemReserva m(*cdsReserva, contexto);
//     m.OnSemaforosAtualizados = [&] { iniciarContagem(); };
//     m.Montar(MarcacoesNovas(marcacoes));              // OnConfirmar

#include "DateTime.h"

#include <QString>

#include <functional>
#include <vector>

class TKyClientDataSet;
struct TMarcacaoLinha;

// The rows' fields with their types, sizes, labels, widths and formats, created empty and open,
// with the passenger's text handlers (upper case, checked on entry).
void CriarCamposReserva(TKyClientDataSet& cdsReserva);
// The passenger's fields, required on the passenger pages and not while the rows are built.
void ExigirPassageiroReserva(TKyClientDataSet& cdsReserva, bool Exigir);
// The document types offered, the first preselected.
const QStringList& TiposDocumentoReserva();

// The seat about to be marked, with the window's limits and the dialog's selected schedule.
struct TMarcacaoReserva {
    // The window's properties.
    bool MarcacaoIdosoParcial = false;
    bool AlpTelevenda = false;
    QString Empresa_Nome;
    QString CategoriaZVD;
    int CategoriaZVD_ValidarPelaReservaAnterior = 0;
    // The selected schedule of the dialog.
    QString Categoria_Codigo;
    QString Horario_Empresa_Nome;
    QString Linha_Codigo;
    QString Sentido; // "Ida" or "Volta"
    TDateTime DataHoraSaida;
    TDateTime DataHoraInicial;
    int PoltronaEspecialIdoso = 0;
    int PoltronaEspecialJovem = 0;
    int PoltronaEspecialDeficiente = 0;
    // The seat map's category, the dialog's agency and its counts before this seat.
    QString Frame_Categoria_Codigo;
    QString Agencia_Codigo;
    int PoltronasLivres = 0;
    int MarcacoesNovas = 0;
};

// The checks in order: the elderly half fare on a category that may not take it, another company
// than the voucher line's, the category against the earlier reservations of the line, and the
// seats kept for gratuities. The first failure raises its message.
void ValidarMarcacaoReserva(const TMarcacaoReserva& Marcacao);

// The default passenger of every new row (used when its name is not blank).
struct TPassageiroReserva {
    QString Nome;
    QString Telefone;
    QString Identidade;
    QString OrgaoExpedidor;
};

struct TContextoReserva {
    QString Agencia_Codigo;           // the dialog's agency
    bool PodeSobreporReserva = false; // the seat map's setting
    TPassageiroReserva Passageiro;
};

class TMontagemReserva {
public:
    TMontagemReserva(TKyClientDataSet& cdsReserva, const TContextoReserva& Contexto);

    // After every seat is checked and its hold stamped, before the first row.
    std::function<void()> OnSemaforosAtualizados;

    // Checks every marking's seat and stamps its hold (a refusal is raised with nothing built and
    // the seats left marked), then empties the rows and adds one per marking, in the order given;
    // ends on the first row, in browse.
    void Montar(const std::vector<TMarcacaoLinha>& Marcacoes);

private:
    TKyClientDataSet& FReserva;
    TContextoReserva FContexto;
};
