// The two reports' queries on the database: the points share of each ticket (one item, two items,
// a negative share), the status texts with refunds of kind 9 and others, only "VOUCHER" tickets of
// the period, the customer's CPF; and the cashback credits per customer, a payment made with two
// credits counted once, a credit never spent left out, the active credit once with an expired and
// a same-day credit, and the period compared by date.

#include "KyDBClient.h"
#include "RelFidelidade.h"

#include "fidelidade_apoio.h"

namespace {

using namespace fidelidadeApoio;

// Builds sales, tickets, refunds, redemptions and wallet credits straight in the tables, runs the
// report loaders over fixed periods of 2030 and compares the displayed rows. Two customers share
// the fixture, so a row credited to the wrong person shows up in the result. Venda must run before
// Devolucao, which finds its ticket by the number Venda gave it. Linhas turns the result into one
// string per row, and Erro captures the message when a loader or the customer check refuses its
// input.
class Relatorios : public RegrasTeste {
protected:
    void SetUp() override
    {
        RegrasTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFuncionario, eMailWeb) VALUES"
                            " (9740, 'Fisica', 'zz ana', 'ANA', 0, 'Ana@Zz.com'),"
                            " (9741, 'Fisica', 'zz bruno', 'BRUNO', 0, 'bruno@zz.com')"));
        Exec(QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9740, '111.444.777-35'),"
                            " (9741, '529.982.247-25')"));
    }

    // A sale at the agency with its tickets (model, sale date, fare, status), their BP-e items and
    // a redemption of the points value; its id.
    static int Venda(std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>> passagens,
                     const char* pontos, int pessoa = 9740)
    {
        Exec(QStringLiteral("INSERT INTO Venda (Tipo, Confirmada, Seccionamento_Id) VALUES ('Passagem', 1, 9734)"));
        // Taken before the ticket inserts below, which would replace the connection's last id.
        const int venda = int(C().LastInsertId());
        // The counter lives as long as the process and is raised before use, so the first ticket
        // is 0000000101. The literals in PontosPorPassagem rely on that test being the first to
        // call Venda; an earlier call would shift them all.
        static int bilhete = 100;
        for (const auto& [modelo, data, tarifa, situacao] : passagens) {
            Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodOrig, CodDes, Tarifa,"
                                " Seguro, Pedagio, TaxaEmb, SitBilh, Venda, Hora) VALUES ('00001', :M, '    1', :B,"
                                " '9731', '9733', :T, 0, 0, 0, :S, :D, '10:00:00')"),
                 {{"M", QLatin1String(modelo)},
                  {"B", QString::number(++bilhete).rightJustified(10, QLatin1Char('0'))},
                  {"T", QLatin1String(tarifa)},
                  {"S", QLatin1String(situacao)},
                  {"D", QLatin1String(data)}});
            // The id of the ticket just written, needed to tie it to the sale; each pass of the
            // loop reads its own.
            const int p = int(C().LastInsertId());
            Exec(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (:V, :P)"),
                 {{"V", venda}, {"P", p}});
        }
        Exec(QStringLiteral("INSERT INTO VendaPagamento (Venda_Id, Tipo, Valor) VALUES (:V, 'Pontos', :X)"),
             {{"V", venda}, {"X", QLatin1String(pontos)}});
        // The redemption points to the sale by type and id, not to a ticket, so a sale with two
        // tickets has one redemption whose value the report must divide. The 500 points are the
        // same for every sale.
        Exec(QStringLiteral("INSERT INTO transacaofidelidaderesgate (Pessoa_Id, ReferenciaTipo, Referencia_Id,"
                            " ValorTotal, TotalPontos, Sistema) VALUES (:P, 'Venda', :V, :X, 500, 'ZZ APP')"),
             {{"P", pessoa}, {"V", venda}, {"X", QLatin1String(pontos)}});
        return venda;
    }

    // Adds a confirmed refund of the given kind for one ticket. Calling it twice for the same
    // number leaves that ticket with two refunds.
    static void Devolucao(const char* bilhete, int tipo)
    {
        Exec(QStringLiteral("INSERT INTO DevolucaoPassagem (Confirmada, DevolucaoPassagemTipo_Id) VALUES (1, :T)"),
             {{"T", tipo}});
        // The refund's id is read while the arguments are built, before this insert runs. An
        // unknown ticket number selects nothing, so no item is written and no error is raised.
        Exec(QStringLiteral("INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id) SELECT :D, Id"
                            " FROM RoDaz.MVDQA50 WHERE Bilhete = :B"),
             {{"D", int(C().LastInsertId())}, {"B", QLatin1String(bilhete)}});
    }

    // The fields are joined in the order the caller names them and the rows keep the dataset's
    // order, so a changed sort fails the comparison too.
    static QStringList Linhas(TKyClientDataSet& ds, std::initializer_list<const char*> campos)
    {
        QStringList r;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList l;
            for (const char* c : campos)
                l << ds.FieldByName(QLatin1String(c)).DisplayText();
            r << l.join(QLatin1Char('|'));
        }
        return r;
    }
};

TEST_F(Relatorios, PontosPorPassagem)
{
    Venda({{"VOUCHER", "2030-01-10", "80.00", "N"}}, "35.00");
    // One sale of 100.00 in fares paid with 50.00 in points: the shares are 50 x 60 / 100 = 30.00
    // and 50 x 40 / 100 = 20.00. The spaces around the first model must not keep its ticket out.
    Venda({{" VOUCHER  ", "2030-01-11", "60.00", "D"}, {"VOUCHER", "2030-01-11", "40.00", "D"}}, "50.00");
    Devolucao("0000000102", 9);
    Devolucao("0000000103", 9);
    // Ticket 103 now has refunds of kinds 9 and 2. It must read "Devolvida" and still appear once,
    // while ticket 102, with kind 9 alone, reads "Remarcada".
    Devolucao("0000000103", 2);
    // A negative points value takes no share; a sale of another model or outside the period is out.
    Venda({{"VOUCHER", "2030-01-31", "30.00", "E"}, {"VOUCHER", "2030-01-31", "30.00", "X"}}, "-5.00", 9741);
    Venda({{"BPR", "2030-01-12", "50.00", "N"}}, "10.00");
    // One day past the end of the period, whereas the tickets of 31 January above are still
    // included.
    Venda({{"VOUCHER", "2030-02-01", "50.00", "N"}}, "10.00");
    TKyClientDataSet r;
    CarregarPontosFidelidade(
        C(), {TDateTime::parseSqlDate("2030-01-01").value(), TDateTime::parseSqlDate("2030-01-31").value(), QString()},
        r);
    // Five of the seven tickets remain: 106 has another model and 107 another month. The points
    // stay at 500 on both tickets of a sale, as only the value is shared out. The unknown status
    // "X" is shown as it is.
    EXPECT_EQ(Linhas(r, {"Bilhete", "SituacaoPassagem", "TotalPassagem", "ValorTotal", "Cliente_Doc", "Pontos"}),
              (QStringList{QStringLiteral("0000000101|Normal|80,00|35,00|111.444.777-35|500"),
                           QStringLiteral("0000000102|Remarcada|60,00|30,00|111.444.777-35|500"),
                           QStringLiteral("0000000103|Devolvida|40,00|20,00|111.444.777-35|500"),
                           QStringLiteral("0000000104|Emitida|30,00|0,00|529.982.247-25|500"),
                           QStringLiteral("0000000105|X|30,00|0,00|529.982.247-25|500")}));
    EXPECT_EQ(r.FieldByName(QStringLiteral("AgenciaEmitente")).AsString(), QStringLiteral("9734 - ZZ AGENCIA"));

    CarregarPontosFidelidade(C(),
                             {TDateTime::parseSqlDate("2030-01-01").value(),
                              TDateTime::parseSqlDate("2030-01-31").value(), QStringLiteral("529.982.247-25")},
                             r);
    // Only tickets 104 and 105 belong to this CPF.
    EXPECT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(Erro([&] {
                  CarregarPontosFidelidade(C(),
                                           {TDateTime::parseSqlDate("2031-01-01").value(),
                                            TDateTime::parseSqlDate("2031-01-31").value(), QString()},
                                           r);
              }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
}

TEST_F(Relatorios, ClienteDoRelatorioDePontos)
{
    // An empty erro means that the call must succeed; cpf and nome are then the expected result.
    struct Caso {
        const char* texto;
        QString cpf, nome, erro;
    };
    // Blank text is accepted as no customer. A wrong check digit is reported with the text as
    // typed, but a valid number that nobody holds is reported in its formatted form.
    const Caso casos[] = {
        {"  ", QString(), QString(), QString()},
        {"11144477735", QStringLiteral("111.444.777-35"), QStringLiteral("zz ana"), QString()},
        {"529.982.247-25", QStringLiteral("529.982.247-25"), QStringLiteral("zz bruno"), QString()},
        {"11144477736", {}, {}, QStringLiteral("Número de CPF ou CNPJ inválido: 11144477736")},
        {"39053344705", {}, {}, QStringLiteral("Cliente não cadastrado ou inválido: 390.533.447-05")},
    };
    for (const Caso& c : casos) {
        // Declared anew for each case, so after a refusal it still holds its empty defaults and
        // nothing carries over from the previous customer.
        TClienteFidelidade r;
        EXPECT_EQ(Erro([&] { r = ValidarClienteFidelidade(C(), QLatin1String(c.texto)); }).value_or(QString()), c.erro)
            << c.texto;
        EXPECT_EQ(r.CPF, c.cpf) << c.texto;
        EXPECT_EQ(r.Nome, c.nome) << c.texto;
    }
}

TEST_F(Relatorios, CreditosDeCashbackPorCliente)
{
    Exec(QStringLiteral("INSERT INTO CarteiraDigital (Id, Pessoa_Id) VALUES (9750, 9740), (9751, 9741)"));
    // A credit of the wallet: value, registered, used, validity (days from today), active cashback.
    const auto credito = [](int carteira, const char* valor, const char* quando, const char* utilizado, int validade,
                            int ativo = 1) {
        // The validity is counted from the database's current day, unlike the fixed registration
        // dates, because whether a credit is still active depends on the day the test runs.
        Exec(QStringLiteral("INSERT INTO CarteiraDigitalItem (CarteiraDigital_Id, Tipo, Valor, DataHoraRegistro,"
                            " Utilizado, DataValidade) VALUES (:C, 'Cashback', :V, :Q, :U,"
                            " DATE_ADD(CURRENT_DATE, INTERVAL :D DAY))"),
             {{"C", carteira},
              {"V", QLatin1String(valor)},
              {"Q", QLatin1String(quando)},
              {"U", QLatin1String(utilizado)},
              {"D", validade}});
        const int id = int(C().LastInsertId());
        Exec(QStringLiteral("INSERT INTO CarteiraDigitalItemCashBack (CarteiraDigitalItem_Id, Ativo) VALUES (:I, :A)"),
             {{"I", id}, {"A", ativo}});
        return id;
    };
    // Writes a sale with the given number of ticket items, one wallet payment, and a link from
    // each credit to that payment. The links are what let one payment appear several times in a
    // join.
    const auto pagamento = [](int itens, const char* valor, std::initializer_list<int> creditos) {
        Exec(QStringLiteral("INSERT INTO Venda (Tipo, Confirmada) VALUES ('Passagem', 1)"));
        const int venda = int(C().LastInsertId());
        for (int i = 0; i < itens; ++i)
            Exec(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id) VALUES (:V)"), {{"V", venda}});
        Exec(QStringLiteral("INSERT INTO VendaPagamento (Venda_Id, Tipo, Valor) VALUES (:V, 'Carteira digital', :X)"),
             {{"V", venda}, {"X", QLatin1String(valor)}});
        // Kept before the loop because the links need the payment's id, not the sale's.
        const int p = int(C().LastInsertId());
        for (int c : creditos)
            Exec(QStringLiteral("INSERT INTO CarteiraDigitalItemVendaPagamento (CarteiraDigitalItem_Id,"
                                " VendaPagamento_Id) VALUES (:C, :P)"),
                 {{"C", c}, {"P", p}});
    };
    // Ana: one payment made with two credits, another with one registered at 23:59 of the last day;
    // a credit of March spent is outside; active: 4.00 expiring today, 3.00 expired yesterday, 2.00
    // used as a payment, 1.00 inactive, 0.50 reversed.
    const int a1 = credito(9750, "10.00", "2030-01-05 08:00:00", "Pagamento", -10);
    const int a2 = credito(9750, "5.00", "2030-01-06 08:00:00", "Pagamento", -10);
    // Registered in the last minute but one of the final day; comparing with midnight of 31
    // January would lose it.
    const int a3 = credito(9750, "7.00", "2030-01-31 23:59:00", "Pagamento", -10);
    const int a4 = credito(9750, "9.00", "2030-03-01 08:00:00", "Pagamento", -10);
    // Two tickets paid by 10.00 + 5.00. Counting the payment once per credit would give 4
    // purchases and 30.00 for this sale instead of 2 and 15.00.
    pagamento(2, "15.00", {a1, a2});
    pagamento(1, "7.00", {a3});
    pagamento(3, "9.00", {a4});
    credito(9750, "4.00", "2030-01-07 08:00:00", "Não", 0);
    credito(9750, "3.00", "2030-01-07 08:00:00", "Não", -1);
    // Marked as used but linked to no payment, so it adds neither to the active value nor to the
    // used value.
    credito(9750, "2.00", "2030-01-07 08:00:00", "Pagamento", 5);
    credito(9750, "1.00", "2030-01-07 08:00:00", "Não", 5, 0);
    // The nested call inserts the credit before the update runs, and its returned id selects the
    // row to reverse.
    Exec(QStringLiteral("UPDATE CarteiraDigitalItem SET Estornado = 1 WHERE Id = :I"),
         {{"I", credito(9750, "0.50", "2030-01-07 08:00:00", "Não", 5)}});
    // Bruno: a credit of the period never spent.
    credito(9751, "50.00", "2030-01-07 08:00:00", "Não", 5);

    TKyClientDataSet r;
    CarregarCreditosCashback(C(), TDateTime::parseSqlDate("2030-01-01").value(),
                             TDateTime::parseSqlDate("2030-01-31").value(), r);
    // Purchases are 2 + 1 = 3 tickets and 15.00 + 7.00 = 22.00, and the used cashback is 10.00 +
    // 5.00 + 7.00 = 22.00. Only the 4.00 that expires today is still active. Bruno has no row,
    // since his credit was never spent.
    EXPECT_EQ(Linhas(r, {"Pessoa_Nome", "QuantidadeDeCompras", "ValorDeCompras", "ValorDeCashbackAtivo",
                         "ValorDeCashbackUsado", "Pessoa_EmailWeb"}),
              QStringList{QStringLiteral("ZZ ANA|3|22,00|4,00|22,00|ana@zz.com")});
    EXPECT_EQ(Erro([&] {
                  CarregarCreditosCashback(C(), TDateTime::parseSqlDate("2031-01-01").value(),
                                           TDateTime::parseSqlDate("2031-01-31").value(), r);
              }),
              QStringLiteral("A consulta não retornou dados."));
}

} // namespace
