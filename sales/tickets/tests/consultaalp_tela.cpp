// The query screen offscreen over the fixture's eight vouchers: the result pages "Agrupar por
// empresa" enables, the type list with the link check box, the emission-date rule on leaving the
// parameters page, the fields' checks, the rows and totals of both result pages, a row opened through the voucher
// screens registered for the test, the payment window of web-site vouchers only, and the print's
// preview.

#include "consultaalp_apoio.h"

#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KywwDBNavigator.h"
#include "uAbridores.h"
#include "uBilhetes.h"
#include "uConsAlpAgencia.h"
#include "uServicos.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

namespace consultaAlpTeste {
namespace {

using kyforms::Erro;

// A voucher screen that records the ids it was asked to open, under its name.
class AbridorTeste : public IAbrirAlp {
public:
    // The list is held by reference because the object itself is handed to the service registry;
    // the test keeps the list and reads from it what was opened. The list must therefore outlive
    // each AbrirAlp call.
    AbridorTeste(QString nome, QStringList& abertas) : m_nome(std::move(nome)), m_abertas(abertas) {}
    // Name and id go in together, so one list can serve two registered screens and still tell
    // which one was called: voucher 9801 through "AbrirAlp" is recorded as "AbrirAlp:9801".
    void AbrirAlp(const QString& Alp_Id) override { m_abertas << m_nome + QLatin1Char(':') + Alp_Id; }

private:
    QString m_nome;
    QStringList& m_abertas;
};

// Drives the real screen through its wizard. Each test begins with both rights granted and ends
// with the voucher screens unregistered and the forms released, since registry, rights and open
// forms outlive a single test.
class TelaConsultaAlpTest : public ConsultaAlpTest {
protected:
    void SetUp() override
    {
        ConsultaAlpTest::SetUp();
        // With this right the result also lists expired vouchers, such as 5 of the fixture; a test
        // that needs them gone turns it off before opening the screen.
        kyforms::Direito("actPermitirLocalizarALPVencida", true);
        kyforms::Direito("actMostrarGrupoTotalizacao", true);
    }
    void TearDown() override
    {
        // Both names are removed after each test, though a single test registers them; a leftover
        // screen would enable the detail button in later tests.
        TServico<IAbrirAlp>::Remover(QStringLiteral("AbrirAlp"));
        TServico<IAbrirAlp>::Remover(QStringLiteral("AbrirTelevenda"));
        // ExibirConsAlpAgencia hands back the form already open, so without this release the next
        // test would start on the parameters and page the last one left.
        kyforms::LiberarForms();
    }

    // Presses the wizard's "next" and returns the message of the refusal, or an empty string when
    // the step raised nothing. Tests compare with QString() to say that the page was left.
    static QString avancar(TFConsAlpAgencia* form)
    {
        return Erro([&] { form->Assistente->selectNextPage(); }).value_or(QString());
    }
    // The fixture's whole period on the parameters page.
    static void periodo(TFConsAlpAgencia* form)
    {
        form->cdsParametros->EnsureEditing();
        form->cdsParametros->FieldByName("DataEmissao_Inicial").setAsDateTime(TDateTime::fromDate(2030, 1, 1));
        form->cdsParametros->FieldByName("DataEmissao_Final").setAsDateTime(TDateTime::fromDate(2030, 12, 31));
        form->cdsParametros->FieldByName("ConsiderarContestadas").setAsInteger(1);
    }
    // Parameters, agencies, then the enabled result page.
    static void consultar(TFConsAlpAgencia* form)
    {
        // The first step leaves the parameters for the agencies, the second runs the query and
        // shows whichever result page is enabled. An ASSERT that fails in here ends only this
        // helper, not the test that called it, so callers check the active page or the rows
        // themselves.
        periodo(form);
        ASSERT_EQ(avancar(form), QString());
        ASSERT_EQ(form->Assistente->activePage(), form->pagAgencias);
        ASSERT_EQ(avancar(form), QString());
    }
    static QString rotulo(QWidget* painel, const char* nome)
    {
        // A label that is missing gives "(sem name)" instead of a null pointer, so the comparison
        // fails with the label's name in its message and the test does not crash.
        auto* l = painel->findChild<QLabel*>(QLatin1String(nome));
        return l ? l->text() : QStringLiteral("(sem %1)").arg(QLatin1String(nome));
    }
};

// The menu's "Consultar ALP" opens the screen through the opener the ticket sales register.
TEST_F(TelaConsultaAlpTest, OMenuAbrePeloAbridorRegistrado)
{
    // The registration has to come before the look-up by name, or there would be no opener to
    // find.
    RegistrarBilhetes();
    const TAbridor abrir = Abridor(QStringLiteral("ExibirConsAlpAgencia"));
    ASSERT_TRUE(bool(abrir));
    abrir();
    // The opener returns nothing, so the form is looked for among the visible top-level windows.
    // Visibility is part of the check: a form created but not shown leaves the pointer null.
    TFConsAlpAgencia* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFConsAlpAgencia*>(w); f && f->isVisible())
            form = f;
    ASSERT_NE(form, nullptr);
    abrir();
    EXPECT_EQ(ExibirConsAlpAgencia(), form) << "brought to the front, not opened twice";
}

TEST_F(TelaConsultaAlpTest, AgruparPorEmpresaHabilitaSuaPaginaESuaEmpresa)
{
    TFConsAlpAgencia* form = ExibirConsAlpAgencia();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(ExibirConsAlpAgencia(), form) << "one instance";
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Consulta de ALP"));
    EXPECT_TRUE(form->pagResultado->isPageEnabled());
    EXPECT_FALSE(form->pagResultadoEmpresa->isPageEnabled());
    EXPECT_FALSE(form->edtEmpresa_Codigo->isEnabled());
    EXPECT_TRUE(form->grpImpressoManual->isHidden());

    // The pages and the company field must follow the check box as soon as the field changes, with
    // no wizard step in between. At any moment one result page is enabled, which is what lets
    // consultar() land on the right one.
    form->cdsParametros->EnsureEditing();
    form->cdsParametros->FieldByName("ResultadoPorEmpresa").setAsInteger(1);
    EXPECT_FALSE(form->pagResultado->isPageEnabled());
    EXPECT_TRUE(form->pagResultadoEmpresa->isPageEnabled());
    ASSERT_TRUE(form->edtEmpresa_Codigo->isEnabled());
    // Typing the code runs the look-up that fills Empresa_Nome; the test never sets the name
    // itself.
    form->cdsParametros->FieldByName("Empresa_Codigo").setText(QStringLiteral("00002"));
    EXPECT_EQ(form->cdsParametros->FieldByName("Empresa_Nome").AsString(), QStringLiteral("EMPRESA DOIS"));

    // Unchecking must also empty the company, since its edit is disabled again and the operator
    // could no longer clear a code left there.
    form->cdsParametros->FieldByName("ResultadoPorEmpresa").setAsInteger(0);
    EXPECT_TRUE(form->pagResultado->isPageEnabled());
    EXPECT_FALSE(form->pagResultadoEmpresa->isPageEnabled());
    EXPECT_FALSE(form->edtEmpresa_Codigo->isEnabled());
    EXPECT_TRUE(form->cdsParametros->FieldByName("Empresa_Codigo").IsNull());
    EXPECT_TRUE(form->cdsParametros->FieldByName("Empresa_Nome").IsNull());
}

// The link check box offers only the types a link pays; the type chosen stays while offered.
TEST_F(TelaConsultaAlpTest, ATabelaDeTiposSegueOPagamentoPorLink)
{
    TFConsAlpAgencia* form = ExibirConsAlpAgencia();
    // Reads the combo anew at each call, so the same expression shows the list before and after
    // the check box changes.
    const auto itens = [&] { return form->cbxTipo->Items().join(QLatin1Char('|')); };
    Field& tipo = form->cdsParametros->FieldByName("Tipo");
    Field& link = form->cdsParametros->FieldByName("ExibirPagtoLink");
    EXPECT_EQ(itens(), QStringLiteral("Agência|Internet|Televenda|Requisitada"));
    form->cdsParametros->EnsureEditing();
    // Internet is chosen first because the link takes it off the list: the four types shrink to
    // Agência and Televenda, and a choice that is no longer offered has to be emptied.
    tipo.setAsString(QStringLiteral("Internet"));
    link.setAsInteger(1);
    EXPECT_EQ(itens(), QStringLiteral("Agência|Televenda"));
    EXPECT_TRUE(tipo.AsString().isEmpty()) << "Internet is no longer offered";

    // Televenda is in both lists, so the choice must survive the list being rebuilt in either
    // direction, from two types to four and back to two.
    tipo.setAsString(QStringLiteral("Televenda"));
    link.setAsInteger(0);
    EXPECT_EQ(itens(), QStringLiteral("Agência|Internet|Televenda|Requisitada"));
    EXPECT_EQ(tipo.AsString(), QStringLiteral("Televenda"));
    link.setAsInteger(1);
    EXPECT_EQ(tipo.AsString(), QStringLiteral("Televenda"));

    // With the link on, no type is Internet: an authorization number is refused.
    periodo(form);
    form->cdsParametros->FieldByName("NumeroAutorizacao").setAsString(QStringLiteral("AUT-77"));
    // The dates are filled, so the parameters page lets go; the authorization number is refused
    // one step later, on leaving the agencies, with the type still Televenda.
    EXPECT_EQ(avancar(form), QString());
    EXPECT_EQ(avancar(form),
              QStringLiteral("É permitido filtrar pelo número de autorização somente as ALPs do tipo Internet."));
    EXPECT_NE(form->Assistente->activePage(), form->pagResultado);
}

TEST_F(TelaConsultaAlpTest, SemNumeroNemDatasNaoSaiDosParametros)
{
    TFConsAlpAgencia* form = ExibirConsAlpAgencia();
    DataSet& p = *form->cdsParametros;
    EXPECT_EQ(avancar(form), QStringLiteral("O campo 'Emissão inicial' não pode ficar em branco."));
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    p.EnsureEditing();
    // With a first travel date typed the refusal moves from "Emissão inicial" to "Emissão final":
    // the initial emission date no longer counts as blank, the final one still does.
    p.FieldByName("DataViagem_Inicial").setAsDateTime(TDateTime::fromDate(2030, 2, 1));
    EXPECT_EQ(avancar(form), QStringLiteral("O campo 'Emissão final' não pode ficar em branco."));
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    p.EnsureEditing();
    // The travel date is taken out again so that the number is tested alone; number 101 must then
    // pass both pages and find just voucher 1.
    p.FieldByName("DataViagem_Inicial").Clear();
    p.FieldByName("Numero").setAsInteger(101);
    EXPECT_EQ(avancar(form), QString()) << "a number alone needs no dates";
    EXPECT_EQ(form->Assistente->activePage(), form->pagAgencias);
    EXPECT_EQ(avancar(form), QString());
    ASSERT_EQ(form->Assistente->activePage(), form->pagResultado);
    EXPECT_EQ(Vouchers(*form->QResultado()), QStringLiteral("1"));
}

// The parameters' fields refuse what they cannot find and show the names of what they find.
TEST_F(TelaConsultaAlpTest, OsCamposDeAgenciaEClienteValidam)
{
    TFConsAlpAgencia* form = ExibirConsAlpAgencia();
    DataSet& p = *form->cdsParametros;
    p.EnsureEditing();
    // A short code is completed to four digits before the search, so the message speaks of 0077
    // when 77 was typed. The same rule turns the 2 below into 0002.
    EXPECT_EQ(Erro([&] { p.FieldByName("AgenciaEmitente_Codigo").setText(QStringLiteral("77")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0077"));
    p.FieldByName("AgenciaDestino_Codigo").setText(QStringLiteral("2"));
    EXPECT_EQ(p.FieldByName("AgenciaDestino_Codigo").AsString(), QStringLiteral("0002"));
    EXPECT_EQ(p.FieldByName("AgenciaDestino_Nome").AsString(), QStringLiteral("PONTA GROSSA"));

    // The check digits are verified before any search: those of 123456789 are 09, so a number
    // ending in 01 is invalid. The next number has correct digits and gets as far as the client
    // look-up, hence the other message.
    EXPECT_EQ(Erro([&] { p.FieldByName("Cliente_CPF_CNPJ").setText(QStringLiteral("12345678901")); }),
              QStringLiteral("Número de CPF ou CNPJ inválido: 123.456.789-01"));
    EXPECT_EQ(Erro([&] { p.FieldByName("Cliente_CPF_CNPJ").setText(QStringLiteral("111.444.777-35")); }),
              QStringLiteral("Cliente não cadastrado."));
    p.FieldByName("Cliente_CPF_CNPJ").setText(QStringLiteral("84620517380"));
    EXPECT_EQ(p.FieldByName("Cliente_CPF_CNPJ").AsString(), QStringLiteral("846.205.173-80"));
    EXPECT_EQ(p.FieldByName("Cliente_Nome").AsString(), QStringLiteral("ANA CLIENTE"));
    // The filter carries the id found by the look-up, not the document typed, while the agency
    // goes in as its completed code.
    EXPECT_EQ(form->Filtro().Cliente_Id, 9801);
    EXPECT_EQ(form->Filtro().AgenciaDestino, QStringLiteral("0002"));
}

TEST_F(TelaConsultaAlpTest, OResultadoMostraAsLinhasEOsTotais)
{
    TFConsAlpAgencia* form = ExibirConsAlpAgencia();
    consultar(form);
    ASSERT_EQ(form->Assistente->activePage(), form->pagResultado);
    TKyZReadOnlyQuery* r = form->QResultado();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->objectName(), QStringLiteral("QResultado"));
    EXPECT_EQ(Vouchers(*r), QStringLiteral("2,6,3,1,4,5,7,8"));
    EXPECT_EQ(r->FieldByName("Alp_Id").AsInteger(), 9802) << "the first row is current";
    EXPECT_EQ(form->grdResultado->dataSet(), r);
    EXPECT_FALSE(form->pnlTotal->isHidden());
    // The three figures must agree with each other: 360,00 issued plus 290,00 pending make the
    // 650,00 of the total.
    EXPECT_EQ(rotulo(form->pnlTotal, "lblDorvaleEmitida"), QStringLiteral("360,00"));
    EXPECT_EQ(rotulo(form->pnlTotal, "lblDorvalePendente"), QStringLiteral("290,00"));
    EXPECT_EQ(rotulo(form->pnlTotal, "lblDorvaleTotal"), QStringLiteral("650,00"));
    EXPECT_EQ(rotulo(form->pnlTotal, "lblIntermediacaoEmitida"), QStringLiteral("18,00"));
    EXPECT_EQ(rotulo(form->pnlTotal, "lblIntermediacaoTotal"), QStringLiteral("29,00"));
    EXPECT_EQ(r->FieldByName("Total").DisplayLabel(), QStringLiteral("Total em vendas"));
    EXPECT_FALSE(r->FieldByName("Alp_Id").Visible());
    EXPECT_NE(form->findChild<QWidget*>(QStringLiteral("pnlLegenda")), nullptr);

    // "Atualizar" runs the same statement again and sees a value changed since.
    exec({"UPDATE Alp SET ValorDespesa = 7 WHERE Id = 9801"});
    form->navResultadoAtualizar->click();
    // The refresh runs the statement again, so the row is looked up by its key and not assumed to
    // be current.
    ASSERT_TRUE(r->Locate(QStringLiteral("Alp_Id"), 9801, {}));
    EXPECT_EQ(r->FieldByName("ValorDespesa").AsCurrency(), Currency(7));
    EXPECT_EQ(r->FieldByName("Total").DisplayText(), QStringLiteral("357,00"));

    // Back and forth runs the query again; without the right the panel stays hidden.
    form->Assistente->selectFirstPage();
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    // The forms are released before the rights change, so the next screen is opened with the new
    // rights. The old pointer is dead from here until it is assigned again below.
    kyforms::LiberarForms();
    kyforms::Direito("actMostrarGrupoTotalizacao", false);
    kyforms::Direito("actPermitirLocalizarALPVencida", false);
    form = ExibirConsAlpAgencia();
    consultar(form);
    EXPECT_TRUE(form->pnlTotal->isHidden());
    EXPECT_EQ(Vouchers(*form->QResultado()), QStringLiteral("2,6,3,1,4,7,8")) << "no expired voucher (5)";
}

TEST_F(TelaConsultaAlpTest, OResultadoPorEmpresaTotalizaCadaEmpresa)
{
    TFConsAlpAgencia* form = ExibirConsAlpAgencia();
    form->cdsParametros->EnsureEditing();
    // Grouping is chosen before consultar(), which fills only the period and the contested flag;
    // the same two steps then end on the company page.
    form->cdsParametros->FieldByName("ResultadoPorEmpresa").setAsInteger(1);
    consultar(form);
    ASSERT_EQ(form->Assistente->activePage(), form->pagResultadoEmpresa);
    TKyZReadOnlyQuery* r = form->QResultado();
    // The same eight vouchers as in the ungrouped result, in another order because the rows are
    // now arranged by company.
    EXPECT_EQ(Vouchers(*r), QStringLiteral("2,6,4,5,7,1,3,8"));
    EXPECT_EQ(form->grdResultadoEmpresa->dataSet(), r);
    EXPECT_TRUE(r->FieldByName("PessoaEmpresa_Nome").Visible());
    QWidget* p = form->pnlTotalEmpresa;
    EXPECT_FALSE(p->isHidden());
    EXPECT_EQ(rotulo(p, "lblEmpresaDorvaleEmitida"), QStringLiteral("250,00"));
    EXPECT_EQ(rotulo(p, "lblEmpresaDorvalePendente"), QStringLiteral("100,00"));
    EXPECT_EQ(rotulo(p, "lblEmpresaCarvanelTotal"), QStringLiteral("80,00"));
    EXPECT_EQ(rotulo(p, "lblEmpresaPalmiroTotal"), QStringLiteral("0,00"));
    EXPECT_EQ(rotulo(p, "lblEmpresaBrescovaTotal"), QStringLiteral("0,00"));
    // The same 29,00 as on the ungrouped page, so grouping loses none of the amount.
    EXPECT_EQ(rotulo(p, "lblEmpresaIntermediacaoTotal"), QStringLiteral("29,00")) << "the fifth company's 8 too";
}

// A row opens in the screen of its type, and only while that screen is in the program.
TEST_F(TelaConsultaAlpTest, UmaLinhaAbreNaTelaDoSeuTipo)
{
    QStringList abertas;
    // Only the agency screen is registered at first. The current row is a tele-sale, which needs
    // "AbrirTelevenda", so its detail button must stay disabled.
    TServico<IAbrirAlp>::Registrar(QStringLiteral("AbrirAlp"),
                                   std::make_unique<AbridorTeste>(QStringLiteral("AbrirAlp"), abertas));
    TFConsAlpAgencia* form = ExibirConsAlpAgencia();
    consultar(form);
    TKyZReadOnlyQuery* r = form->QResultado();
    ASSERT_EQ(r->FieldByName("Tipo").AsString(), QStringLiteral("Televenda"));
    EXPECT_FALSE(form->navResultadoDetalhe->isEnabled()) << "no tele-sale screen";
    // Called directly, past the disabled button: the method itself must also do nothing when the
    // row's screen is not registered.
    form->AbrirAlpAtual();
    EXPECT_TRUE(abertas.isEmpty());

    ASSERT_TRUE(r->Locate(QStringLiteral("Alp_Id"), 9801, {}));
    EXPECT_TRUE(form->navResultadoDetalhe->isEnabled());
    form->navResultadoDetalhe->click();
    EXPECT_EQ(abertas, QStringList{QStringLiteral("AbrirAlp:9801")});

    TServico<IAbrirAlp>::Registrar(QStringLiteral("AbrirTelevenda"),
                                   std::make_unique<AbridorTeste>(QStringLiteral("AbrirTelevenda"), abertas));
    // Going back to the first row makes the current voucher a tele-sale again, now with its screen
    // registered, so the button has to be enabled.
    r->First();
    EXPECT_TRUE(form->navResultadoDetalhe->isEnabled());
    form->grdResultado->OnDblClick(*form->grdResultado);
    ASSERT_FALSE(abertas.isEmpty());
    EXPECT_EQ(abertas.last(), QStringLiteral("AbrirTelevenda:9802"));
}

// The payment window only for a voucher of the web site; any other names the operator's site.
TEST_F(TelaConsultaAlpTest, FormaDePagamentoSomenteDoSite)
{
    TFConsAlpAgencia* form = ExibirConsAlpAgencia();
    consultar(form);
    TKyZReadOnlyQuery* r = form->QResultado();
    ASSERT_TRUE(r->Locate(QStringLiteral("Alp_Id"), 9801, {}));
    // Refused before any window opens.
    EXPECT_EQ(Erro([&] { form->navResultadoFormaPagamentoClick(); }),
              QStringLiteral("Recurso disponível somente para ALP do tipo Internet emitidas pelo site "
                             "www.empresa-um.com.br."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ASSERT_TRUE(r->Locate(QStringLiteral("Alp_Id"), 9803, {}));
    QString titulo;
    // The handler is set before the click because a modal window holds the call until it closes.
    // It notes the title and closes the window, otherwise the test would hang.
    whenModal([&](QWidget* w) {
        titulo = w->windowTitle();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    EXPECT_EQ(Erro([&] { form->navResultadoFormaPagamentoClick(); }), std::nullopt);
    EXPECT_EQ(titulo, QStringLiteral("Informação de pagamento"));
}

TEST_F(TelaConsultaAlpTest, ImprimirMostraAVisualizacao)
{
    TFConsAlpAgencia* form = ExibirConsAlpAgencia();
    consultar(form);
    QString titulo;
    whenModal([&](QWidget* w) {
        titulo = w->windowTitle();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    form->navResultadoImprimir->click();
    EXPECT_EQ(titulo, QStringLiteral("Visualização do relatório"));
}

} // namespace
} // namespace consultaAlpTeste
