/*
 * Holds the data and checks behind two sale configurations and the instalment exceptions. Two
 * constant rows tell the rule life cycle which tables, columns and messages belong to each
 * configuration. For an exception, the limits come from the system parameters, the typed values
 * are checked against them and the database works out the expiry. The check for sales locks the
 * exception before it looks for use, and nothing here starts or ends a transaction, so the caller
 * must have one open.
 */
#include "Configuracoes.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "uParametro.h"

// The header declares this constant extern, which gives it external linkage; a const at this level
// would otherwise be visible in this unit only.
const QString SMsgExcecaoVendaEditar =
    QStringLiteral("Essa exceção já possível vínculo com venda, não é possível editar!");
const QString SMsgExcecaoVendaExcluir =
    QStringLiteral("Essa exceção já possível vínculo com venda, não é possível excluir!");

// Built on the first call and shared afterwards, so the returned reference stays valid until the
// program ends. The named initialisers must follow the order in which TVariacaoRegra declares its
// fields.
const TVariacaoRegra& VariacaoVendaBilhete()
{
    static const TVariacaoRegra v{
        .TabelaRegra = "VendaBilhete",
        .TabelaSituacao = "VendaBilheteSituacao",
        .ColunaRegra = "VendaBilhete_Id",
        .FrequenciaVenda = "VendaBilheteFrequencia",
        .MsgSemFrequencia = "Falta informar a frequência da regra e sua respectiva vigência.",
        .PerguntaConfirmar =
            "Esta operação confirma a configurações para venda do bilhete\rtornando-a disponível para venda de "
            "passagem conforme a frequência estabelecida.\rApós a confirmação este registro será bloqueado contra "
            "alterações.\r\rDeseja confirmar este registro agora?",
        .CancelarVigencia = true,
        // No band or category is left pointing to a deleted configuration.
        .Listas = {"VendaBilheteDescontoFaixaEtaria", "VendaBilheteCategoria"},
    };
    return v;
}

const TVariacaoRegra& VariacaoConfigEmitirVoucher()
{
    static const TVariacaoRegra v{
        .TabelaRegra = "ConfigEmitirVoucher",
        .TabelaSituacao = "ConfigEmitirVoucherSituacao",
        .ColunaRegra = "ConfigEmitirVoucher_Id",
        .FrequenciaVenda = "ConfigEmitirVoucherFrequencia",
        .MsgSemFrequencia = "Falta informar a frequência da regra e sua respectiva vigência.",
        .PerguntaConfirmar =
            "Esta operação confirma as configurações para a venda com emissão de voucher\rtornando-a disponível "
            "para venda de passagem conforme a frequência estabelecida.\rApós a confirmação este registro será "
            "bloqueado contra alterações.\r\rDeseja confirmar este registro agora?",
        // Its confirmation writes no situation of its own.
        .SituacaoConfirmar = false,
        .CancelarVigencia = true,
        .Listas = {"ConfigEmitirVoucherAgencia", "ConfigEmitirVoucherHorario", "ConfigEmitirVoucherItinerario"},
    };
    return v;
}

TLimitesExcecao LimitesExcecaoParcelamento()
{
    // The values fill TLimitesExcecao by position, so the reads must stay in the order of its
    // fields.
    TParametro& p = GetParametro();
    return {p.AsInteger(QStringLiteral("QtdMaxVendaParcelamentoExcecao")),
            p.AsInteger(QStringLiteral("QtdMaxParcVendaParcelamentoExcecao")),
            p.AsInteger(QStringLiteral("TempoMaxMinVendaParcelamentoExcecao"))};
}

void VerificarExcecaoParcelamento(const TExcecaoParcelamento& E, const TLimitesExcecao& L)
{
    const QString branco = QStringLiteral("O campo '%s' não pode ficar em branco.");
    if (E.Seccionamento_Id <= 0)
        RaiseErrorFmt(branco, {Variant(QStringLiteral("Cód. Seccionamento"))});
    if (E.QtdMaxVendas <= 0)
        RaiseErrorFmt(branco, {Variant(QStringLiteral("Quantidade Máx. Vendas"))});
    // The limit itself is allowed: with a limit of 10, a count of 10 passes and 11 is refused. A
    // limit of 0 lets no count through, because zero was already refused above.
    if (E.QtdMaxVendas > L.QtdMaxVendas)
        RaiseError(QStringLiteral("A quantidade máxima de vendas permitidas não deve ultrapassar ")
                   + QString::number(L.QtdMaxVendas) + QStringLiteral("."));
    if (E.QtdMaxParcelas <= 0)
        RaiseErrorFmt(branco, {Variant(QStringLiteral("Quantidade Máx. Parcelas"))});
    if (E.QtdMaxParcelas > L.QtdMaxParcelas)
        RaiseError(QStringLiteral("A quantidade máxima de parcelas não deve ultrapassar ")
                   + QString::number(L.QtdMaxParcelas) + QStringLiteral("."));
    if (E.Minutos <= 0)
        RaiseErrorFmt(branco, {Variant(QStringLiteral("Expiração"))});
}

void VerificarExcecaoSemVenda(SqlConnection& Conexao, int Excecao_Id, const QString& Mensagem)
{
    // The value read is not used; the statement is there for its row lock, which lasts until the
    // caller's transaction ends. It comes before the search for sales so that another transaction
    // locking the same row has to wait while the answer is being acted on.
    KyScalar(Conexao, QStringLiteral("SELECT Id FROM VendaParcelamentoExcecao WHERE Id = :Id FOR UPDATE"),
             {{"Id", Excecao_Id}});
    if (KyScalar(Conexao,
                 QStringLiteral("SELECT EXISTS(SELECT 1 FROM VendaParcelamentoExcecaoItem"
                                " WHERE VendaParcelamentoExcecao_Id = :Id)"),
                 {{"Id", Excecao_Id}})
            .toInt()
        == 1)
        RaiseError(Mensagem);
}

Variant ExpiracaoExcecaoParcelamento(SqlConnection& Conexao, int Minutos)
{
    // The database clock is used, so a wrong clock on the workstation cannot shift the expiry. For
    // example, 30 minutes asked for at 23:50 give 00:20 of the next day.
    return KyScalar(Conexao, QStringLiteral("SELECT TIMESTAMPADD(MINUTE, :Minutos, NOW())"), {{"Minutos", Minutos}});
}

int MinutosExcecaoParcelamento(SqlConnection& Conexao, int Excecao_Id)
{
    // TIMESTAMPDIFF drops the incomplete minute: from 10:00:00 to 10:29:59 it gives 29. A null
    // date on either side becomes 0 through IFNULL.
    return KyScalar(Conexao,
                    QStringLiteral("SELECT IFNULL(TIMESTAMPDIFF(MINUTE, DataHoraRegistro, DataExpiracao), 0)"
                                   " FROM VendaParcelamentoExcecao WHERE Id = :Id"),
                    {{"Id", Excecao_Id}})
        .toInt();
}
