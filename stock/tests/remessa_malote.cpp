// The pouch shipments on the private server: bus without a trip refused and post without one
// accepted, a pouch in transit refused for a second shipment, items of a confirmed shipment
// guarded, the receipt and the reversal.

#include "EstoqueComum.h"
#include "Exception.h"
#include "RemessaMalote.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// Pouch product MAL with its numbers 7 and 8 at the head office.
class RemessaMalote : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id)"
                            " VALUES (4, 'MAL', 'MALOTE', 'Malote', 10, 3)"));
        Numeros(4, 7, 8, kMatriz);
    }

    static int Nova(const char* Numero, bool ComItem = true)
    {
        Exec(QStringLiteral("INSERT INTO RemessaMalote (TipoEnvio, NumeroMalote, Produto_Id, Seccionamento_Id_Origem,"
                            " Seccionamento_Id_Destino) VALUES ('Correios', :N, 4, 1, 2)"),
             {{"N", QString::fromLatin1(Numero)}});
        const int id = kyforms::UltimoId();
        if (ComItem)
            Exec(QStringLiteral("INSERT INTO RemessaMaloteItem (RemessaMalote_Id, Embalagem_Id, Quantidade,"
                                " NomeRemetente, NomeDestinatario) VALUES (:R, 1, 3, 'CAIXA', 'AGÊNCIA')"),
                 {{"R", id}});
        return id;
    }

    static QString Malote(int Numero)
    {
        return Texto(QStringLiteral("SELECT CONCAT(Seccionamento_Id, '/', EmTransito) FROM ProdutoIndividual"
                                    " WHERE Produto_Id = 4 AND Numero = :N"),
                     {{"N", Numero}});
    }
};

TEST_F(RemessaMalote, TipoDeEnvio)
{
    const auto falha = [](const char* tipo, int viagem) {
        const auto f = TOperacoesRemessaMalote::VerificarCabecalho(QString::fromUtf8(tipo), viagem);
        return f ? f->Mensagem : QString();
    };
    EXPECT_EQ(falha("Ônibus", 0), QStringLiteral("O campo 'Viagem' não pode ficar em branco."));
    EXPECT_EQ(falha("ÔNIBUS", 0), QStringLiteral("O campo 'Viagem' não pode ficar em branco."));
    EXPECT_EQ(falha("Ônibus", 12), QString());
    EXPECT_EQ(falha("Correios", 0), QString());
}

// One pouch, two shipments: the second finds it in transit; a number not in stock is refused too.
TEST_F(RemessaMalote, MaloteEmTransitoRecusado)
{
    TOperacoesRemessaMalote r(C());
    EXPECT_EQ(Erro([&] { r.VerificarConfirmacao(Nova("7", false)); }), estoque::SSemItens);
    const int uma = Nova("7"), outra = Nova("7");
    EXPECT_TRUE(r.MaloteDisponivel(outra));
    r.Confirmar(uma);
    EXPECT_EQ(Malote(7), QStringLiteral("1/1"));
    EXPECT_FALSE(r.MaloteDisponivel(outra));
    EXPECT_EQ(Erro([&] { r.Confirmar(outra); }), estoque::SMaloteIndisponivel);
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmada FROM RemessaMalote WHERE Id = :R"), {{"R", outra}}), 0);
    EXPECT_EQ(Erro([&] { r.Confirmar(Nova("99")); }), estoque::SMaloteIndisponivel);
    EXPECT_EQ(Erro([&] { r.Confirmar(Nova("x7")); }), estoque::SMaloteIndisponivel);
    // A confirmed shipment takes no new item either.
    EXPECT_EQ(Erro([&] { r.VerificarNaoConfirmada(uma); }), estoque::SJaConfirmado);
}

TEST_F(RemessaMalote, RecebimentoEEstorno)
{
    TOperacoesRemessaMalote r(C());
    const int recebida = Nova("7"), estornada = Nova("8");
    EXPECT_EQ(Erro([&] { r.Receber(recebida); }), estoque::SNaoConfirmado);
    r.Confirmar(recebida);
    r.Confirmar(estornada);
    r.Receber(recebida);
    EXPECT_EQ(Malote(7), QStringLiteral("2/0"));
    EXPECT_EQ(Erro([&] { r.Receber(recebida); }), estoque::SJaRecebida);
    EXPECT_EQ(Erro([&] { r.Estornar(recebida, QStringLiteral("x")); }), estoque::SJaRecebida);
    r.Estornar(estornada, QStringLiteral("VIAGEM CANCELADA"));
    EXPECT_EQ(Malote(8), QStringLiteral("1/0"));
    EXPECT_EQ(Erro([&] { r.Estornar(estornada, QStringLiteral("x")); }), estoque::SJaEstornado);
    EXPECT_EQ(Erro([&] { r.Receber(estornada); }), estoque::SJaEstornado);
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT Usuario_Id_Recebimento FROM RemessaMalote WHERE Id = :R"), {{"R", recebida}}),
        QStringLiteral("1"));
}

} // namespace
} // namespace estoqueTeste
