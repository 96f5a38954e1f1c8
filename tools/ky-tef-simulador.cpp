// Stands in for the card-terminal program the payment step of a sale hands over to: started with
// the operation text "Confirmação;Confirmação;<sale id>" as its last argument, it records the
// sale's settlement row in VendaAcertoTEF (as a paid card transaction would), or leaves none (a
// refused or abandoned payment), optionally after a delay. It reaches the database through a
// workstation settings file.
//
//   ky-tef-simulador [--config=<arquivo.ini>] [--acao=gravar|omitir] [--atraso=<ms>] <operação>
//   ky-tef-simulador --registrar --config=<arquivo.ini>
//
// Options may also come from the environment: KY_TEF_CONFIG, KY_TEF_ACAO, KY_TEF_ATRASO. With
// --registrar it writes the system parameter "SistemaConfPassagem" naming itself and the settings
// file, so the payment step of that database starts it.

#include "KyAppInit.h"
#include "ConexaoConfig.h"
#include "KyZConnection.h"
#include "KyQuery.h"
#include "uConfigLocal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {

int uso()
{
    std::fputs("uso: ky-tef-simulador [--config=<arquivo.ini>] [--acao=gravar|omitir] [--atraso=<ms>] <operação>\n"
               "     ky-tef-simulador --registrar --config=<arquivo.ini>\n",
               stderr);
    return 2;
}

void erro(const QString& texto)
{
    std::fputs((QStringLiteral("ky-tef-simulador: ") + texto + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

QString opcao(const QStringList& args, const QString& nome, const char* ambiente)
{
    const QString prefixo = QStringLiteral("--") + nome + QLatin1Char('=');
    for (const QString& a : args)
        if (a.startsWith(prefixo))
            return a.mid(prefixo.size());
    return qEnvironmentVariable(ambiente);
}

int registrar(const QString& config)
{
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    const QString arquivo = QFileInfo(config).absoluteFilePath();
    // The parameter names the program up to its first blank.
    if (programa.contains(QLatin1Char(' ')) || arquivo.contains(QLatin1Char(' '))) {
        erro(QStringLiteral("o caminho do programa ou do arquivo de configuração contém espaços"));
        return 2;
    }
    TKyZConnection conexao;
    ConectarPelaConfiguracao(conexao, arquivo);
    const QString valor = programa + QStringLiteral(" --config=") + arquivo;
    const SqlBinds valores = {{"Valor", valor}};
    if (KyExecSQL(conexao, QStringLiteral(R"(
            UPDATE Parametro
               SET Valor = :Valor
             WHERE Nome = "SistemaConfPassagem")"), valores) == 0) {
        KyExecSQL(conexao, QStringLiteral(R"(
            INSERT INTO Parametro (Nome, Valor, Descricao)
            SELECT "SistemaConfPassagem", :Valor, "Programa de recebimento por cartão (TEF) e seus argumentos"
              FROM DUAL
             WHERE NOT EXISTS (SELECT 1 FROM Parametro WHERE Nome = "SistemaConfPassagem"))"), valores);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    KyAppInit();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString config = opcao(args, QStringLiteral("config"), "KY_TEF_CONFIG");
    if (config.isEmpty())
        return uso();
    try {
        if (args.contains(QStringLiteral("--registrar")))
            return registrar(config);

        const QString acao = opcao(args, QStringLiteral("acao"), "KY_TEF_ACAO");
        const QString atraso = opcao(args, QStringLiteral("atraso"), "KY_TEF_ATRASO");
        if (args.isEmpty() || args.last().startsWith(QStringLiteral("--")))
            return uso();
        const QString operacao = args.last();
        const QStringList partes = operacao.split(QLatin1Char(';'));
        bool ok = false;
        const int venda = partes.value(2).trimmed().toInt(&ok);
        if (partes.size() < 3 || !ok || venda <= 0) {
            erro(QStringLiteral("operação inválida: ") + operacao);
            return 2;
        }
        if (!atraso.isEmpty())
            QThread::msleep(static_cast<unsigned long>(qMax(0, atraso.toInt())));
        if (acao.compare(QLatin1String("omitir"), Qt::CaseInsensitive) == 0)
            return 0;
        if (!acao.isEmpty() && acao.compare(QLatin1String("gravar"), Qt::CaseInsensitive) != 0)
            return uso();

        TKyZConnection conexao;
        ConectarPelaConfiguracao(conexao, config);
        KyExecSQL(conexao, QStringLiteral(R"(
            INSERT INTO VendaAcertoTEF (Venda_Id, Operacao, NSU, Autorizacao)
            VALUES (:Venda_Id, :Operacao, :NSU, :Autorizacao))"),
                  {{"Venda_Id", venda},
                   {"Operacao", partes.value(0)},
                   {"NSU", QString::number(QDateTime::currentMSecsSinceEpoch() % 1000000000)},
                   {"Autorizacao", QStringLiteral("SIMULADOR")}});
        return 0;
    } catch (const std::exception& e) {
        erro(QString::fromUtf8(e.what()));
        return 3;
    }
}
