/*
 * Carries a rule through its life cycle in the database: reading and locking its Confirmado flag,
 * checking and confirming it, returning it to pending, recording its situations and deleting its
 * dependent rows. A TVariacaoRegra supplies the table and column names, texts and optional hooks,
 * so the same SQL serves different kinds of rule. Confirming, reopening and deleting children each
 * lock the rule's row first and test the flag under that lock, before writing anything. A refusal
 * is raised as an error, which stops the steps that follow.
 */
#include "CicloRegra.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

const QString SMsgRegraNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
const QString SMsgRegraConfirmada = QStringLiteral("Este registro já foi confirmado.");
const QString SMsgRegraNaoConfirmada = QStringLiteral("Este registro não foi confirmado.");
const QString SMsgFrequenciaViagem =
    QStringLiteral("Frequência viagem!\rFalta informar a frequência e vigência para data de viagem.");
const QString SSituacaoNormal = QStringLiteral("Normal");
const QString SObsCriacao = QStringLiteral("Sistema");
const QString SObsConfirmou = QStringLiteral("Confirmou o registro");
const QString SObsVoltouPendente = QStringLiteral("Voltou pendente o registro");
const QString SPerguntaVoltarPendente = QStringLiteral("Voltar este registro pendente?");

namespace {

// Table and column names cannot be bound as SQL parameters, so they are spliced into the statement
// text. Pass only the program's own constants here; values go through binds.
QString Nome(const char* nome)
{
    return QLatin1String(nome);
}

// The text in bloqueio is appended right after the WHERE clause, so it must be empty or begin with
// a space. A missing rule and a NULL flag both come back as null and raise the same message.
int confirmado(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id, const char* bloqueio)
{
    const Variant v = KyScalar(
        Conexao,
        QStringLiteral("SELECT Confirmado FROM %1 WHERE Id = :Id%2").arg(Nome(V.TabelaRegra), QLatin1String(bloqueio)),
        {{"Id", Regra_Id}});
    if (v.isNullOrUnassigned())
        RaiseError(SMsgRegraNenhumRegistro);
    return v.toInt();
}

// Whether the rule has a frequency of that link table with at least one period (cancelled ones
// counted), or any frequency at all.
bool temFrequencia(SqlConnection& Conexao, const TVariacaoRegra& V, const char* Tabela, int Regra_Id, bool ComPeriodo)
{
    // These inner joins drop a frequency that has no period. With two frequencies of which one has
    // a period the answer is still true; with two bare ones it is false.
    const QString periodo = ComPeriodo ? QStringLiteral(" JOIN Frequencia ON Frequencia.Id = Ligacao.Frequencia_Id"
                                                        " JOIN FrequenciaVigencia"
                                                        " ON FrequenciaVigencia.Frequencia_Id = Frequencia.Id")
                                       : QString();
    return KyScalar(Conexao,
                    QStringLiteral("SELECT EXISTS(SELECT * FROM %1 AS Ligacao%2 WHERE Ligacao.%3 = :Id)")
                        .arg(Nome(Tabela), periodo, Nome(V.ColunaRegra)),
                    {{"Id", Regra_Id}})
               .toInt()
           == 1;
}

// Both callers run this before their UPDATE, while the row still holds the old flag. The small
// SELECT supplies the single key to be audited.
void auditarConfirmado(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id, int Valor)
{
    KyAuditarAlteracaoEmLote(Conexao, Nome(V.TabelaRegra), QStringLiteral("Confirmado"), ftInteger,
                             QString::number(Valor), QStringLiteral("SELECT :Id AS Chave"), {{"Id", Regra_Id}});
}

// The frequencies of one link table of the rule gone with their periods and Frequencia rows.
void excluirFrequencias(SqlConnection& Conexao, const TVariacaoRegra& V, const char* Tabela, int Regra_Id)
{
    // The two deletes that use caminho must alias FrequenciaVigencia as Ligacao, because this
    // fragment joins the link table to that alias.
    const SqlBinds id = {{"Id", Regra_Id}};
    const QString caminho = QStringLiteral("JOIN %1 AS Dono ON Dono.Frequencia_Id = Ligacao.Frequencia_Id"
                                           " WHERE Dono.%2 = :Id")
                                .arg(Nome(Tabela), Nome(V.ColunaRegra));
    // Cancellations go first: they are found through FrequenciaVigencia, whose rows the next
    // statement removes.
    KyExecSQL(Conexao,
              QStringLiteral("DELETE VigenciaCancel FROM VigenciaCancel JOIN FrequenciaVigencia AS Ligacao"
                             " ON Ligacao.Vigencia_Id = VigenciaCancel.Vigencia_Id %1")
                  .arg(caminho),
              id);
    // The LEFT JOIN lets the link row go even when its Vigencia row is already missing.
    KyExecSQL(Conexao,
              QStringLiteral("DELETE Ligacao, Vigencia FROM FrequenciaVigencia AS Ligacao"
                             " LEFT JOIN Vigencia ON Vigencia.Id = Ligacao.Vigencia_Id %1")
                  .arg(caminho),
              id);
    // The link table goes last because both deletes above find their rows through it.
    KyExecSQL(Conexao,
              QStringLiteral("DELETE Dono, Frequencia FROM %1 AS Dono"
                             " LEFT JOIN Frequencia ON Frequencia.Id = Dono.Frequencia_Id WHERE Dono.%2 = :Id")
                  .arg(Nome(Tabela), Nome(V.ColunaRegra)),
              id);
}

// Only a null pointer selects the common text. An empty string in the variation is kept as an
// empty text.
QString Texto(const char* texto, const QString& comum)
{
    return texto ? QString::fromUtf8(texto) : comum;
}

} // namespace

QString SituacaoCriacaoRegra(const TVariacaoRegra& V)
{
    return Texto(V.SituacaoCriacao, SSituacaoNormal);
}

QString SituacaoConfirmadaRegra(const TVariacaoRegra& V)
{
    return Texto(V.SituacaoConfirmada, SSituacaoNormal);
}

QString SituacaoPendenteRegra(const TVariacaoRegra& V)
{
    return Texto(V.SituacaoPendente, SSituacaoNormal);
}

QString ObsCriacaoRegra(const TVariacaoRegra& V)
{
    return Texto(V.ObsCriacao, SObsCriacao);
}

// Reads the flag without locking, so it may have changed by the time the caller acts. Code that
// goes on to write should use BloquearRegra.
int ConfirmadoRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id)
{
    return confirmado(Conexao, V, Regra_Id, "");
}

// The row lock lasts until the surrounding transaction ends, so this protects later steps only
// when called inside one.
int BloquearRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id)
{
    return confirmado(Conexao, V, Regra_Id, " FOR UPDATE");
}

void VerificarRegraPendente(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id)
{
    SqlTransaction tx(Conexao);
    if (BloquearRegra(Conexao, V, Regra_Id) != 0)
        RaiseError(SMsgRegraConfirmada);
    tx.commit();
}

void IncluirSituacaoRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id, const QString& Situacao,
                          const QString& Obs, int Usuario_Id)
{
    // In this layout the table has no situation column, so the Situacao argument is not used.
    if (V.SituacaoSoObs) {
        KyExecSQL(Conexao,
                  QStringLiteral("INSERT INTO %1(%2, Obs, DataHoraRegistro, Usuario_Id)"
                                 " VALUES(:Regra_Id, :Obs, CURRENT_TIMESTAMP, :Usuario_Id)")
                      .arg(Nome(V.TabelaSituacao), Nome(V.ColunaRegra)),
                  {{"Regra_Id", Regra_Id}, {"Obs", Obs}, {"Usuario_Id", Usuario_Id}});
        return;
    }
    // With SituacaoDataHora the statement names no date or time column and leaves them to the
    // table; otherwise the server's clock fills both.
    const QString sql =
        V.SituacaoDataHora
            ? QStringLiteral("INSERT INTO %1(%2, Situacao, Obs, Usuario_Id)"
                             " VALUES(:Regra_Id, :Situacao, :Obs, :Usuario_Id)")
            : QStringLiteral("INSERT INTO %1(%2, Situacao, Obs, DataSituacao, HoraSituacao, Usuario_Id)"
                             " VALUES(:Regra_Id, :Situacao, :Obs, CURRENT_DATE, CURRENT_TIME, :Usuario_Id)");
    KyExecSQL(Conexao, sql.arg(Nome(V.TabelaSituacao), Nome(V.ColunaRegra)),
              {{"Regra_Id", Regra_Id}, {"Situacao", Situacao}, {"Obs", Obs}, {"Usuario_Id", Usuario_Id}});
}

void VerificarConfirmacaoRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id)
{
    // Zero stands for no current rule, so it is refused before a transaction is opened.
    if (Regra_Id <= 0)
        RaiseError(SMsgRegraNenhumRegistro);
    SqlTransaction tx(Conexao);
    if (BloquearRegra(Conexao, V, Regra_Id) != 0)
        RaiseError(SMsgRegraConfirmada);
    // This hook already runs under the rule's lock and ahead of the frequency checks, so its error
    // is the one shown when both would fail.
    if (V.VerificarAntesFrequencias)
        V.VerificarAntesFrequencias(Conexao, Regra_Id);
    // A variation that sets FrequenciaVenda must also bring MsgSemFrequencia, as no common text
    // replaces it.
    if (V.FrequenciaVenda && !temFrequencia(Conexao, V, V.FrequenciaVenda, Regra_Id, true))
        RaiseError(QString::fromUtf8(V.MsgSemFrequencia));
    // Trip frequencies are optional, but once there is one, at least one needs a period: none
    // passes, a single bare one is refused, a bare one beside one with a period passes.
    if (V.FrequenciaViagem && temFrequencia(Conexao, V, V.FrequenciaViagem, Regra_Id, false)
        && !temFrequencia(Conexao, V, V.FrequenciaViagem, Regra_Id, true))
        RaiseError(V.MsgSemFrequenciaViagem ? QString::fromUtf8(V.MsgSemFrequenciaViagem) : SMsgFrequenciaViagem);
    if (V.VerificarConfirmacao)
        V.VerificarConfirmacao(Conexao, Regra_Id);
    tx.commit();
}

void ConfirmarRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id, int Usuario_Id)
{
    // The whole block can run again after a deadlock, so hooks called in it should change nothing
    // outside the database.
    KyRetryOnDeadlock(Conexao, [&] {
        VerificarConfirmacaoRegra(Conexao, V, Regra_Id);
        if (V.SituacaoConfirmar)
            IncluirSituacaoRegra(Conexao, V, Regra_Id, SituacaoConfirmadaRegra(V),
                                 V.ObsConfirmou ? QString::fromUtf8(V.ObsConfirmou) : SObsConfirmou, Usuario_Id);
        // This hook runs while Confirmado is still 0; the flag is set last.
        if (V.DepoisConfirmar)
            V.DepoisConfirmar(Conexao, Regra_Id);
        auditarConfirmado(Conexao, V, Regra_Id, 1);
        // The condition on Confirmado makes the update count the rows really switched. Any count
        // but 1 means the rule was not pending any more, and the confirmation is refused.
        if (KyExecSQL(Conexao,
                      QStringLiteral("UPDATE %1 SET Confirmado = 1 WHERE Id = :Id AND Confirmado = 0")
                          .arg(Nome(V.TabelaRegra)),
                      {{"Id", Regra_Id}})
            != 1)
            RaiseError(SMsgRegraConfirmada);
    });
}

void VoltarPendenteRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id, int Usuario_Id)
{
    KyRetryOnDeadlock(Conexao, [&] {
        if (BloquearRegra(Conexao, V, Regra_Id) == 0)
            RaiseError(SMsgRegraNaoConfirmada);
        auditarConfirmado(Conexao, V, Regra_Id, 0);
        KyExecSQL(Conexao, QStringLiteral("UPDATE %1 SET Confirmado = 0 WHERE Id = :Id").arg(Nome(V.TabelaRegra)),
                  {{"Id", Regra_Id}});
        // The flag is already 0 when this hook runs, the reverse of the order used in
        // ConfirmarRegra.
        if (V.VoltarPendente)
            V.VoltarPendente(Conexao, Regra_Id);
        // Reopening records a situation unconditionally, whereas confirming does so only with
        // SituacaoConfirmar.
        IncluirSituacaoRegra(Conexao, V, Regra_Id, SituacaoPendenteRegra(V), SObsVoltouPendente, Usuario_Id);
    });
}

// Clears what hangs from a pending rule, leaving the rule's own row to the caller. A confirmed
// rule is refused before anything is deleted.
void ExcluirFilhosRegra(SqlConnection& Conexao, const TVariacaoRegra& V, int Regra_Id)
{
    SqlTransaction tx(Conexao);
    if (BloquearRegra(Conexao, V, Regra_Id) != 0)
        RaiseError(SMsgRegraConfirmada);
    for (const char* lista : V.Listas)
        KyExecSQL(Conexao, QStringLiteral("DELETE FROM %1 WHERE %2 = :Id").arg(Nome(lista), Nome(V.ColunaRegra)),
                  {{"Id", Regra_Id}});
    // Either name may be null when the variation has no such frequencies, and it is then skipped.
    for (const char* frequencias : {V.FrequenciaVenda, V.FrequenciaViagem})
        if (frequencias)
            excluirFrequencias(Conexao, V, frequencias, Regra_Id);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM %1 WHERE %2 = :Id").arg(Nome(V.TabelaSituacao), Nome(V.ColunaRegra)),
              {{"Id", Regra_Id}});
    tx.commit();
}

// FMembro keeps bare pointers into the three byte arrays, so they must be declared before it in
// the class and stay unchanged while it is used. A ColunaRegra of "Desconto_Id" gives
// "Dono.Desconto_Id", with the same Dono and Ligacao aliases as excluirFrequencias.
TPeriodosRegra::TPeriodosRegra(const TVariacaoRegra& V, const char* TabelaFrequencia)
    : FTabelaRegra(V.TabelaRegra),
      FJuncao(QByteArray("JOIN ") + TabelaFrequencia + " AS Dono ON Dono.Frequencia_Id = Ligacao.Frequencia_Id"),
      FColuna(QByteArray("Dono.") + V.ColunaRegra), FMembro{"FrequenciaVigencia",
                                                            "Frequencia_Id",
                                                            FTabelaRegra.constData(),
                                                            FJuncao.constData(),
                                                            FColuna.constData(),
                                                            false,
                                                            true,
                                                            false,
                                                            false}
{
}
