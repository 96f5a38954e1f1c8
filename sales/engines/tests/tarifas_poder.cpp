// The granting authorities over the real tables: the detail pages that need a current authority,
// the code look-ups typed or searched in each list, the company shown through its legal person and
// the money of the insurance table; and the add-on kinds' insurance flag typed as text. The openers
// the menu reaches are registered.

#include "KyDBGrid.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "uAbridores.h"
#include "uCadPoderConcedente.h"
#include "uCadTipoAdicionalTarifa.h"
#include "uCadastrosTarifa.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using kyforms::Erro;
using kyforms::EscolherNaBusca;
using kyforms::LiberarForms;
using kyforms::Mensagens;
using kyforms::Processar;

// The data module shared by the whole suite. SetUp calls it for its effect alone, before the
// database is reset.
TDM& Dm()
{
    return kyforms::DmDeTeste();
}

// Reads one value through the module's connection, so a check sees what reached the table and not
// what a form's dataset holds in its edit buffer.
QString Texto(const QString& sql)
{
    return KyScalar(Dm().Connection, sql).toString();
}

// The SQL of SetUp and of the checks spells 9801 out. Changing this constant alone would leave
// Abrir filtering on an authority that has no row.
constexpr int kPoder = 9801;

// Each test starts from a reset database holding the same few rows, and leaves no form behind.
// What a test writes is therefore never seen by the next one.
class Poderes : public ::testing::Test {
protected:
    // The data module is kept from test to test and released once, after the last TearDown has
    // already released the forms that use it.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        Dm();
        KyTestDb::instance().reset();
        // Rows go in after the ones they refer to: country, state, authority, then the rest. The
        // authority begins with one vehicle type, 9802, and with no floor, insurance or company
        // row. Person 9801 is a company with code 09801 as well as a legal person; 9802 has no
        // PessoaEmpresa row, so it can be found only as a legal person.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9801, 'ZZ PAIS', 'ZQ')"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9801, 'QX', 'ZZ ESTADO X', 9801)"),
            QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, UF_Id, PedagioIndice, IncideICMS, Arredonda)"
                           " VALUES (9801, 'ZZ PODER', 9801, 1.5, 1, 0)"),
            // 9802 is made of others, so it is no simple type.
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES"
                           " (9801, 'ZA', 'ZZ SIMPLES'), (9802, 'ZB', 'ZZ COMPOSTO')"),
            QStringLiteral(
                "INSERT INTO TipoVeiculoItem (TipoVeiculo_Id, TipoVeiculo_Id_Componente) VALUES (9802, 9801)"),
            QStringLiteral(
                "INSERT INTO VeiculoPoderConcedente (PoderConcedente_Id, TipoVeiculo_Id) VALUES (9801, 9802)"),
            QStringLiteral("INSERT INTO TipoPiso (Id, Descricao) VALUES (9801, 'ZZ ASFALTO')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9801, 'Jurídica', 'ZZ VIACAO A LTDA', 'ZZ A', 1), (9802, 'Jurídica', 'ZZ VIACAO B LTDA', "
                           "'ZZ B', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (9801, 9801, '09801')"),
            QStringLiteral("INSERT INTO PessoaJuridica (Id, Pessoa_Id, CNPJ) VALUES (9801, 9801, '11222333000181'),"
                           " (9802, 9802, '44555666000199')"),
        });
    }

    void TearDown() override { LiberarForms(); }

    // Opens the form and narrows the master list to one id. An id without a row, such as 0, leaves
    // the form with no current authority.
    static TFCadPoderConcedente* Abrir(int poder = kPoder)
    {
        TFCadPoderConcedente* form = ExibirCadPoderConcedente();
        form->Filtrar(form->dsMestre, QStringLiteral("PoderConcedente.Id = ") + QString::number(poder));
        return form;
    }

    // The search button of the grid's column, by Alt+Down as the user presses it.
    static void Buscar(TKyDBGrid* grade, const char* campo)
    {
        // The key acts on the selected column, so the column is selected first, found by its field
        // name and not by its position. Callers call EscolherNaBusca beforehand, because the
        // search runs inside this method.
        grade->setSelectedIndex(grade->FindColumn(QLatin1String(campo))->Index());
        sendKey(grade, Qt::Key_Down, QString(), Qt::AltModifier);
        Processar();
    }

    static QString Valor(DataSet* ds, const char* campo) { return ds->FieldByName(QLatin1String(campo)).AsString(); }

    // As a member of the fixture it is built before SetUp and destroyed after TearDown, so it
    // covers the whole life of the forms of each test.
    kyforms::AjustesBuscaTemporarios ajustes;
};

TEST_F(Poderes, PaginasDeDetalheSoComUmPoderCorrente)
{
    // Has to exist before the form is opened, since the message about the empty list comes during
    // Abrir.
    Mensagens m;
    TFCadPoderConcedente* form = Abrir(0);
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Nenhum registro encontrado.")});
    for (WizardPage* p : {form->pagVeiculo, form->pagPiso, form->pagSeguro, form->pagEmpresa})
        EXPECT_FALSE(p->isPageEnabled()) << p->objectName().toStdString();
    // The wizard refuses to move on, and the page stays where it was, because no detail page is
    // enabled.
    EXPECT_FALSE(form->Assistente->selectNextPage());
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);

    // An authority being typed counts; leaving the page posts it, and its list opens empty.
    form->dsMestre->Append();
    form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("ZZ NOVO"));
    form->dsMestre->FieldByName(QStringLiteral("PedagioIndice")).setText(QStringLiteral("1"));
    ASSERT_TRUE(form->Assistente->selectNextPage());
    EXPECT_EQ(form->Assistente->activePage(), form->pagVeiculo);
    // CONCAT gives NULL if either part is NULL, so 00 shows that both flags were written as 0
    // although neither was typed.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(IncideICMS, Arredonda) FROM PoderConcedente WHERE Descricao = 'ZZ NOVO'")),
        QStringLiteral("00"));
    EXPECT_TRUE(form->dsVeiculo->Active());
    EXPECT_TRUE(form->dsVeiculo->IsEmpty());

    // Another authority's page shows its own rows only, and the page left closes its list.
    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_FALSE(form->dsVeiculo->Active());
    // The master is moved to the seeded authority while the vehicle list is closed. Entering the
    // page then opens the list for that authority, with its single row, 9802.
    form->Filtrar(form->dsMestre, QStringLiteral("PoderConcedente.Id = 9801"));
    form->Assistente->setActivePage(form->pagVeiculo);
    EXPECT_EQ(form->dsVeiculo->RecordCount(), 1);
    EXPECT_EQ(Valor(form->dsVeiculo, "TipoVeiculo_Descricao"), QStringLiteral("ZZ COMPOSTO"));
}

TEST_F(Poderes, CodigosDigitadosPreenchemOuRecusamMantendoOValor)
{
    // One typed code: where it is typed, what it must fill, and a second code that must be
    // refused. Page and dataset are pointers to members, so the table can be written before there
    // is a form.
    struct Caso {
        WizardPage* TFCadPoderConcedente::*pagina;
        TKyZDataSet* TFCadPoderConcedente::*ds;
        const char* campo;
        const char* digitado;
        // The parts are read back in this same order and compared as one string, so a field left
        // out here is not checked at all.
        const char* preenchidos; // field=value|...
        const char* errado;
        // The message quotes the code as the field rewrites it, which is not always as it was
        // typed: company 9899 is reported as 09899.
        const char* mensagem;
    };
    // The codes are typed loosely on purpose: qx finds QX, and company 9801 finds 09801. Vehicle
    // and floor ids are not padded, so 9899 comes back unchanged in their messages. The legal
    // person also fills the CNPJ, with its punctuation.
    const Caso casos[] = {
        {&TFCadPoderConcedente::pagMestre, &TFCadPoderConcedente::dsMestre, "UF_Sigla", "qx",
         "UF_Id=9801|UF_Sigla=QX|UF_Nome=ZZ ESTADO X", "QQ", "Unidade federativa não cadastrada ou indisponível: QQ"},
        {&TFCadPoderConcedente::pagVeiculo, &TFCadPoderConcedente::dsVeiculo, "TipoVeiculo_Id", "9801",
         "TipoVeiculo_Id=9801|TipoVeiculo_Descricao=ZZ SIMPLES|TipoVeiculo_CategoriaZVD=ZA", "9899",
         "Tipo de veículo não cadastrado ou indisponível: 9899"},
        {&TFCadPoderConcedente::pagPiso, &TFCadPoderConcedente::dsPiso, "TipoPiso_Id", "9801",
         "TipoPiso_Id=9801|TipoPiso_Descricao=ZZ ASFALTO", "9899", "Tipo de piso não cadastrado ou indisponível: 9899"},
        {&TFCadPoderConcedente::pagEmpresa, &TFCadPoderConcedente::dsEmpresa, "codigo", "9801",
         "PessoaEmpresa_Id=9801|codigo=09801|nome=ZZ A", "9899", "Empresa não cadastrada ou indisponível: 09899"},
        {&TFCadPoderConcedente::pagEmpresa, &TFCadPoderConcedente::dsEmpresa, "PessoaJuridica_Id", "9802",
         "PessoaJuridica_Id=9802|CNPJ=44.555.666/0001-99", "9899", "Pessoa não cadastrada ou indisponível: 9899"},
    };
    TFCadPoderConcedente* form = Abrir();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        form->Assistente->setActivePage(form->*c.pagina);
        TKyZDataSet* ds = form->*c.ds;
        // The authority already exists and is edited. The detail lists get a new row instead,
        // since only the vehicle list has one to begin with.
        if (ds == form->dsMestre)
            ds->Edit();
        else
            ds->Append();
        Field& campo = ds->FieldByName(QLatin1String(c.campo));
        campo.setText(QLatin1String(c.digitado));
        // Takes the field names from the expected string and puts their present values beside
        // them. The same check can thus run before and after the refusal, and the second run shows
        // that no field of the group changed.
        const auto preenchidos = [&] {
            QStringList r;
            for (const QString& par : QString::fromUtf8(c.preenchidos).split(QLatin1Char('|'))) {
                const QString nome = par.section(QLatin1Char('='), 0, 0);
                r << nome + QLatin1Char('=') + Valor(ds, nome.toLatin1().constData());
            }
            return r.join(QLatin1Char('|'));
        };
        EXPECT_EQ(preenchidos(), QString::fromUtf8(c.preenchidos));
        // Setting the text is what raises the refusal; the row is not posted. Erro hands back the
        // message, so the loop goes on.
        EXPECT_EQ(Erro([&] { campo.setText(QLatin1String(c.errado)); }), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(preenchidos(), QString::fromUtf8(c.preenchidos));
        // Drops the half-filled row. Otherwise it would still be pending when the next case
        // changes the page, and leaving a page can post.
        ds->Cancel();
    }
}

TEST_F(Poderes, TipoDeVeiculoBuscadoSoSimplesESemCategoria)
{
    TFCadPoderConcedente* form = Abrir();
    form->Assistente->setActivePage(form->pagVeiculo);
    TKyZDataSet* ds = form->dsVeiculo;
    ds->Append();

    // A type made of others is not offered.
    EscolherNaBusca(QStringLiteral("ZZ COMPOSTO"));
    Buscar(form->grdVeiculo, "TipoVeiculo_Id");
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("TipoVeiculo_Id")).IsNull());

    EscolherNaBusca(QStringLiteral("ZZ SIMPLES"));
    Buscar(form->grdVeiculo, "TipoVeiculo_Id");
    EXPECT_EQ(Valor(ds, "TipoVeiculo_Id"), QStringLiteral("9801"));
    EXPECT_EQ(Valor(ds, "TipoVeiculo_Descricao"), QStringLiteral("ZZ SIMPLES"));
    // Here the two ways of filling the row differ. Typing 9801 also brings the category ZA, as the
    // table of cases above checks, while choosing the same type in the search leaves the category
    // null.
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("TipoVeiculo_CategoriaZVD")).IsNull());
    ds->Post();
    // Ordered by the Id of the link row, not by vehicle type, so the seeded 9802 comes before the
    // 9801 just added.
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(TipoVeiculo_Id ORDER BY Id) FROM VeiculoPoderConcedente"
                                   " WHERE PoderConcedente_Id = 9801")),
              QStringLiteral("9802,9801"));
}

TEST_F(Poderes, EmpresaMostraONomeDaPessoaJuridicaDaLinha)
{
    TFCadPoderConcedente* form = Abrir();
    form->Assistente->setActivePage(form->pagEmpresa);
    TKyZDataSet* ds = form->dsEmpresa;
    ds->Append();
    // Company A by its search, the legal person of B by its own.
    EscolherNaBusca(QStringLiteral("ZZ VIACAO A"));
    Buscar(form->grEmpresa, "codigo");
    // One search fills three fields of the row: the company's id, its padded code and the usual
    // name of person A.
    EXPECT_EQ(Valor(ds, "PessoaEmpresa_Id"), QStringLiteral("9801"));
    EXPECT_EQ(Valor(ds, "codigo"), QStringLiteral("09801"));
    EXPECT_EQ(Valor(ds, "nome"), QStringLiteral("ZZ A"));
    EscolherNaBusca(QStringLiteral("ZZ VIACAO B"));
    Buscar(form->grEmpresa, "PessoaJuridica_Id");
    EXPECT_EQ(Valor(ds, "PessoaJuridica_Id"), QStringLiteral("9802"));
    ds->Post();
    // The row keeps the two ids independently: the company of A with the legal person of B.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(PessoaEmpresa_Id, '/', PessoaJuridica_Id) FROM PoderConcedenteEmpresa"
                                   " WHERE PoderConcedente_Id = 9801")),
              QStringLiteral("9801/9802"));

    // Read again, the name is the legal person's.
    form->Assistente->setActivePage(form->pagMestre);
    // Leaving the page closed the list and coming back opens it again, so the values below come
    // from the tables and not from the row just edited.
    form->Assistente->setActivePage(form->pagEmpresa);
    EXPECT_EQ(Valor(ds, "codigo"), QStringLiteral("09801"));
    // The code is still that of company A, but the name is now the usual name of person 9802, the
    // row's legal person. Before posting, the search for A had put ZZ A here.
    EXPECT_EQ(Valor(ds, "nome"), QStringLiteral("ZZ B"));
    // Read from the table the CNPJ is bare digits. When the legal person is typed, the same field
    // gets 44.555.666/0001-99.
    EXPECT_EQ(Valor(ds, "CNPJ"), QStringLiteral("44555666000199"));

    // The code is needed even though it is not written.
    ds->Append();
    // Only the legal person is given. The post must stop at the code, whose absence means that no
    // company was chosen.
    ds->FieldByName(QStringLiteral("PessoaJuridica_Id")).setText(QStringLiteral("9801"));
    EXPECT_EQ(Erro([&] { ds->Post(); }), QStringLiteral("O campo 'Código' deve ter um valor"));
    ds->Cancel();
}

TEST_F(Poderes, SeguroPorQuilometroEmDinheiroExato)
{
    TFCadPoderConcedente* form = Abrir();
    form->Assistente->setActivePage(form->pagSeguro);
    TKyZDataSet* ds = form->dsSeguro;
    // Amounts are typed with a decimal comma. The first has four decimals and the second needs
    // padding, so both a cut to two places and a rounding error would show in the stored text.
    for (const auto& [km, valor] : {std::pair{"100", "12,3456"}, {"250", "0,1"}}) {
        ds->Append();
        ds->FieldByName(QStringLiteral("Km")).setText(QLatin1String(km));
        ds->FieldByName(QStringLiteral("Valor")).setText(QLatin1String(valor));
        ds->Post();
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Km, '=', Valor) ORDER BY Km) FROM SeguroPoderConcedente"
                                   " WHERE PoderConcedente_Id = 9801")),
              QStringLiteral("100=12.3456,250=0.1000"));
    // The current row is the last one posted, 250 km. It shows two decimals, 0,10, while the table
    // holds 0.1000.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Valor")).DisplayText(), QStringLiteral("0,10"));

    ds->Append();
    ds->FieldByName(QStringLiteral("Km")).setText(QStringLiteral("300"));
    // A distance without an amount is refused; the missing amount is not taken as zero.
    EXPECT_EQ(Erro([&] { ds->Post(); }), QStringLiteral("O campo 'Valor' deve ter um valor"));
    ds->Cancel();
}

TEST_F(Poderes, OsAbridoresDoMenu)
{
    // Registration comes first, because the openers are then looked up by name, as text.
    RegistrarCadastrosTarifa();
    // Abridor gives back something callable, and the second pair of parentheses is what opens the
    // form.
    Abridor(QStringLiteral("ExibirCadPoderConcedente"))();
    Abridor(QStringLiteral("ExibirCadTipoAdicionalTarifa"))();
    // These two stop the test on a null form, since the lines after them dereference the result.
    ASSERT_NE(FindForm<TFCadPoderConcedente>(), nullptr);
    ASSERT_NE(FindForm<TFCadTipoAdicionalTarifa>(), nullptr);
    EXPECT_EQ(FindForm<TFCadTipoAdicionalTarifa>()->windowTitle(), QStringLiteral("Tipos de tarifas adicionais"));
    EXPECT_EQ(FindForm<TFCadPoderConcedente>()->windowTitle(), QStringLiteral("Poder concedente"));
}

TEST_F(Poderes, SeguroDoTipoAdicionalDigitadoComoTexto)
{
    TFCadTipoAdicionalTarifa* form = ExibirCadTipoAdicionalTarifa();
    TKyZDataSet* ds = form->dsMestre;
    ds->Append();
    ds->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("ZZ SEGURO"));
    Field& seguro = ds->FieldByName(QStringLiteral("Seguro"));
    // A new row shows nothing for the flag, neither Sim nor Não, so an unanswered flag can be told
    // from a zero.
    EXPECT_EQ(seguro.DisplayText(), QString());
    struct Caso {
        const char* digitado;
        std::optional<int> valor; // nullopt: NULL
        const char* mostrado;
    };
    // Short and long words are accepted, in mixed case, and Não also without its accent. The empty
    // text has to stay last: it leaves the field null, and the refused post after the loop depends
    // on that.
    const Caso casos[] = {
        {"sim", 1, "Sim"}, {"S", 1, "Sim"},   {"True", 1, "Sim"},  {"n", 0, "Não"},
        {"Não", 0, "Não"}, {"nao", 0, "Não"}, {"False", 0, "Não"}, {"", std::nullopt, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // The words are decoded as UTF-8 because of the accent in Não.
        seguro.setText(QString::fromUtf8(c.digitado));
        // Null is asked for first, so a cleared flag is not mistaken for 0.
        EXPECT_EQ(seguro.IsNull() ? std::nullopt : std::optional<int>(seguro.AsInteger()), c.valor);
        EXPECT_EQ(seguro.DisplayText(), QString::fromUtf8(c.mostrado));
    }
    // Without a value the kind is refused; other text is refused and the value kept.
    EXPECT_EQ(Erro([&] { ds->Post(); }), QStringLiteral("O campo 'Seguro' deve ter um valor"));
    // Gives the field a value again, so that the refusal of the next text has something to keep.
    seguro.setText(QStringLiteral("sim"));
    EXPECT_EQ(Erro([&] { seguro.setText(QStringLiteral("talvez")); }),
              QStringLiteral("Valor inválido no campo 'Seguro'"));
    EXPECT_EQ(seguro.AsInteger(), 1);
    // The same row that was refused above is still being inserted, and is accepted now that the
    // flag has a value.
    ds->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT Seguro FROM TipoAdicionalTarifa WHERE Descricao = 'ZZ SEGURO'")),
              QStringLiteral("1"));
}

} // namespace
