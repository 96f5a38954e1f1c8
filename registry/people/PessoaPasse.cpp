/*
 * Holds the rules for a person's passes: which institutions may issue them, when a pass may be
 * edited or confirmed, and how its situation changes. The checks raise an error to refuse and
 * return quietly otherwise. Many of them use locking reads, so they belong in the transaction that
 * does the write, with the pass's row locked before its situation is read. Situations are only
 * appended, and the one with the highest Id is the current one. The last functions give a code
 * field its lookup by typed id and its search window.
 */
#include "PessoaPasse.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uRegistros.h"

#include <QRegularExpression>

#include <optional>

namespace pessoaPasse {

const QString SMsgParametroInvalido = QStringLiteral("Valor inválido no parâmetro PasseInstituicaoPermitida: %s");
const QString SMsgNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
const QString SMsgConfirmado = QStringLiteral("Este registro já foi confirmado.");
const QString SMsgNaoConfirmado = QStringLiteral("Este registro não foi confirmado.");
const QString SMsgCancelado = QStringLiteral("Operação não permitida porque o passe está cancelado.");
const QString SMsgSituacaoAtiva = QStringLiteral("Esta situação já está ativa.");
const QString SMsgNumeroDuplicado = QStringLiteral("Já existe um passe com o mesmo número para esta instituição.");
const QString SMsgSemVigencia = QStringLiteral("Falta informar a vigência do passe.");
const QString SMsgSemUF = QStringLiteral("Falta informar as UFs permitidas para o respectivo passe.");
const QString SMsgUFComTrecho = QStringLiteral("Não é permitido excluir esta UF. Existem trechos relacionados a ela.");
const QString SMsgTrechoSemUF = QStringLiteral("Para definir o trecho é preciso informar a UF referente.");

// The pass's row locked for the rest of the transaction: whether it is confirmed, or nothing
// when the pass is gone.
std::optional<bool> TravarPasse(SqlConnection& c, int Passe_Id)
{
    const Variant confirmado =
        KyScalar(c, QStringLiteral("SELECT Confirmado FROM PessoaPasse WHERE Id = :Id FOR UPDATE"), {{"Id", Passe_Id}});
    // Nothing and false are different answers: nothing means no pass to work on, false means a
    // pass still unconfirmed. Callers test the optional first and its value afterwards.
    if (confirmado.isNullOrUnassigned())
        return std::nullopt;
    return confirmado.toInt() != 0;
}

// The newest situation of the pass, read at its latest (a locking read sees what others
// committed, which the transaction's snapshot may not).
QString SituacaoAtual(SqlConnection& c, int Passe_Id)
{
    // A pass with no situation yet gives an empty text, which equals none of the names in
    // SituacoesPasse.
    return KyScalar(c,
                    QStringLiteral("SELECT Situacao FROM PessoaPasseSituacao WHERE PessoaPasse_Id = :Id"
                                   " ORDER BY Id DESC LIMIT 1 FOR UPDATE"),
                    {{"Id", Passe_Id}})
        .toString();
}

bool Existe(SqlConnection& c, const QString& sql, const SqlBinds& binds)
{
    return !KyScalar(c, sql, binds).isNullOrUnassigned();
}

} // namespace pessoaPasse

QStringList SituacoesPasse()
{
    return {QStringLiteral("Pendente"), QStringLiteral("Normal"), QStringLiteral("Bloqueado"),
            QStringLiteral("Cancelado")};
}

// Reads a comma-separated list of ids, so "12, 7" gives 12 and 7. A blank parameter gives an empty
// list, but an empty item inside a list, as in "12,,7", is an error.
QList<int> InstituicoesPermitidasPasse(const QString& Valor)
{
    static const QRegularExpression inteiro(QStringLiteral("^[0-9]+$"));
    QList<int> ids;
    if (Valor.trimmed().isEmpty())
        return ids;
    for (const QString& parte : Valor.split(QLatin1Char(','))) {
        const QString numero = parte.trimmed();
        bool ok = false;
        // The pattern lets only digits through, since toInt alone would also take a sign, as in
        // "-3". When it does not match, ok stays false; a number too large for an int also leaves
        // it false, so both end in the same error.
        const int id = inteiro.match(numero).hasMatch() ? numero.toInt(&ok) : 0;
        if (!ok)
            RaiseErrorFmt(pessoaPasse::SMsgParametroInvalido, {parte});
        ids << id;
    }
    return ids;
}

QString FiltroInstituicoesPermitidasPasse(const QString& Valor)
{
    const QList<int> ids = InstituicoesPermitidasPasse(Valor);
    // With no institution allowed the condition must match nobody, and an empty "IN ()" is not
    // valid SQL.
    if (ids.isEmpty())
        return QStringLiteral("1 = 0");
    QStringList lista;
    for (int id : ids)
        lista << QString::number(id);
    return QStringLiteral("Pessoa.Id IN (") + lista.join(QLatin1Char(',')) + QLatin1Char(')');
}

void VerificarPasseEditavel(SqlConnection& Conexao, int Passe_Id)
{
    // An id of 0 or less, as for a pass not saved yet, skips the query and is refused as not
    // found.
    const std::optional<bool> confirmado = Passe_Id > 0 ? pessoaPasse::TravarPasse(Conexao, Passe_Id) : std::nullopt;
    if (!confirmado)
        RaiseError(pessoaPasse::SMsgNenhumRegistro);
    if (*confirmado)
        RaiseError(pessoaPasse::SMsgConfirmado);
}

// Refuses a number already used by another pass of the institution that is confirmed, in force
// today and not cancelled. The newest situation is found by pairing each one with any later one
// and keeping the row that has none: with Ids 5 and 8, 5 pairs with 8 and drops out, and 8
// remains. A pass without situations keeps its single row and counts as not cancelled. A missing
// start or end date leaves the period open on that side. A new pass sends 0 as its Id, because
// comparing with NULL would discard every row.
void VerificarNumeroPasse(SqlConnection& Conexao, const Variant& Passe_Id, const QString& Numero, int Instituicao_Id)
{
    SqlTransaction tx(Conexao);
    // Every save of a pass of the institution waits here for the one before it, so the reading
    // below sees a pass another workstation has just confirmed.
    KyScalar(Conexao, QStringLiteral("SELECT Id FROM Pessoa WHERE Id = :Id FOR UPDATE"), {{"Id", Instituicao_Id}});
    // Joins only: a locking read takes the latest rows of the tables it joins, not of subqueries.
    const bool emVigor = pessoaPasse::Existe(Conexao, QStringLiteral(R"(
        SELECT PessoaPasse.Id
          FROM PessoaPasse
          JOIN PessoaPasseVigencia ON PessoaPasseVigencia.PessoaPasse_Id = PessoaPasse.Id
          JOIN Vigencia ON Vigencia.Id = PessoaPasseVigencia.Vigencia_Id
          LEFT JOIN VigenciaCancel ON VigenciaCancel.Vigencia_Id = Vigencia.Id
          LEFT JOIN PessoaPasseSituacao AS Atual ON Atual.PessoaPasse_Id = PessoaPasse.Id
          LEFT JOIN PessoaPasseSituacao AS Posterior
                 ON Posterior.PessoaPasse_Id = PessoaPasse.Id AND Posterior.Id > Atual.Id
         WHERE PessoaPasse.Pessoa_Id_Instituicao = :Instituicao_Id
           AND PessoaPasse.Numero = :Numero
           AND PessoaPasse.Id <> :Passe_Id
           AND PessoaPasse.Confirmado = 1
           AND VigenciaCancel.Id IS NULL
           AND IFNULL(Vigencia.DataInicial, '0001-01-01') <= CURRENT_DATE
           AND IFNULL(Vigencia.DataFinal, '9999-12-31') >= CURRENT_DATE
           AND Posterior.Id IS NULL
           AND (Atual.Situacao IS NULL OR Atual.Situacao <> 'Cancelado')
         LIMIT 1
           FOR UPDATE)"),
                                             {{"Instituicao_Id", Instituicao_Id},
                                              {"Numero", Numero},
                                              {"Passe_Id", Passe_Id.isNullOrUnassigned() ? Variant(0) : Passe_Id}});
    if (emVigor)
        RaiseError(pessoaPasse::SMsgNumeroDuplicado);
    tx.commit();
}

void VerificarConfirmacaoPasse(SqlConnection& Conexao, int Passe_Id)
{
    // The period is tested before the states, so a pass lacking both reports the period first. One
    // linked row of each kind is enough, and the period's dates are not looked at here.
    if (!pessoaPasse::Existe(
            Conexao, QStringLiteral("SELECT Id FROM PessoaPasseVigencia WHERE PessoaPasse_Id = :Id LIMIT 1 FOR UPDATE"),
            {{"Id", Passe_Id}}))
        RaiseError(pessoaPasse::SMsgSemVigencia);
    if (!pessoaPasse::Existe(
            Conexao, QStringLiteral("SELECT Id FROM PessoaPasseUF WHERE PessoaPasse_Id = :Id LIMIT 1 FOR UPDATE"),
            {{"Id", Passe_Id}}))
        RaiseError(pessoaPasse::SMsgSemUF);
}

void VerificarVigenciaPasse(SqlConnection& Conexao, int Passe_Id, const Variant& Vigencia_Id,
                            const Variant& DataInicial, const Variant& DataFinal)
{
    // Tells the shared overlap check which link table, key column and owner table to use for
    // passes.
    static const TLigacaoVigencia passe{QStringLiteral("PessoaPasseVigencia"), QStringLiteral("PessoaPasse_Id"),
                                        QStringLiteral("PessoaPasse")};
    VerificarVigenciaSobreposta(Conexao, passe, Passe_Id, Vigencia_Id, DataInicial, DataFinal);
}

void VerificarExclusaoUFPasse(SqlConnection& Conexao, int Passe_Id, int UF_Id)
{
    // A stretch belongs to a state through the locality of its section, so the search goes through
    // both tables to find one that still depends on the state.
    if (pessoaPasse::Existe(Conexao, QStringLiteral(R"(
        SELECT PessoaPasseSeccionamento.Id
          FROM PessoaPasseSeccionamento
          JOIN Seccionamento ON Seccionamento.Id = PessoaPasseSeccionamento.Seccionamento_Id
          JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
         WHERE PessoaPasseSeccionamento.PessoaPasse_Id = :Passe_Id
           AND Localidade.UF_Id = :UF_Id
         LIMIT 1
           FOR UPDATE)"),
                            {{"Passe_Id", Passe_Id}, {"UF_Id", UF_Id}}))
        RaiseError(pessoaPasse::SMsgUFComTrecho);
}

QString MsgTrechoForaDasUFs()
{
    return pessoaPasse::SMsgTrechoSemUF;
}

void VerificarUFsParaTrecho(SqlConnection& Conexao, int Passe_Id)
{
    // A plain read without a lock, unlike the confirmation's check of the same table.
    if (!pessoaPasse::Existe(Conexao, QStringLiteral("SELECT Id FROM PessoaPasseUF WHERE PessoaPasse_Id = :Id LIMIT 1"),
                             {{"Id", Passe_Id}}))
        RaiseError(pessoaPasse::SMsgTrechoSemUF);
}

QString FiltroSeccionamentosDoPasse(int Passe_Id)
{
    // Only a condition, not a whole query: the statement that receives it must already have
    // Localidade among its tables. The id is an int, so it goes into the text without quotes.
    return QStringLiteral("Localidade.UF_Id IN (SELECT PessoaPasseUF.UF_Id FROM PessoaPasseUF"
                          " WHERE PessoaPasseUF.PessoaPasse_Id = %1)")
        .arg(Passe_Id);
}

void VerificarNovaSituacaoPasse(SqlConnection& Conexao, int Passe_Id)
{
    // The lock taken here is held while the situation is read below, so a cancellation recorded
    // through IncluirSituacaoPasse at the same moment is either seen or made to wait.
    const std::optional<bool> confirmado = pessoaPasse::TravarPasse(Conexao, Passe_Id);
    if (!confirmado)
        RaiseError(pessoaPasse::SMsgNenhumRegistro);
    if (!*confirmado)
        RaiseError(pessoaPasse::SMsgNaoConfirmado);
    if (pessoaPasse::SituacaoAtual(Conexao, Passe_Id).compare(QStringLiteral("Cancelado"), Qt::CaseInsensitive) == 0)
        RaiseError(pessoaPasse::SMsgCancelado);
}

// With SoConfirmado the pass must be confirmed and not cancelled; without it, it only has to
// exist, which lets a situation be recorded before confirmation. Either way the row is locked
// first. An error leaves before the commit, so nothing is inserted.
void IncluirSituacaoPasse(SqlConnection& Conexao, int Passe_Id, const QString& Situacao, const QString& Obs,
                          int Usuario_Id, bool SoConfirmado)
{
    SqlTransaction tx(Conexao);
    // The pass's row orders two situations recorded at once.
    if (SoConfirmado)
        VerificarNovaSituacaoPasse(Conexao, Passe_Id);
    else if (!pessoaPasse::TravarPasse(Conexao, Passe_Id))
        RaiseError(pessoaPasse::SMsgNenhumRegistro);
    // Repeating the current situation is refused whatever the letter case: "normal" after "Normal"
    // counts as the same.
    if (pessoaPasse::SituacaoAtual(Conexao, Passe_Id).compare(Situacao, Qt::CaseInsensitive) == 0)
        RaiseError(pessoaPasse::SMsgSituacaoAtiva);
    KyExecSQL(Conexao,
              QStringLiteral(
                  "INSERT INTO PessoaPasseSituacao(PessoaPasse_Id, Situacao, Obs, DataOperacao, HoraOperacao,"
                  " Usuario_Id) VALUES(:PessoaPasse_Id, :Situacao, :Obs, CURRENT_DATE, CURRENT_TIME, :Usuario_Id)"),
              {{"PessoaPasse_Id", Passe_Id},
               {"Situacao", Situacao},
               {"Obs", Obs},
               {"Usuario_Id", Usuario_Id > 0 ? Variant(Usuario_Id) : Variant::null()}});
    tx.commit();
}

bool VoltarPassePendente(SqlConnection& Conexao, int Passe_Id)
{
    // The test on Confirmado sits inside the UPDATE, so check and change are one step. The result
    // is true only when this call changed the row; a pass already pending or not found gives
    // false.
    return KyExecSQL(Conexao,
                     QStringLiteral("UPDATE PessoaPasse SET PessoaPasse.Confirmado = 0"
                                    " WHERE PessoaPasse.Id = :Id AND PessoaPasse.Confirmado = 1"),
                     {{"Id", Passe_Id}})
           > 0;
}

const char* const SMsgInstituicaoPasse = "Instituição não cadastrada ou indisponível: %s";
const char* const SMsgBeneficiarioPasse = "Beneficiário não cadastrado ou indisponível: %s";

namespace {

std::optional<QStringList> nomePessoaPasse(const Variant& Id, bool SoJuridica)
{
    bool numero = false;
    // The code arrives as a Variant and may hold typed text: " 15 " is read as 15, while "abc" or
    // an empty text gives nothing without a query.
    const int id = Id.toString().trimmed().toInt(&numero);
    if (!numero)
        return std::nullopt;
    const Variant nome =
        KyScalar(DM->Connection,
                 SoJuridica ? QStringLiteral("SELECT Nome FROM Pessoa WHERE Id = :Id AND Tipo = 'Juridica'")
                            : QStringLiteral("SELECT Nome FROM Pessoa WHERE Id = :Id"),
                 {{"Id", id}});
    if (nome.isNullOrUnassigned())
        return std::nullopt;
    // The list holds just the name, matching the single text that buscarPessoaPasse returns beside
    // the Id.
    return QStringList{nome.toString()};
}

std::function<std::optional<TKyEscolhaCodigo>()> buscarPessoaPasse(const QString& Filtro, const QString& Titulo)
{
    // Filter and title are captured by copy because the function runs later, after the arguments
    // of this call are gone.
    return [Filtro, Titulo]() -> std::optional<TKyEscolhaCodigo> {
        TPessoa p;
        if (!GetBusca().Pessoa(p, false, Filtro, Titulo))
            return std::nullopt;
        return TKyEscolhaCodigo{p.Id, {p.Nome}};
    };
}

} // namespace

std::optional<QStringList> ProcurarInstituicaoPasse(const Variant& Id)
{
    return nomePessoaPasse(Id, true);
}

std::optional<QStringList> ProcurarBeneficiarioPasse(const Variant& Id)
{
    return nomePessoaPasse(Id, false);
}

std::function<std::optional<TKyEscolhaCodigo>()> BuscarInstituicaoPasse()
{
    return buscarPessoaPasse(QStringLiteral("Pessoa.Tipo = 'Juridica'"), QStringLiteral("Localizar instituição"));
}

std::function<std::optional<TKyEscolhaCodigo>()> BuscarBeneficiarioPasse()
{
    // The empty filter leaves the search open to people of either type, as
    // ProcurarBeneficiarioPasse does for typed ids.
    return buscarPessoaPasse(QString(), QStringLiteral("Localizar beneficiário"));
}
