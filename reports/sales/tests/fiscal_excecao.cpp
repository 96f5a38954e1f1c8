// Sales with instalment exceptions: one row per exception and credit-card sale, the exception's
// whole minutes, the instalment part and the sale's receipts, the agency's count; a cancelled
// sale, an unconfirmed one and a debit-card payment left out; the least instalments; the screen's
// agency from the session, its count line and its empty result.

#include "fiscal_apoio.h"

#include "DemoVendaPasExcecaoParc.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyTextoRegistros.h"
#include "uAbridores.h"
#include "uDemoVendaPasExcecaoParc.h"
#include "uDemonstrativosFiscais.h"

namespace fiscal {
namespace {

using kyforms::Erro;

// Seeds two instalment exceptions with six sales around them, then reads them back by two routes:
// straight through the SQL builder and row function, and through the opened screen. Both routes
// rest on the same rows, so a change to the seed moves the expected lines, the record counts and
// the footer total together. Exception 1 carries five sales, of which sales 1 and 2 survive the
// query's conditions; exception 2 carries sale 6. The base fixture's SetUp must run first, because
// the agencies named in the expected rows are not inserted here.
class Excecao : public Fiscal {
protected:
    void SetUp() override
    {
        Fiscal::SetUp();
        // The inserts run in dependency order: person, employee, user, exceptions, sales,
        // payments, and last the items that tie sales to exceptions. Sales 3, 4 and 5 each break
        // one condition while being linked to exception 1 like the good ones, so a lost condition
        // shows up as an extra row.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (5, 'Fisica', 'GESTOR GERAL', 'GESTOR')",
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (5, 'F5', '123')",
            "INSERT INTO Usuarios (IdUser, Nome, Pessoa_Id_Funcionario) VALUES (3, 'GESTOR GERAL', 5)",
            // 90 minutes at Joinville; under an hour, by seconds, at São Bento.
            "INSERT INTO VendaParcelamentoExcecao (Id, DataHoraRegistro, DataExpiracao, Seccionamento_Id,"
            " QtdMaxVendas, QtdMaxParcelas, Usuarios_Id) VALUES"
            " (1, '2021-09-01 10:00:00', '2021-09-01 11:30:00', 1, 5, 6, 3),"
            " (2, '2021-09-02 10:00:30', '2021-09-02 11:00:00', 2, 1, 3, 3)",
            "INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao) VALUES (1, 'Normal', 1, '2021-09-01'),"
            " (2, 'Normal', 1, '2021-09-01'), (3, 'Normal', 1, '2021-09-01'), (4, 'Normal', 1, '2021-09-01'),"
            " (5, 'Normal', 0, '2021-09-01'), (6, 'Normal', 1, '2021-09-02')",
            "INSERT INTO VendaCancelamento (Venda_Id) VALUES (3)",
            // Sale 1 partly in six card instalments (one payment of two items), partly in cash.
            "INSERT INTO VendaPagamento (Id, Venda_Id, Tipo, Valor) VALUES (1, 1, 'Cartão de crédito', 300),"
            " (2, 1, 'Dinheiro', 50), (3, 2, 'Cartão de crédito', 100), (4, 3, 'Cartão de crédito', 80),"
            " (5, 4, 'Cartão de débito', 70), (6, 5, 'Cartão de crédito', 60), (7, 6, 'Cartão de crédito', 40)",
            "INSERT INTO VendaPagamentoItem (VendaPagamento_Id, QtdParcela) VALUES (1, 6), (1, 6), (3, 2), (4, 6),"
            " (5, 0), (6, 6), (7, 3)",
            "INSERT INTO VendaParcelamentoExcecaoItem (VendaParcelamentoExcecao_Id, Venda_Id) VALUES (1, 1), (1, 2),"
            " (1, 3), (1, 4), (1, 5), (2, 6)",
        });
    }
    // "exception|minutes|manager|agency|sale|instalments|in instalments|receipts|agency's count".
    static QStringList Linhas(const TParametrosExcecaoParc& P)
    {
        // The builder fills b with the values its text refers to, so the query must be opened with
        // this same b.
        SqlBinds b;
        const QString sql = SqlDemoVendaPasExcecaoParc(P, b);
        auto q = KyOpenQuery(C(), sql, b);
        QStringList r;
        for (q->First(); !q->Eof(); q->Next()) {
            const std::vector<Variant> v = LinhaDemoVendaPasExcecaoParc(*q);
            QStringList c;
            // These are positions in the vector that LinhaDemoVendaPasExcecaoParc returns, not
            // field names. Adding or moving a value there shifts what is compared here.
            for (int i : {0, 3, 5, 7, 8, 10, 11, 12, 13})
                c << v[size_t(i)].toString();
            r << c.join(u'|');
        }
        return r;
    }
};

TEST_F(Excecao, CreditCardSalesPerExceptionWithTheirMinutesAndSums)
{
    TParametrosExcecaoParc p{.DataInicial = Dia(2021, 9, 1), .DataFinal = Dia(2021, 9, 30)};
    // Exception 2 runs from 10:00:30 to 11:00:00, 59.5 minutes, and gives 59: the part minute is
    // dropped, not rounded. Sale 1 shows 300 in instalments although its payment has two items, so
    // the items must not multiply the payment; its receipts are 300 + 50 = 350. The manager
    // appears as 123, the CodigoZVD, not as F5.
    EXPECT_EQ(Linhas(p),
              (QStringList{"1|90|123|0001 - JOINVILLE|1|6|300|350|5", "1|90|123|0001 - JOINVILLE|2|2|100|100|5",
                           "2|59|123|0002 - SÃO BENTO|6|3|40|40|1"}));
    // At least three instalments: sale 1 with 6 and sale 6 with 3 stay, sale 2 with 2 goes, so the
    // limit itself is included.
    p.QtdParcela = 3;
    EXPECT_EQ(Linhas(p).size(), 2);
    p.Agencia_Codigo = QStringLiteral("0001");
    EXPECT_EQ(Linhas(p), (QStringList{"1|90|123|0001 - JOINVILLE|1|6|300|350|5"}));
    // Assigning a whole new value also drops the instalment limit set above. São Bento's exception
    // and sale are both of 2 September, one day past this period.
    p = {.Agencia_Codigo = QStringLiteral("0002"), .DataInicial = Dia(2021, 9, 1), .DataFinal = Dia(2021, 9, 1)};
    EXPECT_TRUE(Linhas(p).isEmpty());
    // The singular is for exactly one; zero takes the plural.
    EXPECT_EQ(TextoRegistrosEncontrados(1), QStringLiteral("1 registro encontrado"));
    EXPECT_EQ(TextoRegistrosEncontrados(0), QStringLiteral("0 registros encontrados"));
}

TEST_F(Excecao, ScreenStartsOnTheUsersSectorAndSaysWhenNothingIsFound)
{
    kyforms::Direito("actNaoRestringirSetor", true);
    // Abridor looks the screen up by name, so the openers are registered before it is called.
    RegistrarDemonstrativosFiscais();
    Abridor(QStringLiteral("ExibirDemoVendaPasExcecaoParc"))();
    auto* f = FindForm<TFDemoVendaPasExcecaoParc>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->edtAgencia_Codigo->Text(), QStringLiteral("0001"));
    EXPECT_EQ(f->edtAgencia_Nome->Text(), QStringLiteral("JOINVILLE"));
    // The period the screen opens with holds none of the seeded sales, so the load raises its
    // message and the wizard stays on the parameters page.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    f->edtDataInicial->setAsDate(Dia(2021, 9, 1));
    f->edtDataFinal->setAsDate(Dia(2021, 9, 1));
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagDemo);
    EXPECT_EQ(f->cdsDemo->RecordCount(), 2);
    EXPECT_EQ(f->pnlTotaRegistros->text(), QStringLiteral("2 registros encontrados"));
    // 300 of sale 1 plus 100 of sale 2; the 50 in cash is not part of this column.
    EXPECT_EQ(f->cxGrid1Rodape->Text(QStringLiteral("valorparcelado")), QStringLiteral("400,00"));
    f->cdsDemo->First();
    EXPECT_EQ(f->cdsDemo->FieldByName("TempoExpiracao").AsString(), QStringLiteral("90"));
    // Goes back to the parameters by hand, since the unknown agency has to be refused on leaving
    // that page.
    f->Assistente->setActivePage(f->pagMestre);
    f->edtAgencia_Codigo->setText(QStringLiteral("0009"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0009"));
}

} // namespace
} // namespace fiscal
