#pragma once

// The validity periods of the schedule's children (its stops, km/time sets, frequencies,
// restrictions and quotas) handled one way: each member only names its link table, the owner of
// its overlap test, and its grid and navigator. A period is a row of the shared Vigencia table,
// written in the link row's own transaction; the periods of one owner never share a day unless one
// of them is cancelled (for km/time sets and frequencies the owner is the schedule, across all its
// sets or frequencies).
//
//   FVigFrequencia = new TVigenciaHorario(MembroFrequenciaVigencia, dsFrequenciaVigencia,
//                                         [this] { return HorarioAtual(); }, [this] { return Confirmado(); }, this);
//   FVigFrequencia->Descrever();
//   FVigFrequencia->Ligar(grdFrequenciaVigencia, navFrequenciaVigencia);

#include "DateTime.h"
#include "KyMetadata.h"
#include "Variant.h"

#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class SqlConnection;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZDataSet;

// One member of the family.
struct TMembroVigencia {
    // The link table and its column naming the row the period belongs to.
    const char* Tabela;
    const char* ColunaDono;
    // The owner of the overlap test: the table whose row is locked while a period is checked and
    // written, the joins from the link (alias Ligacao) to it and its id column there.
    const char* TabelaSobreposicao;
    const char* JuncaoSobreposicao;
    const char* ColunaSobreposicao;
    // Proposes "Primeira vigência" as the first period's reason.
    bool PrimeiraVigencia;
    // Refuses an end before the start and drops a reason without its date (all but the stop).
    bool VerificarPeriodo;
    // Calls the schedule cache hook after a write of a confirmed schedule (all but the quota);
    // after a cancel only the km/time, frequency and restriction members do.
    bool InvalidarCache;
    bool InvalidarCacheAoCancelar;
};

extern const TMembroVigencia MembroHorarioItemDetalhe;
extern const TMembroVigencia MembroHorarioKmTempoVigencia;
extern const TMembroVigencia MembroFrequenciaVigencia;
extern const TMembroVigencia MembroHorarioRestricaoVigencia;
extern const TMembroVigencia MembroHorarioCotaVigencia;

// Another period of the owner, not cancelled and not the link row Ligacao_Id (null for a new
// one), shares a day with this one (a missing start counting as 0001-01-01, a missing end as
// 9999-12-31, the ends included). One statement on the server.
bool VigenciaSobreposta(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id, const Variant& Ligacao_Id,
                        const Variant& DataInicial, const Variant& DataFinal);
// Locks the owner's row and refuses an overlapping period ("A vigência informada inclui datas que
// já estão em outra vigência."), in the caller's transaction when one is open.
void VerificarVigenciaSobrepostaHorario(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id,
                                        const Variant& Ligacao_Id, const Variant& DataInicial,
                                        const Variant& DataFinal);

// A member dataset with its rules. The dataset's bulk mark (Tag = 1) opens no editor on insert and
// calls no cache hook.
class TVigenciaHorario : public QObject {
    Q_OBJECT
public:
    // DonoSobreposicao gives the current owner of the overlap test (the stop, the schedule, ...);
    // Confirmado whether the schedule is confirmed.
    TVigenciaHorario(const TMembroVigencia& Membro, TKyZDataSet* DS, std::function<int()> DonoSobreposicao,
                     std::function<bool()> Confirmado, QObject* Parent);

    const TMembroVigencia& Membro() const { return FMembro; }
    TKyZDataSet* DS() const { return FDS; }

    // The member's columns in their order, with Detalhes (the stop's boarding details) between the
    // end's reason and the cancellation, and its events.
    void Descrever(std::initializer_list<TKyMetaFieldDef> Detalhes = {});
    // The grid (cancelled rows grey, double click edits or shows), and the navigator's "Nova" and
    // "Cancelar" buttons.
    void Ligar(TKyDBGrid* Grade, TKywwDBNavigator* Navegador);

    // The editor of the current row; VigenciaDataDlg unless another one is given (the stop's).
    std::function<void()> Editor;
    // A member's own checks of a row, after the common ones and before it is written (the quota's).
    std::function<void()> VerificarMembro;

    // "Cancelar": the current period cancelled through the data module, the row re-read.
    void Cancelar();
    bool PodeCancelar() const;
    void AtualizarBotoes();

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

    TKywwNavButton* navCancelar = nullptr;

private:
    void VerificarSalvar();
    void Gravar(int Kind);
    void DepoisGravar(int Kind);
    void Cache();
    void Seguir();
    // Runs Operacao over every row of Donos in bulk mode, the grids frozen and the hourglass up,
    // restoring the owner's row, the grids, the cursor and the mark at the end, also on error.
    void EmLote(TKyZDataSet& Donos, const std::function<void()>& Operacao);

    const TMembroVigencia& FMembro;
    TKyZDataSet* FDS;
    std::function<int()> FDono;
    std::function<bool()> FConfirmado;
    bool FPrimeira = false;
};

// Every period of one link owner (Dono_Id in the member's owner column) deleted with its
// cancellation and its link rows, in the caller's transaction when one is open.
void ExcluirVigenciasDono(SqlConnection& Conexao, const TMembroVigencia& Membro, int Dono_Id);
