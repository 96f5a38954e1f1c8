// The sales-statement base form on a small statement of its own: the checks of the parameters page
// in their order, with and without the right not to be restricted to one's sectors and with and
// without the mandatory state, hostile codes finding nothing; and the page header as printed.

#include "uBaseDemoVendaPas.h"

#include "uDemoExcessoBagagem.h"
#include "uDemoVendaPas2.h"
#include "uDemoVendaPasAberta.h"
#include "uDemoVendaPasRMDLinha.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGolden.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KySessionInfo.h"
#include "uBase.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using kyforms::Erro;

namespace {

// Smallest concrete statement: it inherits the base form's constructors, gives the data set one
// text column and adds a way to copy the parameters page into the form's fields, so the checks and
// the header can be tested without a real statement's query.
class TFDemoVendaTeste : public TFBaseDemoVendaPas {
public:
    using TFBaseDemoVendaPas::TFBaseDemoVendaPas;
    void CriarCamposDemo() override { cdsDemo->Criar({{"Linha", ftString, 5, "Linha", 6}}); }
    // Copies the codes as the edits hold them, so the caller validates them first. The period is
    // fixed at November 2026 rather than read from the date edits, which open on today's date and
    // would change the header from day to day.
    void Lembrar()
    {
        FEmpresa_Codigo = edtEmpresa_Codigo->Text();
        FAgencia_Codigo = edtAgencia_Codigo->Text();
        FUF_Sigla = edtUF_Sigla->Text();
        FDataInicial = TDateTime::fromDate(2026, 11, 1);
        FDataFinal = TDateTime::fromDate(2026, 11, 30);
    }
};

// Fixture with one company (00001), one state (PR) and two agencies. A test starts on a freshly
// reset database with the form already shown; the data module is released only once the whole
// suite has run.
class BaseVendas : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'PARANÁ', 1)",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'VIAÇÃO ZZ LTDA', 'VIAÇÃO ZZ')",
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (1, '0001', 'CURITIBA', 'Agência'),"
            " (2, '0002', 'JOINVILLE', 'Agência')",
        });
        // The user works at 0001 only.
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
        // The session holds the agency's Id, not its code: Id 1 is 0001. Agency 0002 is registered
        // too, so its refusal below comes from the missing right and not from an unknown code.
        GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("1"));
        // Created last, so the rows and the session values are in place before FormCreate runs.
        f = new TFDemoVendaTeste;
        f->FormCreate();
        f->show();
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // Sets the codes as typed, short or in lower case; the test runs the validation itself
    // afterwards.
    void Preencher(const char* empresa, const char* agencia, const char* uf)
    {
        f->edtEmpresa_Codigo->setText(QString::fromUtf8(empresa));
        f->edtAgencia_Codigo->setText(QString::fromUtf8(agencia));
        f->edtUF_Sigla->setText(QString::fromUtf8(uf));
    }

    TFDemoVendaTeste* f = nullptr;
};

TEST_F(BaseVendas, FormAndChecksInTheirOrder)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo das vendas de passagens"));
    EXPECT_EQ(f->Assistente->button(TKyJvWizardButtonKind::Finish)->text(), QStringLiteral("&Imprimir"));
    EXPECT_EQ(f->edtDataInicial->AsDate(), TDateTime::today()) << "today when shown";
    EXPECT_EQ(f->edtDataFinal->AsDate(), TDateTime::today());
    QStringList titulos;
    for (WizardPage* p : {f->pagMestre, f->pagGrupoAgencia, f->pagGrupoAgente, f->pagDemo})
        titulos << p->title();
    EXPECT_EQ(titulos, (QStringList{"Parâmetros", "Agências", "Agentes", "Demonstrativo"}));

    struct Caso {
        bool direito, exigirUF;
        const char *empresa, *agencia, *uf;
        const char* mensagem; // nullptr: passes
    };
    // A row leaves the fields checked before the one under test valid, so the message can only
    // come from that field. Short codes are completed with zeros before the lookup: company 9 is
    // reported as 00009 and agency 2 as 0002, while 0'1 is reported as typed.
    for (const Caso& c : std::initializer_list<Caso>{
             {false, true, "", "1", "PR", "O campo 'Empresa' não pode ficar em branco."},
             {false, true, "9", "1", "PR", "Empresa não cadastrada ou indisponível: 00009"},
             {false, true, "0'1", "1", "PR", "Empresa não cadastrada ou indisponível: 0'1"},
             {false, true, "1", "", "PR", "O campo 'Agência' não pode ficar em branco."},
             {true, true, "1", "", "PR", nullptr},
             {false, true, "1", "2", "PR", "Agência não cadastrada ou indisponível: 0002"},
             {true, true, "1", "2", "PR", nullptr},
             {false, true, "1", "0\\", "PR", "Agência não cadastrada ou indisponível: 0\\"},
             {false, true, "1", "1", "", "O campo 'UF' não pode ficar em branco."},
             {false, false, "1", "1", "", nullptr},
             {false, false, "1", "1", "Z'", "Unidade federativa não cadastrada ou indisponível: Z'"},
             {false, true, "1", "1", "pr", nullptr},
         }) {
        // The same form serves the whole table, so the right, the flag and the three codes are set
        // again for each row; otherwise the previous row's values would still hold.
        kyforms::Direito("actNaoRestringirSetor", c.direito);
        f->ExigirUF = c.exigirUF;
        Preencher(c.empresa, c.agencia, c.uf);
        // Erro gives back the message the call raised, or nullopt when it raised nothing.
        const auto erro = Erro([&] { f->ValidarParametros(); });
        if (c.mensagem)
            EXPECT_EQ(erro, QString::fromUtf8(c.mensagem)) << c.empresa << "/" << c.agencia << "/" << c.uf;
        else
            EXPECT_EQ(erro, std::nullopt) << c.empresa << "/" << c.agencia << "/" << c.uf;
    }
    // Clearing the state and leaving it clears its name.
    EXPECT_EQ(f->edtUF_Nome->Text(), QStringLiteral("PARANÁ"));
    f->edtUF_Sigla->setText(QString());
    // The name still came from the last row, where the state was typed as pr, so lower case finds
    // PR as well.
    f->edtUF_Sigla->Validate();
    EXPECT_TRUE(f->edtUF_Nome->Text().isEmpty());

    // The period: one day passes, an end before the start does not, an empty date names its field.
    f->ExigirUF = false;
    // The state is empty from here on. With ExigirUF still on, the one-day period below could not
    // pass.
    f->edtDataInicial->setAsDate(TDateTime::fromDate(2026, 11, 2));
    f->edtDataFinal->setAsDate(TDateTime::fromDate(2026, 11, 1));
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("Período inválido."));
    f->edtDataFinal->setAsDate(TDateTime::fromDate(2026, 11, 2));
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), std::nullopt);
    // The end date stays empty for the page change below, which must give the same message as the
    // direct call.
    f->edtDataFinal->setText(QString());
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("O campo 'Data final' não pode ficar em branco."));
    // The checks run on leaving the parameters page, and keep the wizard there.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("O campo 'Data final' não pode ficar em branco."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
}

// Every statement of this base opens with "Avançar >" shown and enabled on its parameters page,
// the page texts its own; with the page filled the button leads on.
TEST_F(BaseVendas, TheParametersPageOffersAvancarOnEveryStatement)
{
    // With this right an empty agency passes, and without ExigirUF so does an empty state: the
    // company alone is enough to leave the page.
    kyforms::Direito("actNaoRestringirSetor", true);
    // Takes the base type, so it serves the fixture's form and the real statements alike.
    const auto avancar = [](TFBaseDemoVendaPas* form) { return form->Assistente->button(TKyJvWizardButtonKind::Next); };
    f->ExigirUF = false;
    Preencher("1", "", "");
    ASSERT_EQ(f->Assistente->activePage(), f->pagMestre);
    ASSERT_TRUE(avancar(f)->isVisible());
    EXPECT_TRUE(avancar(f)->isEnabled());
    avancar(f)->click();
    EXPECT_EQ(f->Assistente->activePage(), f->pagGrupoAgencia) << "the button leads on";

    // The name only labels failures; the function opens the statement and hands it back as the
    // base form.
    struct Tela {
        const char* nome;
        std::function<TFBaseDemoVendaPas*()> abrir;
    };
    for (const Tela& t : std::initializer_list<Tela>{
             {"vendas de passagens", [] { return ExibirDemoVendaPas2(); }},
             {"vendas de passagens - versão 1", [] { return ExibirDemoVendaPas(); }},
             {"vendas em aberto", [] { return ExibirDemoVendaPasAberta(); }},
             {"excesso de bagagem", [] { return ExibirDemoExcessoBagagem(); }},
             {"RMD por linha", [] { return ExibirDemoVendaPasRMDLinhaForm(); }},
         }) {
        TFBaseDemoVendaPas* tela = t.abrir();
        ASSERT_NE(tela, nullptr) << t.nome;
        ASSERT_TRUE(tela->isVisible()) << t.nome;
        EXPECT_EQ(tela->Assistente->activePage(), tela->pagMestre) << t.nome;
        EXPECT_TRUE(avancar(tela)->isVisible()) << t.nome;
        EXPECT_TRUE(avancar(tela)->isEnabled()) << t.nome;
        EXPECT_NE(tela->pagMestre->title(), QStringLiteral("Title")) << t.nome;
        EXPECT_EQ(tela->edtDataInicial->AsDate(), TDateTime::today()) << t.nome;
        // Closed before the next one opens, so the statements are not stacked on each other.
        tela->close();
    }
}

TEST_F(BaseVendas, PageHeaderAsPrinted)
{
    kyforms::Direito("actNaoRestringirSetor", true);
    // livre is the line number the header must leave in linha: 7 when an agency or a state is
    // printed, 6 when there is neither.
    struct Caso {
        const char *titulo, *agencia, *uf, *golden;
        int livre;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {"Vendas por linha", "1", "PR", "cabecalho_agencia.txt", 7},
             {"Vendas por linha", "", "PR", "cabecalho_uf.txt", 7},
             {"Vendas por linha", "", "", "cabecalho_nenhum.txt", 6},
             {"Demonstrativo das vendas de passagens por linha e por agência emitente", "", "", "cabecalho_longo.txt",
              6},
         }) {
        Preencher("1", c.agencia, c.uf);
        // Validation has to precede Lembrar, which copies the texts as they are: agency 1 must
        // already be 0001 when the header takes it.
        f->edtEmpresa_Codigo->Validate();
        f->edtAgencia_Codigo->Validate();
        f->edtUF_Sigla->Validate();
        f->Lembrar();
        // A fixed clock keeps the time of printing out of the comparison with the golden text.
        f->RD.setClock(QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9)));
        AbrirImpressaoDemoVenda(f->RD, QString::fromUtf8(c.titulo));
        int linha = 0;
        // linha goes in as 0 and is advanced by the call. The job is finished before its text is
        // read.
        f->ImprimirCabecalho(QString::fromUtf8(c.titulo), linha);
        f->RD.finish();
        EXPECT_EQ(linha, c.livre) << c.golden;
        ExpectGolden(TextJobPlainText(f->RD), QStringLiteral("reports/sales/tests/golden/") + QLatin1String(c.golden));
    }
}

} // namespace
