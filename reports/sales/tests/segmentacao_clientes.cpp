// The customer segmentation: one row per customer and month with the same month of two years
// apart, the shares of the grand total and "TOTAL GERAL", a customer without birth date and a
// legal person never listed, a zero total without shares; "Passagens" of a row's year and month;
// the personal-data rule: no right, no columns and no log row; the right, the columns and one log
// row per load with the form's caption.

#include "receita_apoio.h"

#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "Segmentacao.h"
#include "uAbridores.h"
#include "uSegmentacao.h"

#include <QApplication>

namespace receita {
namespace {

// Fixture with customers that differ in what decides whether they are listed, plus the product
// records that link a sale to its ticket. Comprar builds the purchases; the tests read the rows
// back as displayed text.
class Segmentacao : public Receita {
protected:
    void SetUp() override
    {
        Receita::SetUp();
        // Customer 22 has a person record with a NULL birth date, and 23 is a company with no such
        // record. Customer 20 has two addresses, which must not double the rows or the amounts.
        // Person 24 is no customer and serves as the seller in Comprar.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pessoa (Id, Tipo, Nome, eCliente) VALUES (20, 'Fisica', 'CLIENTE ANA', 1),"
            " (21, 'Fisica', 'CLIENTE BRUNO', 1), (22, 'Fisica', 'SEM NASCIMENTO', 1),"
            " (23, 'Juridica', 'EMPRESA CLIENTE', 1), (24, 'Fisica', 'VENDEDOR VITOR', 0)",
            "INSERT INTO PessoaFisica (Pessoa_Id, Sexo, DataNascimento) VALUES (20, 'Feminino', '1990-05-10'),"
            " (21, 'Masculino', '2001-01-02'), (22, 'Masculino', NULL)",
            "INSERT INTO PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro)"
            " VALUES (20, 'Residencial', 1, 'RUA DAS FLORES', '120', 'CENTRO'),"
            " (20, 'Comercial', 2, 'RUA DO TRABALHO', '5', 'BATEL')",
            "INSERT INTO Produto (Id, Codigo, Descricao, Pessoa_Id_Empresa) VALUES (1, 'BPR', 'BILHETE BPR', 1)",
            "INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'BPR')",
            "INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, '1')",
            "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo, SubTipo) VALUES (1, "
            "1, 1, 'Passagem', 'Normal')",
        });
    }
    // A sale of the customer registered on Registro, with one ticket sold on Venda.
    static void Comprar(int cliente, TDateTime registro, TDateTime venda, double tarifa)
    {
        // Static, so numbers go on rising across calls and tests in the same process: the first
        // ticket is 501. No two purchases share a ticket number.
        static int numero = 500;
        ++numero;
        // The ticket carries the number padded to ten digits, while ProdutoIndividual below stores
        // it plain: 0000000501 and 501. The temporary byte array lives until this call ends, so it
        // must stay inside the expression.
        Vender({.Linha = "00100",
                .Venda = venda,
                .Tarifa = tarifa,
                .Bilhete = QString::number(numero).rightJustified(10, u'0').toLatin1().constData()});
        // LAST_INSERT_ID refers to the ticket Vender has just inserted, on this same connection.
        // An insert placed between the two would send the update to the wrong row.
        KyExecSQL(C(), QStringLiteral(
                           "UPDATE RoDaz.MVDQA50 SET CodEmb = CodOrig, Desemb = CodDes WHERE Id = LAST_INSERT_ID()"));
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO Venda (Tipo, Confirmada, DataRegistro, Pessoa_Id_Cliente,"
                                 " Pessoa_Id_Vendedor) VALUES ('Venda', 1, :R, :C, 24)"),
                  {{"R", registro, ftDate}, {"C", cliente}});
        KyExecSQL(C(), QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero) VALUES (1, :N)"),
                  {{"N", numero}});
        // By now LAST_INSERT_ID is the ProdutoIndividual row, no longer the sale, so the sale is
        // found as the highest Id. This works because nothing else inserts sales meanwhile; keep
        // the order of these statements.
        KyExecSQL(C(), QStringLiteral("INSERT INTO VendaItem (Venda_Id, ProdutoIndividual_Id) SELECT MAX(Venda.Id),"
                                      " LAST_INSERT_ID() FROM Venda"));
    }
    // Uses DisplayText, so the expected strings also fix the format: decimal comma, two places and
    // the percent sign. A share that is not computed appears as empty text.
    static QStringList Linhas_(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            for (const char* f : {"Cliente_Nome", "MesDescricao", "QuantidadeComprado", "ValorTotal", "Margem"})
                c << d.FieldByName(f).DisplayText();
            r << c.join(u'|');
        }
        return r;
    }
    // Two full calendar years, so January occurs twice and rows must be told apart by year as well
    // as month.
    static TParametrosSegmentacao Periodo() { return {.DataInicial = Dia(2024, 1, 1), .DataFinal = Dia(2025, 12, 31)}; }
};

TEST_F(Segmentacao, OneRowPerCustomerAndMonthOfEachYear)
{
    Comprar(20, Dia(2024, 1, 10), Dia(2024, 1, 10), 100);
    Comprar(20, Dia(2025, 1, 10), Dia(2025, 1, 10), 60);
    // Second purchase in the same month: 60 + 40 make one row with 2 tickets and 100,00.
    Comprar(20, Dia(2025, 1, 20), Dia(2025, 1, 20), 40);
    Comprar(21, Dia(2025, 2, 1), Dia(2025, 2, 1), 50);
    // These two sales of 900 are large on purpose for the sums: if either customer were counted,
    // the grand total would leave 250,00 and the shares would change too.
    Comprar(22, Dia(2025, 2, 1), Dia(2025, 2, 1), 900);
    Comprar(23, Dia(2025, 2, 1), Dia(2025, 2, 1), 900);
    TKyClientDataSet d;
    ProcessarSegmentacao(d, C(), Periodo());
    // Shares are of the grand total: 100 / 250 = 40%, again 40% for the other year, and 50 / 250 =
    // 20%. The total row has no month and no share.
    EXPECT_EQ(Linhas_(d),
              (QStringList{"CLIENTE ANA|JANEIRO/2024|1|100,00|40,00%", "CLIENTE ANA|JANEIRO/2025|2|100,00|40,00%",
                           "CLIENTE BRUNO|FEVEREIRO/2025|1|50,00|20,00%", "TOTAL GERAL||4|250,00|"}));
    d.First();
    // Locality 1 and number 120 belong to the residential address; the commercial one would give
    // number 5.
    EXPECT_EQ(d.FieldByName("Cidade").AsString(), QStringLiteral("JOINVILLE"));
    EXPECT_EQ(d.FieldByName("Numero").AsInteger(), 120);
    // Processing alone leaves this personal column hidden, before any form or right is involved.
    EXPECT_FALSE(d.FieldByName("Genero").Visible());

    // "Passagens" of a row: that customer's tickets of that year and month only.
    auto q = AbrirPassagensSegmentacao(C(), Periodo(), 20, 2025, 1);
    EXPECT_EQ(q->RecordCount(), 2);
    q = AbrirPassagensSegmentacao(C(), Periodo(), 20, 2024, 1);
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Vendedor").AsString(), QStringLiteral("VENDEDOR VITOR"));
    EXPECT_EQ(q->FieldByName("Trecho").AsString(), QStringLiteral("0001 - JOINVILLE x 0003 - CURITIBA"));

    // Nothing bought for a value: no share is divided by the zero total.
    KyExecSQL(C(), QStringLiteral("UPDATE RoDaz.MVDQA50 SET Tarifa = 0"));
    // The row stays because the ticket is still counted; only its share is blank, not 0,00%.
    ProcessarSegmentacao(d, C(), {.DataInicial = Dia(2025, 2, 1), .DataFinal = Dia(2025, 2, 28), .Cliente_Id = 21});
    EXPECT_EQ(Linhas_(d), (QStringList{"CLIENTE BRUNO|FEVEREIRO/2025|1|0,00|", "TOTAL GERAL||1|0,00|"}));
}

TEST_F(Segmentacao, PersonalDataOnlyUnderTheRightAndLogged)
{
    Comprar(20, Dia(2025, 1, 10), Dia(2025, 1, 10), 60);
    RegistrarSegmentacao();
    // A lambda, so the table is counted anew at each call and not once at the start.
    const auto registros = [] { return kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD")); };
    // The right is set before the form is opened in each pass. Counting from antes makes the check
    // independent of rows logged earlier.
    for (bool direito : {false, true}) {
        kyforms::Direito("actPermitirVisualizarDadosPessoaisLGPD", direito);
        const int antes = registros();
        TFSegmentacao* f = ExibirSegmentacao();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de segmentação de clientes"));
        f->edtDataInicial->setAsDate(Dia(2025, 1, 1));
        f->edtDataFinal->setAsDate(Dia(2025, 1, 31));
        // Going back and forward loads again. With the right the log grows to antes + 1 and then
        // antes + 2; without it, it stays at antes. The two records are the customer's month and
        // the total.
        for (int carga = 1; carga <= 2; ++carga) {
            ASSERT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
            EXPECT_EQ(f->cds->RecordCount(), 2);
            EXPECT_EQ(f->cds->FieldByName("Idade").Visible(), direito);
            EXPECT_EQ(f->cds->FieldByName("Logradouro").Visible(), direito);
            EXPECT_EQ(registros(), antes + (direito ? carga : 0));
            f->Assistente->selectPriorPage();
        }
        if (direito) {
            // CONCAT_WS leaves out NULL arguments, so COALESCE turns a missing person into visible
            // text. Otherwise an empty Pessoa_Id would vanish from the string. The highest Id
            // picks the row of the latest load.
            EXPECT_EQ(kyforms::Texto(QStringLiteral("SELECT CONCAT_WS('|', COALESCE(Pessoa_Id, 'nulo'), Sistema,"
                                                    " Operacao, Texto) FROM LogSistemaLGPD ORDER BY Id DESC LIMIT 1")),
                      QStringLiteral("nulo|Tramela ZoriDiruvi|LGPD - Visualizou o relatório|Relatório de segmentação"
                                     " de clientes"));
        }
    }
}

} // namespace
} // namespace receita
