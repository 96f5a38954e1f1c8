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

class TOperacoesRemessaCob : public TBaseOperacoesRemessa {
public:
    explicit TOperacoesRemessaCob(SqlConnection& Conexao);

    // The collector of a confirmed shipment that names none, audited, and its numbers held by
    // him; "Não é permitido alterar." once one is named, "Esta remessa já foi recebida.".
    void NomearCobrador(int RemessaEstoqueCob_Id, int Pessoa_Id_Cobrador);
    bool SemCobrador(int RemessaEstoqueCob_Id);

protected:
    // "Falta informar as viagens." before the items.
    void verificarAntesDosItens(int RemessaEstoqueCob_Id) override;
    // What the origin can give a collector: free, with no holder, neither used nor cancelled.
    QString sqlDisponivel() const override;
    // In transit and held by the collector (none while he is not named).
    std::int64_t transitarFaixa(const DataSet& Faixa, const TCabecalhoRemessa& c) override;
    // The numbers free again at the origin with no holder.
    void liberarFaixa(const DataSet& Faixa, const TCabecalhoRemessa& c) override;
};

// The receipt of a collector's shipment at its destination: the numbers there with no holder.
class TRecebimentoRemessaCob : public TBaseRecebimentoRemessa {
public:
    TRecebimentoRemessaCob(SqlConnection& Conexao, const QString& SeccDestino_Codigo)
        : TBaseRecebimentoRemessa(Conexao, SeccDestino_Codigo, "RemessaEstoqueCob")
    {
    }

    // The base's refusals, then "É obrigatório informar o cobrador para receber esta remessa.".
    void VerificarRemessa(int Remessa_Id) override;
    void MovimentarNumeros(int Remessa_Id) override;
};
