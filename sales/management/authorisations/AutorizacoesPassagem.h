#pragma once

// The authorisations granted for one sold ticket without widgets (exemptions on a substitution,
// a holder change, a substitution or rebooking): what differs per kind as one table, the ticket
// found with its texts and refusals, and the grant as one insert. Each kind allows one grant
// per ticket; the table's key keeps it so when two workstations grant at once.

#include "ChavePassagem.h"
#include "KyZQuery.h"

#include <QString>
#include <QStringList>

#include <memory>

class SqlConnection;

enum class TTipoAutorizacao { SubstituicaoIsencao, TrocaTitular, Substituicao };

struct TDefinicaoAutorizacao {
    const char* Tabela;
    const char* ColunaPassagem;
    const char* Caption;
    const char* SubtituloPrincipal;
    const char* SubtituloAutorizacao;
    const char* MsgExistente;
    // The confirmation's first and last part (the exemption's option texts stand between them).
    const char* Confirmacao;
    const char* ConfirmacaoFim;
    // "RESERVA"/"99999" refused on page 1.
    bool RecusaReserva;
    // Ticket types never offered, and the non-transferable type refused.
    bool SoTransferiveis;
    // Situation "E" shown as "Emitida".
    bool MostraEmitida;
};

const TDefinicaoAutorizacao& DefinicaoAutorizacao(TTipoAutorizacao Tipo);

// The exemption's options, in the order fine, difference, stretch.
struct TOpcoesIsencao {
    bool Multa = false;
    bool Diferenca = false;
    bool Trecho = false;
};
// The texts of the options checked, each one line; empty when none is.
QStringList TextosOpcoesIsencao(const TOpcoesIsencao& Opcoes);

// The ticket of the key still normal ("N"), with Id, Origem, Destino, Embarque, Desembarque,
// Passageiro_Nome, Passageiro_Telefone, Agencia_Codigo, Agencia, Poltrona, Situacao, Linha,
// TipoBilh. Refused: "Nenhum registro encontrado." (none, or a type the kind never offers), the
// non-transferable type for a holder change, and the kind's message when it was granted already.
std::unique_ptr<TKyZReadOnlyQuery> LerPassagemAutorizacao(SqlConnection& Conexao, TTipoAutorizacao Tipo,
                                                          const TChavePassagem& Chave);

struct TAutorizacaoPassagem {
    TTipoAutorizacao Tipo = TTipoAutorizacao::SubstituicaoIsencao;
    int Agencia_Id = 0;
    int MVDQA50_Id = 0;
    int Usuario_Id = 0;
    QString Motivo{};
    TOpcoesIsencao Opcoes{};
};

// Inserts the grant in one transaction; a grant of the same kind for the ticket, even one
// written meanwhile by another workstation, is refused with the kind's message.
void GravarAutorizacaoPassagem(SqlConnection& Conexao, const TAutorizacaoPassagem& A);
