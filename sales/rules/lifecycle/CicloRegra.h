#pragma once

// The life cycle every rule registry shares (discount rules, coupons, dynamic pricing, cashback, the
// sale configurations), without a screen: a rule is a master row with detail lists, frequencies of
// sale dates and trip dates with their periods, and a situation history. A pending rule may be
// changed; "Confirmar" checks it and freezes it, "Voltar pendente" opens it again; each step and the
// creation append a situation row. A registry gives its row of points of variation; the rest is
// here. Each write runs in one transaction that locks the rule's row first, so a check and the
// write it guards cannot be passed by two workstations at once.

#include "Vigencias.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class SqlConnection;

// What a registry fills in; every other step and text is the same for all.
struct TVariacaoRegra {
    // The rule table (key Id, flag Confirmado), its situation table and the column of both its
    // situations and its lists naming the rule.
    const char* TabelaRegra = nullptr;
    const char* TabelaSituacao = nullptr;
    const char* ColunaRegra = nullptr;
    // The frequency link tables of sale dates and trip dates (none: the registry keeps no such kind).
    const char* FrequenciaVenda = nullptr;
    const char* FrequenciaViagem = nullptr;
    // "Falta informar a frequência do ... e respectiva vigência."
    const char* MsgSemFrequencia = nullptr;
    // The refusal of trip-date frequencies none of which has a period, where the registry words it
    // otherwise than SMsgFrequenciaViagem.
    const char* MsgSemFrequenciaViagem = nullptr;
    // The confirmation question, and the wait text of "Voltar pendente".
    const char* PerguntaConfirmar = nullptr;
    const char* EsperaVoltarPendente = "Aguarde enquanto o sistema processa os dados...";
    // The note of the confirmation's situation row, when the registry words it otherwise than
    // "Confirmou o registro".
    const char* ObsConfirmou = nullptr;
    // Whether the confirmation appends a situation row at all.
    bool SituacaoConfirmar = true;
    // Whether "Cancelar" of the period lists cancels the period.
    bool CancelarVigencia = true;
    // The situation rows hold only their note, with the moment DataHoraRegistro (the agency
    // registries' situation tables), rather than a situation with its date and time.
    bool SituacaoSoObs = false;
    // The registry's lists (tables with ColunaRegra), deleted with the rule in this order.
    std::vector<const char*> Listas = {};
    // The registry's own confirmation checks, on the locked rule, before the frequency checks (after
    // the rule's presence and state).
    std::function<void(SqlConnection&, int Regra_Id)> VerificarAntesFrequencias = {};
    // The registry's own confirmation checks, on the locked rule, after the common ones.
    std::function<void(SqlConnection&, int Regra_Id)> VerificarConfirmacao = {};
    // A step of the registry's own after the confirmation's situation row.
    std::function<void(SqlConnection&, int Regra_Id)> DepoisConfirmar = {};
    // The registry's own steps of "Voltar pendente", in its transaction.
    std::function<void(SqlConnection&, int Regra_Id)> VoltarPendente = {};
    // The situation words of creation, confirmation and return to pending and the creation's note,
    // where the registry words them otherwise than "Normal" and "Sistema"; and whether a situation
    // row holds one date-time column the table fills (DataHoraRegistro) instead of a date and a time.
    const char* SituacaoCriacao = nullptr;
    const char* SituacaoConfirmada = nullptr;
    const char* SituacaoPendente = nullptr;
    const char* ObsCriacao = nullptr;
    bool SituacaoDataHora = false;
};

// The variation's words, or the common ones.
QString SituacaoCriacaoRegra(const TVariacaoRegra& V);
QString SituacaoConfirmadaRegra(const TVariacaoRegra& V);
QString SituacaoPendenteRegra(const TVariacaoRegra& V);
QString ObsCriacaoRegra(const TVariacaoRegra& V);

// The common texts.
extern const QString SMsgRegraNenhumRegistro; // "Nenhum registro encontrado."
extern const QString SMsgRegraConfirmada;     // "Este registro já foi confirmado."
extern const QString SMsgRegraNaoConfirmada;  // "Este registro não foi confirmado."
extern const QString SMsgFrequenciaViagem;    // "Frequência viagem!\rFalta informar ..."
extern const QString SSituacaoNormal;         // "Normal"
extern const QString SObsCriacao;             // "Sistema"
extern const QString SObsConfirmou;           // "Confirmou o registro"
extern const QString SObsVoltouPendente;      // "Voltou pendente o registro"
extern const QString SPerguntaVoltarPendente; // "Voltar este registro pendente?"

// The rule's Confirmado flag as stored now (no lock); "Nenhum registro encontrado." without one.
int ConfirmadoRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id);
// Locks the rule's row, in the caller's transaction; its Confirmado flag, or "Nenhum registro
// encontrado." when there is none.
int BloquearRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id);
// The freeze inside a write: the rule locked and refused when confirmed ("Este registro já foi
// confirmado."). In the caller's transaction when one is open.
void VerificarRegraPendente(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id);

// Appends a situation row with the server's date and time and the user, bound.
void IncluirSituacaoRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id, const QString& Situacao,
                          const QString& Obs, int Usuario_Id);

// The confirmation's checks in their order, on the locked rule: none, already confirmed, no
// sale-date frequency with a period (cancelled ones counted), trip-date frequencies none of which
// has a period, then the registry's own.
void VerificarConfirmacaoRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id);
// Confirms in one transaction: the checks again on the locked rule, the situation "Confirmou o
// registro", the registry's further step, the flag written from 0 to 1 (and audited); any failure
// leaves neither. A deadlock starts it over.
void ConfirmarRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id, int Usuario_Id);
// Back to pending in one transaction: the locked rule must be confirmed ("Este registro não foi
// confirmado."), the flag written to 0 (and audited), the registry's own steps, the situation
// "Voltou pendente o registro"; any failure rolls all of it back and is raised.
void VoltarPendenteRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id, int Usuario_Id);

// Everything that hangs on a pending rule, set-based, in the caller's transaction when one is open:
// its lists, its frequencies of both kinds with their periods, cancellations and Frequencia rows,
// and its situations. The rule's own row is left to the caller. A confirmed rule is refused.
void ExcluirFilhosRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id);

// The periods of one kind of the rule's frequencies as the shell's period list takes them: the
// overlap test spans every frequency of that kind of the rule, whose row is locked.
class TPeriodosRegra {
public:
    TPeriodosRegra(const TVariacaoRegra& V, const char* TabelaFrequencia);
    TPeriodosRegra(const TPeriodosRegra&) = delete;
    TPeriodosRegra& operator=(const TPeriodosRegra&) = delete;
    const TMembroVigencia& Membro() const { return FMembro; }

private:
    QByteArray FTabelaRegra;
    QByteArray FJuncao;
    QByteArray FColuna;
    TMembroVigencia FMembro;
};
