#pragma once

// The situations of the benefit records (elderly, young person, pass) without widgets: which
// record a person holds, the situations offered per kind, the append of one situation row and
// the newest rows of a record's history.

#include "KyZQuery.h"

#include <QString>
#include <QStringList>

#include <memory>

class SqlConnection;

enum class TTipoBeneficio { Nenhum, Idoso, Jovem, Passe };

// The kind of the list's text ("Idoso", "Jovem", "Passe"); anything else is Nenhum.
TTipoBeneficio TipoBeneficioDeTexto(const QString& Texto);

// "Idoso" when the person has an elderly record, else "Jovem" when it has a young-person one,
// else empty: a person with both counts as elderly.
QString TipoCadastroBeneficio(SqlConnection& Conexao, int Pessoa_Id);

// "Pendente", "Normal", "Bloqueado", and "Cancelado" for a pass.
QStringList SituacoesBeneficio(TTipoBeneficio Tipo);

// Appends the situation to the record of the reference (the person for elderly and young
// records, the pass itself for a pass), with the server's moment and the user. Any situation may
// follow any other, the current one included. A reference without such a record is refused
// ("Nenhum registro encontrado.") and nothing is written.
void IncluirSituacaoBeneficio(SqlConnection& Conexao, TTipoBeneficio Tipo, int Referencia_Id, const QString& Situacao,
                              const QString& Obs, int Usuario_Id);

// The history's statement for the kind: Situacao, Usuario, DataHoraRegistro and Obs of the 20
// newest rows of the record of :Referencia_Id, newest first.
QString SqlHistoricoSituacaoBeneficio(TTipoBeneficio Tipo);
std::unique_ptr<TKyZReadOnlyQuery> HistoricoSituacaoBeneficio(SqlConnection& Conexao, TTipoBeneficio Tipo,
                                                              int Referencia_Id);
