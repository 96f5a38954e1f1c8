// The pouch screens offscreen: a bus shipment needs its trip and a post one locks the trip; a
// pouch already travelling refused; an item added to a confirmed shipment refused; the receipt's
// list, its contents compared with those shown, and the pouch landed at the destination.

#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "uRemessaMalote.h"
#include "uRemessaMaloteRec.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

// Pouch product MAL, its numbers 7 and 8 at the head office; line 00700 with a trip.
class TelaMalote : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        // The order follows the references: each row comes after those whose ids it carries, from
        // country to locality and from line through timetable to trip.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (90, 'ZZTERRA', 'ZT')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (90, 'ZZ REGIAO')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (90, 90, 90)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (90, 'ZT', 'ZZ', 90, 90)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (90, 'ZZ CIDADE', 90)"),
            QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 90"),
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Tipo, Pessoa_Id_Empresa, Embalagem_Id)"
                           " VALUES (4, 'MAL', 'MALOTE', 'Malote', 10, 3)"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id)"
                           " VALUES (1, '00700', 10, 1, 2)"),
            QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida) VALUES (1, 1, 'Ida', '07:00')"),
            QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida, Confirmado) VALUES"
                           " (1, 1, '2030-02-03', '07:00', 1)"),
        });
        // Comes after the inserts because product 4, whose numbers these are, is created there.
        Numeros(4, 7, 8, kMatriz);
    }

    // A new pouch shipment to 0002 typed on the screen; the post's error.
    static std::optional<QString> Nova(TFRemessaMalote* f, const char* Tipo, const char* Numero, bool ComViagem)
    {
        TKyZDataSet& m = *f->dsMestre;
        // Erro turns an exception into its message and a clean run into nullopt, so the clean-up
        // below runs in both cases.
        const auto erro = Erro([&] {
            m.Append();
            m.FieldByName("TipoEnvio").setAsString(QString::fromUtf8(Tipo));
            m.FieldByName("Destino_Codigo").setText(QStringLiteral("2"));
            m.FieldByName("Produto_Codigo").setText(QStringLiteral("mal"));
            m.FieldByName("NumeroMalote").setText(QString::fromLatin1(Numero));
            if (ComViagem) {
                m.FieldByName("Linha_Codigo").setText(QStringLiteral("700"));
                m.FieldByName("Horario_Sentido").setText(QStringLiteral("Ida"));
                m.FieldByName("HoraSaida").setText(QStringLiteral("07:00"));
                m.FieldByName("DataSaida").setText(QStringLiteral("03/02/2030"));
            }
            m.Post();
        });
        // A refused post leaves the record in editing; dropping it lets the next Append start from
        // a settled dataset. After a successful post there is nothing to cancel.
        if (m.IsEditing())
            m.Cancel();
        return erro;
    }

    // Adds one item to the shipment current on the screen and returns the error, if any. Only the
    // quantity varies, since the tests look at the total and at the refusal.
    static std::optional<QString> Item(TFRemessaMalote* f, int Quantidade)
    {
        TKyZDataSet& i = *f->dsItem;
        const auto erro = Erro([&] {
            i.Append();
            i.FieldByName("Embalagem_Id").setText(QStringLiteral("1"));
            i.FieldByName("NomeRemetente").setAsString(QStringLiteral("MATRIZ"));
            i.FieldByName("NomeDestinatario").setAsString(QStringLiteral("AGÊNCIA"));
            i.FieldByName("Quantidade").setAsInteger(Quantidade);
            i.Post();
        });
        // The check is needed because the refusal may come before the dataset has entered editing.
        if (i.IsEditing())
            i.Cancel();
        return erro;
    }

    static std::optional<QString> Confirmar(TFRemessaMalote* f)
    {
        // Declared before the click and alive until the return, so that the question asked by the
        // menu action finds its answer, the mrYes in respostas.
        kyforms::Mensagens m(mrNo);
        m.respostas = {mrYes};
        return Erro([f] { f->mniConfirmarClick(); });
    }
};

// Takes a bus shipment from refusal to confirmation, then tries to send the same pouch again by
// post. The second half depends on the first having left pouch 7 in transit.
TEST_F(TelaMalote, EnvioConfirmacaoEItens)
{
    TFRemessaMalote* f = ExibirRemessaMalote();
    EXPECT_EQ(Nova(f, "Ônibus", "7", false), QStringLiteral("O campo 'Viagem' deve ter um valor"));
    // The trip fields stay open for a bus shipment, in contrast to the post shipment further down.
    EXPECT_FALSE(f->edtLinha_Codigo->ReadOnly());
    ASSERT_EQ(Nova(f, "Ônibus", "7", true), std::nullopt);
    // Shows that the typed line, direction, time and date were resolved to the id of the trip.
    EXPECT_EQ(f->dsMestre->FieldByName("Viagem_Id").AsInteger(), 1);
    f->Assistente->setActivePage(f->pagItem);
    ASSERT_EQ(Item(f, 3), std::nullopt);
    ASSERT_EQ(Item(f, 2), std::nullopt);
    // The total adds up both items, 3 + 2 = 5.
    EXPECT_EQ(f->edtQtdTotal->Text(), QStringLiteral("5"));
    f->Assistente->setActivePage(f->pagMestre);
    ASSERT_EQ(Confirmar(f), std::nullopt);
    EXPECT_EQ(Texto(QStringLiteral("SELECT EmTransito FROM ProdutoIndividual WHERE Produto_Id = 4 AND Numero = 7")),
              QStringLiteral("1"));
    f->Assistente->setActivePage(f->pagItem);
    EXPECT_EQ(Item(f, 1), QStringLiteral("Este registro já foi confirmado.")) << "no item added once confirmed";
    // Deleting is guarded as well as adding, so the contents of a confirmed shipment stay as they
    // were sent.
    EXPECT_EQ(Erro([f] { f->dsItem->Delete(); }), QStringLiteral("Este registro já foi confirmado."));
    f->Assistente->setActivePage(f->pagMestre);

    // By post the trip is locked and not asked for; pouch 7 is already travelling.
    ASSERT_EQ(Nova(f, "Correios", "7", false), std::nullopt);
    EXPECT_TRUE(f->edtLinha_Codigo->ReadOnly());
    EXPECT_FALSE(f->edtHoraSaida->ButtonVisible());
    f->Assistente->setActivePage(f->pagItem);
    // The item is there so that the confirmation is refused for the pouch and not for an empty
    // shipment.
    ASSERT_EQ(Item(f, 1), std::nullopt);
    f->Assistente->setActivePage(f->pagMestre);
    EXPECT_EQ(Confirmar(f), QStringLiteral("Este malote não está disponível para esta operação"));
    // The refused confirmation must leave the shipment itself unconfirmed.
    EXPECT_EQ(f->dsMestre->FieldByName("Confirmada").DisplayText(), QStringLiteral("Não"));
}

// Receives a pouch from the list to its arrival, with a change of the contents in between. The
// shipments are inserted as already confirmed, so the test does not go through the sending screen.
TEST_F(TelaMalote, Recebimento)
{
    // Inserting a confirmed shipment does not move the stock, so the transit mark that Confirmar
    // would set is written by hand.
    Exec(QStringLiteral("UPDATE ProdutoIndividual SET EmTransito = 1 WHERE Numero = 8"));
    Exec(QStringLiteral("INSERT INTO RemessaMalote (Id, TipoEnvio, NumeroMalote, Produto_Id, Seccionamento_Id_Origem,"
                        " Seccionamento_Id_Destino, DataRemessa, HoraRemessa, Confirmada) VALUES"
                        " (1, 'Correios', '8', 4, 1, 2, '2030-02-01', '09:00:00', 1),"
                        " (2, 'Correios', '7', 4, 1, 2, '2030-02-01', '09:30:00', 1)"));
    // Shipment 2 differs from 1 in being reversed, and that has to keep it off the list although
    // it is confirmed for the same destination.
    Exec(QStringLiteral("INSERT INTO EstornoRemessaMalote (RemessaMalote_Id, Usuario_Id, DataEstorno, HoraEstorno,"
                        " Obs) VALUES (2, 1, '2030-02-02', '10:00:00', 'ERRO')"));
    Exec(QStringLiteral("INSERT INTO RemessaMaloteItem (RemessaMalote_Id, Embalagem_Id, Quantidade, NomeRemetente,"
                        " NomeDestinatario) VALUES (1, 1, 3, 'MATRIZ', 'AGÊNCIA')"));
    TFRemessaMaloteRec* f = ExibirRemessaMaloteRec();
    f->edtSeccDestino_Codigo->setText(QStringLiteral("0002"));
    // Marks the code set above as not yet validated, so that it is treated like fresh input when
    // the page changes.
    f->edtSeccDestino_Codigo->setValidated(false);
    ASSERT_EQ(Erro([f] { f->Assistente->setActivePage(f->pagRemessa); }), std::nullopt);
    EXPECT_EQ(Linhas(*f->QRemessa, {"Id", "NumeroMalote", "SeccOrigem"}), QStringLiteral("1/8/0001 - MATRIZ"));
    // Opening this page fills cdsItem, the copy of the items that the receipt later compares with
    // the server.
    f->Assistente->setActivePage(f->pagItem);
    EXPECT_EQ(Linhas(*f->cdsItem, {"Embalagem", "Quantidade"}), QStringLiteral("BLOCO/3"));

    // An item added since it was shown blocks the receipt until the items are read again.
    Exec(QStringLiteral("INSERT INTO RemessaMaloteItem (RemessaMalote_Id, Embalagem_Id, Quantidade, NomeRemetente,"
                        " NomeDestinatario) VALUES (1, 2, 1, 'MATRIZ', 'AGÊNCIA')"));
    // The server now holds two items while cdsItem still shows one, so Receber refuses and the
    // shipment stays open for another try.
    EXPECT_EQ(Erro([f] { f->Receber(); }),
              QStringLiteral("Os dados foram alterados no servidor.\rClique em Atualizar e tente novamente."));
    // Reads both items into cdsItem; without this the second Receber would meet the same
    // difference.
    f->CarregarItens();
    kyforms::Mensagens m;
    f->Receber();
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Operação concluída com sucesso.")});
    // "2/0" means the pouch now belongs to section 2, the destination, and is no longer in
    // transit.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Seccionamento_Id, '/', EmTransito) FROM ProdutoIndividual"
                                   " WHERE Produto_Id = 4 AND Numero = 8")),
              QStringLiteral("2/0"));
    EXPECT_EQ(f->Assistente->activePage(), f->pagRemessa);
    // The list has been read again after the receipt: shipment 1 was its only row, so nothing is
    // left.
    EXPECT_TRUE(f->QRemessa->IsEmpty());
}

} // namespace
} // namespace estoqueTeste
