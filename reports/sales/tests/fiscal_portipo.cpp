// Sales by ticket type: the vouchers of the period not later replaced, one row each with its
// issuer (a web sale through "9993" at its own agency) and its values; the ticket-type list as a
// filter (two types, or none for all), the typed type winning over the list; the screen's
// ticket-type page and period check.

#include "fiscal_apoio.h"

#include "DemoVendaPasPorTipo.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDemoVendaPasPorTipo.h"
#include "uDemonstrativosFiscais.h"
#include "uPaginaTiposBilhete.h"

namespace fiscal {
namespace {

using kyforms::Erro;

// Sells seven vouchers and tickets besides the replacing one, of which three belong in the
// statement, and checks that set against the filters and the screen. The rejected sales differ
// from the accepted ones in a single respect where possible, so an expected list of exactly three
// rows covers the statement's conditions at once. Linhas pins the period itself and sorts its
// output, which leaves each call to state just the filter under test. The screen test then takes
// the same data through the ticket-type grid, whose posted rows become the filter.
class PorTipo : public Fiscal {
protected:
    void SetUp() override
    {
        Fiscal::SetUp();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'ANTT')",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo,"
            " PoderConcedente_Id, Sentido) VALUES (1, '00100', 1, 1, 3, 'Rodoviário', 1, 'Norte')",
        });
        // Voucher 1 is the one with money attached: its id is kept because the complement row
        // points to the sale by id, while the discount item finds it by company, model, series and
        // number.
        const int v1 = Vender({.Bilhete = "1", .Modelo = "VOUCHER", .Tarifa = "50.00", .Linha = "00100"});
        KyTestDb::instance().exec(QStringList{
            QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor)"
                           " VALUES (%1, 4, 1.5)")
                .arg(v1),
            "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
            " VALUES (1, '00001', 'VOUCHER', '1', '1', 'Autorizado', 5)",
        });
        Vender({.Bilhete = "2", .Modelo = "VOUCHER", .Des = "0003", .TipoBilh = "11", .Linha = "00100"});
        // Sold under agency 9993 with 0002 as AgenciaVenda; the expected issuer is 0002, which
        // sets this row apart from the other two.
        Vender({.Bilhete = "3",
                .Modelo = "VOUCHER",
                .Agencia = "9993",
                .TipoBilh = "15",
                .Linha = "00100",
                .AgenciaVenda = "0002"});
        // Out: replaced by a ticket itself replaced, another model, cancelled, no line.
        const int v4 = Vender({.Bilhete = "4", .Modelo = "VOUCHER", .Linha = "00100"});
        // The replacing ticket is the Principal side of the link and voucher 4 the Vinculada side.
        // Its own status S must not bring the voucher back into the statement.
        const int s4 = Vender({.Bilhete = "40", .SitBilh = "S", .Linha = "00100"});
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
                                 " VALUES (:P, :V, 3)"),
                  {{"P", s4}, {"V", v4}});
        Vender({.Bilhete = "5", .Linha = "00100"});
        Vender({.Bilhete = "6", .Modelo = "VOUCHER", .SitBilh = "C", .Linha = "00100"});
        Vender({.Bilhete = "7", .Modelo = "VOUCHER"});
    }
    // The filter list holds TipoBilhete ids, not codes, so the tests look the id up and do not
    // depend on the order in which the types were inserted.
    static int IdTipo(const char* Codigo)
    {
        return KyScalar(C(), QStringLiteral("SELECT Id FROM TipoBilhete WHERE Codigo = :C"),
                        {{"C", QString::fromLatin1(Codigo)}})
            .toInt();
    }
    // "number|type|issuer|operator value|paid".
    static QStringList Linhas(TParametrosVendaPasPorTipo P)
    {
        // P is a copy, so the period set here overrides whatever the caller gave and does not
        // reach back to it.
        P.DataInicial = Dia(2021, 9, 1);
        P.DataFinal = Dia(2021, 9, 30);
        SqlBinds b;
        const QString sql = SqlDemoVendaPasPorTipo(P, b);
        auto q = KyOpenQuery(C(), sql, b);
        QStringList r;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList c;
            for (const char* f : {"Bilhete", "TipoDeBilhete", "EmissorNome", "ValorEmpresaOperadora", "ValorPago"})
                c << q->FieldByName(f).AsString();
            r << c.join(u'|');
        }
        // Row order is not under test here; sorting makes the comparison independent of it. The
        // number comes first in each line, so the rows line up by voucher.
        r.sort();
        return r;
    }
};

TEST_F(PorTipo, VouchersByTheTicketTypeListOrAll)
{
    // Voucher 1: fare 50 less the discount of 5 gives 45 for the operator, and adding the 4 and
    // 1.5 of the complement gives 50.5 paid. Without complement or discount both values equal the
    // fare of 10.
    EXPECT_EQ(Linhas({}), (QStringList{"1|01 - NORMAL|0001 - JOINVILLE|45|50,5", "2|11 - IDOSO|0001 - JOINVILLE|10|10",
                                       "3|15 - INTERNET|0002 - SÃO BENTO|10|10"}));
    EXPECT_EQ(Linhas({.TiposBilhete = {IdTipo("01"), IdTipo("11")}}).size(), 2);
    // No voucher here has type 26, so the result is empty: a list without matches must not fall
    // back to every type, as an empty list does.
    EXPECT_EQ(Linhas({.TiposBilhete = {IdTipo("26")}}), QStringList{});
    // A typed type wins over the list.
    EXPECT_EQ(Linhas({.TipoBilhete_Codigo = QStringLiteral("15"), .TiposBilhete = {IdTipo("01")}}),
              (QStringList{"3|15 - INTERNET|0002 - SÃO BENTO|10|10"}));
    // Finds voucher 3 by the agency that made the web sale, not by 9993.
    EXPECT_EQ(Linhas({.Agencia_Codigo = QStringLiteral("0002")}).size(), 1);
    // Voucher 2 travels to 0003, yet the state filter finds nothing: the destination is not what
    // it looks at.
    EXPECT_EQ(Linhas({.UF_Sigla = QStringLiteral("PR")}), QStringList{});
}

TEST_F(PorTipo, ScreenListsTheTypesAndChecksOnlyThePeriod)
{
    RegistrarDemonstrativosFiscais();
    Abridor(QStringLiteral("ExibirDemoVendaPasPorTipo"))();
    auto* f = FindForm<TFDemoVendaPasPorTipo>();
    ASSERT_NE(f, nullptr);
    TKyClientDataSet& tipos = *f->FTiposBilhete->cdsTipoBilhete;
    tipos.Append();
    // The typed 9 is padded to two digits before the lookup, which is why the message names 09.
    EXPECT_EQ(Erro([&] { tipos.FieldByName("Codigo").setText(QStringLiteral("9")); }),
              QStringLiteral("Tipo de bilhete não cadastrado ou indisponivel: 09"));
    tipos.FieldByName("Codigo").setText(QStringLiteral("1"));
    EXPECT_EQ(tipos.FieldByName("Codigo").AsString(), QStringLiteral("01"));
    // Posting puts type 01 into the list that the later load filters by.
    tipos.Post();
    // An unknown company is typed on purpose together with a reversed period. The message is about
    // the period, so the company code did not stop the page. It is cleared again below, before the
    // load that should find something.
    f->edtEmpresa_Codigo->setText(QStringLiteral("00009"));
    f->edtDataInicial->setAsDate(Dia(2021, 9, 30));
    f->edtDataFinal->setAsDate(Dia(2021, 9, 1));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    f->edtEmpresa_Codigo->setText(QString());
    f->edtDataInicial->setAsDate(Dia(2021, 9, 1));
    f->edtDataFinal->setAsDate(Dia(2021, 9, 30));
    // Walks on through the pages in between, the ticket-type page included, without counting them.
    // The assertion leaves the test at the first page that raises, so a refused page cannot keep
    // the loop running.
    while (f->Assistente->activePage() != f->pagDemo)
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    // Of the three vouchers in the period only number 1 has type 01; without the list there would
    // be three rows.
    ASSERT_EQ(f->cdsDemo->RecordCount(), 1);
    EXPECT_EQ(f->cdsDemo->FieldByName("Bilhete").AsString(), QStringLiteral("1"));
    EXPECT_EQ(f->grdDemoRodape->Text(QStringLiteral("DestinoUF")), QStringLiteral("QTD 1"));
}

} // namespace
} // namespace fiscal
