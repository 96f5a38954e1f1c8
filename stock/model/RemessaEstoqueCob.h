#pragma once

// The shipments of printed forms to a collector on his trips, without widgets: the checks, the
// confirmation (the numbers in transit and held by the collector, none while he is not named),
// the reversal, naming the collector of a confirmed shipment and the receipt at the settling
// stock point. Each write is one transaction with the header locked and read again inside it.

#include "RecebimentoRemessa.h"
#include "RemessaEstoque.h"

namespace estoque {
inline const QString SFaltaViagens = QStringLiteral("Falta informar as viagens.");
inline const QString SNaoPermitidoAlterar = QStringLiteral("Não é permitido alterar.");
} // namespace estoque

class TOperacoesRemessaCob {
public:
    explicit TOperacoesRemessaCob(SqlConnection& Conexao);

    void VerificarNaoConfirmada(int RemessaEstoqueCob_Id);
    void VerificarItem(int RemessaEstoqueCob_Id, int Item_Id, int Produto_Id, long long Inicial, long long Final);
    // "Nenhum registro encontrado.", "Este registro já foi confirmado.", "Falta informar as
    // viagens." or "Este registro não possui itens.".
    void VerificarConfirmacao(int RemessaEstoqueCob_Id);
    TItensRemessa ForaDePacotesInteiros(int RemessaEstoqueCob_Id);
    // The items the origin cannot give a collector whole, with the available count.
    TItensRemessa Indisponiveis(int RemessaEstoqueCob_Id);
    void Confirmar(int RemessaEstoqueCob_Id);

    void VerificarEstorno(int RemessaEstoqueCob_Id);
    // The numbers free again at the origin with no holder.
    void Estornar(int RemessaEstoqueCob_Id, const QString& Motivo);

    // The collector of a confirmed shipment that names none, audited, and its numbers held by
    // him; "Não é permitido alterar." once one is named, "Esta remessa já foi recebida.".
    void NomearCobrador(int RemessaEstoqueCob_Id, int Pessoa_Id_Cobrador);
    bool SemCobrador(int RemessaEstoqueCob_Id);

private:
    struct TCabecalho {
        bool Existe = false;
        bool Confirmada = false;
        bool Recebida = false;
        bool Estornada = false;
        bool ComCobrador = false;
        int Origem_Id = 0;
        int Cobrador_Id = 0;
    };
    TCabecalho lerCabecalho(int Id, bool Travar);
    SqlConnection& FConexao;
};

// The receipt of a collector's shipment at its destination: the numbers there with no holder.
class TRecebimentoRemessaCob : public TBaseRecebimentoRemessa {
public:
    using TBaseRecebimentoRemessa::TBaseRecebimentoRemessa;

    QString SqlItens() const override;
    void VerificarRemessa(int Remessa_Id) override;
    bool PossuiNumeracaoSuperior(int) override { return false; }
    void GravarItensRecebidos(int Remessa_Id) override;
    void MovimentarNumeros(int Remessa_Id) override;
    void RegistrarRecebimento(int Remessa_Id) override;
};
