#pragma once

// The cooperative bank's numbers of a bank slip, issued by the program while a CNAB 240 file is
// written: the nosso número (a counter of the parameter table with the cooperative's and the
// client code's check digit), the 44-digit barcode and the 47-digit typeable line of the
// interbank slip standard. The line is rebuilt into the barcode and both are checked before they
// are handed out.

#include "Currency.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <cstdint>

class SqlConnection;

struct TNumerosBoleto {
    QString NossoNumero;
    QString CodigoBarras;
    QString LinhaDigitavel;
};

class TBoletoSicoob {
public:
    static constexpr const char* SCodigoBarrasInvalido = "Codigo de barras inválido";
    static constexpr const char* SLinhaDigitavelInvalida = "Linha digitavel inválida";

    // The cooperative code (4 digits) and the beneficiary's client code at the cooperative.
    TBoletoSicoob(QString Cooperativa, QString Cliente);

    // The counter value in 7 digits and its check digit.
    QString NossoNumero(std::int64_t Contador) const;
    QString CodigoBarras(const QDate& Vencimento, Currency Valor, const QString& NossoNumero) const;
    static QString LinhaDigitavel(const QString& CodigoBarras);
    // The barcode the line stands for (the line's own check digits checked first).
    static QString CodigoBarrasDaLinha(const QString& Linha);

    // Days from 3 July 2000 plus 1000, starting again at 1000 after 9999 (on 22 February 2025
    // and every 9000 days after it).
    static QString FatorVencimento(const QDate& Vencimento);
    static QChar DigitoCodigoBarras(const QString& CodigoBarras);
    static QChar DigitoCampo(const QString& Digitos);

    // Takes the next counter value and issues the title's three numbers. Runs inside the
    // caller's transaction: the counter row stays locked until it ends.
    TNumerosBoleto Emitir(SqlConnection& Conexao, const QString& ChaveContador, const QDate& Vencimento,
                          Currency Valor) const;
    // The parameter row named so read under a lock and advanced by one; its new value. A missing
    // row or a value that is not a number raises.
    static std::int64_t ProximoContador(SqlConnection& Conexao, const QString& Nome);

private:
    QString m_cooperativa;
    QString m_cliente;
};
