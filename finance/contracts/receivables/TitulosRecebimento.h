#pragma once

// The titles of one receipt at the counter as the payment dialog lists them: each title's amount
// due on the payment day, and, when one of them is paid already, the receipt that paid it with its
// documents and every title it settled.

#include "Currency.h"
#include "DateTime.h"
#include "RecebimentoContas.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class SqlConnection;
class TKyClientDataSet;
struct TKyCampoMemoria;

struct TRecebimentoRegistrado {
    int Id = 0;
    QString Usuario;
    TDateTime DataLancamento;
    QString HoraLancamento;
    Currency Desconto;
    Currency Acrescimo;
    std::vector<TDocumentoRecebido> Documentos;
    // The subtitle's line "Recebimento realizado por: ... em : ... às: ...".
    QString Texto() const;
};

// The titles list's fields in their order.
const std::vector<TKyCampoMemoria>& CamposTitulosRecebimento();

// The titles of those ids (active, or of a cancelled contract or invoice whose cancellation did
// not go to the bank) into the list, by due date and number. When one of them is paid, its
// receipt comes back and the list holds every title of that receipt instead.
std::optional<TRecebimentoRegistrado> CarregarTitulosRecebimento(SqlConnection& Conexao, const QList<int>& Ids,
                                                                 QDate DataPagamento, TKyClientDataSet& Titulos);
