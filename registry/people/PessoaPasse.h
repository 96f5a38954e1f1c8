#pragma once

// The rules of a pass that need no screen. A pass is edited while pending and frozen by its
// confirmation; from then on only its situation changes. Every check here that guards a write
// reads the stored rows under a lock, in the caller's transaction when one is open, so two
// workstations cannot both pass it: the number within the institution behind the institution's
// row, the periods and situations of a pass behind the pass's row.

#include "Variant.h"
#include "Vigencias.h"
#include "uLigarCodigo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SqlConnection;

// The situations of a pass, in the order the situation dialog lists them.
QStringList SituacoesPasse();

// The persons the parameter "PasseInstituicaoPermitida" lists, a comma-separated list of ids.
// Each part must be a whole number, else the parameter is refused naming it; an empty value
// lists nobody.
QList<int> InstituicoesPermitidasPasse(const QString& Valor);
// The condition that keeps those persons ("Pessoa.Id IN (...)"), built from the parsed numbers
// only; with nobody listed, a condition no person meets.
QString FiltroInstituicoesPermitidasPasse(const QString& Valor);

// Refuses an operation on a pass that is not there ("Nenhum registro encontrado.") or is
// confirmed ("Este registro já foi confirmado."), by its stored row read under a lock.
void VerificarPasseEditavel(SqlConnection& Conexao, int Passe_Id);

// The save's check of the number: refused while another confirmed pass of the institution with
// that number, whose newest situation is not "Cancelado", has a period not cancelled that covers
// the database's current date. Passe_Id is null for a pass being inserted.
void VerificarNumeroPasse(SqlConnection& Conexao, const Variant& Passe_Id, const QString& Numero, int Instituicao_Id);

// What a confirmation needs: a validity period and the states the pass may be used in.
void VerificarConfirmacaoPasse(SqlConnection& Conexao, int Passe_Id);

// Refuses a period that shares a day with another period of the pass that is not cancelled (a
// missing start counts as 0001-01-01, a missing end as 9999-12-31; the bounds are inclusive).
// Vigencia_Id is the period itself when it is being changed, null for a new one.
void VerificarVigenciaPasse(SqlConnection& Conexao, int Passe_Id, const Variant& Vigencia_Id,
                            const Variant& DataInicial, const Variant& DataFinal);

// Refuses a state of the pass that still has one of the pass's sections.
void VerificarExclusaoUFPasse(SqlConnection& Conexao, int Passe_Id, int UF_Id);

// A section of the pass must lie in one of its states: the pass without any is refused with the
// message a section outside them gets too (MsgTrechoForaDasUFs).
QString MsgTrechoForaDasUFs();
void VerificarUFsParaTrecho(SqlConnection& Conexao, int Passe_Id);
// The condition of the section search: the sections whose locality lies in one of the pass's states.
QString FiltroSeccionamentosDoPasse(int Passe_Id);

// The checks of a new situation asked for by the user: the pass must be confirmed and its current
// situation not "Cancelado".
void VerificarNovaSituacaoPasse(SqlConnection& Conexao, int Passe_Id);
// Appends a situation with the server's date and time and the user, refusing the one that is
// current already (ignoring letter case); with SoConfirmado the checks above run first, in the
// same transaction.
void IncluirSituacaoPasse(SqlConnection& Conexao, int Passe_Id, const QString& Situacao, const QString& Obs,
                          int Usuario_Id, bool SoConfirmado);

// Back to pending: true when the pass was confirmed and is pending now; nothing for a pending one.
bool VoltarPassePendente(SqlConnection& Conexao, int Passe_Id);

// The institution and the beneficiary of the pass screens' parameters, typed by id: the person's
// name ({Nome}), none when nobody has that id; an institution is a legal person. A text that is
// not a whole number finds nobody. Read on the main connection.
extern const char* const SMsgInstituicaoPasse;  // "Instituição não cadastrada ou indisponível: %s"
extern const char* const SMsgBeneficiarioPasse; // "Beneficiário não cadastrado ou indisponível: %s"
std::optional<QStringList> ProcurarInstituicaoPasse(const Variant& Id);
std::optional<QStringList> ProcurarBeneficiarioPasse(const Variant& Id);
// Their searches: "Localizar instituição" over the legal persons, "Localizar beneficiário" over
// everyone, without the registry's button; the pick's id and {Nome}.
std::function<std::optional<TKyEscolhaCodigo>()> BuscarInstituicaoPasse();
std::function<std::optional<TKyEscolhaCodigo>()> BuscarBeneficiarioPasse();
