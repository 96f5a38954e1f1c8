#pragma once

// The legacy substitution records without widgets: which sold ticket was replaced by which new
// one. The record keeps company and number zero-filled, model and series trimmed; the ticket row
// is found in its padded form. Saving a record marks the substitute "S" with a history text and
// links the two tickets' requisitioned rows; a record re-pointed or deleted gives its former
// substitute "N" back. The steps run inside the record's own post or delete transaction.

#include <QString>

#include <optional>

class SqlConnection;

struct TBilheteSubstituicao {
    QString Empresa;
    QString Modelo;
    QString Serie;
    QString Bilhete;

    // The record's form of what was typed.
    static TBilheteSubstituicao De(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                   const QString& Bilhete);
    bool operator==(const TBilheteSubstituicao&) const = default;
};

// Both tickets the same: "As passagens não podem ser iguais.".
void VerificarPassagensDiferentes(const TBilheteSubstituicao& Substituida, const TBilheteSubstituicao& Substituta);

// The ticket exists and is no requisitioned ticket on an approved invoice; else the not-found
// message with its four keys, or "Passagem requisitada já faturada.\r...".
void VerificarPassagemSubstituicao(SqlConnection& Conexao, const TBilheteSubstituicao& Bilhete);

// The ticket's situation set, with its history text ("Substituição de passagem", the old and the
// new situation), in the open transaction or one of its own.
void AlterarSituacaoPassagem(SqlConnection& Conexao, const TBilheteSubstituicao& Bilhete, const QString& Situacao);

// When both tickets have requisitioned rows: the substituted one's rows take situation 4 and the
// substitute's point at the substituted one's first row.
void VincularPassagemTemp(SqlConnection& Conexao, const TBilheteSubstituicao& Substituida,
                          const TBilheteSubstituicao& Substituta);

// After the record's insert or change: the remembered substitute (the record's before the edit,
// none for a new one) back to "N" when it differs, the substitute "S", the requisitioned link.
void GravarSubstituicao(SqlConnection& Conexao, const TBilheteSubstituicao& Substituida,
                        const TBilheteSubstituicao& Substituta, const std::optional<TBilheteSubstituicao>& Anterior);
// After the record's delete: its substitute back to "N".
void ExcluirSubstituicao(SqlConnection& Conexao, const TBilheteSubstituicao& Substituta);
