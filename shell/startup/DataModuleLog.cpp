// The data module's system logs and audit calls: the operations log (with the text log beside
// the program as its fallback), the personal-data log, hand-written audit rows, the password
// history and the ticket history of the legacy ticket schema.

#include "DataModule.h"

#include "ChavePassagem.h"
#include "Exception.h"
#include "Formats.h"
#include "HistoricoPassagens.h"
#include "KyLogFile.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString SSistemaQBXTS = QStringLiteral("Tramela ZoriDiruvi");
const QString SPassagemNaoEncontrada = QStringLiteral("Passagem não encontrada no sistema: %d");
const QString SHistoricoCheio =
    QStringLiteral("A passagem %d já tem 99 registros de histórico; não é possível registrar outro.");

// The order of a ticket's history has two digits.
constexpr int MaxOrdemHistorico = 99;
// A duplicate order (a writer that took no lock) is taken again this many times.
constexpr int TentativasHistorico = 3;

// One line per field whose text changed since the record was loaded. Old and current values are
// written in the same form (dates as dates, date-times with their time, times as times, NULL as
// an empty text), so an unchanged value never reads as changed.
QString alteracoes(TKyZDataSet& ds)
{
    QString texto;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const Field& f = ds.FieldAt(i);
        const QString antigo = fieldValueText(ds.OldValue(f.FieldName()), f.DataType());
        const QString atual = fieldValueText(f.Value(), f.DataType());
        if (atual != antigo)
            texto += QStringLiteral("Alterou o ") + f.DisplayName() + QStringLiteral(" de: ") + antigo
                     + QStringLiteral(" para: ") + atual + QStringLiteral("\r\n");
    }
    return texto;
}

} // namespace

QString TDM::ArquivoLog()
{
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    return programa.absolutePath() + QLatin1Char('/') + programa.completeBaseName() + QStringLiteral(".log");
}

bool TDM::LogBanco(const QString& Sistema, const QString& Operacao, const QString& Texto, const QString& Mensagem,
                   int Atualizado)
{
    try {
        // A connection lost after the caller's commit (the row logs what followed it) is opened again.
        KyReconnectOnce(Connection, [&] {
            KyExecSQL(Connection, QStringLiteral(R"(
            INSERT INTO LogSistema(Usuario_Id, DataOperacao, HoraOperacao, Sistema, Operacao, Texto, Mensagem, Atualizado)
            VALUES(:Usuario_Id, CURRENT_DATE, CURRENT_TIME, :Sistema, :Operacao, :Texto, :Mensagem, :Atualizado))"),
                      {{"Usuario_Id", GetSession().GetAsInteger("Usuario_Id")},
                       {"Sistema", Sistema},
                       {"Operacao", Operacao},
                       {"Texto", Texto, ftMemo},
                       {"Mensagem", Mensagem, ftMemo},
                       {"Atualizado", Atualizado}});
        });
        return true;
    } catch (const std::exception&) {
        // No error for the caller: the text log keeps the row instead, its message included.
        try {
            LogArquivo(Operacao, Mensagem.isEmpty() ? Texto : Texto + QStringLiteral(" - ") + Mensagem);
        } catch (const std::exception&) {
        }
        return false;
    }
}

void TDM::LogArquivo(const QString& Operacao, const QString& Texto)
{
    TKyLogFile::ClassWrite(ArquivoLog(),
                           PadRight(GetSession().GetAsString("Usuario_Login"), 15) + PadRight(Operacao, 20) + Texto);
}

void TDM::LogArquivoTeste(const QString& Operacao, const QString& Texto)
{
    Q_UNUSED(Operacao);
    TKyLogFile::ClassWrite(ArquivoLog(), Texto);
}

void TDM::LogSistemaLGPD(int Pessoa_Id, const QString& Sistema, const QString& Operacao, const QString& Texto)
{
    KyExecSQL(Connection, QStringLiteral(R"(
        INSERT INTO LogSistemaLGPD(Pessoa_Id, Usuario_Id, Seccionamento_Id, Sistema, Operacao, Texto)
        VALUES(:Pessoa_Id, :Usuario_Id, :Seccionamento_Id, :Sistema, :Operacao, :Texto))"),
              {{"Pessoa_Id", Pessoa_Id == 0 ? Variant::null() : Variant(Pessoa_Id), ftInteger},
               {"Usuario_Id", GetSession().GetAsInteger("Usuario_Id")},
               {"Seccionamento_Id", GetSession().GetAsInteger("Seccionamento_Id")},
               {"Sistema", Sistema},
               {"Operacao", Operacao},
               {"Texto", Texto.isEmpty() ? Variant::null() : Variant(Texto), ftMemo}});
}

void TDM::LogLGPDCompararCadastro(TKyZDataSet& DataSet, Field& CampoID)
{
    const QString texto = alteracoes(DataSet);
    if (!texto.isEmpty())
        LogSistemaLGPD(CampoID.AsInteger(), SSistemaQBXTS, QStringLiteral("LGPD - Atualização de cadastro"), texto);
}

void TDM::LogSistemaCupomDesconto(TKyZDataSet& DataSet, Field& CampoID)
{
    const QString texto = alteracoes(DataSet);
    if (!texto.isEmpty())
        LogBanco(SSistemaQBXTS, QStringLiteral("Cupom de desconto"),
                 QStringLiteral("Cupom desconto Id: ") + QString::number(CampoID.AsInteger()) + QStringLiteral(" - ")
                     + texto,
                 QString(), 1);
}

void TDM::LogHistorico(const QString& Operacao, const QString& Entidade, const QString& Atributo, const QString& Valor,
                       int Tipo, int Chave)
{
    KyExecSQL(Connection, QStringLiteral(R"(
        INSERT INTO Historico.Historico(Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, HoraOperacao, Usuario)
        VALUES(:Operacao, :Entidade, :Chave, :Atributo, :Valor, :Tipo, CURRENT_DATE, CURRENT_TIME, :Usuario))"),
              {{"Operacao", Operacao},
               {"Entidade", Entidade},
               {"Chave", Chave},
               {"Atributo", Atributo},
               {"Valor", Valor, ftMemo},
               {"Tipo", Tipo},
               {"Usuario", GetSession().GetAsInteger("Usuario_Id")}});
}

void TDM::LogAlteracaoSenha(int Usuario_Id, const QString& Senha, const QString& SenhaHash)
{
    const auto ouNulo = [](const QString& v) { return v.isEmpty() ? Variant::null() : Variant(v); };
    KyExecSQL(Connection, QStringLiteral(R"(
        INSERT INTO AlteracaoSenha(Usuario_Id, Usuario_Id_Alterador, DataAlteracao, HoraAlteracao, Senha, SenhaHash)
        VALUES(:Usuario_Id, :Usuario_Id_Alterador, CURRENT_DATE, CURRENT_TIME, :Senha, :SenhaHash))"),
              {{"Usuario_Id", Usuario_Id},
               // The login loads the logged-in user's id into the session.
               {"Usuario_Id_Alterador", GetSession().GetAsInteger("Usuario_Id")},
               {"Senha", ouNulo(Senha), ftString},
               {"SenhaHash", ouNulo(SenhaHash), ftString}});
}

QString TDM::CriptografaSenhaSHA512(const QString& Senha)
{
    QByteArray bytes = Senha.toUtf8();
    const QString hex = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha512).toHex());
    bytes.fill('\0');
    return hex;
}

void TDM::GravarHistoricoPassagem(int Passagem_Id, const QString& Texto)
{
    GravarHistoricoPassagem(Connection, Passagem_Id, Texto);
}

void TDM::GravarHistoricoPassagem(SqlConnection& Connection, int Passagem_Id, const QString& Texto)
{
    // The ticket row read under a lock is the series' lock, so two writers of one ticket take
    // turns; outside a caller's transaction the statements get one of their own.
    SqlTransaction tx(Connection);
    auto bilhete = KyOpenQuery(Connection, QStringLiteral(R"(
        SELECT Codigo, Modelo, Serie, Bilhete
          FROM RoDaz.MVDQA50
         WHERE Id = :Id
           FOR UPDATE)"),
                               {{"Id", Passagem_Id}});
    if (bilhete->IsEmpty())
        RaiseErrorFmt(SPassagemNaoEncontrada, {Passagem_Id});
    GravarHistoricoPassagem(
        Connection, Passagem_Id,
        TChavePassagem{bilhete->FieldByName("Codigo").AsString(), bilhete->FieldByName("Modelo").AsString(),
                       bilhete->FieldByName("Serie").AsString(), bilhete->FieldByName("Bilhete").AsString()},
        Texto);
    tx.commit();
}

void TDM::GravarHistoricoPassagem(SqlConnection& Connection, int Passagem_Id, const TChavePassagem& Chave,
                                  const QString& Texto)
{
    // No guard of its own: the numbering's transaction (or the caller's) holds the row, and alone
    // it starts over after a deadlock of two first rows of one ticket in the same gap.
    const SqlBinds chave = Chave.Binds();
    // The orders read as numbers (one that is not counts as 0): "9" from another writer must not
    // outrank "10", as it would as text.
    KyNumbering ordem;
    ordem.maximum = QStringLiteral(R"(
        SELECT MAX(IF(TRIM(cOrdem) REGEXP '^[0-9]+$', CAST(TRIM(cOrdem) AS UNSIGNED), 0))
          FROM RoDaz.MZVDA63
         WHERE cCodigo = :Codigo
           AND cMod = :Modelo
           AND cSerie = :Serie
           AND cBilhet = :Bilhete
           FOR UPDATE)");
    ordem.maximumBinds = chave;
    ordem.attempts = TentativasHistorico;
    KyNextNumber(Connection, ordem, [&](std::int64_t numero) {
        if (numero > MaxOrdemHistorico)
            RaiseErrorFmt(SHistoricoCheio, {Passagem_Id});
        SqlBinds valores = chave;
        valores.push_back({"Ordem", IntToStrZero(int(numero), 2)});
        valores.push_back({"Op", Texto, ftMemo});
        KyExecSQL(Connection, QStringLiteral(R"(
            INSERT INTO RoDaz.MZVDA63(cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)
            VALUES(:Codigo, :Modelo, :Serie, :Bilhete, :Ordem, :Op))"),
                  valores);
    });
}

void GravarHistoricoPassagens(SqlConnection& Connection, const QList<int>& Passagens_Id, const QString& Texto)
{
    // Each ticket's next order read with the rows it is written from; a duplicate order (a
    // writer that took no lock) writes the statement again, as the single entry does.
    constexpr qsizetype Lote = 5000;
    const QString maiores = QStringLiteral(R"(
        SELECT Passagem.Id, MAX(IF(TRIM(Historico.cOrdem) REGEXP '^[0-9]+$', CAST(TRIM(Historico.cOrdem) AS UNSIGNED),
                                   0)) AS Ordem
          FROM RoDaz.MVDQA50 AS Passagem
          JOIN RoDaz.MZVDA63 AS Historico
            ON Historico.cCodigo = Passagem.Codigo AND Historico.cMod = Passagem.Modelo
           AND Historico.cSerie = Passagem.Serie AND Historico.cBilhet = Passagem.Bilhete
         WHERE Passagem.Id IN (%1)
         GROUP BY Passagem.Id
        HAVING Ordem >= %2
         ORDER BY Passagem.Id
         LIMIT 1
           FOR UPDATE)");
    const QString gravar = QStringLiteral(R"(
        INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)
        SELECT Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete,
               LPAD(IFNULL(MAX(IF(TRIM(Historico.cOrdem) REGEXP '^[0-9]+$', CAST(TRIM(Historico.cOrdem) AS UNSIGNED),
                                  0)), 0) + 1, 2, '0'), :Op
          FROM RoDaz.MVDQA50 AS Passagem
          LEFT JOIN RoDaz.MZVDA63 AS Historico
            ON Historico.cCodigo = Passagem.Codigo AND Historico.cMod = Passagem.Modelo
           AND Historico.cSerie = Passagem.Serie AND Historico.cBilhet = Passagem.Bilhete
         WHERE Passagem.Id IN (%1)
         GROUP BY Passagem.Id
         ORDER BY Passagem.Id)");
    for (qsizetype de = 0; de < Passagens_Id.size(); de += Lote) {
        QList<Variant> ids;
        for (qsizetype i = de; i < std::min(de + Lote, Passagens_Id.size()); ++i)
            ids << Variant(Passagens_Id[i]);
        SqlBinds binds;
        const QString lista = KyBindList("Id", ids, binds);
        const auto cheia = KyOpenQuery(Connection, maiores.arg(lista).arg(MaxOrdemHistorico), binds);
        if (!cheia->IsEmpty())
            RaiseErrorFmt(SHistoricoCheio, {cheia->FieldByName("Id").AsInteger()});
        binds.push_back({"Op", Texto, ftMemo});
        for (int tentativa = 1;; ++tentativa) {
            try {
                KyExecSQL(Connection, gravar.arg(lista), binds);
                break;
            } catch (const ESqlError& e) {
                if (e.ErrorCode() != ErrorDuplicateKey || tentativa >= TentativasHistorico)
                    throw;
            }
        }
    }
}
