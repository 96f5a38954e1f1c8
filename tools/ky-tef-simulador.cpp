// Stands in for the card-terminal program the card payments and refunds hand over to. Started
// with the operation text as its last argument, it leaves the rows a paid (or refunded) card
// transaction would, or none (a refused or abandoned one), optionally after a delay:
//
//   "Confirmação;Confirmação;<sale id>"   the sale's settlement row in VendaAcertoTEF;
//   "ALP<id>"                             the voucher's receipt in AlpRecebimento, or with
//                                         --acao=acerto a settlement (AlpAcertoTEF and AcertoTEF);
//   "Televenda;Confirmação;<id>"          the tele-sale's settlement, the tele-sale confirmed and,
//                                         unless it has a number already, numbered;
//   "Televenda;Cancelamento;<id>;<user>;<employee>;<section>;<dd/mm/yyyy>;<dd/mm/yyyy>;<hh:nn:ss>;<reason>"
//                                         the tele-sale's refund row in AlpDevolucao.
//
// It reaches the database through a workstation settings file.
//
//   ky-tef-simulador [--config=<arquivo.ini>] [--acao=gravar|omitir|acerto] [--atraso=<ms>]
//                    [--registro=<arquivo>] <operação>
//   ky-tef-simulador --registrar --config=<arquivo.ini>
//
// Options may also come from the environment: KY_TEF_CONFIG, KY_TEF_ACAO, KY_TEF_ATRASO,
// KY_TEF_REGISTRO. With a record file each run first appends its argument list there as one line
// (a JSON array), so a test sees exactly what the program got. With --registrar it writes the
// system parameters "SistemaConfPassagem", "SistemaAlpTef" and "SistemaTEF" naming itself and the
// settings file, so every card hand-off of that database starts it.

#include "AlpModelo.h"
#include "KyAppInit.h"
#include "ConexaoConfig.h"
#include "KyZConnection.h"
#include "KyQuery.h"
#include "OsFile.h"
#include "SqlTransaction.h"
#include "uConfigLocal.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>
#include <QTime>

#include <cstdio>
#include <optional>

namespace {

int uso()
{
    std::fputs("uso: ky-tef-simulador [--config=<arquivo.ini>] [--acao=gravar|omitir|acerto] [--atraso=<ms>]\n"
               "                      [--registro=<arquivo>] <operação>\n"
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

bool registrarArgumentos(const QString& arquivo, const QStringList& args)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray linha = QJsonDocument(QJsonArray::fromStringList(args)).toJson(QJsonDocument::Compact) + '\n';
    QString erro;
    return osAppendWhole(f, linha, erro);
}

// A positive id, or 0.
int identificador(const QString& texto)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    return ok && v > 0 ? v : 0;
}

// A code that looks like a card network's (the moment's digits).
QString codigo()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch() % 1000000000);
}

// Read committed: each statement sees what the other workstations committed.
void conectar(TKyZConnection& conexao, const QString& config)
{
    conexao.setTransactIsolationLevel(TransactionIsolation::ReadCommitted);
    ConectarPelaConfiguracao(conexao, config);
}

void pagarVenda(TKyZConnection& conexao, int venda)
{
    KyExecSQL(conexao, QStringLiteral(R"(
        INSERT INTO VendaAcertoTEF (Venda_Id, Operacao, NSU, Autorizacao)
        VALUES (:Venda_Id, :Operacao, :NSU, :Autorizacao))"),
              {{"Venda_Id", venda},
               {"Operacao", QStringLiteral("Confirmação")},
               {"NSU", codigo()},
               {"Autorizacao", QStringLiteral("SIMULADOR")}});
}

// A settlement of the voucher with its receipt texts: the first copy in "\" pieces, the second in
// lines. Runs in the caller's transaction.
void acertarAlp(TKyZConnection& conexao, int alp)
{
    const QString cod = codigo();
    KyExecSQL(
        conexao, QStringLiteral(R"(
        INSERT INTO AcertoTEF (Codigo, Comprovante, Comprovante2Via)
        VALUES (:Codigo, :Comprovante, :Comprovante2Via))"),
        {{"Codigo", cod},
         {"Comprovante", QStringLiteral("SIMULADOR TEF\\ALP %1\\TRANSACAO APROVADA\\CODIGO %2").arg(alp).arg(cod)},
         {"Comprovante2Via",
          QStringLiteral("{2a VIA-ESTABELECIMENTO}\r\nSIMULADOR TEF\r\nALP %1\r\nCODIGO %2").arg(alp).arg(cod)}});
    KyExecSQL(conexao, QStringLiteral(R"(
        INSERT INTO AlpAcertoTEF (ALP_Id, AcertoTEF_Id)
        VALUES (:ALP_Id, LAST_INSERT_ID()))"),
              {{"ALP_Id", alp}});
}

void pagarAlp(TKyZConnection& conexao, int alp, bool acerto)
{
    if (acerto) {
        SqlTransaction tx(conexao);
        acertarAlp(conexao, alp);
        tx.commit();
        return;
    }
    const QString cod = codigo();
    KyExecSQL(
        conexao, QStringLiteral(R"(
        INSERT INTO AlpRecebimento (ALP_Id, CodigoRecebimento, ComprovanteTEF)
        VALUES (:ALP_Id, :CodigoRecebimento, :ComprovanteTEF))"),
        {{"ALP_Id", alp},
         {"CodigoRecebimento", cod},
         {"ComprovanteTEF", QStringLiteral("SIMULADOR TEF\\ALP %1\\TRANSACAO APROVADA\\CODIGO %2").arg(alp).arg(cod)}});
}

// The tele-sale's settlement, and the tele-sale confirmed with the number the voucher
// confirmation gives (the one it keeps, or the next of its type under the type's lock). False
// when there is no such tele-sale.
bool confirmarTelevenda(TKyZConnection& conexao, int alp)
{
    SqlTransaction tx(conexao);
    if (KyScalar(conexao, QStringLiteral("SELECT Id FROM Alp WHERE Id = :Id FOR UPDATE"), {{"Id", alp}}).isNull())
        return false;
    acertarAlp(conexao, alp);
    alpModelo::Numerar(conexao, alp);
    KyExecSQL(conexao, QStringLiteral("UPDATE Alp SET Confirmada = 1 WHERE Id = :Id"), {{"Id", alp}});
    tx.commit();
    return true;
}

// A tele-sale's refund as the operation text gives it after "Televenda;Cancelamento;": the ids,
// the two dates, the time and the reason (its blanks sent as "_").
struct Devolucao {
    int Alp_Id = 0;
    int Usuario_Id = -1;
    int Agente_Id = -1;
    int Agencia_Id = -1;
    QDate DataOperacao;
    QDate DataRegistro;
    QTime HoraRegistro;
    QString Obs;
};

// A whole number not below zero, or -1.
int naoNegativo(const QString& texto)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    return ok && v >= 0 ? v : -1;
}

std::optional<Devolucao> lerDevolucao(const QStringList& campos)
{
    if (campos.size() != 8)
        return std::nullopt;
    Devolucao d{.Alp_Id = identificador(campos[0]),
                .Usuario_Id = naoNegativo(campos[1]),
                .Agente_Id = naoNegativo(campos[2]),
                .Agencia_Id = naoNegativo(campos[3]),
                .DataOperacao = QDate::fromString(campos[4], QStringLiteral("dd/MM/yyyy")),
                .DataRegistro = QDate::fromString(campos[5], QStringLiteral("dd/MM/yyyy")),
                .HoraRegistro = QTime::fromString(campos[6], QStringLiteral("HH:mm:ss")),
                .Obs = QString(campos[7]).replace(QLatin1Char('_'), QLatin1Char(' '))};
    if (d.Alp_Id == 0 || d.Usuario_Id < 0 || d.Agente_Id < 0 || d.Agencia_Id < 0 || !d.DataOperacao.isValid()
        || !d.DataRegistro.isValid() || !d.HoraRegistro.isValid())
        return std::nullopt;
    return d;
}

void devolverTelevenda(TKyZConnection& conexao, const Devolucao& d)
{
    const QString cod = codigo();
    KyExecSQL(
        conexao, QStringLiteral(R"(
        INSERT INTO AlpDevolucao (ALP_Id, Usuario_Id, Pessoa_Id_AgenteEmitente, Seccionamento_Id_AgenciaEmitente,
                                  DataOperacao, DataRegistro, HoraRegistro, Obs, CodigoDevolucao, ComprovanteTEF)
        VALUES (:ALP_Id, :Usuario_Id, :Agente_Id, :Agencia_Id, :DataOperacao, :DataRegistro, :HoraRegistro, :Obs,
                :CodigoDevolucao, :ComprovanteTEF))"),
        {{"ALP_Id", d.Alp_Id},
         {"Usuario_Id", d.Usuario_Id},
         {"Agente_Id", d.Agente_Id},
         {"Agencia_Id", d.Agencia_Id},
         {"DataOperacao", d.DataOperacao.toString(Qt::ISODate)},
         {"DataRegistro", d.DataRegistro.toString(Qt::ISODate)},
         {"HoraRegistro", d.HoraRegistro.toString(QStringLiteral("HH:mm:ss"))},
         {"Obs", d.Obs},
         {"CodigoDevolucao", cod.toInt()},
         {"ComprovanteTEF", QStringLiteral("SIMULADOR TEF\\CANCELAMENTO\\ALP %1\\CODIGO %2").arg(d.Alp_Id).arg(cod)}});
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
    const SqlBinds valores = {{"Valor", programa + QStringLiteral(" --config=") + arquivo}};
    SqlTransaction tx(conexao);
    KyExecSQL(conexao, QStringLiteral(R"(
        UPDATE Parametro
           SET Valor = :Valor
         WHERE Nome IN ("SistemaConfPassagem", "SistemaAlpTef", "SistemaTEF"))"),
              valores);
    KyExecSQL(conexao, QStringLiteral(R"(
        INSERT INTO Parametro (Nome, Valor, Descricao)
        SELECT Novo.Nome, :Valor, Novo.Descricao
          FROM (SELECT "SistemaConfPassagem" AS Nome, "Programa de recebimento por cartão (TEF) e seus argumentos" AS Descricao
                UNION ALL
                SELECT "SistemaAlpTef", "Programa de recebimento de ALP por cartão (TEF) e seus argumentos"
                UNION ALL
                SELECT "SistemaTEF", "Programa de cartão (TEF) da televenda e seus argumentos") AS Novo
         WHERE NOT EXISTS (SELECT 1 FROM Parametro WHERE Parametro.Nome = Novo.Nome))"),
              valores);
    tx.commit();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    KyAppInit();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString registro = opcao(args, QStringLiteral("registro"), "KY_TEF_REGISTRO");
    if (!registro.isEmpty() && !registrarArgumentos(registro, args)) {
        erro(QStringLiteral("não foi possível gravar o registro em ") + registro);
        return 3;
    }
    const QString config = opcao(args, QStringLiteral("config"), "KY_TEF_CONFIG");
    if (config.isEmpty())
        return uso();
    try {
        if (args.contains(QStringLiteral("--registrar")))
            return registrar(config);

        const QString acao = opcao(args, QStringLiteral("acao"), "KY_TEF_ACAO").toLower();
        const QString atraso = opcao(args, QStringLiteral("atraso"), "KY_TEF_ATRASO");
        if (args.isEmpty() || args.last().startsWith(QStringLiteral("--")))
            return uso();
        if (!acao.isEmpty() && acao != QLatin1String("gravar") && acao != QLatin1String("omitir")
            && acao != QLatin1String("acerto"))
            return uso();
        const bool omitir = acao == QLatin1String("omitir");
        const bool acerto = acao == QLatin1String("acerto");

        const QString operacao = args.last();
        static const QRegularExpression alp(QStringLiteral("^ALP([0-9]+)$"));
        const QRegularExpressionMatch m = alp.match(operacao);
        const QStringList partes = operacao.split(QLatin1Char(';'));
        enum class Uso { Venda, Alp, ConfirmacaoTelevenda, DevolucaoTelevenda } tipo = Uso::Venda;
        int id = 0;
        std::optional<Devolucao> devolucao;
        if (m.hasMatch()) {
            tipo = Uso::Alp;
            id = identificador(m.captured(1));
        } else if (partes.size() == 3 && partes[0] == QStringLiteral("Confirmação")
                   && partes[1] == QStringLiteral("Confirmação")) {
            id = identificador(partes[2]);
        } else if (partes.size() == 3 && partes[0] == QLatin1String("Televenda")
                   && partes[1] == QStringLiteral("Confirmação")) {
            tipo = Uso::ConfirmacaoTelevenda;
            id = identificador(partes[2]);
        } else if (partes.size() >= 2 && partes[0] == QLatin1String("Televenda")
                   && partes[1] == QLatin1String("Cancelamento")) {
            tipo = Uso::DevolucaoTelevenda;
            devolucao = lerDevolucao(partes.mid(2));
            id = devolucao ? devolucao->Alp_Id : 0;
        }
        if (id == 0) {
            erro(QStringLiteral("operação inválida: ") + operacao);
            return 2;
        }

        if (!atraso.isEmpty())
            QThread::msleep(static_cast<unsigned long>(qMax(0, atraso.toInt())));
        if (omitir)
            return 0;

        TKyZConnection conexao;
        conectar(conexao, config);
        switch (tipo) {
        case Uso::Venda: pagarVenda(conexao, id); break;
        case Uso::Alp: pagarAlp(conexao, id, acerto); break;
        case Uso::ConfirmacaoTelevenda:
            if (!confirmarTelevenda(conexao, id)) {
                erro(QStringLiteral("televenda não encontrada: ") + QString::number(id));
                return 3;
            }
            break;
        case Uso::DevolucaoTelevenda: devolverTelevenda(conexao, *devolucao); break;
        }
        return 0;
    } catch (const std::exception& e) {
        erro(QString::fromUtf8(e.what()));
        return 3;
    }
}
