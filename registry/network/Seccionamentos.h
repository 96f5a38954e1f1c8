#pragma once

// What the sections registry keeps and checks apart from its screen: a section's situations, its
// intermediary-company history, the gateway fees a new section receives and their overlap rule,
// the turnstile companies, the details deleted with a section, the card product's token sealed at
// rest, the type rules of the pages and the audit and seat-reservation histories of the popup.
// Each write runs in the caller's transaction when one is open (a post's or a delete's), else in
// its own; checks read under a lock of the section's row in that transaction.

#include "Currency.h"
#include "KyZDataSet.h"
#include "KyZQuery.h"

#include <QString>

#include <memory>

class SqlConnection;

// ---- Types

// The contracts page: "Agência de turismo" or "Agência terceirizada", in any letter case.
bool TipoComContrato(const QString& Tipo);
// The card product's page: "Agência terceirizada", in any letter case.
bool TipoComCartaoKycard(const QString& Tipo);

// ---- Situations ("Normal", "Bloqueada"; the newest row is the current one)

// Appends the situation with the user, refusing "Esta situação já está ativa." when it is the
// current one in any letter case.
void AdicionarSituacaoSeccionamento(SqlConnection& Conexao, int Seccionamento_Id, const QString& Situacao,
                                    const QString& Obs, int Usuario_Id);

// ---- Intermediary company

// For an insert or a change: a history row for the company (its person id) when it is not the
// newest one, stamped with the section's local time; nothing when it is. For a delete: every
// history row of the section goes.
void GravarHistoricoAgenciadora(SqlConnection& Conexao, TUpdateKind Tipo, int Seccionamento_Id,
                                const QString& Seccionamento_Codigo, int Empresa_Pessoa_Id, int Usuario_Id);

// ---- Gateway fees

// One undecided fee for every active "road" gateway not of type "qbx" that the section lacks, in
// the gateways' order, in one statement; a refused insert raises "Problemas ao inserir
// Seccionamento taxa administrativa automático: " and the database's message. Returns the rows made.
int GerarTaxasAdministrativas(SqlConnection& Conexao, int Seccionamento_Id);
// The same for one gateway (nothing when the section has a fee for it).
void InserirTaxaAdministrativa(SqlConnection& Conexao, int Seccionamento_Id, int Gateway_Id);
// Another fee of the section (any row but Id's) for the gateway whose stretch type overlaps
// ("Ambos" overlaps both), read under a lock of the section's row.
bool TaxaAdministrativaSobreposta(SqlConnection& Conexao, int Seccionamento_Id, int Gateway_Id,
                                  const QString& TipoTrecho, int Id);
// The text of the system-log row written before a fee is deleted.
QString TextoExclusaoTaxaAdministrativa(int Id, const QString& Seccionamento_Codigo, const QString& Seccionamento_Nome,
                                        int Gateway_Id, const QString& Gateway_Descricao, const QString& TipoValor,
                                        const Currency& Valor);

// ---- Turnstiles

// Another active link of the company to the section (any row but Id's), read under a lock of the
// section's row; the unique key of active links stands behind it.
bool CatracaAtivaDuplicada(SqlConnection& Conexao, int Seccionamento_Id, int PessoaEmpresa_Id, int Id);

// ---- Deleting a section

// The rows that belong to the section alone and that no screen deletes one by one (situations,
// fees, turnstile links, card link, billing data), in the caller's transaction: the section's own
// delete then stands or falls with the rows of other subsystems that still refer to it.
void ExcluirDetalhesSeccionamento(SqlConnection& Conexao, int Seccionamento_Id);

// ---- The card product's token
//
// Sealed (platform/os/DataProtection) under the installation's token key, which every workstation
// keeps protected in its settings (ChaveConfigTokenKycard); the column never holds it in clear.

extern const QString ChaveConfigTokenKycard;
// The key from the workstation's settings; empty when it is not set or cannot be read here.
QByteArray ChaveTokenKycard();
// Keeps the key (ProtectionKeySize bytes, given in base64) protected in the workstation's
// settings; a text that is not such a key raises.
void GravarChaveTokenKycard(const QString& ChaveBase64);
// The token sealed for the column; an empty token stays empty. Without the key raises.
QString SelarTokenKycard(const QString& Token);
// The token in clear where it is used; a value sealed under another key raises.
QString AbrirTokenKycard(const QString& Selado);
bool TokenKycardSelado(const QString& Valor);
// The value as the column keeps it: a value that opens under the installation's key stays as it is,
// anything else (a token just typed) is sealed.
QString TokenKycardParaGravar(const QString& Valor);
// The tokens of the section still stored in clear (an earlier installation's) written back sealed,
// each read once; returns how many. Without the key such a token raises.
int SelarTokensKycardEmClaro(SqlConnection& Conexao, int Seccionamento_Id);

// ---- Popup histories

// The entities of the section's audit item.
extern const char* const EntidadesAuditoriaSeccionamento[7];
// The newest 50,000 audit rows of those entities (with their user), across all sections, read along
// the entity-and-row index.
QString SqlAuditoriaSeccionamento();
std::unique_ptr<TKyZReadOnlyQuery> BuscarAuditoriaSeccionamento(SqlConnection& Conexao);
// The audit rows as the item's grid shows them: its columns with their labels and widths, the value
// cut to its first 100 characters (HistoricoValorGetText).
void PrepararGradeAuditoriaSeccionamento(DataSet& Auditoria);
void HistoricoValorGetText(Field& Sender, QString& Text, bool DisplayText);
// The changes of the section's seat-reservation block, newest first.
std::unique_ptr<TKyZReadOnlyQuery> BuscarHistoricoBloqueioReserva(SqlConnection& Conexao, int Seccionamento_Id);
// The sections integrated with the outside back-office.
std::unique_ptr<TKyZReadOnlyQuery> BuscarSeccionamentosRetaguarda(SqlConnection& Conexao);
