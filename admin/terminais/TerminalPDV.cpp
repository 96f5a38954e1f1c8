#include "TerminalPDV.h"

#include "DataProtection.h"
#include "Exception.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uConfigLocal.h"

#include <QCryptographicHash>

const QString ChaveConfigSeloTerminal = QStringLiteral("ChaveSeloTerminalPDV");

QString ChaveSeloTerminal()
{
    return TConfigLocal::DecodePassword(GetConfigLocal().ReadString(ChaveConfigSeloTerminal));
}

void GravarChaveSeloTerminal(const QString& Constante)
{
    GetConfigLocal().WriteString(ChaveConfigSeloTerminal, Constante.isEmpty() ? QString() : ProtectText(Constante));
}

QString TextoSeloSituacao(int SeccionamentoPdv_Id, const QString& Situacao, int Usuario_Id, TDateTime Momento)
{
    return QString::number(SeccionamentoPdv_Id) + QLatin1Char('|') + Situacao + QLatin1Char('|')
           + QString::number(Usuario_Id) + QLatin1Char('|')
           + Momento.toQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
}

QString GerarChaveSistema(const QString& Texto, const QString& Constante)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((Texto + QLatin1Char('|') + Constante).toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString GerarChaveSistema(const QString& Texto)
{
    const QString constante = ChaveSeloTerminal();
    if (constante.isEmpty())
        throw Exception(
            QStringLiteral("A chave de selo das situações dos terminais PDV não está configurada nesta estação; "
                           "nenhuma situação pode ser registrada."));
    return GerarChaveSistema(Texto, constante);
}

void AdicionarSituacaoTerminal(SqlConnection& Conexao, int SeccionamentoPdv_Id, const QString& SituacaoDada,
                               const QString& Observacao, int Usuario_Id)
{
    // The two situations, kept and sealed as they are written.
    QString Situacao;
    for (const QString& s : {QStringLiteral("Ativo"), QStringLiteral("Inativo")})
        if (SituacaoDada.compare(s, Qt::CaseInsensitive) == 0)
            Situacao = s;
    if (Situacao.isEmpty())
        throw Exception(QStringLiteral("Situação inválida: %1").arg(SituacaoDada));
    // Refused before anything is read: without the constant no row could be sealed.
    if (ChaveSeloTerminal().isEmpty())
        GerarChaveSistema(QString());

    SqlTransaction tx(Conexao);
    if (KyScalar(Conexao, QStringLiteral("SELECT Id FROM SeccionamentoPDV WHERE Id = :Id FOR UPDATE"),
                 {{"Id", SeccionamentoPdv_Id}})
            .isNullOrUnassigned())
        throw Exception(QStringLiteral("Terminal não cadastrado ou indisponível: %1").arg(SeccionamentoPdv_Id));
    const QString atual = KyScalar(Conexao, QStringLiteral(R"(
        SELECT Situacao FROM SeccionamentoPdvSituacao
         WHERE SeccionamentoPdv_Id = :SeccionamentoPdv_Id
         ORDER BY Id DESC LIMIT 1)"),
                                   {{"SeccionamentoPdv_Id", SeccionamentoPdv_Id}})
                              .toString();
    if (atual.compare(Situacao, Qt::CaseInsensitive) == 0)
        throw Exception(QStringLiteral("Esta situação já está ativa."));
    // The moment as the row keeps it (whole seconds), so that the seal can be checked from the row.
    const TDateTime momento = KyScalar(Conexao, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime();
    const QString chave = GerarChaveSistema(TextoSeloSituacao(SeccionamentoPdv_Id, Situacao, Usuario_Id, momento));
    KyExecSQL(Conexao, QStringLiteral(R"(
        INSERT INTO SeccionamentoPdvSituacao (SeccionamentoPdv_Id, Situacao, Observacao, ChaveSistema, Usuario_Id,
                                              DataHoraRegistro)
        VALUES (:SeccionamentoPdv_Id, :Situacao, :Observacao, :ChaveSistema, :Usuario_Id, :DataHoraRegistro))"),
              {{"SeccionamentoPdv_Id", SeccionamentoPdv_Id},
               {"Situacao", Situacao},
               {"Observacao", Observacao},
               {"ChaveSistema", chave},
               {"Usuario_Id", Usuario_Id},
               {"DataHoraRegistro", momento, ftDateTime}});
    tx.commit();
}

std::unique_ptr<TKyZReadOnlyQuery> HistoricoSituacoesTerminal(SqlConnection& Conexao, int SeccionamentoPdv_Id)
{
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT DataHoraRegistro, Usuario, Situacao, Observacao
          FROM (SELECT SeccionamentoPdvSituacao.Id,
                       SeccionamentoPdvSituacao.DataHoraRegistro,
                       Usuarios.Nome AS Usuario,
                       SeccionamentoPdvSituacao.Situacao,
                       SeccionamentoPdvSituacao.Observacao
                  FROM SeccionamentoPdvSituacao
                  JOIN Usuarios ON Usuarios.IdUser = SeccionamentoPdvSituacao.Usuario_Id
                 WHERE SeccionamentoPdvSituacao.SeccionamentoPdv_Id = :SeccionamentoPdv_Id
                 ORDER BY SeccionamentoPdvSituacao.Id DESC
                 LIMIT 15) AS Consulta
         ORDER BY Id)"),
                       {{"SeccionamentoPdv_Id", SeccionamentoPdv_Id}});
}

bool TerminalDuplicado(SqlConnection& Conexao, int Seccionamento_Id, const QString& Terminal, int Id)
{
    // Read under a lock in the save's transaction; the unique key stands behind it.
    return !KyScalar(Conexao, QStringLiteral(R"(
        SELECT Id FROM SeccionamentoPDV
         WHERE Seccionamento_Id = :Seccionamento_Id AND Terminal = :Terminal AND Id <> :Id
         LIMIT 1 FOR UPDATE)"),
                     {{"Seccionamento_Id", Seccionamento_Id}, {"Terminal", Terminal}, {"Id", Id}})
                .isNullOrUnassigned();
}

QString ImpressoraTerminal(SqlConnection& Conexao, int SeccionamentoPdv_Id)
{
    return KyScalar(
               Conexao,
               QStringLiteral("SELECT Impressora FROM ProdutoImpressora WHERE SeccionamentoPDV_Id = :Id ORDER BY Id "
                              "LIMIT 1"),
               {{"Id", SeccionamentoPdv_Id}})
        .toString();
}

QString PerguntaExcluirTerminal(const QString& Impressora)
{
    return QStringLiteral("Existe um cadastro de impressora \"") + Impressora
           + QStringLiteral("\" disponível para o Seccionamento PDV.\r\n\r\nDeseja excluir assim mesmo?");
}

void ExcluirDetalhesTerminal(SqlConnection& Conexao, int SeccionamentoPdv_Id)
{
    SqlTransaction tx(Conexao);
    const SqlBinds id{{"Id", SeccionamentoPdv_Id}};
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM VersaoTerminalHistorico WHERE SeccionamentoPDV_Id = :Id"), id);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM ProdutoImpressora WHERE SeccionamentoPDV_Id = :Id"), id);
    tx.commit();
}
