/*
 * Builds the call to the card-terminal program and runs it: the parameter's text becomes a program
 * and argument list, the operation text joins as the last argument, and the caller is held until
 * the program ends.
 */
#include "SistemaTEF.h"

#include "KyProcess.h"
#include "KyWaitDlg.h"
#include "uParametro.h"

namespace SistemaTEF {

namespace {

QString semQuebras(QString Texto)
{
    Texto.remove(QLatin1Char('\r'));
    Texto.remove(QLatin1Char('\n'));
    return Texto;
}

} // namespace

QString Valor(const QString& Texto)
{
    QString v = semQuebras(Texto);
    v.replace(QLatin1Char(';'), QLatin1Char('_'));
    v.replace(QLatin1Char('"'), QLatin1Char('_'));
    return v;
}

TComando Comando(const QString& ValorParametro, const QString& Operacao)
{
    const QString sistema = ValorParametro.trimmed();
    const qsizetype branco = sistema.indexOf(QLatin1Char(' '));
    TComando c;
    c.Programa = branco < 0 ? sistema : sistema.left(branco);
    // Repeated blanks yield no empty arguments: "tef.exe /a  /b" gives the program tef.exe with /a
    // and /b. The operation text is appended after the split, so its own blanks stay inside one
    // argument.
    if (branco >= 0)
        c.Argumentos = sistema.mid(branco + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    c.Argumentos << semQuebras(Operacao);
    return c;
}

QString OperacaoVenda(int Venda_Id)
{
    return QStringLiteral("Confirmação;Confirmação;") + QString::number(Venda_Id);
}

void Executar(const QString& Parametro, const QString& Operacao, const QString& Espera)
{
    Executar(Comando(GetParametro().AsString(Parametro), Operacao), Espera);
}

void Executar(const TComando& Chamada, const QString& Espera)
{
    TKyWaitDlg espera;
    espera.Show(Espera);
    // The wait blocks on purpose: the caller's transaction stays open until the program ends.
    ExecuteProcess(Chamada.Programa, Chamada.Argumentos, SW_SHOWNORMAL, KyWaitForever, false);
}

} // namespace SistemaTEF
