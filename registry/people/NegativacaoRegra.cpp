/*
 * Decides whether a client is negative and guards the writing of listings and their cancellations.
 * The readers turn a missing value into 0, and the Verificar functions raise an error to refuse,
 * returning quietly otherwise. Those checks lock a row before they decide, so they need to run in
 * the same transaction as the write that follows. The client field's lookup is described as data
 * in EntradaCliente and run by ClienteListaSetText.
 */
#include "NegativacaoRegra.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "uEvento.h"

namespace negativacaoRegra {

const QString SMsgExistente =
    QStringLiteral("Ja existe uma negativação para este cliente.\rVerifique a negativação, Id ");
const QString SMsgConfirmadaAlterar =
    QStringLiteral("Esta Negativação já foi confirmada, não é possível ser alterada.");
const QString SMsgConfirmadaExcluir =
    QStringLiteral("Esta Negativação já foi confirmada, não é possível ser excluida.");
const QString SMsgCancelada = QStringLiteral("Esta Negativação já foi cancelada.");

// Built once, on the first call, and shared afterwards. The Campo names are placeholders:
// ClienteListaSetText passes the real field names in the same order as Argumentos, so the two
// lists must change together. The LEFT JOINs keep a client who has no document row, whose CPF_CNPJ
// then comes back NULL.
const TEntradaEvento& EntradaCliente()
{
    static const TEntradaEvento entrada{
        .Nome = QStringLiteral("ClienteLista"),
        .Argumentos = {QStringLiteral("CampoId"), QStringLiteral("CampoNome"), QStringLiteral("CampoCPF_CNPJ")},
        .Vazio = TVazioEvento::EmBranco,
        .ChaveInteira = true,
        .Sql = QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome,"
                              " IF(Pessoa.Tipo = 'Fisica', PessoaFisica.CPF, PessoaJuridica.CNPJ) AS CPF_CNPJ"
                              " FROM Pessoa"
                              " LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"
                              " LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id"
                              " WHERE Pessoa.eCliente AND Pessoa.Id = :Id"),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {{QStringLiteral("CampoId")}, {QStringLiteral("CampoNome")}, {QStringLiteral("CampoCPF_CNPJ")}},
        .Escrever = {{QStringLiteral("CampoId"), QStringLiteral("Id"), TValorEvento::Inteiro},
                     {QStringLiteral("CampoNome"), QStringLiteral("Nome"), TValorEvento::Texto},
                     {QStringLiteral("CampoCPF_CNPJ"), QStringLiteral("CPF_CNPJ"), TValorEvento::Texto}},
        .MsgNaoCad = QStringLiteral("Pessoa não cadastrada ou indisponível: %d"),
    };
    return entrada;
}

} // namespace negativacaoRegra

int NegativacaoVigente(SqlConnection& Conexao, int Pessoa_Id)
{
    const Variant id =
        KyScalar(Conexao, QStringLiteral("SELECT Func_NegativacaoVigente(:Pessoa_Id)"), {{"Pessoa_Id", Pessoa_Id}});
    // NULL from the function means no listing in force, which callers see as 0.
    return id.isNullOrUnassigned() ? 0 : id.toInt();
}

bool PessoaNegativada(SqlConnection& Conexao, int Pessoa_Id)
{
    return NegativacaoVigente(Conexao, Pessoa_Id) != 0;
}

void VerificarNegativacaoExistente(SqlConnection& Conexao, int Pessoa_Id)
{
    // The value read is dropped because only the lock matters: a second confirmation waits here
    // until the first transaction ends, and only then reads the listing in force.
    KyScalar(Conexao, QStringLiteral("SELECT Id FROM Pessoa WHERE Id = :Id FOR UPDATE"), {{"Id", Pessoa_Id}});
    if (const int vigente = NegativacaoVigente(Conexao, Pessoa_Id))
        RaiseError(negativacaoRegra::SMsgExistente + QString::number(vigente) + QLatin1Char('.'));
}

void VerificarNegativacaoAberta(SqlConnection& Conexao, int Negativacao_Id, TOperacaoNegativacao Operacao)
{
    const Variant confirmada =
        KyScalar(Conexao, QStringLiteral("SELECT Confirmada FROM Negativacao WHERE Id = :Id FOR UPDATE"),
                 {{"Id", Negativacao_Id}});
    // A listing that is not found passes just like an unconfirmed one, so this check does not
    // prove that the row exists.
    if (confirmada.isNullOrUnassigned() || confirmada.toInt() != 1)
        return;
    RaiseError(Operacao == TOperacaoNegativacao::Alterar ? negativacaoRegra::SMsgConfirmadaAlterar
                                                         : negativacaoRegra::SMsgConfirmadaExcluir);
}

int NegativacaoCancelamento(SqlConnection& Conexao, int Negativacao_Id)
{
    const Variant id = KyScalar(Conexao, QStringLiteral("SELECT Id FROM NegativacaoCancel WHERE Negativacao_Id = :Id"),
                                {{"Id", Negativacao_Id}});
    return id.isNullOrUnassigned() ? 0 : id.toInt();
}

void VerificarCancelamentoNovo(SqlConnection& Conexao, int Negativacao_Id)
{
    // Locking the listing before looking for its cancellation makes two cancellations of one
    // listing take turns.
    KyScalar(Conexao, QStringLiteral("SELECT Id FROM Negativacao WHERE Id = :Id FOR UPDATE"), {{"Id", Negativacao_Id}});
    if (NegativacaoCancelamento(Conexao, Negativacao_Id) != 0)
        RaiseError(negativacaoRegra::SMsgCancelada);
}

void ClienteListaSetText(DataSet& DS, const QString& Texto)
{
    GetEvento().Executar(negativacaoRegra::EntradaCliente(), DS,
                         {QStringLiteral("Pessoa_Id"), QStringLiteral("Pessoa_Nome"), QStringLiteral("CPF_CNPJ")},
                         {.Texto = Texto});
}
