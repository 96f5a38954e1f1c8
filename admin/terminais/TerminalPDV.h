#pragma once

// The point-of-sale terminals apart from their screens: the sealed situation history, the
// duplicate test of the registry and a terminal deleted with what hangs on it.
//
// Each situation row carries a seal the point-of-sale side checks: the SHA-256, in 64 lower-case
// hexadecimal digits, of the UTF-8 text "terminal|situation|user|yyyy-mm-dd hh:mm:ss:zzz|" followed
// by the installation's seal constant. The constant is a protected setting of the workstation
// (ChaveConfigSeloTerminal), never shown or logged; without it no situation is written.

#include "DateTime.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyZReadOnlyQuery;

// The workstation setting that holds the seal constant, protected.
extern const QString ChaveConfigSeloTerminal;
// The constant in plain text; empty when it is not set (or cannot be read on this account).
QString ChaveSeloTerminal();
// Keeps the constant protected in the workstation's settings.
void GravarChaveSeloTerminal(const QString& Constante);

// The text a situation's seal is made of (before the constant).
QString TextoSeloSituacao(int SeccionamentoPdv_Id, const QString& Situacao, int Usuario_Id, TDateTime Momento);
// The seal of the text with the constant given, or with the installation's (refused when unset).
QString GerarChaveSistema(const QString& Texto, const QString& Constante);
QString GerarChaveSistema(const QString& Texto);

// Appends the situation ("Ativo" or "Inativo") of the terminal, stamped and sealed with the
// server's moment and the user. The terminal's row is locked while its newest situation is read
// and the new one written, so two workstations never both append the same situation; the same
// situation as the current one raises "Esta situação já está ativa.".
void AdicionarSituacaoTerminal(SqlConnection& Conexao, int SeccionamentoPdv_Id, const QString& Situacao,
                               const QString& Observacao, int Usuario_Id);
// The 15 newest situations of the terminal, oldest first: DataHoraRegistro, Usuario, Situacao,
// Observacao.
std::unique_ptr<TKyZReadOnlyQuery> HistoricoSituacoesTerminal(SqlConnection& Conexao, int SeccionamentoPdv_Id);

// Another terminal of the section with that name (any row but Id's).
bool TerminalDuplicado(SqlConnection& Conexao, int Seccionamento_Id, const QString& Terminal, int Id);
// The printer name of the terminal's first product printer; empty when it has none.
QString ImpressoraTerminal(SqlConnection& Conexao, int SeccionamentoPdv_Id);
// The question before a terminal with printers is deleted.
QString PerguntaExcluirTerminal(const QString& Impressora);
// The terminal's version history and printers, in the caller's transaction (the terminal's own
// delete).
void ExcluirDetalhesTerminal(SqlConnection& Conexao, int SeccionamentoPdv_Id);
