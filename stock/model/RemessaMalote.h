#pragma once

// The shipment of a pouch between two stock points, by bus on a trip or by post, without widgets:
// the header's and items' guards, the confirmation putting the pouch number in transit, the
// reversal and the receipt at the destination. Each write is one transaction with the header
// locked and read again inside it; the pouch's own row is updated only while still free, so two
// shipments never both take one pouch.

#include "RemessaEstoque.h"

namespace estoque {
inline const QString SMaloteIndisponivel = QStringLiteral("Este malote não está disponível para esta operação");
} // namespace estoque

class TOperacoesRemessaMalote {
public:
    explicit TOperacoesRemessaMalote(SqlConnection& Conexao);

    // A shipment by bus ("Ônibus", any case) names its trip; by post it needs none.
    static std::optional<TFalhaCampo> VerificarCabecalho(const QString& TipoEnvio, int Viagem_Id);
    // "Este registro já foi confirmado.": before the header is edited or deleted and before an
    // item is inserted, edited or deleted.
    void VerificarNaoConfirmada(int RemessaMalote_Id);

    // "Nenhum registro encontrado.", "Este registro já foi confirmado." or "Este registro não
    // possui itens.".
    void VerificarConfirmacao(int RemessaMalote_Id);
    // The pouch number at the origin, held by no one, neither destroyed nor in transit.
    bool MaloteDisponivel(int RemessaMalote_Id);
    // The pouch in transit and the header stamped at the server's moment, audited; "Este malote
    // não está disponível para esta operação" when it is not free, with nothing written.
    void Confirmar(int RemessaMalote_Id);

    void VerificarEstorno(int RemessaMalote_Id);
    void Estornar(int RemessaMalote_Id, const QString& Motivo);

    // "Este registro não foi confirmado.", "Esta remessa já foi recebida." or "Este registro já
    // foi estornado.".
    void VerificarRecebimento(int RemessaMalote_Id);
    // The pouch at the destination out of transit and the header stamped with the session's user.
    void Receber(int RemessaMalote_Id);

private:
    struct TCabecalho {
        bool Existe = false;
        bool Confirmada = false;
        bool Recebida = false;
        bool Estornada = false;
        int Origem_Id = 0;
        int Destino_Id = 0;
        int Produto_Id = 0;
        QString NumeroMalote;
    };
    TCabecalho lerCabecalho(int Id, bool Travar);
    void verificarEmTransito(const TCabecalho& c);
    SqlConnection& FConexao;
};
