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

class TOperacoesRemessaAgente {
public:
    explicit TOperacoesRemessaAgente(SqlConnection& Conexao);

    // "Este registro já foi confirmado." once confirmed: its header and items are locked.
    void VerificarNaoConfirmada(int RemessaEstoqueAgente_Id);
    // A range the right way round, not overlapping another item of the same product.
    void VerificarItem(int RemessaEstoqueAgente_Id, int Item_Id, int Produto_Id, long long Inicial, long long Final);

    // "Nenhum registro encontrado.", "Este registro já foi confirmado." or "Este registro não
    // possui itens.".
    void VerificarConfirmacao(int RemessaEstoqueAgente_Id);
    // The items whose package of two or more forms, not divisible, the range does not cover whole.
    TItensRemessa ForaDePacotesInteiros(int RemessaEstoqueAgente_Id);
    // The items the origin holder cannot send whole, with the available count.
    TItensRemessa Indisponiveis(int RemessaEstoqueAgente_Id);
    // The numbers in transit and the header stamped at the server's moment, its confirmation
    // audited; "Intervalo não disponível para esta operação." when a number left the origin
    // holder after the checks, with nothing written.
    void Confirmar(int RemessaEstoqueAgente_Id);

    // "Este registro não foi confirmado.", "Esta remessa já foi recebida." or "Este registro já
    // foi estornado.".
    void VerificarEstorno(int RemessaEstoqueAgente_Id);
    // The reversal row with the session's user and the reason, the numbers free again at their
    // holder.
    void Estornar(int RemessaEstoqueAgente_Id, const QString& Motivo);

    // The automatic filling: the origin agent's numbers at the agency chosen by the option (an
    // agent passing on his free ones, Livres) first, and only when any is found the items
    // replaced by their ranges in one transaction, the shipment still pending; nothing found
    // raises "Nenhum registro encontrado." with the items kept. The ranges put in.
    TFaixasRemessaAuto PreencherAutomatico(int RemessaEstoqueAgente_Id, TOpcaoImpressos Opcao,
                                           const QDate& DataInicial = {}, const QDate& DataFinal = {},
                                           const std::function<void()>& Passo = {});

private:
    struct TCabecalho {
        bool Existe = false;
        bool Confirmada = false;
        bool Recebida = false;
        bool Estornada = false;
    };
    TCabecalho lerCabecalho(int Id, bool Travar);
    SqlConnection& FConexao;
};

// The receipt of an agent shipment: the numbers pass to the destination agent, or back to the
// agency's own stock on a return.
class TRecebimentoRemessaAgente : public TBaseRecebimentoRemessa {
public:
    using TBaseRecebimentoRemessa::TBaseRecebimentoRemessa;

    QString SqlItens() const override;
    // "Este registro não foi confirmado.", "Esta remessa já foi recebida." or "Este registro já
    // foi estornado.", the header locked.
    void VerificarRemessa(int Remessa_Id) override;
    // An agent receiving holds free numbers of an item's product whose lowest lies above the
    // item's first number; a return to the agency is never refused.
    bool PossuiNumeracaoSuperior(int Remessa_Id) override;
    void GravarItensRecebidos(int Remessa_Id) override;
    // Every number of the ranges out of transit with the receiving holder; a number no longer in
    // transit with the origin holder refuses the receipt.
    void MovimentarNumeros(int Remessa_Id) override;
    void RegistrarRecebimento(int Remessa_Id) override;
};
