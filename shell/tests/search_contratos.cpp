/*
 * Checks which rows, in what order and with what values, named searches over contracts,
 * requisitions, vouchers, stock shipments, occurrence types and user parameters return. Tests
 * insert rows with exec, describe the caller's options in a TChamadaBusca and read one column back
 * through coluna or valores, which open the search anew on each call. Rights and the section
 * restriction are state reached through the shared dm, so they have to be set before the search
 * they should affect. The last test also drives the search dialog itself, to see which fields of
 * the caller's record are filled and which are kept.
 */
#include "search_support.h"

#include "KyGuiTest.h"
#include "KyZFindDlg.h"
#include "Params.h"
#include "uBusca.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// One column of every row, in the listed order, as the plain texts the record would take.
QStringList coluna(const QString& nome, const QString& campo, const TChamadaBusca& chamada = {})
{
    // Opening the search here, not once per test, lets a test change a right or a row between two
    // calls and see the effect in the second.
    auto q = abrirBusca(nome, chamada);
    QStringList r;
    // Adds one entry per row even where the field is empty, so positions in the list match
    // positions in the result. Expected lists can therefore mark an empty field with QString(),
    // which Qt compares equal to any empty string.
    for (q->First(); !q->Eof(); q->Next())
        r << q->FieldByName(campo).AsString();
    return r;
}

// One money column of every row, as the record's number would take it.
std::vector<double> valores(const QString& nome, const TChamadaBusca& chamada = {})
{
    // The column is fixed to Valor, so this works only for searches that have a field of that
    // name. The tests compare the doubles exactly; sums such as 88.25 and 75.5 have exact binary
    // forms, while one ending in .10 might differ in its last bit.
    auto q = abrirBusca(nome, chamada);
    std::vector<double> r;
    for (q->First(); !q->Eof(); q->Next())
        r.push_back(q->FieldByName(QStringLiteral("Valor")).AsFloat());
    return r;
}

// Contracts, requisitions and their invoices, requisitioned vouchers, stock shipments between
// sections and agents, occurrence types and user parameters; user 7 is the person 50.
class BuscaContratosTest : public BuscaFixture {
protected:
    void SetUp() override
    {
        BuscaFixture::SetUp();
        // Tests start without the section restriction, so rows of a section that is not the user's
        // are listed too. A test about the restriction turns it on itself with
        // naoRestringir(false).
        naoRestringir(true);
        // Section 20 is of the depot type, which the shipment test needs as a destination. Persons
        // 51 and 52 are there to be agents other than the user's own person 50.
        exec({
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (1, '0001', 'Matriz', "
                           "'Departamento'), (20, '0020', 'Depósito central', 'Depósito')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Nome, NomeUsual) VALUES (50, 'Maria Silva', 'Maria'),"
                           " (51, 'João Lima', 'João'), (52, 'Rita Reis', 'Rita')"),
            QStringLiteral(
                "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo) VALUES (50, 'F50'), (51, 'F51'), (52, 'F52')"),
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Pessoa_Id_Funcionario) VALUES (7, 'Maria', 50)"),
        });
        // Both rights start disabled but visible, so a test sees the narrow result first and has
        // to grant a right to widen it.
        direito("actRemessaEstoqueDeposito", false);
        direito("actNaoRestringirUsuario", false);
    }
    void TearDown() override { SetKyZFindSettingsFileName(QString()); }

    // Sets a right through the two flags of its action. They are separate parameters because an
    // enabled but hidden action must count as a right not held, as the cases of the shipment test
    // show. The name must be one the action list holds.
    void direito(const char* acao, bool enabled, bool visible = true)
    {
        QAction* a = dm.ActionList.Action(QString::fromLatin1(acao));
        a->setEnabled(enabled);
        a->setVisible(visible);
    }
};

} // namespace

// Checks the condition first as text, then by running it as the Filtro of the Contrato search. An
// empty type list or an empty status adds no part and no stray AND, so with neither the result is
// an empty string.
TEST_F(BuscaContratosTest, ContractTypesAndStatusAreQuotedAndJoinTheSectorRestriction)
{
    EXPECT_EQ(TBusca::CondicaoContrato({}, QString()), QString());
    EXPECT_EQ(TBusca::CondicaoContrato({QStringLiteral("Cliente"), QStringLiteral("Agência")}, QString()),
              QStringLiteral("Contrato.TipoContrato IN ('Cliente','Agência')"));
    EXPECT_EQ(TBusca::CondicaoContrato({QStringLiteral("Cliente")}, QStringLiteral("Aprovado")),
              QStringLiteral("Contrato.TipoContrato IN ('Cliente') AND Contrato.StatusContrato = 'Aprovado'"));
    EXPECT_EQ(TBusca::CondicaoContrato({}, QStringLiteral("Aprovado")),
              QStringLiteral("Contrato.StatusContrato = 'Aprovado'"));

    // Each row can be dropped for a different reason: contract 2 by its status, contract 3 by a
    // type no call asks for, and contract 4 by section 99, which matters only once the restriction
    // is on.
    exec({QStringLiteral("INSERT INTO Contrato (Id, Numero, TipoContrato, StatusContrato, Seccionamento_Id_Responsavel)"
                         " VALUES (1, 10, 'Terceiros', 'Aprovado', 1), (2, 20, 'Vendas Parceiros', 'Digitado', 1),"
                         " (3, 30, 'Viagem Especial', 'Aprovado', 1), (4, 40, 'Terceiros', 'Aprovado', 99)")});
    // Passes the built condition through the same Filtro a caller would use, so the quoting is
    // tested by the database as well as by text comparison.
    const auto numeros = [](const QStringList& tipos, const QString& status) {
        return coluna(QStringLiteral("Contrato"), QStringLiteral("Numero"),
                      {.Filtro = TBusca::CondicaoContrato(tipos, status)});
    };
    EXPECT_EQ(numeros({QStringLiteral("Terceiros"), QStringLiteral("Vendas Parceiros")}, QString()),
              (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("40")}));
    EXPECT_EQ(numeros({QStringLiteral("Terceiros")}, QStringLiteral("Aprovado")),
              (QStringList{QStringLiteral("10"), QStringLiteral("40")}));
    // A quote in a type finds nothing instead of breaking the statement.
    EXPECT_EQ(numeros({QStringLiteral("Terceiros') OR ('1'='1")}, QString()), QStringList());

    // The restricted user: only the contracts of the user's sections; with no type nor status the
    // filter is the restriction alone.
    naoRestringir(false);
    // Read after the restriction is switched on, so that it is the filter a restricted user gets.
    // The search must add nothing to it when the call brings no condition.
    const QString setor = dm.FiltroSetor(QStringLiteral("Contrato.Seccionamento_Id_Responsavel"));
    EXPECT_EQ(FiltroBusca(EntradaBusca(QStringLiteral("Contrato")), {}), setor);
    // Contracts 1 and 4 both have the type asked for, but 4 belongs to section 99. Only number 10
    // is left, which shows that the caller's condition and the restriction apply together.
    EXPECT_EQ(numeros({QStringLiteral("Terceiros")}, QString()), QStringList{QStringLiteral("10")});
}

// Requisitions: their value from the first of items, temporary tickets, paid BP-e tickets of
// confirmed sales and confirmed online components that has rows; the invoice that holds them.
TEST_F(BuscaContratosTest, RequisitionValueAndInvoiceAndTheNotInvoicedOnes)
{
    // Requisitions 1 to 4 each take their value from a different source, and 5 to 8 have none.
    // Several rows exist only to be ignored: sale 2 is unconfirmed, so its fare of 500 must not
    // count, and online item 2 ends as cancelled, so its 60 must not either. The NULL amounts have
    // to count as zero, or they would turn a whole sum into NULL.
    exec({
        QStringLiteral("INSERT INTO Requisicao (Id, Numero) VALUES (1, 'itens'), (2, 'temp'), (3, 'bpe'),"
                       " (4, 'online'), (5, 'nada'), (6, 'cancelada'), (7, 'sem numero'), (8, 'duas')"),
        QStringLiteral("INSERT INTO RequisicaoItem (Requisicao_Id, Valor, Quantidade) VALUES (1, 10.50, 2), (1, 4, 1)"),
        // A temporary ticket for requisition 1 too: the items take precedence.
        QStringLiteral("INSERT INTO PassagemTemp (Requisicao_Id, A50nTarifa, Seguro, TaxaEmbarque, Adicionais,"
                       " ValorAcrescimo, ValorDesconto) VALUES (1, 99, 0, 0, 0, 0, 0), (2, 100, 2, 3.5, 1, 0.5, 10),"
                       " (2, 50, NULL, NULL, NULL, NULL, NULL)"),
        QStringLiteral(
            "INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (1, 'Venda', 1), (2, 'Venda', 0), (3, 'Web', 1)"),
        QStringLiteral(
            "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, Tarifa, Seguro, Pedagio, TaxaEmb,"
            " Balsa) VALUES (1, '00001', 'M', 'S', '1', 80, 1.25, 3, 4, NULL), (2, '00001', 'M', 'S', '2', 500,"
            " 0, 0, 0, 0)"),
        QStringLiteral("INSERT INTO VendaRequisicao (Venda_Id, Requisicao_Id) VALUES (1, 3), (2, 3), (3, 4)"),
        QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (1, 1), (2, 2)"),
        QStringLiteral("INSERT INTO KyPassagem.VendaItemGateway (Id, VendaId) VALUES (1, 3), (2, 3)"),
        // Item 1 confirmed last; item 2 confirmed, then cancelled.
        QStringLiteral("INSERT INTO KyPassagem.VendaItemStatus (VendaItem_Id, Status, DataHoraCriacao) VALUES"
                       " (1, 'pending', '2024-01-01 10:00'), (1, 'confirmed', '2024-01-01 10:05'),"
                       " (2, 'confirmed', '2024-01-01 10:00'), (2, 'cancelled', '2024-01-01 11:00')"),
        QStringLiteral(
            "INSERT INTO KyPassagem.VendaItemComponente (VendaItem_Id, Valor) VALUES (1, 70), (1, 5.5), (2, 60)"),
        QStringLiteral(
            "INSERT INTO Fatura (Id, Numero, StatusFatura) VALUES (1, '55', 'Aprovada'), (2, '66', 'Cancelada'),"
            " (3, NULL, 'Digitada'), (4, '77', 'Digitada'), (5, '88', 'Aprovada')"),
        // Requisition 8 is on two live invoices.
        QStringLiteral(
            "INSERT INTO FaturaItem (Fatura_Id, Requisicao_Id) VALUES (1, 1), (2, 6), (3, 7), (4, 8), (5, 8)"),
    });
    // With Opcao true the search lists invoiced requisitions too, so all eight come back in id
    // order and the expected lists can be read by position.
    const TChamadaBusca todas{.Opcao = true};
    // The sums are 10.50 x 2 + 4 = 25; (100 + 2 + 3.5 + 1 + 0.5 - 10) + 50 = 147; 80 + 1.25 + 3 +
    // 4 = 88.25; and 70 + 5.5 = 75.5. A requisition without any source gives 0.
    EXPECT_EQ(valores(QStringLiteral("Requisicao"), todas), (std::vector<double>{25, 147, 88.25, 75.5, 0, 0, 0, 0}));
    // The invoice's number, or its id without one; a cancelled invoice holds nothing; of two, the newest.
    EXPECT_EQ(coluna(QStringLiteral("Requisicao"), QStringLiteral("Fatura"), todas),
              (QStringList{QStringLiteral("55"), QString(), QString(), QString(), QString(), QString(),
                           QStringLiteral("3"), QStringLiteral("88")}));
    // Not invoiced: on no invoice item at all, a cancelled invoice included.
    EXPECT_EQ(
        coluna(QStringLiteral("Requisicao"), QStringLiteral("Numero"), {.Opcao = false}),
        (QStringList{QStringLiteral("temp"), QStringLiteral("bpe"), QStringLiteral("online"), QStringLiteral("nada")}));
    // The caller's condition has an OR at its top level, so it must be joined to the not-invoiced
    // rule as one unit. Ids 1, 4, 5, 6, 7 and 8 meet it, and 1, 6, 7 and 8 are on invoice items,
    // which leaves 4 and 5. Without the grouping, AND would bind tighter than OR and let invoiced
    // requisitions through.
    EXPECT_EQ(coluna(QStringLiteral("Requisicao"), QStringLiteral("Numero"),
                     {.Filtro = QStringLiteral("Requisicao.Id > 3 OR Requisicao.Id = 1"), .Opcao = false}),
              (QStringList{QStringLiteral("online"), QStringLiteral("nada")}));
}

// Vouchers: confirmed, of the requisitioned type, on no approved invoice, whatever Faturada says;
// an elderly passenger's pays half of the fare less the discounts.
TEST_F(BuscaContratosTest, RequisitionedVouchersAndTheirValue)
{
    // Vouchers 1 and 2 have fares, 2 being the elderly passenger's. Voucher 3 is unconfirmed, 4
    // has another type, and 5 is on an approved invoice, so these three must not appear. Voucher 6
    // is on a cancelled invoice and stays, with no fares and so a value of 0. Voucher 7 is valid
    // but belongs to the requisition of contract 9.
    exec({
        QStringLiteral("INSERT INTO Requisicao (Id, Contrato_Id, NumeroManual) VALUES (1, 8, 'R1'), (2, 9, 'R2')"),
        QStringLiteral("INSERT INTO Alp (Id, Numero, Tipo, Requisicao_Id, Idoso, Confirmada) VALUES"
                       " (1, 1, 'Requisitada', 1, 0, 1), (2, 2, 'Requisitada', 1, 1, 1),"
                       " (3, 3, 'Requisitada', 1, 0, 0), (4, 4, 'Agência', 1, 0, 1),"
                       " (5, 5, 'Requisitada', 1, 0, 1), (6, 6, 'Requisitada', 1, 0, 1),"
                       " (7, 7, 'Requisitada', 2, 0, 1)"),
        QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Tarifa, Seguro, TaxaEmbarque, Quantidade) VALUES"
                       " (1, 1, 100, 2, 3, 2), (2, 1, 50, NULL, NULL, 1), (3, 2, 100, 2, 3, 2)"),
        QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Tipo, Valor) VALUES (1, 'Recurso', 10), (1, "
                       "'Limite', 5), (3, 'Recurso', 10), (3, 'Limite', 6)"),
        QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, Valor) VALUES (1, 1.5), (3, 1)"),
        QStringLiteral("INSERT INTO Fatura (Id, StatusFatura) VALUES (1, 'Aprovada'), (2, 'Cancelada')"),
        QStringLiteral("INSERT INTO RequisitadaFaturaItem (RequisitadaFatura_Id, ALP_Id) VALUES (1, 5), (2, 6)"),
    });
    // Both settings of Opcao must give the same rows and values, since this search does not let
    // the switch decide what counts as invoiced.
    for (const bool faturada : {false, true}) {
        const TChamadaBusca c{.Filtro = QStringLiteral(" Requisicao.Contrato_Id = 8"), .Opcao = faturada};
        EXPECT_EQ(coluna(QStringLiteral("AlpRequisitada"), QStringLiteral("AlpNumero"), c),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6")}));
        // (100 + 2 + 3 + 1.5 - 15) x 2 + 50; ((100 - 16) / 2 + 2 + 3 + 1) x 2; none.
        EXPECT_EQ(valores(QStringLiteral("AlpRequisitada"), c), (std::vector<double>{233, 96, 0}));
    }
    // Without a caller's condition the search still runs, over every contract.
    EXPECT_EQ(abrirBusca(QStringLiteral("AlpRequisitada"))->RecordCount(), 4);
}

TEST_F(BuscaContratosTest, RightsHideShipmentsToDepotsAndOtherAgentsShipments)
{
    // Shipment 2 is the one that goes to the depot. Of the agents' shipments, 1 and 3 were sent by
    // person 50, the user's own, while 2 and 4 came from others. Shipment 5 has no sending agent,
    // so a test on the sender would lose it.
    exec({
        QStringLiteral("INSERT INTO RemessaEstoque (Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino) VALUES"
                       " (1, 1, 1), (2, 1, 20)"),
        QStringLiteral(
            "INSERT INTO RemessaEstoqueAgente (Id, Tipo, Seccionamento_Id, Pessoa_Id_AgenteOrigem,"
            " Pessoa_Id_AgenteDestino) VALUES (1, 'Transferência', 1, 50, 51), (2, 'Transferência', 1, 51, 52),"
            " (3, 'Devolução', 1, 50, NULL), (4, 'Devolução', 1, 52, NULL), (5, 'Remessa', 1, NULL, 51)"),
    });
    const QString rem = QStringLiteral("RemessaEstoque");
    EXPECT_EQ(coluna(rem, QStringLiteral("Id")), QStringList{QStringLiteral("1")});
    direito("actRemessaEstoqueDeposito", true);
    EXPECT_EQ(coluna(rem, QStringLiteral("Id")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // Without the right (or with it hidden) only what the user's own person sent.
    struct Caso {
        // The two flags of the action, followed by the ids each of the two agent searches must
        // list under them.
        bool enabled, visible;
        QStringList entreAgentes, devolucoes;
    };
    const std::vector<Caso> casos{
        {false, true, {QStringLiteral("1")}, {QStringLiteral("3")}},
        {true, false, {QStringLiteral("1")}, {QStringLiteral("3")}},
        {true, true, {QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("3"), QStringLiteral("4")}},
    };
    for (const Caso& c : casos) {
        // Set before the searches are opened, as the right is applied when a search is built. The
        // flags are printed with a failure because the checks are otherwise the same for each
        // case.
        direito("actNaoRestringirUsuario", c.enabled, c.visible);
        EXPECT_EQ(coluna(QStringLiteral("RemessaEstoqueAgenteAgente"), QStringLiteral("Id")), c.entreAgentes)
            << c.enabled << c.visible;
        EXPECT_EQ(coluna(QStringLiteral("RemessaEstoqueAgenteAgencia"), QStringLiteral("Id")), c.devolucoes)
            << c.enabled << c.visible;
    }
    // The agency's shipments to agents know no such right.
    EXPECT_EQ(coluna(QStringLiteral("RemessaEstoqueAgenciaAgente"), QStringLiteral("Id")),
              QStringList{QStringLiteral("5")});

    // A user without a person sees no agent's shipment.
    direito("actNaoRestringirUsuario", false);
    // The right is off again at this point; with it on, shipments are listed whoever sent them and
    // the missing person would make no difference. With no person to match, the list must be empty
    // rather than fall back to all shipments.
    exec({QStringLiteral("UPDATE Usuarios SET Pessoa_Id_Funcionario = NULL WHERE IdUser = 7")});
    EXPECT_EQ(coluna(QStringLiteral("RemessaEstoqueAgenteAgente"), QStringLiteral("Id")), QStringList());
}

TEST_F(BuscaContratosTest, InactiveOccurrenceTypesOnlyForTheRegistry)
{
    exec({QStringLiteral("INSERT INTO OcorrenciaTipo (Id, Descricao, Ativo) VALUES (1, 'Sobra', 1), (2, 'Falta', 0)")});
    EXPECT_EQ(coluna(QStringLiteral("OcorrenciaTipo"), QStringLiteral("Id"), {.Cad = false}),
              QStringList{QStringLiteral("1")});
    // Cad brings in the inactive type 2 as well. Ativo is stored as 1 or 0 but the search gives it
    // as a word, so the texts compared are Sim and Não.
    EXPECT_EQ(coluna(QStringLiteral("OcorrenciaTipo"), QStringLiteral("Ativo"), {.Cad = true}),
              (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")}));
}

// The user's parameters: available ones in available classifications, by classification and
// description; the name is not shown but fills the record.
TEST_F(BuscaContratosTest, UserParametersFillTheHiddenName)
{
    // Parameter 4 is itself unavailable, and 5 is available but sits in the unavailable
    // classification 3. Both must be left out, so the two flags have to hold together.
    exec({
        QStringLiteral("INSERT INTO ParametroClassificacao (Id, Descricao, DisponivelUsuario) VALUES (1, 'Vendas', 1),"
                       " (2, 'Impressão', 1), (3, 'Sistema', 0)"),
        QStringLiteral(
            "INSERT INTO Parametro (Id, Nome, Descricao, ParametroClassificacao_ID, DisponivelUsuario) VALUES"
            " (1, 'VendaMax', 'Máximo de vendas', 1, 1), (2, 'Impressora', 'Impressora padrão', 2, 1),"
            " (3, 'Bobina', 'Avanço da bobina', 2, 1), (4, 'Oculto', 'Não disponível', 1, 0),"
            " (5, 'Interno', 'Da classificação do sistema', 3, 1)"),
    });
    // Impressão sorts before Vendas, and within it "Avanço da bobina" before "Impressora padrão",
    // which gives 3, 2, 1. The ids run against this order, so a list sorted by id would fail.
    EXPECT_EQ(coluna(QStringLiteral("ParametroUsuario"), QStringLiteral("Id")),
              (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));

    TParametroUsuario p;
    // Valor is not a field the search fills, so a value put there beforehand shows whether the
    // rest of the record is left alone.
    p.Valor = QStringLiteral("mantido");
    // The answer to the dialog is arranged before the search is called, because that call does not
    // return until its modal window is closed.
    whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtText"));
        edit->setFocus();
        edit->setText(QStringLiteral("2"));
        // Return runs the search for the typed text, and it must come before OK, which takes the
        // row found.
        QTest::keyClick(edit, Qt::Key_Return);
        dialog->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        // Closes the dialog if OK did not, so that a failed selection ends in a failed check and
        // not in a call that keeps waiting.
        closeIfOpen(*dialog);
    });
    // An assertion that stops the test here, since the checks below only mean something once a row
    // has been chosen.
    ASSERT_TRUE(GetBusca().ParametroUsuario(p));
    EXPECT_EQ(p.Id, 2);
    EXPECT_EQ(p.Nome, QStringLiteral("Impressora"));
    EXPECT_EQ(p.Descricao, QStringLiteral("Impressora padrão"));
    EXPECT_EQ(p.Valor, QStringLiteral("mantido"));
}
