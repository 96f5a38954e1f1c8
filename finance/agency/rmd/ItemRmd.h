#pragma once

// The rules of an RMD's items without their screen: what a typed line type, number, amount or
// base becomes, the range check of a save, the totals of an RMD and its deletion with its items
// and cancelled numbers.

#include "Currency.h"

#include <QString>
#include <QStringList>

class SqlConnection;

extern const QString SMsgRmdIntervaloInvalido;  // "Intervalo inválido."
extern const QString SMsgRmdIntervaloDuplicado; // "O intervalo informado está duplicado."

// "1", "M", "Municipal" and so on, case and blanks ignored, to the stored value; empty stays empty;
// anything else "Valor inválido no campo '%s'" with the label.
QString TipoLinhaRmd(const QString& Texto, const QString& Rotulo);
// A typed number zero-filled to 10 digits (0 when it is not one); empty stays empty.
QString NumeroItemRmd(const QString& Texto);

// value × percentage / 100 to the cent, halves away from zero, computed exactly.
Currency BaseIcmsRmd(Currency Valor, Currency Percentual);

struct TBaseRmd {
    Currency Valor;
    Currency Percentual;
    Currency Base;
};
// A typed amount: itself and the percentage rounded to cents, the base from both.
TBaseRmd ValorContabilDigitado(Currency Valor, Currency Percentual);
// A typed base: the percentage it gives (0 on a value of 0) rounded, and the base that percentage
// yields; one above the value is "Valor inválido no campo '%s'" with the label.
TBaseRmd BaseIcmsDigitada(Currency Valor, Currency Base, const QString& Rotulo);

// The save's range checks: the final number below the first, or a range of the company's items
// of that model and series (other than Item_Id; model "ECF" not checked) that overlaps it.
void VerificarFaixaRmd(SqlConnection& Conexao, int Rmd_Id, int Item_Id, const QString& Modelo, const QString& Serie,
                       const QString& Inicial, const QString& Final);

// The footer's sums over the RMD's items of the line types given (all when none).
struct TTotaisRmd {
    qint64 QtdNormal = 0;
    qint64 QtdCancel = 0;
    Currency ValorContabil;
    Currency ValorBaseICMS;
    Currency ValorICMS;
    Currency ValorIsento;
};
TTotaisRmd TotaisRmd(SqlConnection& Conexao, int Rmd_Id, const QStringList& TiposLinha = {});
// The "TipoLinha IN (...)" condition of the checked line types, their names as literals; empty
// when none is checked.
QString FiltroTiposLinhaRmd(const QStringList& TiposLinha);

// The RMD with every item and cancelled number of it, in one transaction, the RMD locked first.
void ExcluirRmd(SqlConnection& Conexao, int Rmd_Id);
// Its items and cancelled numbers only, the RMD locked first, inside the caller's transaction (the
// screen's delete, whose own statement removes the RMD row last).
void ExcluirItensRmd(SqlConnection& Conexao, int Rmd_Id);
