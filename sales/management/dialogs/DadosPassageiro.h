#pragma once

// The passenger data of a ticket: the ticket row's name, phone, document type and number in an
// updatable dataset, the refusals of web, BP-e, voucher and contingency tickets, the document type
// brought into the five the dialog offers, and the save: the UPDATE of what changed, the audit rows of
// those columns and the history text of the old and new values in one transaction.

#include "ChavePassagem.h"

#include <QString>
#include <QStringList>

#include <memory>

class DataSet;
class TKyZDataSet;

namespace dialogosPassagem {

// The document types of the list, in its order.
const QStringList& TiposDocumento();

class TDadosPassageiro {
public:
    // The dataset on the data module's write connection, described.
    TDadosPassageiro();
    ~TDadosPassageiro();

    TKyZDataSet& dsPassagem() const { return *m_passagem; }

    // Opens the ticket of the key (ChaveDigitada: the four values as typed, for the messages) and
    // refuses what may not be changed here; an unknown document type leaves the record in edit with
    // the type it becomes.
    void Carregar(const TChavePassagem& Chave, const TChavePassagem& ChaveDigitada);
    // Posts the record (put in edit first), writing the history text with the UPDATE.
    void Salvar();

    // The lines of the changed fields, old and new: each label cut or dotted to 13, ": " and the text.
    static void LinhasAlteradas(const DataSet& Passagem, QStringList& Anteriores, QStringList& Novos);
    // The number after Bilhete (10 digits) when it is below the final number of the printed-form
    // range, else Bilhete as it is.
    static QString ProximoBilhete(const QString& Bilhete, int NumeroFinal);

private:
    void GravarHistorico();

    std::unique_ptr<TKyZDataSet> m_passagem;
};

} // namespace dialogosPassagem
