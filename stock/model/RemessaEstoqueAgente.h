#pragma once

// The shipments of printed forms between an agency and its agents, without widgets: from the
// agency to an agent ("Remessa"), between two agents ("Transferência") and back to the agency
// ("Devolução"). The checks, the confirmation and the reversal, each write in one transaction
// with the header locked and read again inside it; and their receipt on the receipt base.
//
//     TOperacoesRemessaAgente r(DM->Connection);
//     r.VerificarConfirmacao(id);
//     if (r.ForaDePacotesInteiros(id).empty() && r.Indisponiveis(id).empty())
//         r.Confirmar(id);

#include "RecebimentoRemessa.h"
#include "RemessaEstoque.h"
#include "SelecaoRemessaAuto.h"

class TOperacoesRemessaAgente : public TBaseOperacoesRemessa {
public:
    explicit TOperacoesRemessaAgente(SqlConnection& Conexao);

    // The automatic filling: the origin agent's numbers at the agency chosen by the option (an
    // agent passing on his free ones, Livres) first, and only when any is found the items
    // replaced by their ranges in one transaction, the shipment still pending; nothing found
    // raises "Nenhum registro encontrado." with the items kept. The ranges put in.
    TFaixasRemessaAuto PreencherAutomatico(int RemessaEstoqueAgente_Id, TOpcaoImpressos Opcao,
                                           const QDate& DataInicial = {}, const QDate& DataFinal = {},
                                           const std::function<void()>& Passo = {});

protected:
    // The availability function over the agency and both agents; a number travels only from
    // its holder at the agency, and only unused and not cancelled when an agent receives it.
    QString sqlDisponivel() const override;
    QString sqlFaixas() const override;
    std::int64_t transitarFaixa(const DataSet& Faixa, const TCabecalhoRemessa& c) override;
    // The numbers free again at their holder.
    void liberarFaixa(const DataSet& Faixa, const TCabecalhoRemessa& c) override;
};

// The receipt of an agent shipment: the numbers pass to the destination agent, or back to the
// agency's own stock on a return.
class TRecebimentoRemessaAgente : public TBaseRecebimentoRemessa {
public:
    TRecebimentoRemessaAgente(SqlConnection& Conexao, const QString& SeccDestino_Codigo)
        : TBaseRecebimentoRemessa(Conexao, SeccDestino_Codigo, "RemessaEstoqueAgente")
    {
    }

    // An agent receiving holds free numbers of an item's product whose lowest lies above the
    // item's first number; a return to the agency is never refused.
    bool PossuiNumeracaoSuperior(int Remessa_Id) override;
    // Every number of the ranges out of transit with the receiving holder; a number no longer in
    // transit with the origin holder refuses the receipt.
    void MovimentarNumeros(int Remessa_Id) override;
};
