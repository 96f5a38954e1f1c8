#pragma once

// The shipment of a pouch between two stock points, by bus on a trip or by post, without widgets:
// the header's and items' guards, the confirmation putting the pouch number in transit, the
// reversal and the receipt at the destination. Each write is one transaction with the header
// locked and read again inside it; the pouch's own row is updated only while still free, so two
// shipments never both take one pouch.

#include "OperacoesRemessa.h"

#include <optional>

namespace estoque {
inline const QString SMaloteIndisponivel = QStringLiteral("Este malote não está disponível para esta operação");
} // namespace estoque

class TOperacoesRemessaMalote : public TBaseOperacoesRemessa {
public:
    explicit TOperacoesRemessaMalote(SqlConnection& Conexao);

    // A shipment by bus ("Ônibus", any case) names its trip; by post it needs none.
    static std::optional<TFalhaCampo> VerificarCabecalho(const QString& TipoEnvio, int Viagem_Id);

    // The pouch number at the origin, held by no one, neither destroyed nor in transit.
    bool MaloteDisponivel(int RemessaMalote_Id);

    // "Este registro não foi confirmado.", "Esta remessa já foi recebida." or "Este registro já
    // foi estornado.".
    void VerificarRecebimento(int RemessaMalote_Id) { VerificarEmTransito(RemessaMalote_Id); }
    // The pouch at the destination out of transit and the header stamped with the session's user.
    void Receber(int RemessaMalote_Id);

protected:
    // The pouch in transit; "Este malote não está disponível para esta operação" when it is not
    // free. Its contents hold no numbers.
    void transitar(int Id, const TCabecalhoRemessa& c) override;
    void liberar(int Id, const TCabecalhoRemessa& c) override;

private:
    SqlBinds bindsMalote(const TCabecalhoRemessa& c);
};
