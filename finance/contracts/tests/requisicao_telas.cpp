// The requisition screens offscreen: the registry (empty at opening, Localizar, the typed contract
// number with none and several, items and their total, Confirmar short of balance and Estornar, a
// generated requisition frozen, the tickets page of a requisition of sales), the query (totals,
// Conferir and its way back to the row, the right to change the issue date), the passengers of an
// itinerary, the generation, the processing and the transfer, each through its pages.

#include "Contratos.h"
#include "uCadRequisicao.h"
#include "uConsRequisicao.h"
#include "uGerarReqPas.h"
#include "uPassRequisitadaProcessar.h"
#include "uPassagemRequisitadaPassageiro.h"
#include "uTransfPasReq.h"

#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uMsgDadosDlg.h"

#include "requisicao_apoio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>

namespace financeiro {
namespace {

using kyforms::Processar;

// Fixture shared by the screen tests. Each test gets a fresh instance from Google Test, so the
// contracts and requisitions a test needs are created inside its own body.
class Telas : public RequisicaoTeste {
protected:
    void SetUp() override
    {
        RequisicaoTeste::SetUp();
        // The number expected for the requisition generated in GeracaoDeRequisicao, 0001000001,
        // begins with these four digits.
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
    }
    // Joins one column of all the rows with '|', in dataset order, so that a single comparison
    // checks row count, order and values. It leaves the cursor at the end, so a caller that needs
    // a given row must position it again. An empty dataset gives an empty string.
    static QString Coluna(DataSet& q, const char* campo)
    {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(QLatin1String(campo)).AsString();
        return r.join(QLatin1Char('|'));
    }
    // Reads the current row only, as the user sees it: a Confirmada stored as 1 comes back as
    // "Sim". Coluna uses AsString instead.
    static QString Campo(DataSet& d, const char* campo) { return d.FieldByName(QLatin1String(campo)).DisplayText(); }

    // A member rather than a local, so it is built before SetUp runs and lasts until the test is
    // over.
    kyforms::AjustesBuscaTemporarios ajustes;
};

// Follows one requisition through typing, items, confirmation and reversal, then switches to a
// generated one. The steps depend on each other: the total of the items, 990.00, is what the
// balance checks further down are measured against.
TEST_F(Telas, CadastroDeRequisicoes)
{
    const int c = ContratoPR("1000.00");
    // ContratoPR returns the id, while the screen takes the number the user types, so the number
    // is read back from the table.
    const int numero = Contar(QStringLiteral("SELECT Numero FROM Contrato WHERE Id = :C"), {{"C", c}});
    // Starts unconfirmed and takes nothing from the balance until the UPDATE further down confirms
    // it.
    const int outra = Requisicao(c, 1, "10.00");
    kyforms::Mensagens mensagens(mrYes);
    TFCadRequisicao* f = ExibirCadRequisicao();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Requisições"));
    EXPECT_TRUE(f->dsMestre->IsEmpty()) << "opens empty";

    f->dsMestre->Append();
    // Initial values of a new record, joined without separators: "Normal", "Outros" and "Não".
    EXPECT_EQ(Campo(*f->dsMestre, "Situacao") + Campo(*f->dsMestre, "Tipo") + Campo(*f->dsMestre, "Confirmada"),
              QStringLiteral("NormalOutrosNão"));
    // setText goes in as typed text, which is what sets off the search for the contract. The case
    // relies on no contract being numbered 99.
    EXPECT_EQ(Erro([&] { f->dsMestre->FieldByName(QStringLiteral("Contrato_Numero")).setText(QStringLiteral("99")); }),
              QStringLiteral("Contrato não cadastrado ou não disponível: 99"));
    f->dsMestre->FieldByName(QStringLiteral("Contrato_Numero")).setText(QString::number(numero));
    EXPECT_EQ(Campo(*f->dsMestre, "Contrato_Id") + QLatin1Char(' ') + Campo(*f->dsMestre, "Contrato_Cliente_Nome"),
              QStringLiteral("%1 Turismo Serra {Alta} Ltda.").arg(c));
    f->dsMestre->FieldByName(QStringLiteral("NumeroManual")).setText(QStringLiteral("req-1"));
    f->dsMestre->Post();
    // Read after Post, because the query on RequisicaoItem below needs the id of the saved record.
    const int r = f->RequisicaoAtual();
    // The type is still the initial "Outros", which opens the items page and closes the tickets
    // page. A requisition of type "Passagens" gets the reverse, as the next test shows.
    EXPECT_FALSE(f->pagPassagens->isPageEnabled());
    EXPECT_TRUE(f->pagItens->isPageEnabled());

    f->Assistente->setActivePage(f->pagItens);
    f->dsItens->Append();
    f->dsItens->FieldByName(QStringLiteral("Quantidade")).setAsInteger(3);
    f->dsItens->FieldByName(QStringLiteral("Descricao")).setAsString(QStringLiteral("passagens"));
    f->dsItens->FieldByName(QStringLiteral("Valor")).setAsCurrency(moeda("330.00"));
    f->dsItens->Post();
    // Quantity times value: 3 x 330.00 = 990.00. A total that ignored the quantity would show
    // 330.00.
    EXPECT_EQ(f->edtTotal->AsCurrency(), moeda("990.00"));
    // Checked in the table and not on screen: the description typed in lower case is stored in
    // capitals, and the item has a Tipo although none was set here.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Descricao, ' ', Tipo) FROM RequisicaoItem WHERE Requisicao_Id = :R"),
                    {{"R", r}}),
              QStringLiteral("PASSAGENS SERVIÇOS"));

    // 1000.00 less another confirmed 10.00 leaves 990.00: exactly enough; not once it is taken.
    Exec(QStringLiteral("UPDATE Requisicao SET Confirmada = 1 WHERE Id = :R"), {{"R", outra}});
    f->Assistente->setActivePage(f->pagMestre);
    f->mniConfirmarClick();
    // Confirming also marks the requisition as checked, hence "Sim" twice.
    EXPECT_EQ(Campo(*f->dsMestre, "Confirmada") + Campo(*f->dsMestre, "Conferida"), QStringLiteral("SimSim"));
    // The reversal makes the same record available for the second confirmation, this time against
    // a smaller balance.
    f->mniEstornarClick();
    EXPECT_EQ(Campo(*f->dsMestre, "Confirmada"), QStringLiteral("Não"));
    Exec(QStringLiteral("UPDATE RequisicaoItem SET Valor = 10 WHERE Requisicao_Id = :R"), {{"R", outra}});
    // The other requisition, still confirmed, now takes 2 x 10.00 = 20.00. That leaves 1000.00 -
    // 20.00 = 980.00, which is less than the 990.00 needed.
    Exec(QStringLiteral("UPDATE RequisicaoItem SET Quantidade = 2 WHERE Requisicao_Id = :R"), {{"R", outra}});
    f->mniConfirmarClick();
    // Stops the test here if no message came, since last() must not be called on an empty list.
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Saldo insuficiente para este contrato."));
    EXPECT_EQ(Campo(*f->dsMestre, "Confirmada"), QStringLiteral("Não"));

    // Localizar shows exactly the one chosen; a generated one is frozen with its items.
    const int gerada = Requisicao(c, 1, "5.00", 0, QStringLiteral("0001000001"));
    // The choice is prepared before the click, because the search runs inside the click handler.
    kyforms::EscolherNaBusca(QString::number(gerada));
    f->navMestreLocalizarClick();
    // Three requisitions exist by now, so a count of one proves that the others are filtered out.
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    EXPECT_EQ(f->RequisicaoAtual(), gerada);
    EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), QStringLiteral("Não é permitido alterar."));
    EXPECT_EQ(Erro([&] { f->dsMestre->Delete(); }), QStringLiteral("Não é permitido excluir."));
    f->Assistente->setActivePage(f->pagItens);
    EXPECT_EQ(Erro([&] { f->dsItens->Append(); }), QStringLiteral("Não é permitido incluir"));
    EXPECT_EQ(Erro([&] { f->dsItens->Delete(); }), QStringLiteral("Não é permitido excluir."));
}

// Covers two separate things on one screen: the tickets reached through a sale, and a typed number
// that belongs to two contracts.
TEST_F(Telas, CadastroPassagensDeVendasEContratosDeMesmoNumero)
{
    const int c = ContratoPR("0");
    const int r = Requisicao(c, 0, "0");
    Exec(QStringLiteral("UPDATE Requisicao SET Tipo = 'Passagens' WHERE Id = :R"), {{"R", r}});
    // The ticket hangs on the requisition through the sale: VendaItemBPe points to Venda 601, and
    // VendaRequisicao ties 601 to the requisition. Without either link row the page would have
    // nothing to lead it to the ticket.
    Exec(QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (601, 'BPe', 1)"));
    Exec(QStringLiteral("INSERT INTO VendaRequisicao (Venda_Id, Requisicao_Id) VALUES (601, :R)"), {{"R", r}});
    const int bpe = Bilhete("BPE", "1", "0000000301", "2026-03-01", "01", "70.00");
    Exec(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (601, :B)"), {{"B", bpe}});
    kyforms::Mensagens mensagens;
    TFCadRequisicao* f = ExibirCadRequisicao();
    f->Filtrar(f->dsMestre, QStringLiteral("Requisicao.Id = ") + QString::number(r));
    EXPECT_TRUE(f->pagPassagens->isPageEnabled());
    EXPECT_FALSE(f->pagItens->isPageEnabled());
    f->Assistente->setActivePage(f->pagPassagens);
    // The total is 78 and not the 70.00 passed to Bilhete, so the column shows more than that one
    // value.
    EXPECT_EQ(Coluna(*f->cdsPassagens, "Bilhete") + QLatin1Char(' ') + Coluna(*f->cdsPassagens, "TotalPassagem"),
              QStringLiteral("0000000301 78"));

    // Two contracts of one number: the choice box lists both and the one picked fills the record.
    const int terceiros = Contrato(STipoTerceiros, SContratoAprovado, 4242);
    Exec(QStringLiteral("UPDATE Contrato SET Numero = 4242 WHERE Id = :C"), {{"C", c}});
    QStringList listados;
    // Registered before the number is typed, because setText does not return until the box closes.
    // The handler records the rows, moves to the last one, "Terceiros", and accepts it;
    // closeIfOpen keeps a box that stayed open from blocking the test.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFMsgDadosDlg*>(w);
        ASSERT_NE(d, nullptr);
        DataSet* ds = d->Grid->DataSource()->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            listados << Campo(*ds, "TipoContrato");
        ds->Last();
        d->btnOk->click();
        Processar();
        closeIfOpen(*d);
    });
    f->Assistente->setActivePage(f->pagMestre);
    f->dsMestre->Append();
    f->dsMestre->FieldByName(QStringLiteral("Contrato_Numero")).setText(QStringLiteral("4242"));
    EXPECT_EQ(listados.join(QLatin1Char('|')), QStringLiteral("Passagem Requisitada|Terceiros"));
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Contrato_Id")).AsInteger(), terceiros);
    // Drops the half-filled record, which was appended only to try the choice box.
    f->dsMestre->Cancel();
}

TEST_F(Telas, ConsultaTotaisConferirEEmissao)
{
    const int c = ContratoPR("0");
    // Worth 2 x 10.00 = 20.00 and invoiced below, while the next one is worth 1 x 5.50 and is not.
    // These give the two totals, 20,00 ( 1 ) and 5,50 ( 1 ).
    const int a = Requisicao(c, 2, "10.00");
    const int b = Requisicao(c, 1, "5.50");
    Fatura(a, "Aprovada");
    // Must come before the screen is opened, as the button is already expected to be hidden right
    // after.
    kyforms::Direito("actAlterarDataEmissaoRequisicao", false);
    kyforms::Mensagens mensagens(mrYes);
    TFConsRequisicao* f = ExibirConsRequisicao();
    EXPECT_FALSE(f->btnAlterarEmissao->isVisibleTo(f)) << "without the right";
    // As the user picks them.
    const auto escolher = [f](int item) {
        // Changing the index in code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is emitted by hand to run the screen's handler.
        f->cbxTipoRequisicao->setItemIndex(item);
        emit f->cbxTipoRequisicao->ComboBox()->activated(item);
    };
    escolher(1);
    EXPECT_FALSE(f->edtBilhete->ReadOnly());
    f->edtBilhete->setText(QStringLiteral("77"));
    escolher(0);
    EXPECT_TRUE(f->edtBilhete->ReadOnly());
    EXPECT_EQ(f->edtBilhete->Text(), QString()) << "cleared with any other choice";
    f->Assistente->setActivePage(f->pagLista);
    ASSERT_NE(f->Lista(), nullptr);
    EXPECT_EQ(f->lblFaturadas->text() + QStringLiteral(" / ") + f->lblAFaturar->text(),
              QStringLiteral("Faturadas R$ 20,00 ( 1 ) / A Faturar R$ 5,50 ( 1 )"));
    EXPECT_TRUE(f->pagLista->subtitle().startsWith(QStringLiteral("Lista de requisições selecionadas.\rATENÇÃO!")));
    // This row has no invoice, so the invoices button is off; on the invoiced row, further down,
    // it is on.
    f->Lista()->Locate(QStringLiteral("Id"), Variant(b));
    EXPECT_FALSE(f->btnFaturas->isEnabled());
    f->btnConferirClick();
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Altera a conferência da requisição?"));
    EXPECT_EQ(f->Lista()->FieldByName(QStringLiteral("Id")).AsInteger(), b) << "back on its row";
    EXPECT_EQ(f->Lista()->FieldByName(QStringLiteral("Conferida")).AsString(), QStringLiteral("Sim"));
    f->Lista()->Locate(QStringLiteral("Id"), Variant(a));
    EXPECT_TRUE(f->btnFaturas->isEnabled());
    EXPECT_FALSE(f->btnAlterarEmissao->isEnabled());

    // Nothing found keeps the parameters page.
    f->Assistente->setActivePage(f->pagMestre);
    f->edtNumeroManual->setText(QStringLiteral("NÃO EXISTE"));
    EXPECT_EQ(Erro([&] { f->Consultar(); }), QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(Telas, PassageirosDoItinerario)
{
    const int c = ContratoPR("0");
    Exec(QStringLiteral("UPDATE Contrato SET Numero = 77 WHERE Id = :C"), {{"C", c}});
    // Four places at 50.00, hence the total of 200.00 and the limit of 4 passengers tried below.
    const int fixo = Itinerario(c, 4, "50.00", 0);
    TFPassagemRequisitadaPassageiro* f = AbrirPassagemRequisitadaPassageiro();
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    EXPECT_FALSE(f->navMestreNovo->isVisibleTo(f));
    kyforms::EscolherNaBusca(QStringLiteral("77"));
    f->navMestreLocalizarClick();
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    ASSERT_EQ(f->dsItinerario->RecordCount(), 1);
    EXPECT_EQ(f->dsItinerario->FieldByName(QStringLiteral("Total")).AsCurrency(), moeda("200.00"));
    EXPECT_EQ(Erro([&] { f->dsItinerario->Delete(); }), QStringLiteral("Não é permitido excluir itinerarios fixos."));

    f->Assistente->setActivePage(f->pagPassageiros);
    DataSet& p = *f->dsPassageiro;
    p.Append();
    p.FieldByName(QStringLiteral("NomePassageiro")).setAsString(QStringLiteral("ANA"));
    p.FieldByName(QStringLiteral("Quantidade")).setAsInteger(5);
    // 5 is over the 4 places and 0 is not a valid quantity, while 4 uses them up exactly and is
    // accepted. A refused Post leaves the record being inserted, so each new quantity corrects the
    // same passenger.
    EXPECT_EQ(Erro([&] { p.Post(); }), QStringLiteral("Saldo insuficiente."));
    p.FieldByName(QStringLiteral("Quantidade")).setAsInteger(0);
    EXPECT_EQ(Erro([&] { p.Post(); }), QStringLiteral("Valor inválido no campo 'Quantidade'"));
    p.FieldByName(QStringLiteral("Quantidade")).setAsInteger(4);
    p.Post();
    // No WHERE is needed, as this is the only passenger saved. The itinerary id was not set by the
    // test, so finding it here shows that the screen links the passenger to the current itinerary.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(PassagemRequisitadaItinerario_Id, ' ', NomePassageiro, ' ', Quantidade)"
                             " FROM PassagemRequisitadaPassageiro")),
        QStringLiteral("%1 ANA 4").arg(fixo));
    // A passenger with a ticket issued keeps her name.
    Exec(QStringLiteral("INSERT INTO PassagemTemp (Contrato_Id, PassagemRequisitadaItinerario_Id,"
                        " PassagemRequisitadaPassageiro_Id, A50cBilhete) VALUES (:C, :I, :P, '1')"),
         {{"C", c}, {"I", fixo}, {"P", p.FieldByName(QStringLiteral("Id")).AsInteger()}});
    p.Edit();
    p.FieldByName(QStringLiteral("NomePassageiro")).setAsString(QStringLiteral("ANA MARIA"));
    EXPECT_EQ(Erro([&] { p.Post(); }),
              QStringLiteral("Não é permitido alterar o nome.\rJá houve emissão de passagem."));
    // The refused Post leaves the row in edit, so the change is discarded before leaving the page.
    p.Cancel();
    f->Assistente->setActivePage(f->pagMestre);
    EXPECT_EQ(Erro([&] { f->dsItinerario->Delete(); }), QStringLiteral("Não é permitido excluir itinerarios fixos."));
}

TEST_F(Telas, GeracaoDeRequisicao)
{
    const int c = ContratoPR("0");
    Exec(QStringLiteral("UPDATE Contrato SET Numero = 55 WHERE Id = :C"), {{"C", c}});
    const int t1 = PassagemTemp(c, "0000000010", "10.00");
    PassagemTemp(c, "0000000020", "20.00");
    kyforms::Mensagens mensagens(mrYes);
    TFGerarReqPas* f = ExibirGerarReqPas();
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagPassagens); }),
              QStringLiteral("Nenhum registro encontrado."))
        << "no contract, no ticket";
    f->edtContrato_Numero->setText(QStringLiteral("55"));
    // Setting the text in code does not stand for leaving the field, so the validation that looks
    // up the contract is called explicitly.
    f->edtContrato_Numero->Validate();
    EXPECT_EQ(f->edtContrato_Id->Text() + QLatin1Char(' ') + f->edtEmpresaContrato_Codigo->Text(),
              QStringLiteral("%1 00001").arg(c));
    // The short "10" has to match 0000000010 and leave out 0000000020. Compared as plain text,
    // "10" would sort after both and let both through.
    f->edtBilheteFinal->setText(QStringLiteral("10"));
    f->edtBilheteFinal->Validate();
    f->Assistente->setActivePage(f->pagPassagens);
    EXPECT_EQ(Coluna(*f->cdsPassagens, "Bilhete"), QStringLiteral("0000000010"));
    f->Assistente->setActivePage(f->pagMestre);
    f->edtBilheteFinal->setText(QString());
    f->Assistente->setActivePage(f->pagPassagens);
    EXPECT_EQ(Coluna(*f->cdsPassagens, "Marcado"), QStringLiteral("False|False"));
    f->MarcarTodos(true);
    // With all marked, clearing the last row, ticket 0000000020, leaves only t1 for the
    // generation.
    f->cdsPassagens->Last();
    f->cdsPassagens->Edit();
    f->cdsPassagens->FieldByName(QStringLiteral("Marcado")).setAsBoolean(false);
    f->cdsPassagens->Post();
    EXPECT_EQ(f->Marcadas(), QList<int>{t1});
    f->btnGerarRequisicaoClick();
    EXPECT_EQ(mensagens.textos.join(QLatin1Char('|')),
              QStringLiteral("Deseja confirmar a geração da nova requisição?|Operação concluída com sucesso."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // The LEFT JOIN keeps the ticket without a requisition in the result, and IFNULL is needed
    // because CONCAT with a null gives null. The unmarked ticket therefore appears with '-'.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(A50cBilhete, '>', IFNULL(Requisicao.Numero, '-')) FROM PassagemTemp"
                                   " LEFT JOIN Requisicao ON Requisicao.Id = PassagemTemp.Requisicao_Id ORDER BY 1")),
              QStringLiteral("0000000010>0001000001|0000000020>-"));
}

TEST_F(Telas, ProcessamentoDePassagens)
{
    const int c = ContratoPR("0");
    const int r = Requisicao(c, 0, "0");
    const int b1 = Bilhete("ABC", "1", "0000000001", "2026-03-02");
    const int b2 = Bilhete("ABC", "1", "0000000002", "2026-03-03");
    Bilhete("ABC", "1", "0000000003", "2026-03-04");
    kyforms::Mensagens mensagens;
    TFPassRequisitadaProcessar* f = AbrirPassRequisitadaProcessar();
    f->edtDataInicial->setDate(TDateTime::fromDate(2026, 3, 1));
    // The final day is included: the ticket of 3 March is listed and the one of 4 March is not.
    f->edtDataFinal->setDate(TDateTime::fromDate(2026, 3, 3));
    f->Assistente->setActivePage(f->pagPassagens);
    ASSERT_EQ(f->Passagens()->RecordCount(), 2);
    QItemSelectionModel* s = f->grdPassagens->selectionModel();
    // Select adds to what is already selected, so any selection the grid made on opening is
    // cleared first.
    s->clearSelection();
    for (int linha : {0, 1})
        s->select(f->grdPassagens->model()->index(linha, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(f->Selecionadas(), (QList<int>{b1, b2}));
    kyforms::EscolherNaBusca(QString::number(r));
    f->btnProcessarClick();
    EXPECT_EQ(mensagens.textos.join(QLatin1Char('|')),
              QStringLiteral("Escolha a requisição que deseja vincular as passagens!"));
    // The rows in PassagemTemp come from the processing, one for each selected ticket. The single
    // arg fills both places of %1.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(A50cBilhete, '>', Requisicao_Id) FROM PassagemTemp ORDER BY 1")),
              QStringLiteral("0000000001>%1|0000000002>%1").arg(r));
    EXPECT_TRUE(f->Passagens()->IsEmpty()) << "the processed tickets leave the list";
}

TEST_F(Telas, TransferenciaEntrePaginas)
{
    const int c = ContratoPR("0");
    const int r1 = Requisicao(c, 0, "0");
    const int r2 = Requisicao(c, 0, "0");
    // Gives each requisition a manual number derived from its id, so the expected texts below can
    // be built from r1.
    Exec(QStringLiteral("UPDATE Requisicao SET NumeroManual = CONCAT('M-', Id)"));
    const int a = PassagemTemp(c, "0000000001", "10.00", r1);
    PassagemTemp(c, "0000000002", "10.00", r1);
    kyforms::Mensagens mensagens(mrYes);
    TFTransfPasReq* f = ExibirTransfPasReq();
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagTransferencia); }),
              QStringLiteral("É necessário informar duas requisições!"));
    f->Grupos[0].Id->setText(QStringLiteral("999"));
    EXPECT_EQ(Erro([&] { f->ValidarId(0); }), QStringLiteral("Requisição não registrada no sistema: 999"));
    f->Grupos[0].Id->setAsInteger(r1);
    f->ValidarId(0);
    EXPECT_EQ(f->Grupos[0].NumeroManual->Text(), QStringLiteral("M-%1").arg(r1));
    EXPECT_EQ(f->Grupos[0].DataEmissao->Text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(f->Grupos[0].Contrato->Text(), QString::number(c));
    // An unknown id empties the block shown before.
    f->Grupos[0].Id->setText(QStringLiteral("999"));
    // The message was checked above; what matters here is that the failed lookup leaves nothing of
    // r1 on screen under an id that is not its own.
    EXPECT_TRUE(Erro([&] { f->ValidarId(0); }));
    for (const TKyEdit* e : f->Grupos[0].Bloco())
        EXPECT_TRUE(e->Text().isEmpty()) << e->objectName().toStdString();
    f->Grupos[0].Id->setAsInteger(r1);
    f->ValidarId(0);
    // Both sides are valid on their own, so only the comparison between them can refuse the page.
    f->Grupos[1].Id->setAsInteger(r1);
    f->ValidarId(1);
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagTransferencia); }),
              QStringLiteral("Favor informar duas requisições distintas!"));
    f->Grupos[1].Id->setAsInteger(r2);
    f->ValidarId(1);
    f->Assistente->setActivePage(f->pagTransferencia);
    EXPECT_EQ(f->lblEsquerda->text(),
              QStringLiteral("Requisição: M-%1\nSERRA ALTA - Turismo Serra {Alta} Ltda.").arg(r1));
    EXPECT_EQ(f->cdsEsquerda->RecordCount(), 2);
    // Nothing has reached the right side yet, so there is nothing to move back; the button comes
    // on after the first move.
    EXPECT_FALSE(f->btnMoverEsquerda->isEnabled());
    f->cdsEsquerda->First();
    // Moves only the current ticket, the first one, to the right: one of the two arrives there.
    f->Mover(true, false);
    EXPECT_EQ(f->cdsDireita->RecordCount(), 1);
    EXPECT_TRUE(f->btnMoverEsquerda->isEnabled());
    f->Concluir();
    EXPECT_EQ(mensagens.textos.join(QLatin1Char('|')),
              QStringLiteral("Deseja confirmar a transferência?|Operação concluída com sucesso."));
    EXPECT_EQ(Texto(QStringLiteral("SELECT Requisicao_Id FROM PassagemTemp WHERE Id = :T"), {{"T", a}}),
              QString::number(r2));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);

    // A new requisition needs its manual number.
    f->chkNovaRequisicao->click();
    EXPECT_FALSE(f->Grupos[1].Id->isEnabled());
    // The second block held r2 and its manual number before, so this error also shows that the old
    // number is not taken for the new requisition.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagTransferencia); }),
              QStringLiteral("O campo 'Número manual' não pode ficar em branco."));
}

} // namespace
} // namespace financeiro
