// The data module's printed-form checks and BP-e helpers against the private server.

#include "engines_support.h"

#include "ClientDataSet.h"
#include "KyGuiTest.h"
#include "KyDBGrid.h"
#include "uRegistros.h"

#include <QPushButton>

namespace {

// Company 00001's forms BPR/1 (numbers 1 to 1000, computerised, "Rodoviário") and BPR/2 (sale
// blocked, "Urbano"). At agency 0002 employee 000031 holds numbers 100 to 104 of BPR/1 (103 used)
// and 10 and 11 of BPR/2; employee 000032 holds 105. Stock entries of BPR/1: 100-199 past its
// validity, 200-299 without validity, 300-399 valid until 2999, 400-499 past but reversed,
// 500-599 past but not confirmed.
class ImpressoTest : public VendaTest {
protected:
    // Runs before each test of the fixture, so the marking of form 104 in one test cannot change
    // the runs counted in another as long as the base setup starts from fresh data.
    void SetUp() override
    {
        // The base setup must come first: the rows below point at ids they do not create
        // themselves, such as company person 10, employees 31 and 32 and section 2.
        VendaTest::SetUp();
        // Parents go in before the rows that refer to them: model and series, then product, then
        // its printed form, then the individual numbers and stock entries. Each number range of
        // stock differs from the others in one respect, so that a failing check points to a single
        // condition.
        exec({
            QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'BPR')"),
            QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, '1'), (2, '2')"),
            QStringLiteral(
                "INSERT INTO Produto (Id, Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa) VALUES"
                " (1, 'P1', 'Bilhete rodoviário', 'Impresso', 1, 10), (2, 'P2', 'Bilhete urbano', 'Impresso', 0, 10)"),
            QStringLiteral(
                "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial, "
                "NumeroFinal, Tipo,"
                " SubTipo, Informatizado, BloquearVenda) VALUES (1, 1, 1, 1, 1000, 'Passagem', 'Rodoviário', 1, 0),"
                " (2, 1, 2, 1, 50, 'Passagem', 'Urbano', 1, 1)"),
            QStringLiteral(
                "INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Pessoa_Id_Funcionario, "
                "Utilizado) VALUES"
                " (1, 100, 2, 31, 0), (1, 101, 2, 31, 0), (1, 102, 2, 31, 0), (1, 103, 2, 31, 1), (1, 104, 2, 31, 0),"
                " (1, 105, 2, 32, 0), (2, 10, 2, 31, 0), (2, 11, 2, 31, 0)"),
            QStringLiteral("INSERT INTO EntradaEstoque (Id, Confirmada) VALUES (1, 1), (2, 1), (3, 1), (4, 1), (5, 0)"),
            QStringLiteral("INSERT INTO EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal, "
                           "DataValidade) VALUES"
                           " (1, 1, 100, 199, '2020-01-01'), (2, 1, 200, 299, NULL), (3, 1, 300, 399, '2999-12-31'),"
                           " (4, 1, 400, 499, '2020-01-01'), (5, 1, 500, 599, '2020-01-01')"),
            QStringLiteral("INSERT INTO EstornoEntradaEstoque (EntradaEstoque_Id) VALUES (4)"),
            QStringLiteral("INSERT INTO SeccionamentoPDV (Id, Seccionamento_Id, Terminal) VALUES (5, 2, 'CAIXA01'), "
                           "(6, 2, 'CAIXA02')"),
            QStringLiteral(
                "INSERT INTO ProdutoImpressora (Produto_Id, SeccionamentoPDV_Id, Impressora) VALUES (1, 5, 'Antiga'),"
                " (1, 5, 'Bilheteria'), (1, 6, 'Outra')"),
        });
    }
};

TEST_F(ImpressoTest, RangeStockStateValidityAndBlock)
{
    const TIntervaloInteiro faixa =
        dm.ImpressoIntervalo(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"));
    EXPECT_EQ(faixa.NumeroInicial, 1);
    EXPECT_EQ(faixa.NumeroFinal, 1000);
    // An unknown series is no error here; the result is a default-constructed interval.
    EXPECT_EQ(dm.ImpressoIntervalo(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("9")),
              TIntervaloInteiro{});

    TImpresso i;
    // Number 103 is chosen because its row is already used, which lets one lookup prove the
    // product's data, the holder's data and the used flag. ASSERT stops the test if nothing was
    // found, since the checks after it read what the call filled in.
    ASSERT_TRUE(dm.ExisteImpresso(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"), 103, i));
    EXPECT_TRUE(i.ExisteEstoque);
    EXPECT_GT(i.ProdutoIndividual_Id, 0);
    EXPECT_TRUE(i.ControlaEstoque);
    EXPECT_TRUE(i.Utilizado);
    EXPECT_FALSE(i.Cancelado);
    EXPECT_TRUE(i.Informatizado);
    EXPECT_EQ(i.Tipo, QStringLiteral("Passagem"));
    EXPECT_EQ(i.SubTipo, QStringLiteral("Rodoviário"));
    EXPECT_EQ(i.Seccionamento_Codigo, QStringLiteral("0002"));
    EXPECT_EQ(i.Funcionario_CodigoZVD, QStringLiteral("Z31"));
    EXPECT_EQ(i.Bilhete_Numero, 103);
    EXPECT_EQ(i.Serie_Codigo, QStringLiteral("1"));
    // A number never entered into stock: the product exists, the form does not.
    TImpresso nunca;
    // The return value and ExisteEstoque answer different questions. 900 lies within the product's
    // range 1 to 1000, so the call returns true, but it has no ProdutoIndividual row, so the id
    // stays 0 and the holder's fields stay empty. A caller that needs a real form must test both.
    ASSERT_TRUE(dm.ExisteImpresso(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"), 900, nunca));
    EXPECT_FALSE(nunca.ExisteEstoque);
    EXPECT_EQ(nunca.ProdutoIndividual_Id, 0);
    EXPECT_EQ(nunca.Seccionamento_Codigo, QString());
    EXPECT_FALSE(nunca.Utilizado);
    TImpresso nenhum;
    // Here the model itself is unknown, and only then does the return value turn false.
    EXPECT_FALSE(dm.ExisteImpresso(QStringLiteral("00001"), QStringLiteral("XYZ"), QStringLiteral("1"), 100, nenhum));

    // The blanks around the model and series are deliberate: the update must still find the row
    // that was stored as 'BPR' and '1'.
    dm.MarcarImpressoComoUtilizado(QStringLiteral("00001"), QStringLiteral(" BPR "), QStringLiteral(" 1"), 104);
    EXPECT_EQ(numero(QStringLiteral("SELECT Utilizado FROM ProdutoIndividual WHERE Produto_Id = 1 AND Numero = 104")),
              1);
    // Guards against an update that reaches too far. Form 103 was used from the start and 104 has
    // just been added, so the sum over both products must be exactly 2.
    EXPECT_EQ(numero(QStringLiteral("SELECT SUM(Utilizado) FROM ProdutoIndividual")), 2);

    // A form counts as expired only when its entry is confirmed, not reversed and dated in the
    // past, as for 150. The others each miss one condition: 250 has no date, 350 is still valid,
    // 450 was reversed, 550 was never confirmed, and 950 belongs to no entry at all, which also
    // means not expired.
    for (const auto& [numero, vencido] :
         {std::pair{150, true}, {250, false}, {350, false}, {450, false}, {550, false}, {950, false}})
        EXPECT_EQ(dm.ValidadeImpresso(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1"), numero),
                  vencido)
            << numero;

    EXPECT_FALSE(
        dm.VerificarImpressoComBloqueioDeVenda(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("1")));
    // Same model as above, so the answer has to depend on the series too: BloquearVenda is 0 for
    // series 1 and 1 for series 2.
    EXPECT_TRUE(
        dm.VerificarImpressoComBloqueioDeVenda(QStringLiteral("00001"), QStringLiteral("BPR"), QStringLiteral("2")));
}

TEST_F(ImpressoTest, TheAgentsNextFreeComputerisedForm)
{
    TImpresso i;
    // With false the call settles on a form by itself although the agent holds several runs, and
    // no dialog handler has been set up at this point. The result is the lowest free number of
    // BPR/1.
    dm.VerificarImpressoDisponivel(i, false);
    EXPECT_EQ(i.Empresa_Codigo, QStringLiteral("00001"));
    EXPECT_EQ(i.Modelo_Codigo, QStringLiteral("BPR"));
    EXPECT_EQ(i.Serie_Codigo, QStringLiteral("1"));
    EXPECT_EQ(i.Bilhete_Numero, 100);

    TImpresso urbano;
    urbano.SubTipo = QStringLiteral("Urbano");
    // SubTipo is read as a filter before the structure is filled. 'Urbano' leaves just the run
    // 10-11, so even with true there is nothing to choose and its first number comes back without
    // a dialog.
    dm.VerificarImpressoDisponivel(urbano, true);
    EXPECT_EQ(urbano.Serie_Codigo, QStringLiteral("2"));
    EXPECT_EQ(urbano.Bilhete_Numero, 10);

    // Three runs (100-102, 104, 10-11): the agent picks one, or cancels silently.
    whenModal([](QWidget* w) {
        // This handler is set up before the call that opens the dialog, because that call does not
        // return until the dialog has been closed.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Remessa"));
        auto* grid = w->findChild<TKyDBGrid*>();
        // Stops the handler before the grid is dereferenced; ASSERT leaves just this lambda, not
        // the surrounding test.
        ASSERT_NE(grid, nullptr);
        // Number 103 is used and splits 100-104 into two runs, and 105 belongs to the other
        // employee, so it adds no fourth.
        EXPECT_EQ(grid->model()->rowCount(), 3);
        EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Qtd. disponível"));
        // The first run holds 100, 101 and 102, hence a quantity of 3.
        EXPECT_EQ(grid->model()->data(grid->model()->index(0, 6)).toString(), QStringLiteral("3"));
        // Terminal CAIXA01 has two printers for this product, and the one inserted last is
        // expected, not 'Antiga'. 'Outra' belongs to CAIXA02 and must not show up here.
        EXPECT_EQ(grid->model()->data(grid->model()->index(0, 8)).toString(), QStringLiteral("Bilheteria"));
        w->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
        if (auto* d = qobject_cast<QDialog*>(w))
            closeIfOpen(*d);
    });
    TImpresso todos;
    // Cancelling raises an exception without a message for the user, which erroDe turns into this
    // marker. The caller's flow therefore stops instead of going on with an empty form.
    EXPECT_EQ(erroDe([&] { dm.VerificarImpressoDisponivel(todos, true); }), QStringLiteral("<abort>"));

    // Switches the session to an employee who holds no forms. Unlike the cancel above, finding
    // nothing is reported with a message.
    sessao("Funcionario_Codigo", "000099");
    EXPECT_EQ(erroDe([&] { dm.VerificarImpressoDisponivel(todos, false); }),
              QStringLiteral("Remessa de passagem não encontrada para o agente."));
}

TEST_F(ImpressoTest, BPeIssuerOfTheCompanyInTheSectionsState)
{
    // Two issuers share company 00001: the one linked to state 2 is active, the one linked to
    // state 1 is not. The answer must therefore follow the section's state and not just the
    // company.
    exec({QStringLiteral("INSERT INTO BPeEmpresa (Id, Codigo, Pessoa_Id_Empresa, UF_Id, Ativo) VALUES"
                         " (1, '00001', 10, 2, 1), (2, '00001', 10, 1, 0)"),
          QStringLiteral("INSERT INTO BPeEmpresaUF (UF_Id, BPeEmpresa_Id) VALUES (2, 1), (1, 2)")});
    EXPECT_TRUE(dm.BPeHabilitado_EmpresaSeccionamento(QStringLiteral("00001"), QStringLiteral("0002")));
    EXPECT_FALSE(dm.BPeHabilitado_EmpresaSeccionamento(QStringLiteral("00001"), QStringLiteral("0001")))
        << "inactive in SP";
    // Same section as the successful case, but this company has no issuer.
    EXPECT_FALSE(dm.BPeHabilitado_EmpresaSeccionamento(QStringLiteral("00002"), QStringLiteral("0002")));
    // Both arguments are blank, and the company's message wins, so it is checked first. A code
    // made of spaces counts as missing.
    EXPECT_EQ(erroDe([&] { dm.BPeHabilitado_EmpresaSeccionamento(QStringLiteral(" "), QString()); }),
              QStringLiteral("Empresa não informada!"));
    EXPECT_EQ(erroDe([&] { dm.BPeHabilitado_EmpresaSeccionamento(QStringLiteral("00001"), QString()); }),
              QStringLiteral("Seccionamento não informado!"));

    exec({QStringLiteral(
        "INSERT INTO CNPJCentralizador (Pessoa_Id_Empresa, UF_Id, CNPJ) VALUES (10, 2, '12345678000195')")});
    QString uf;
    // Mind the order: the section comes first here and the company second, the reverse of
    // BPeHabilitado_EmpresaSeccionamento. The state's code is handed back through the last
    // argument, and it is not the row id 2 used in the tables.
    EXPECT_EQ(dm.BPe_CNPJCentralizador(QStringLiteral("0003"), QStringLiteral("00001"), uf),
              QStringLiteral("12345678000195"));
    EXPECT_EQ(uf, QStringLiteral("41"));
    // Section 0001 lies in a state without a centralising CNPJ, and the lookup raises an error
    // instead of returning an empty text.
    EXPECT_EQ(erroDe([&] { dm.BPe_CNPJCentralizador(QStringLiteral("0001"), QStringLiteral("00001"), uf); }),
              QStringLiteral("CNPJ centralizador não encontrado no cadastro."));
}

// The reservation data an agency receives with a contingency BP-e.
class DigitoTest : public ::testing::Test {
protected:
    // Builds the record in memory alone, with no database behind it, which is enough because the
    // digit routine is static and takes the dataset as an argument.
    void SetUp() override
    {
        ds.FieldDefs().Add(QStringLiteral("DataHoraViagem"), ftDateTime);
        for (const char* nome : {"Categoria_Codigo", "Origem_Codigo", "Destino_Codigo", "Embarque_Codigo",
                                 "Desembarque_Codigo", "Linha_Codigo", "Empresa_Codigo"})
            ds.FieldDefs().Add(QString::fromLatin1(nome), ftString, 10);
        ds.FieldDefs().Add(QStringLiteral("Poltrona"), ftInteger);
        for (const char* nome : {"TarifaTela", "TaxaEmbarque", "Seguro", "Adicional", "DescontoEfetivo"})
            ds.FieldDefs().Add(QString::fromLatin1(nome), ftCurrency);
        // The field definitions must be complete before this call, and the display formats can be
        // set only after it, once the fields exist.
        ds.CreateDataSet();
        for (const char* nome : {"TarifaTela", "TaxaEmbarque", "Seguro", "Adicional", "DescontoEfetivo"})
            ds.FieldByName(QString::fromLatin1(nome)).setDisplayFormat(QStringLiteral("#,##0.00"));
        // Leaves a new record open for editing, so the tests can assign fields directly and never
        // post it.
        ds.Append();
    }
    void texto(const char* nome, const char* valor)
    {
        ds.FieldByName(QString::fromLatin1(nome)).setAsString(QString::fromLatin1(valor));
    }
    void moeda(const char* nome, const char* valor)
    {
        // The parse result is dereferenced unchecked, so pass only well-formed amounts with a
        // point as decimal separator.
        ds.FieldByName(QString::fromLatin1(nome)).setAsCurrency(*Currency::parse(std::string_view(valor)));
    }

    ClientDataSet ds;
};

TEST_F(DigitoTest, WeightsTwoToNineFromTheFirstDigitAndTheSumsLastTwoDigits)
{
    // "2005241435" "01" "0001" "0002" "0001" "0002" "00010" "00001" "12" "00" "12345" "475" "250" "000" "1234"
    // "001" "98765": the weighted sum is 632.
    ds.FieldByName(QStringLiteral("DataHoraViagem")).setAsDateTime(TDateTime::fromDateTime(2024, 5, 20, 14, 35));
    texto("Categoria_Codigo", "01");
    texto("Origem_Codigo", "0001");
    texto("Destino_Codigo", "0002");
    texto("Embarque_Codigo", "0001");
    texto("Desembarque_Codigo", "0002");
    // The letter and hyphen are dropped and the rest is padded to five digits: 'L-10' enters the
    // sum as 00010.
    texto("Linha_Codigo", "L-10");
    texto("Empresa_Codigo", "00001");
    ds.FieldByName(QStringLiteral("Poltrona")).setAsInteger(12);
    moeda("TarifaTela", "123.45");
    moeda("TaxaEmbarque", "4.75");
    moeda("Seguro", "2.50");
    moeda("Adicional", "0");
    moeda("DescontoEfetivo", "12.34");
    TBPeContingencia reserva;
    reserva.Serie_Codigo = QStringLiteral("001");
    reserva.Bilhete_Numero = QStringLiteral("98765");
    // Weights run 2 to 9 and start again at 2 on the ninth digit. The date part alone gives 2x2 +
    // 5x5 + 2x6 + 4x7 + 1x8 + 4x9 + 3x2 + 5x3 = 134; with the other parts the total is 632, of
    // which 32 is kept.
    EXPECT_EQ(TDM::BPe_GerarDigitoVerificador(ds, reserva), QStringLiteral("32"));

    // Letters are not dropped from the category as they are from the line: the character itself is
    // converted, and the message quotes just the 'A'.
    texto("Categoria_Codigo", "A1");
    EXPECT_EQ(erroDe([&] { TDM::BPe_GerarDigitoVerificador(ds, reserva); }),
              QStringLiteral("'A' não é um valor inteiro válido"));
}

TEST_F(DigitoTest, ASumBelowTenKeepsItsLeadingZero)
{
    // Only 01/01/2000 00:00 has digits that count: 1 x 3 + 1 x 5.
    ds.FieldByName(QStringLiteral("DataHoraViagem")).setAsDateTime(TDateTime::fromDate(2000, 1, 1));
    // Amounts and seat are set to zero so that they add nothing, whatever weight their position
    // gets.
    for (const char* nome : {"TarifaTela", "TaxaEmbarque", "Seguro", "Adicional", "DescontoEfetivo"})
        moeda(nome, "0");
    ds.FieldByName(QStringLiteral("Poltrona")).setAsInteger(0);
    // The codes, series and ticket number are left unset and must be accepted as such. The date
    // reads 0101000000, so the ones fall on the second and fourth digits, with weights 3 and 5.
    EXPECT_EQ(TDM::BPe_GerarDigitoVerificador(ds, TBPeContingencia{}), QStringLiteral("08"));
}

} // namespace
