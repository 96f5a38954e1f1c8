#pragma once

// The weekly frequency list of a registry's row, one engine for every registry that links shared
// Frequencia rows to its own (a schedule's frequencies, a rule's sale-date and trip-date ones): the
// link table holds only its key, the owner and Frequencia_Id; the seven weekdays and the holiday
// rule come from a join with Frequencia and are written to it by the list itself, in the link
// row's transaction, with their audit rows under the Frequencia row's own key. Deleting a
// frequency deletes its periods and its Frequencia row with it.
//
//   FFrequencias = new TListaFrequencias(dsDescontoFrequencia, "DescontoFrequencia", "Desconto_Id",
//                                        MembroPeriodos, this);
//   FFrequencias->VerificarAlterar = [this] { VerificarAlterar(); };
//   FFrequencias->Descrever();
//   FFrequencias->Ligar(grdDescontoFrequencia, dsDescontoFrequenciaVigencia);

#include "Field.h"
#include "Vigencias.h"

#include <QByteArray>
#include <QObject>

#include <functional>

class TKyDBGrid;
class TKyZDataSet;

class TListaFrequencias : public QObject {
    Q_OBJECT
public:
    // Periodos: the member of the frequencies' periods, deleted with their frequency.
    TListaFrequencias(TKyZDataSet* DS, const char* Tabela, const char* ColunaDono, const TMembroVigencia& Periodos,
                      QObject* Parent);

    TKyZDataSet* DS() const { return FDS; }

    // The columns: the link's key, owner and Frequencia_Id hidden, "Domingo" to "Sábado" as yes/no
    // and "Feriado"; the holiday rule is typed as Feriado says (unset: its item number, the item or
    // a prefix of it).
    void Descrever(FieldSetTextEvent Feriado = {});
    // The grid (the three rules in its pick list), and the period list that follows the current
    // frequency, read again after a delete.
    void Ligar(TKyDBGrid* Grade, TKyZDataSet* Periodos);

    // The frequency rule of the current row.
    TRegraFrequencia Regra() const;

    // The owner's freeze: before a frequency is inserted, edited or deleted, and again inside each
    // write's transaction.
    std::function<void()> VerificarAlterar;
    // A registry's own checks of a row, after "Frequência inválida." (the schedule's duplicates).
    std::function<void()> VerificarMembro;
    // After a write outside bulk mode (Tag = 1): the owner's cache hook.
    std::function<void()> DepoisGravar;
    // The texts of a row upper-cased before it is posted (and typed so in the grid).
    bool Maiusculas = false;

private:
    void VerificarSalvar();
    void Gravar(int Kind);
    void Auditar(const QString& Operacao, int Frequencia_Id, bool SoAlterados);

    TKyZDataSet* FDS;
    QByteArray FTabela;
    QByteArray FColunaDono;
    const TMembroVigencia& FPeriodos;
    TKyDBGrid* FGrade = nullptr;
    TKyZDataSet* FDSPeriodos = nullptr;
};
