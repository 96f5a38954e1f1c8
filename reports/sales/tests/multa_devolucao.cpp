// The refund and rebooking penalties: a case table of refunds with and without the penalty, with
// and without their boarding fee, at two agencies, one cancelled, with the total row; rebookings
// found through their history line, one outside the period, one without it, one malformed, one
// free of charge; by the first rebooking entry of a ticket, whenever its sale was registered; the
// history reader's cases; the form's pages and its opener.

#include "receita_apoio.h"

#include "HistoricoPassagem.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "MultaDevolucaoRemarcacao.h"
#include "uAbridores.h"
#include "uDemoMultaDevolucaoRemarcacao.h"

#include <QApplication>

namespace receita {
namespace {

// Fixture for both penalty reports. Refunds are rows of their own with a list of tickets, while a
// rebooking is a sale plus text entries in the ticket's history, and the report takes agency and
// day from that text. The helpers write these rows directly, so a test can make the sale and the
// history disagree.
class Multa : public Receita {
protected:
    // A ticket sold and its id.
    static int Passagem(double tarifa, double taxaEmb = 0, double desconto = 0)
    {
        // Insurance is fixed at 1, so a ticket of fare 100 enters the sums as 101. The sale day
        // lies before March, so it cannot be what brings a ticket into the tested period.
        Vender({.Linha = "00100", .Venda = Dia(2025, 2, 20), .Tarifa = tarifa, .Seguro = 1, .TaxaEmb = taxaEmb});
        // Read at once, as the discount inserted below could replace the connection's last id. It
        // relies on the ticket being the last row that Vender inserts with a generated id.
        const int id = KyScalar(C(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        if (desconto > 0)
            KyExecSQL(C(),
                      QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete,"
                                     " Tipo, ValorDesconto) SELECT 1, Codigo, TRIM(Modelo), TRIM(Serie), Bilhete,"
                                     " 'Autorizado', :V FROM RoDaz.MVDQA50 WHERE Id = :Id"),
                      {{"V", desconto}, {"Id", id}});
        return id;
    }
    // One refund. Agencia is the id of the agency, not its code: 1 is reported as "0001 -
    // JOINVILLE" and 2 as "0002 - SAO BENTO". Flags left out are false.
    struct TDevolucao {
        int Agencia;
        TDateTime Dia;
        bool Multa = false, TaxaEmb = false, Cancelada = false;
        std::vector<int> Passagens;
    };
    static void Devolver(const TDevolucao& d)
    {
        // Both dates get the same day, so these tests do not tell which of them the report filters
        // by.
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO DevolucaoPassagem (DataRegistro, DataOperacao, Confirmada,"
                                 " Seccionamento_Id_AgenciaEmitente, CobrarMulta, DevolverTaxaEmb)"
                                 " VALUES (:D, :D, 1, :A, :M, :T)"),
                  {{"D", d.Dia, ftDate}, {"A", d.Agencia}, {"M", d.Multa ? 1 : 0}, {"T", d.TaxaEmb ? 1 : 0}});
        // The tickets passed in were sold before this method was entered, so the last id is the
        // refund's. It is kept in a variable because the item inserts may change it.
        const int id = KyScalar(C(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        for (int p : d.Passagens)
            KyExecSQL(
                C(),
                QStringLiteral("INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id) VALUES (:D, :P)"),
                {{"D", id}, {"P", p}});
        // Cancelling adds a row and leaves the refund and its items as they were, so the report
        // has to look for that row.
        if (d.Cancelada)
            KyExecSQL(C(), QStringLiteral("INSERT INTO DevolucaoPassagemCancel (DevolucaoPassagem_Id) VALUES (:D)"),
                      {{"D", id}});
    }
    // A rebooking sale registered on Registro charging Valor.
    static void VenderRemarcacao(int passagem, TDateTime registro, double valor)
    {
        KyExecSQL(C(), QStringLiteral("INSERT INTO Venda (Tipo, Confirmada, DataRegistro) VALUES ('Venda', 1, :D)"),
                  {{"D", registro, ftDate}});
        // LAST_INSERT_ID() here is the Venda inserted just above; another insert between the two
        // statements would tie the rebooking to the wrong sale.
        KyExecSQL(C(),
                  QStringLiteral(
                      "INSERT INTO VendaRemarcacao (Venda_Id, Mvdqa50_Id, Valor) VALUES (LAST_INSERT_ID(), :P, :V)"),
                  {{"P", passagem}, {"V", valor}});
    }
    static void Historico(int passagem, const char* ordem, const QString& texto)
    {
        // The history is tied to the ticket by its four key columns, not by its id. If no ticket
        // has the id, the SELECT yields nothing and no entry is written, without an error.
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)"
                                 " SELECT Codigo, Modelo, Serie, Bilhete, :O, :T FROM RoDaz.MVDQA50 WHERE Id = :P"),
                  {{"O", QString::fromLatin1(ordem)}, {"T", texto}, {"P", passagem}});
    }
    // The sale, and the ticket's history: an entry of another operation first, then the rebooking's.
    static void Remarcar(int passagem, TDateTime registro, double valor, const QString& historico)
    {
        // registro is the day stored with the sale; the day the report goes by is inside
        // historico, and tests pass different ones on purpose.
        VenderRemarcacao(passagem, registro, valor);
        // The report must pass over this entry, although its order number is lower than the
        // rebooking's.
        Historico(passagem, "01",
                  THistoricoPassagem(SHistoricoConfirmacao, QStringLiteral("0001"), QStringLiteral("JOINVILLE"),
                                     QStringLiteral("000010"), QStringLiteral("ANA"), Dia(2025, 2, 20))
                      .Texto());
        Historico(passagem, "02", historico);
    }
    static QString Remarcacao(const char* agencia, TDateTime dia)
    {
        // The agency name written here is a filler: the report shows "0001 - JOINVILLE", so it
        // finds the name by the code.
        return THistoricoPassagem(QStringLiteral("Remarcação de passagem"), QString::fromLatin1(agencia),
                                  QStringLiteral("AGENCIA"), QStringLiteral("000010"), QStringLiteral("ANA"), dia)
            .Texto();
    }
    static TParametrosMultaDevolucao Marco(const char* agencia = "")
    {
        // An empty agency code means all agencies.
        return {.DataInicial = Dia(2025, 3, 1),
                .DataFinal = Dia(2025, 3, 31),
                .Agencia_Codigo = QString::fromLatin1(agencia)};
    }
    static QStringList Linhas_(TKyClientDataSet& d, const char* tarifa)
    {
        // The fare column is a parameter because refunds call it Tarifa and rebookings
        // TotalTarifa. Amounts come out with a decimal comma, as in "184,33".
        QStringList r;
        for (d.First(); !d.Eof(); d.Next())
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(d.FieldByName("Agencia").AsString(), d.FieldByName(tarifa).AsString(),
                          d.FieldByName("Quantidade").AsString(), d.FieldByName("Multa").AsString());
        return r;
    }
};

TEST_F(Multa, RefundsChargingThePenaltyPerAgencyWithTheTotal)
{
    // Fare + insurance (1) + boarding fee when returned, less the discounts.
    Devolver({.Agencia = 1,
              .Dia = Dia(2025, 3, 5),
              .Multa = true,
              .TaxaEmb = true,
              .Passagens = {Passagem(100, 4), Passagem(50, 4, 10)}});
    // The boarding fee is not returned, so its 4 stays out: 33.33 + 1 = 34.33.
    Devolver(
        {.Agencia = 1, .Dia = Dia(2025, 3, 6), .Multa = true, .TaxaEmb = false, .Passagens = {Passagem(33.33, 4)}});
    // The last day of the period counts.
    Devolver({.Agencia = 2, .Dia = Dia(2025, 3, 31), .Multa = true, .TaxaEmb = false, .Passagens = {Passagem(20)}});
    // No penalty, cancelled, outside the period: nowhere.
    Devolver({.Agencia = 1, .Dia = Dia(2025, 3, 7), .Multa = false, .TaxaEmb = true, .Passagens = {Passagem(500)}});
    Devolver({.Agencia = 2,
              .Dia = Dia(2025, 3, 7),
              .Multa = true,
              .TaxaEmb = true,
              .Cancelada = true,
              .Passagens = {Passagem(700)}});
    Devolver({.Agencia = 2, .Dia = Dia(2025, 4, 1), .Multa = true, .TaxaEmb = true, .Passagens = {Passagem(900)}});
    TKyClientDataSet d;
    ProcessarMultaDevolucao(d, C(), Marco());
    // Agency 0001: 100 + 1 + 4 = 105, 50 + 1 + 4 - 10 = 45 and 34.33 make 184.33, and 5% of it is
    // 9.2165, shown with three decimals as 9,217. Quantidade counts tickets, 3 here, not the two
    // refunds.
    EXPECT_EQ(Linhas_(d, "Tarifa"),
              (QStringList{"0001 - JOINVILLE|184,33|3|9,217", "0002 - SAO BENTO|21|1|1,05", "TOTAL|205,33|4|10,267"}));
    ProcessarMultaDevolucao(d, C(), Marco("0002"));
    EXPECT_EQ(Linhas_(d, "Tarifa"), (QStringList{"0002 - SAO BENTO|21|1|1,05", "TOTAL|21|1|1,05"}));
    // Without any refund the total row is still there, with zeros, and no error is raised.
    ProcessarMultaDevolucao(d, C(), Marco("0003"));
    EXPECT_EQ(Linhas_(d, "Tarifa"), (QStringList{"TOTAL|0|0|0"}));
}

TEST_F(Multa, RebookingsByTheirHistoryLine)
{
    Remarcar(Passagem(100, 0, 10), Dia(2025, 3, 10), 20, Remarcacao("0001", Dia(2025, 3, 10)));
    // Registered on the 30th but written in the history on the 31st, the last day of the period.
    Remarcar(Passagem(50), Dia(2025, 3, 30), 10, Remarcacao("0001", Dia(2025, 3, 31)));
    // The sale was registered in February; the history's 1 March brings it in.
    Remarcar(Passagem(40), Dia(2025, 2, 28), 8, Remarcacao("0002", Dia(2025, 3, 1)));
    // Outside the period, free of charge, without the rebooking line, with a date that is none.
    Remarcar(Passagem(60), Dia(2025, 3, 31), 12, Remarcacao("0001", Dia(2025, 4, 1)));
    Remarcar(Passagem(70), Dia(2025, 3, 10), 0, Remarcacao("0001", Dia(2025, 3, 10)));
    // The day and the sale fit, but the history has a transfer where the others have the
    // rebooking.
    Remarcar(Passagem(80), Dia(2025, 3, 10), 16,
             THistoricoPassagem(SHistoricoTransferencia, QStringLiteral("0001"), QStringLiteral("J"), QString(),
                                QString(), Dia(2025, 3, 10))
                 .Texto());
    // The replacement has the same length, so nothing but the digit is wrong in the entry. It
    // depends on the history writing the day as dd/mm/yyyy.
    Remarcar(Passagem(90), Dia(2025, 3, 10), 18,
             Remarcacao("0001", Dia(2025, 3, 10)).replace(QStringLiteral("10/03/2025"), QStringLiteral("1x/03/2025")));
    TKyClientDataSet d;
    ProcessarMultaRemarcacao(d, C(), Marco());
    // 100 + 1 - 10 = 91 and 50 + 1 = 51 make 142. Multa adds up the amounts charged, 20 + 10 = 30,
    // and is not worked out from the fares: 20% of 142 would be 28.4.
    EXPECT_EQ(Linhas_(d, "TotalTarifa"),
              (QStringList{"0001 - JOINVILLE|142|2|30", "0002 - SAO BENTO|41|1|8", "TOTAL|183|3|38"}));
    ProcessarMultaRemarcacao(d, C(), Marco("0002"));
    EXPECT_EQ(Linhas_(d, "TotalTarifa"), (QStringList{"0002 - SAO BENTO|41|1|8", "TOTAL|41|1|8"}));
}

TEST_F(Multa, RebookingsByTheirFirstRebookingEntryWhenEverTheSaleWasRegistered)
{
    // Sold a year before the period and after it: both by their history's day.
    Remarcar(Passagem(100), Dia(2024, 3, 10), 20, Remarcacao("0002", Dia(2025, 3, 10)));
    Remarcar(Passagem(50), Dia(2025, 5, 2), 10, Remarcacao("0002", Dia(2025, 3, 11)));
    // The first rebooking entry before the period, a second one in it: outside.
    const int antes = Passagem(60);
    Remarcar(antes, Dia(2025, 2, 25), 12, Remarcacao("0002", Dia(2025, 2, 25)));
    // Entry 02 is already a rebooking, dated February, so this later one must not bring the ticket
    // in.
    Historico(antes, "03", Remarcacao("0002", Dia(2025, 3, 5)));
    // The entry in the period written first but numbered after a malformed rebooking entry: outside.
    const int ordem = Passagem(70);
    VenderRemarcacao(ordem, Dia(2025, 3, 5), 14);
    Historico(ordem, "03", Remarcacao("0002", Dia(2025, 3, 5)));
    // Entry 02 is the first rebooking by its number although it is inserted last. Its unreadable
    // date leaves the ticket out; the report does not fall back on entry 03.
    Historico(ordem, "02",
              Remarcacao("0002", Dia(2025, 3, 5)).replace(QStringLiteral("05/03/2025"), QStringLiteral("5/03/2025 ")));
    // The first rebooking entry in the period, a later one after it: inside, once.
    const int depois = Passagem(80);
    Remarcar(depois, Dia(2025, 3, 6), 16, Remarcacao("0002", Dia(2025, 3, 6)));
    // The April entry neither removes the ticket nor adds it a second time.
    Historico(depois, "03", Remarcacao("0002", Dia(2025, 4, 2)));
    // Two rebooking sales of one ticket, and an operation written in capitals.
    const int duas = Passagem(90);
    VenderRemarcacao(duas, Dia(2025, 3, 7), 5);
    // One history serves both sales, so the ticket appears twice: 91 + 91 in fares and 5 + 7 in
    // penalties.
    Remarcar(duas, Dia(2025, 3, 7), 7, Remarcacao("0002", Dia(2025, 3, 7)));
    Remarcar(Passagem(30), Dia(2025, 3, 8), 6,
             THistoricoPassagem(QStringLiteral("REMARCAÇÃO DE PASSAGEM"), QStringLiteral("0001"),
                                QStringLiteral("AGENCIA"), QString(), QString(), Dia(2025, 3, 8))
                 .Texto());
    TKyClientDataSet d;
    ProcessarMultaRemarcacao(d, C(), Marco());
    // Agency 0002: 101 + 51 + 81 + 91 + 91 = 415 in five rebookings, charged 20 + 10 + 16 + 5 + 7
    // = 58. The capitals, accented letters included, still match for agency 0001: 30 + 1 = 31.
    EXPECT_EQ(Linhas_(d, "TotalTarifa"),
              (QStringList{"0001 - JOINVILLE|31|1|6", "0002 - SAO BENTO|415|5|58", "TOTAL|446|6|64"}));
    // A one-day period finds its day alone.
    ProcessarMultaRemarcacao(d, C(), {.DataInicial = Dia(2025, 3, 11), .DataFinal = Dia(2025, 3, 11)});
    EXPECT_EQ(Linhas_(d, "TotalTarifa"), (QStringList{"0002 - SAO BENTO|51|1|10", "TOTAL|51|1|10"}));
}

TEST_F(Multa, TheHistoryReaderReadsWhatTheHistoryWrites)
{
    // Two seconds before midnight: the day read back must be the 9th, with the time dropped.
    const QString texto = Remarcacao("0235", TDateTime::fromDateTime(2025, 3, 9, 23, 59, 58));
    const TLeituraHistoricoPassagem h(texto);
    EXPECT_TRUE(h.Operacao(QStringLiteral("Remarcação de passagem")));
    EXPECT_FALSE(h.Operacao(QStringLiteral("Transferência")));
    EXPECT_EQ(h.Seccionamento_Codigo(), QStringLiteral("0235"));
    ASSERT_TRUE(h.Data().has_value());
    EXPECT_EQ(*h.Data(), Dia(2025, 3, 9));
    // In turn: no text, no date line, a day that does not exist, another date format, a blank for
    // the leading zero, digits that are not ASCII, and the label in capitals. The date must be
    // exactly two digits, two digits and four, behind the label as written.
    for (const QString& malformado :
         {QString(), QStringLiteral("Operação.....: Remarcação de passagem"),
          QStringLiteral("Data e hora..: 31/02/2025 10:00:00"), QStringLiteral("Data e hora..: 2025-03-09"),
          QStringLiteral("Data e hora..:  9/03/2025"), QStringLiteral("Data e hora..: \u0660\u0669/03/2025"),
          QStringLiteral("DATA E HORA..: 09/03/2025")}) {
        EXPECT_FALSE(TLeituraHistoricoPassagem(malformado).Data().has_value()) << malformado.toStdString();
        // None of these texts has an agency line, and the reader answers with an empty code
        // instead of failing.
        EXPECT_TRUE(TLeituraHistoricoPassagem(malformado).Seccionamento_Codigo().isEmpty());
    }
}

TEST_F(Multa, TheFormLoadsEachPageAndTheOpenerMakesANewWindow)
{
    RegistrarDemoMultaDevolucaoRemarcacao();
    Abridor(QStringLiteral("ExibirDemoMultaDevolucaoRemarcacao"))();
    Abridor(QStringLiteral("ExibirDemoMultaDevolucaoRemarcacao"))();
    QList<TFDemoMultaDevolucaoRemarcacao*> abertos;
    // The windows are gathered from the application, as the opener's result is not used here.
    // Their order does not matter, since both are freshly opened.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TFDemoMultaDevolucaoRemarcacao*>(w))
            abertos << c;
    ASSERT_EQ(abertos.size(), 2);
    TFDemoMultaDevolucaoRemarcacao* f = abertos.first();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de devolução e remarcação de passagens"));
    EXPECT_EQ(f->edtDataFinal->AsDate(), TDateTime::today());
    f->edtAgenciaEmitente_Codigo->setText(QStringLiteral("77"));
    // The code typed as 77 is filled up to four digits before it is looked up, as the message
    // shows.
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0077"));
    EXPECT_EQ(f->Assistente->activePage()->objectName(), QStringLiteral("pagMestre"));

    // Inserted with the form already open, so the rows asserted below must be read when the wizard
    // moves on.
    Devolver({.Agencia = 1, .Dia = Dia(2025, 3, 5), .Multa = true, .TaxaEmb = true, .Passagens = {Passagem(100)}});
    Remarcar(Passagem(50), Dia(2025, 3, 10), 10, Remarcacao("0001", Dia(2025, 3, 10)));
    // The refused code is still in the field and would stop the wizard again.
    f->edtAgenciaEmitente_Codigo->setText(QString());
    f->edtDataInicial->setAsDate(Dia(2025, 3, 1));
    f->edtDataFinal->setAsDate(Dia(2025, 3, 31));
    ASSERT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagDevolucao);
    // 100 + 1 = 101, and 5% of it is 5.05.
    EXPECT_EQ(Linhas_(*f->cdsDevolucao, "Tarifa"), (QStringList{"0001 - JOINVILLE|101|1|5,05", "TOTAL|101|1|5,05"}));
    EXPECT_EQ(f->cdsDevolucao->FieldByName("Multa").DisplayLabel(), QStringLiteral("Multa 5%"));
    ASSERT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagRemarcacao);
    // 50 + 1 = 51 with the 10 charged. This dataset is checked after the second step, when its
    // page is the active one.
    EXPECT_EQ(Linhas_(*f->cdsRemarcacao, "TotalTarifa"), (QStringList{"0001 - JOINVILLE|51|1|10", "TOTAL|51|1|10"}));
    EXPECT_EQ(f->cdsRemarcacao->FieldByName("Multa").DisplayLabel(), QStringLiteral("Multa 20%"));
}

} // namespace
} // namespace receita
