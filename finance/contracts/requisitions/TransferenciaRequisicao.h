#pragma once

// Requisitioned tickets moved between two requisitions of one requisitioned-ticket contract (or
// into a new requisition made on the spot), apart from the screen: the requisitions' boxes, the
// checks before the move, the lists of their tickets and the move itself, in one transaction,
// after which each requisition is "Normal" while a ticket points to it and "Cancelada" otherwise.

#include "DateTime.h"
#include "KyZQuery.h"

#include <QList>
#include <QString>

#include <memory>

class SqlConnection;

inline const QString SMsgRequisicaoNaoRegistrada = QStringLiteral("Requisição não registrada no sistema: %s");
inline const QString SMsgDuasRequisicoes = QStringLiteral("É necessário informar duas requisições!");
inline const QString SMsgRequisicoesDistintas = QStringLiteral("Favor informar duas requisições distintas!");
inline const QString SMsgContratosDiferentes = QStringLiteral("Requisições de contratos diferentes, verifique!");
inline const QString SMsgSituacoesDiferentes =
    QStringLiteral("Requisições com situações diferentes (faturada e não faturada), verifique!");
inline const QString SMsgFaturasDiferentes = QStringLiteral("Requisições de faturas diferentes, verifique!");

// What the boxes of a requisition show.
struct TRequisicaoTransferencia {
    int Id = 0;
    QString NumeroManual;
    QString Cliente; // usual name, " - ", name
    TDateTime DataEmissao;
    int Contrato_Id = 0;
    QString Contrato_Numero;
    TDateTime AprovadoEm;
    QString AprovadoPor;
    int Empresa_Id = 0;
    QString Empresa_Nome;
};
// A requisition of a requisitioned-ticket contract; false when there is none of that id.
bool LerRequisicaoTransferencia(SqlConnection& Conexao, int Requisicao_Id, TRequisicaoTransferencia& R);

// Both ids given and distinct, then of one contract, both invoiced or neither, and when invoiced
// on the same approved invoice (or neither on an approved one).
void VerificarTransferencia(SqlConnection& Conexao, int Requisicao1, int Requisicao2);

// The requisition's "Normal" requisitioned tickets by description (number, origin and
// destination): Id, Bilhete, Valor, Tarifa, Seguro, Adicionais, TaxaEmbarque, Desconto, Acrescimo,
// Tipo. Requisicao_Id 0 gives none.
std::unique_ptr<TKyZReadOnlyQuery> ListarPassagensTransferencia(SqlConnection& Conexao, int Requisicao_Id);

struct TTransferencia {
    int Requisicao1 = 0;
    // 0: a new requisition with NumeroManualNova, confirmed, of requisition 1's contract, made at
    // the section by the user given.
    int Requisicao2 = 0;
    QString NumeroManualNova;
    int Seccionamento_Id = 0;
    int Usuario_Id = 0;
    QList<int> Esquerda;
    QList<int> Direita;
};
// Moves every ticket of each list to its requisition and sets both requisitions' situation; all of
// it or nothing ("Problemas na criação dos registros. Tente novamente!"). Returns requisition 2.
int TransferirPassagens(SqlConnection& Conexao, const TTransferencia& T);
