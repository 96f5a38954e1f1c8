#pragma once

// The boleto payments of one closing without their dialog: the closing's header, its payments
// with the rules of a post (no payment dated after today; the history row of each insert or change
// written inside the post's transaction), the history object of a change and the question of
// "Confirmar".

#include "Currency.h"
#include "DateTime.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "Variant.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class SqlConnection;

// The pick list of FormaPagamento.
QStringList FormasPagamentoBoleto();

// One payment's four values as the history records them (a null value has no key of its own).
struct TValoresPagamento {
    Variant DataPagamento;
    Variant FormaPagamento;
    Variant DescricaoPagamento;
    Variant ValorPagamento;
};
// The history text of a payment inserted (no previous values) or changed: a JSON array holding one
// change object, its keys in their order, the date "dd/mm/yyyy", the amounts JSON numbers.
QByteArray HistoricoPagamentoBoleto(const TValoresPagamento* Anterior, const TValoresPagamento& Novo);

// The question of "Confirmar", lines joined by CR LF, the warning line only when the payments'
// total differs from the boleto.
QString PerguntaConfirmacaoBoleto(Currency ValorBoleto, Currency TotalPago);

// Raises "A data de pagamento não pode ser superior a data atual." for a day after Hoje.
void VerificarDataPagamentoBoleto(TDateTime DataPagamento, TDateTime Hoje);

// The closing's header (Id, Empresa, Agencia, DataVencimento, ValorDoBoleto) and its payments
// ordered by Id, opened on the connection. A new payment takes the closing, the day Hoje and the
// registration time DataHoraRegistro (the user's section's time when the dialog opened); each
// post checks its date against Hoje and writes its history row inside its own transaction, so a
// refused or failed post leaves neither row.
class TPagamentosBoleto : public QObject {
    Q_OBJECT
public:
    TPagamentosBoleto(SqlConnection& Conexao, int FechamentoParceiro_Id, TDateTime Hoje, TDateTime DataHoraRegistro,
                      QObject* Dono = nullptr);

    TKyZDataSet* Cabecalho = nullptr;
    TKyZDataSet* Pagamentos = nullptr;

    // Opens both.
    void Abrir();
    // The sum of the payments shown.
    Currency Total() const;
    // The question of "Confirmar" for the boleto and that sum.
    QString Pergunta() const;

private:
    void antesDeGravar(TUpdateKind Tipo);

    int m_fechamento;
    TDateTime m_hoje;
    TDateTime m_registro;
};
