#pragma once

// The validity periods of the schedule's children (its stops, km/time sets, frequencies,
// restrictions and quotas) on the shell's period list: each member only names its link table, the
// owner of its overlap test, and its grid and navigator. For km/time sets and frequencies the owner
// is the schedule, across all its sets or frequencies. A write of a confirmed schedule's period
// calls the schedule cache hook as the member says, and the stops and restrictions fill or empty
// their periods in bulk.
//
//   FVigFrequencia = new TVigenciaHorario(MembroFrequenciaVigencia, dsFrequenciaVigencia,
//                                         [this] { return HorarioAtual(); }, [this] { return Confirmado(); }, this);
//   FVigFrequencia->Descrever();
//   FVigFrequencia->Ligar(grdFrequenciaVigencia, navFrequenciaVigencia);

#include "DateTime.h"
#include "uListaVigencias.h"

#include <functional>
#include <optional>

extern const TMembroVigencia MembroHorarioItemDetalhe;
extern const TMembroVigencia MembroHorarioKmTempoVigencia;
extern const TMembroVigencia MembroFrequenciaVigencia;
extern const TMembroVigencia MembroHorarioRestricaoVigencia;
extern const TMembroVigencia MembroHorarioCotaVigencia;

class TVigenciaHorario : public TListaVigencias {
    Q_OBJECT
public:
    // DonoSobreposicao gives the current owner of the overlap test (the stop, the schedule, ...);
    // Confirmado whether the schedule is confirmed.
    TVigenciaHorario(const TMembroVigencia& Membro, TKyZDataSet* DS, std::function<int()> DonoSobreposicao,
                     std::function<bool()> Confirmado, QObject* Parent);

    // "Completar": for each row of Donos (the stops, the restrictions) that has no period at all,
    // cancelled ones counted, a first period from Inicio (to Fim when given), each saved through
    // the checks; the rows saved before a failure stay.
    void Completar(TKyZDataSet& Donos, const TDateTime& Inicio, const std::optional<TDateTime>& Fim);
    // "Limpar": every period of every row of Donos deleted.
    void Limpar(TKyZDataSet& Donos);
    // The two as the buttons run them: "Completar" asks the period ("Completar vigências", the
    // start required and today, the end optional) and, for the stops, the password again; "Limpar"
    // asks "Deseja excluir todas as vigências?" and the password (the password first for the
    // restrictions).
    void CompletarClick(TKyZDataSet& Donos, bool PedirSenha);
    void LimparClick(TKyZDataSet& Donos, bool SenhaPrimeiro);

private:
    // Runs Operacao over every row of Donos in bulk mode, the grids frozen and the hourglass up,
    // restoring the owner's row, the grids, the cursor and the mark at the end, also on error.
    void EmLote(TKyZDataSet& Donos, const std::function<void()>& Operacao);
};
