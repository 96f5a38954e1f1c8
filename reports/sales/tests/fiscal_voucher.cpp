// The voucher statement: the vouchers of the period newest first with the statement's ticket-type
// labels, whether a ticket was issued for them and where, the configured-voucher filter, the CEEM
// and state filters; its screen's empty result, its unknown CEEM and its detail buttons.

#include "fiscal_apoio.h"

#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "RelDemoVoucher.h"
#include "uAbridores.h"
#include "uDemonstrativosFiscais.h"
#include "uRelDemoVoucher.h"

namespace fiscal {
namespace {

using kyforms::Erro;

// Sells five vouchers and one ordinary ticket, then reads the statement both from its SQL and from
// its screen. CEEM is reached through the agency: PoloSeccionamento ties the agency to a Polo and
// the Polo names the CEEM, so Joinville falls under code 5 and Curitiba under code 6. Voucher 101
// is the one linked to an issued ticket, which drives the issued column and later the second
// detail button. Unlike a set comparison, Linhas keeps the query's order, because that order is
// part of what is checked.
class Voucher : public Fiscal {
protected:
    void SetUp() override
    {
        Fiscal::SetUp();
        // The CEEM ids are 1 and 2 while the codes are 5 and 6, so a filter that mixed up id and
        // code would find nothing.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (1, 5, 'CEEM NORTE'), (2, 6, 'CEEM SUL')",
            "INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (1, 'POLO JOINVILLE', 1), (2, 'POLO CURITIBA', 2)",
            "INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (1, 1), (2, 3)",
        });
        // Free elderly, exchanged at São Bento; paid elderly and a military pass, open; a
        // configured one at Curitiba; a ticket of another model.
        const int v1 = Vender({.Bilhete = "101", .Modelo = "VOUCHER", .Tarifa = "0", .TipoBilh = "11"});
        const int p1 = Vender({.Bilhete = "900", .Agencia = "0002", .Venda = "2021-09-10", .Tarifa = "0"});
        // In this link the voucher is the Principal side and the issued ticket the Vinculada side;
        // the statement reads the ticket's issuing agency, 0002, through it.
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
                                 " VALUES (:V, :P, 3)"),
                  {{"V", v1}, {"P", p1}});
        Vender({.Bilhete = "102", .Modelo = "VOUCHER", .Tarifa = "20.00", .TipoBilh = "11"});
        Vender({.Bilhete = "103", .Modelo = "VOUCHER", .TipoBilh = "26"});
        // Of the five vouchers this one alone is given a Tipo, and it alone is reported as
        // configured. That is separate from TipoBilh, which sets the label: its label stays
        // Normal.
        Vender({.Bilhete = "104", .Modelo = "VOUCHER", .Agencia = "0003", .Tarifa = "55.00", .Tipo = "8"});
        // One day after the period's end, so it must be missing from the September results.
        Vender({.Bilhete = "105", .Modelo = "VOUCHER", .Venda = "2021-10-01"});
    }
    static TParametrosRelDemoVoucher Setembro()
    {
        return {.DataInicial = Dia(2021, 9, 1), .DataFinal = Dia(2021, 9, 30)};
    }
    // "number|type|issued?|configured?|issuing agency of the ticket|CEEM|state".
    static QStringList Linhas(const TParametrosRelDemoVoucher& P)
    {
        SqlBinds b;
        const QString sql = SqlRelDemoVoucher(P, b);
        auto q = KyOpenQuery(C(), sql, b);
        QStringList r;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList c;
            // The paid total is the third value of each line, between the type and the issued
            // flag. No sort follows, so the lines keep the order of the statement.
            for (const char* f : {"Voucher_Bilhete", "Voucher_TipoBilhete", "Voucher_TotalPago", "Emitido",
                                  "VoucherConfigurado", "Passagem_AgenciaEmitente", "CEEM", "UF_Nome"})
                c << q->FieldByName(f).AsString();
            r << c.join(u'|');
        }
        return r;
    }
};

TEST_F(Voucher, NewestFirstWithTypeLabelsAndTheIssuedTicket)
{
    // The rows come out in the reverse of the order in which SetUp sells them. Vouchers 101 and
    // 102 share type 11 and differ by fare: 0 gives Idoso gratuito, 20 gives Idoso parcial. Only
    // 101 has an issued ticket, so the agency column is empty on the other lines.
    EXPECT_EQ(Linhas(Setembro()),
              (QStringList{"104|Normal|55|Não|Sim||CEEM SUL|PARANÁ",
                           "103|Passe militar|10|Não|Não||CEEM NORTE|SANTA CATARINA",
                           "102|Idoso parcial|20|Não|Não||CEEM NORTE|SANTA CATARINA",
                           "101|Idoso gratuito|0|Sim|Não|0002 - SÃO BENTO|CEEM NORTE|SANTA CATARINA"}));
    TParametrosRelDemoVoucher p = Setembro();
    p.VoucherConfigurado = true;
    EXPECT_EQ(Linhas(p), (QStringList{"104|Normal|55|Não|Sim||CEEM SUL|PARANÁ"}));
    p = Setembro();
    // This is the CEEM's code. Together with agency 0001 it keeps 101, 102 and 103.
    p.CEEM = 5;
    p.AgenciaEmitente = QStringLiteral("0001");
    EXPECT_EQ(Linhas(p).size(), 3);
    // Added to the two filters above, not replacing them: those three vouchers belong to Santa
    // Catarina, so requiring PR as well leaves nothing.
    p.UF_Sigla = QStringLiteral("PR");
    EXPECT_TRUE(Linhas(p).isEmpty());
    // A state nobody registered, a quote and a reversed period find nothing.
    for (const char* uf : {"XX", "S'C"}) {
        p = Setembro();
        p.UF_Sigla = QString::fromLatin1(uf);
        EXPECT_TRUE(Linhas(p).isEmpty()) << uf;
    }
    p = Setembro();
    // The query itself raises nothing for a reversed period; it just has no rows.
    std::swap(p.DataInicial, p.DataFinal);
    EXPECT_TRUE(Linhas(p).isEmpty());
}

TEST_F(Voucher, ScreenEmptyResultUnknownCeemAndDetailButtons)
{
    QStringList abertas;
    // Stands in for the real detail screen: what the buttons open is written to abertas, one key
    // per call, in the order of the clicks.
    TServico<IDetalhePassagem>::Registrar(std::make_unique<DetalheGravado>(abertas));
    RegistrarDemonstrativosFiscais();
    Abridor(QStringLiteral("ExibirRelDemoVoucher"))();
    auto* f = FindForm<TFRelDemoVoucher>();
    ASSERT_NE(f, nullptr);
    // Opened today: nothing sold, the parameters page stays.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);

    f->edtCEEMEmitente_Codigo->setText(QStringLiteral("9"));
    // Setting the text does not raise; the lookup and its message come with Validate, which is
    // called by hand here. After a known code it also fills in the description.
    EXPECT_EQ(Erro([&] { f->edtCEEMEmitente_Codigo->Validate(); }),
              QStringLiteral("CEEM não cadastrada ou indisponível: 9"));
    f->edtCEEMEmitente_Codigo->setText(QStringLiteral("5"));
    ASSERT_EQ(Erro([&] { f->edtCEEMEmitente_Codigo->Validate(); }), std::nullopt);
    EXPECT_EQ(f->edtCEEMEmitente_Descricao->Text(), QStringLiteral("CEEM NORTE"));
    f->edtDataRegistro_Inicial->setAsDate(Dia(2021, 9, 1));
    f->edtDataRegistro_Final->setAsDate(Dia(2021, 9, 30));
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagResultado);
    // The CEEM typed above stays in force: 104 is in the period but under code 6, so three of the
    // four September vouchers remain.
    ASSERT_EQ(f->QResultado->RecordCount(), 3);
    // The open voucher: its own detail only.
    EXPECT_EQ(f->QResultado->FieldByName("Voucher_Bilhete").AsString(), QStringLiteral("103"));
    EXPECT_TRUE(f->navDetalhesVoucher->isEnabled());
    EXPECT_FALSE(f->navDetalhesPassagem->isEnabled());
    // The handler is called directly, past the disabled button, so it has to check for itself that
    // the row has an issued ticket.
    f->navDetalhesPassagemClick();
    EXPECT_TRUE(abertas.isEmpty());
    // The last row is 101, the oldest, exchanged for ticket 900; moving to it must enable the
    // ticket button.
    f->QResultado->Last();
    EXPECT_TRUE(f->navDetalhesPassagem->isEnabled());
    f->navDetalhesVoucherClick();
    f->navDetalhesPassagemClick();
    // Company, model, series and number identify the sale. The two buttons on the same row give
    // different keys: the voucher's own, then the ticket's.
    EXPECT_EQ(abertas, (QStringList{"00001|VOUCHER|1|101", "00001|BPR|1|900"}));
    // 10 of voucher 103, 20 of 102 and 0 of 101.
    EXPECT_EQ(f->cxGrid1Rodape->Text(QStringLiteral("Voucher_TotalPago")), QStringLiteral("Total R$30,00"));
}

} // namespace
} // namespace fiscal
