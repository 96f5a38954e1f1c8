#pragma once

// The hand-off to the outside card-terminal (TEF) program that every card payment and card refund
// shares: the program a system parameter names is started with an operation text and waited for;
// what it left in the database is then read by the caller.
//
//   SistemaTEF::Executar(QStringLiteral("SistemaAlpTef"), QStringLiteral("ALP") + QString::number(id));
//
// The program gets an argument list, never a command for a shell: the fixed arguments of the
// parameter split at blanks, then the operation text as one argument. Each use builds its text from
// values passed through Valor, so that a value cannot add a field of its own.

#include <QString>
#include <QStringList>

namespace SistemaTEF {

// The wait window's text while the program runs.
inline const QString SAguardando = QStringLiteral("Aguardando o sistema de TEF.");

struct TComando {
    QString Programa;
    QStringList Argumentos;
};

// A value of an operation text: line breaks dropped, ";" and double quotes made "_".
QString Valor(const QString& Texto);

// The program and its argument list from a parameter's value (the program up to the first blank,
// the fixed arguments after it, both trimmed) and the operation text, whose line breaks are
// dropped.
TComando Comando(const QString& ValorParametro, const QString& Operacao);

// The sale's card payment: "Confirmação;Confirmação;" and the sale's id.
QString OperacaoVenda(int Venda_Id);

// Starts the program of the system parameter Parametro (read for the logged-in section) with the
// operation text, in the program's folder, and waits for its end without a time limit while the
// wait window shows Espera. No window message is processed meanwhile, so nothing else runs inside
// the caller's open transaction. A program that cannot be started raises "Não foi possível criar
// o processo.\r%s.\r\r%s" (the system's text, the command line).
void Executar(const QString& Parametro, const QString& Operacao, const QString& Espera = SAguardando);
// The same with the command already built from the parameter's value.
void Executar(const TComando& Chamada, const QString& Espera = SAguardando);

} // namespace SistemaTEF
