// The parcel registries offscreen on the private server: the openers by name, a tariff period
// with its bands and promotional fares, the one discount per client, the authorized discount
// frozen by its confirmation (also against another workstation), the packaging defaults and the
// whole prices between cities.

#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyDBGrid.h"
#include "uAbridores.h"
#include "uCadEncomendaClienteDesconto.h"
#include "uCadEncomendaDescontoAutorizado.h"
#include "uCadEncomendaTarifa.h"
#include "uCadastrosEncomenda.h"
#include "uTabelaExpress.h"
#include "uformCadEncomendaEmbalagem.h"

#include <gtest/gtest.h>

namespace encomendaCadastroTeste {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Mensagens;
using kyforms::Processar;
using kyforms::Texto;

// Sections 0981 CURITIBA, 0982 JOINVILLE (with their places, as the section look-up reads them); persons 9981 ANA
// (natural, CPF), 9982 TRANSPORTES (legal, CNPJ), 9983 BRUNO; cities 9981 Curitiba and 9982 Joinville with their
// states.
class EncomendaCadastroTest : public ::testing::Test {
protected:
    // The test data module is kept for the whole suite and released once at its end; SetUp only
    // asks for it before each test.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        GetSession().SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("OPERADOR"));
        RegistrarCadastrosEncomenda();
        // The database is emptied before the rows go in. The ids are fixed, so rows left by an
        // earlier test would collide with them and upset the counts the tests make over whole
        // tables.
        KyTestDb::instance().reset();
        // Parents go in before the rows that name them: country, region, state, place, section,
        // then persons with their documents. One natural person has the kind in capitals and the
        // other does not, on purpose: the discount test relies on both being read as natural.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9981, 'Brasil', 'BR')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9981, 9981, 1)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES"
                           " (9981, 'PR', 'Paraná', 9981, 9981), (9982, 'SC', 'Santa Catarina', 9981, 9981)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9981, 'Curitiba', 9981),"
                           " (9982, 'Joinville', 9982)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                           " (9981, '0981', 'CURITIBA', 9981), (9982, '0982', 'JOINVILLE', 9982)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, Telefone1, eMailWeb) VALUES"
                           " (9981, 'FISICA', 'ANA MARIA SOUZA', 'ANA', '41 3333-0001', 'ana@exemplo.com'),"
                           " (9982, 'Juridica', 'TRANSPORTES LTDA', 'TRANSPORTES', '47 3333-0002', NULL),"
                           " (9983, 'Fisica', 'BRUNO COSTA', 'BRUNO', NULL, NULL)"),
            QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9981, '372.918.465-28'),"
                           " (9983, '604.158.273-53')"),
            QStringLiteral("INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (9982, '47.382.916/0001-17')"),
            QStringLiteral("INSERT INTO Cidade (Id, Nome, UF_Id) VALUES (9981, 'Curitiba', 9981),"
                           " (9982, 'Joinville', 9982)"),
        });
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // Runs the opener registered under that name and returns the form of type T it left open. The
    // check on the opener is an EXPECT because an ASSERT cannot be used in a function that returns
    // a value; a missing opener is reported and the result may be null, so callers check it.
    template <class T> static T* Abrir(const char* abridor)
    {
        const TAbridor a = Abridor(QString::fromLatin1(abridor));
        EXPECT_TRUE(bool(a)) << abridor;
        if (a)
            a();
        return FindForm<T>();
    }
    // Goes through setText, the way typed text enters a field, so completion, look-ups, limits and
    // the decimal comma all take part: "982" finds section 0982 and "12,5" is read as twelve and a
    // half.
    static void Digitar(DataSet& ds, const char* campo, const char* texto)
    {
        ds.FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(texto));
    }
    // Returns the text as the operator sees it, with its mask: "12,50%" for a percentage and "Sim"
    // or "Não" for a flag. The stored value is checked separately by SQL.
    static QString Mostra(DataSet& ds, const char* campo) { return ds.FieldByName(QLatin1String(campo)).DisplayText(); }

    // As a member it is built before SetUp and destroyed after TearDown, so it is in place for as
    // long as any form of the test is open.
    kyforms::AjustesBuscaTemporarios ajustes;
};

TEST_F(EncomendaCadastroTest, AbridoresPorNome)
{
    // The forms stay open one beside the other, so the list of titles below proves that each name
    // led to a screen of its own.
    for (const char* nome :
         {"ExibirCadEncomendaTarifa", "ExibirCadEncomendaClienteDesconto", "ExibirCadEncomendaDescontoAutorizado",
          "ExibirFormCadEncomendaEmbalagem", "ExibirTabelaExpress", "ExibirConsTarifaEncomenda"}) {
        const TAbridor a = Abridor(QString::fromLatin1(nome));
        ASSERT_TRUE(bool(a)) << nome;
        a();
    }
    QStringList titulos;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFBase*>(w) && w->isVisible())
            titulos << w->windowTitle();
    // The order of the top-level windows is not fixed, so the titles are sorted before the
    // comparison.
    titulos.sort();
    EXPECT_EQ(titulos,
              (QStringList{QStringLiteral("Cadastro de embalagens para encomenda express"),
                           QStringLiteral("Consultar tarifa encomendas express"), QStringLiteral("Encomendas express"),
                           QStringLiteral("Encomendas express: Cliente desconto"),
                           QStringLiteral("Encomendas express: Desconto autorizado"),
                           QStringLiteral("Encomendas express: Tarifa")}));
}

// A period with its two details: the bands by kilometres, the promotional fares by typed codes
// (the refusal without the accent), active by default and typed "N" inactive.
TEST_F(EncomendaCadastroTest, PeriodoComFaixasEPromocionais)
{
    auto* f = Abrir<TFCadEncomendaTarifa>("ExibirCadEncomendaTarifa");
    ASSERT_NE(f, nullptr);
    // The screen opens with no period loaded, and the page of the bands stays disabled because a
    // band has to belong to a period.
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    EXPECT_FALSE(f->pagTarifa->isPageEnabled());
    f->dsMestre->Append();
    EXPECT_EQ(f->dsMestre->FieldByName("DataRegistro").AsDateTime(), TDateTime::now().datePart());
    Digitar(*f->dsMestre, "Descricao", "TABELA 2030");
    Digitar(*f->dsMestre, "AcrescimoTerreno", "12,5");
    EXPECT_EQ(Mostra(*f->dsMestre, "AcrescimoTerreno"), QStringLiteral("12,50%"));
    // Changing the page is what posts the period; no Post is called here. The details need the id
    // that this write gives it.
    f->Assistente->setActivePage(f->pagTarifa);
    const int vigencia =
        Contar(QStringLiteral("SELECT Id FROM EncomendaTarifaVigencia WHERE Descricao = 'TABELA 2030'"));
    ASSERT_GT(vigencia, 0) << "the period is written when its page is left";
    // The surcharge comes back with its comma, "12,5", unlike the fares below, which come back as
    // 10.5000. The 1 after the bar is the user id SetUp put in the session.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(AcrescimoTerreno, '|', Usuario_Id) FROM EncomendaTarifaVigencia")),
              QStringLiteral("12,5|1"));

    for (const auto& [km, valor] : {std::pair{"50", "10,5"}, {"100", "20"}}) {
        f->dsTarifa->Append();
        Digitar(*f->dsTarifa, "Km", km);
        Digitar(*f->dsTarifa, "Valor", valor);
        f->dsTarifa->Post();
    }
    EXPECT_EQ(Mostra(*f->dsTarifa, "Valor"), QStringLiteral("20,00"));
    // Filtering by the period's id shows that each band received its link to the period, a field
    // the test never types.
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT CONCAT(Km, '=', Valor) FROM EncomendaTarifa"
                                            " WHERE EncomendaTarifaVigencia_Id = :V ORDER BY Km"),
                             {{"V", vigencia}}),
              QStringLiteral("50.0=10.5000|100.0=20.0000"));

    f->Assistente->setActivePage(f->pagPromocional);
    f->dsPromocional->Append();
    EXPECT_EQ(Mostra(*f->dsPromocional, "Ativo"), QStringLiteral("Sim"));
    // The refusal leaves the new record open, so the right code can be typed straight after it.
    // Here 981 is completed to 0981 and brings the section's name.
    EXPECT_EQ(Erro([&] { Digitar(*f->dsPromocional, "SeccOrigem_Codigo", "9999"); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponivel: 9999"));
    Digitar(*f->dsPromocional, "SeccOrigem_Codigo", "981");
    Digitar(*f->dsPromocional, "SeccDestino_Codigo", "0982");
    EXPECT_EQ(Mostra(*f->dsPromocional, "SeccOrigem_Nome"), QStringLiteral("CURITIBA"));
    Digitar(*f->dsPromocional, "Valor", "7,5");
    EXPECT_EQ(Erro([&] { Digitar(*f->dsPromocional, "Ativo", "talvez"); }),
              QStringLiteral("Valor inválido no campo 'Ativo'"));
    Digitar(*f->dsPromocional, "Ativo", "N");
    f->dsPromocional->Post();
    // The last two figures are comparisons, 1 when true: the row belongs to this period and is
    // dated today. The 0 before them is the "N" typed for Ativo.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(Seccionamento_Id_Inicial, '-', Seccionamento_Id_Final, '=', Valor,"
                             " ' ', Ativo, ' ', EncomendaTarifaVigencia_Id = :V, ' ', DataRegistro = CURRENT_DATE)"
                             " FROM EncomendaTarifaPromocional"),
              {{"V", vigencia}}),
        QStringLiteral("9981-9982=7.5000 0 1 1"));

    // "Localizar" by the period's id, from a fresh screen.
    kyforms::LiberarForms();
    // The old form was released, so the pointer must be taken again; the new screen is empty until
    // the search brings the period.
    f = Abrir<TFCadEncomendaTarifa>("ExibirCadEncomendaTarifa");
    // The answer to the search is prepared before the button is pressed, because the search asks
    // for it during the click.
    kyforms::EscolherNaBusca(QString::number(vigencia));
    f->navMestreLocalizar->Click();
    Processar();
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    EXPECT_EQ(Mostra(*f->dsMestre, "Descricao"), QStringLiteral("TABELA 2030"));
}

TEST_F(EncomendaCadastroTest, UmDescontoPorCliente)
{
    auto* f = Abrir<TFCadEncomendaClienteDesconto>("ExibirCadEncomendaClienteDesconto");
    ASSERT_NE(f, nullptr);
    // Collects the messages the screens show, and must exist before the first action that may show
    // one.
    Mensagens m;
    f->dsMestre->Append();
    EXPECT_EQ(Erro([&] { Digitar(*f->dsMestre, "Pessoa_Id", "9989"); }),
              QStringLiteral("Pessoa não cadastrada ou indisponível: 9989"));
    Digitar(*f->dsMestre, "Pessoa_Id", "9982");
    EXPECT_EQ(Mostra(*f->dsMestre, "Pessoa_Nome"), QStringLiteral("TRANSPORTES LTDA"));
    EXPECT_EQ(Mostra(*f->dsMestre, "CPF_CNPJ"), QStringLiteral("47.382.916/0001-17"));
    EXPECT_EQ(Mostra(*f->dsMestre, "Pessoa_Telefone"), QStringLiteral("47 3333-0002"));
    // Changing the person must replace all that was copied from the first: the CNPJ gives way to a
    // CPF, as the kind of person decides which document is shown.
    Digitar(*f->dsMestre, "Pessoa_Id", "9981");
    EXPECT_EQ(Mostra(*f->dsMestre, "CPF_CNPJ"), QStringLiteral("372.918.465-28")) << "a kind in capitals";
    EXPECT_EQ(Mostra(*f->dsMestre, "Pessoa_Email"), QStringLiteral("ana@exemplo.com"));
    Digitar(*f->dsMestre, "Percentual", "10");
    EXPECT_EQ(Mostra(*f->dsMestre, "Percentual"), QStringLiteral("10,00%"));
    f->dsMestre->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Pessoa_Id, ' ', Percentual, ' ', Usuario_Id, ' ',"
                                   " DataRegistro = CURRENT_DATE) FROM EncomendaClienteDesconto")),
              QStringLiteral("9981 10.0000 1 1"));

    // A second entry for the client: warned, the record kept in edit, nothing written.
    f->dsMestre->Append();
    Digitar(*f->dsMestre, "Pessoa_Id", "9981");
    Digitar(*f->dsMestre, "Percentual", "20");
    // "(abort)" is what Erro gives for a silent stop: the operator has already read the warning,
    // which is in m.textos, and no second message follows.
    EXPECT_EQ(Erro([&] { f->dsMestre->Post(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Cliente já beneficiado com desconto.")});
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsInsert);
    f->dsMestre->Cancel();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EncomendaClienteDesconto")), 1);

    // The client's own entry changes.
    f->dsMestre->Edit();
    // The check for duplicates has to leave out the record being edited, or no discount could ever
    // be changed: the client already has one entry, this very one.
    Digitar(*f->dsMestre, "Percentual", "15");
    f->dsMestre->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Percentual) FROM EncomendaClienteDesconto")),
              QStringLiteral("15.0000"));

    // Another workstation gave the other client a discount after this one checked: the key refuses.
    f->dsMestre->Append();
    Digitar(*f->dsMestre, "Pessoa_Id", "9983");
    Digitar(*f->dsMestre, "Percentual", "5");
    // Without the handler the Post goes straight to the database, as it would if the other entry
    // arrived between the check and the write.
    f->dsMestre->BeforePost = nullptr; // past the check
    KyTestDb::instance().exec(
        {QStringLiteral("INSERT INTO EncomendaClienteDesconto (Pessoa_Id, Percentual) VALUES (9983, 1)")});
    // This time the message comes as the error itself, not as a warning followed by a silent stop:
    // the duplicate key is turned into the same words the check uses.
    EXPECT_EQ(Erro([&] { f->dsMestre->Post(); }), QStringLiteral("Cliente já beneficiado com desconto."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EncomendaClienteDesconto WHERE Pessoa_Id = 9983")), 1);
}

// Adds a discount typed and ready to post, for the tests about its limit and its confirmation. The
// seed rows and the clean-up are those of the base fixture.
class DescontoAutorizadoTest : public EncomendaCadastroTest {
protected:
    // Returns the form with the record still in insert: nothing is written until the test posts it
    // or confirms it through the wizard.
    TFCadEncomendaDescontoAutorizado* NovoDesconto(const char* percentual)
    {
        auto* f = Abrir<TFCadEncomendaDescontoAutorizado>("ExibirCadEncomendaDescontoAutorizado");
        f->dsMestre->Append();
        Digitar(*f->dsMestre, "Pessoa_Id_Cliente", "9983");
        Digitar(*f->dsMestre, "SeccionamentoInicial_Codigo", "0981");
        Digitar(*f->dsMestre, "SeccionamentoFinal_Codigo", "982");
        Digitar(*f->dsMestre, "Percentual", percentual);
        return f;
    }
    // Reads the flag from the table and not from the form's data set, so it tells what was really
    // written.
    static int Confirmada(int id)
    {
        return Contar(QStringLiteral("SELECT Confirmada FROM EncomendaDescontoAutorizado WHERE Id = :Id"),
                      {{"Id", id}});
    }
};

// Above 100 the field's limits refuse the value as typed; exactly 100 is written.
TEST_F(DescontoAutorizadoTest, CemPorCentoNoMaximo)
{
    auto* f = NovoDesconto("0");
    EXPECT_EQ(Mostra(*f->dsMestre, "Remetente_Nome"), QStringLiteral("BRUNO")) << "the usual name when typed";
    EXPECT_EQ(Mostra(*f->dsMestre, "Remetente_Docto"), QStringLiteral("604.158.273-53"));
    EXPECT_EQ(Mostra(*f->dsMestre, "SeccionamentoFinal_Nome"), QStringLiteral("JOINVILLE"));
    EXPECT_EQ(Mostra(*f->dsMestre, "Usuario_Nome"), QStringLiteral("OPERADOR"));
    EXPECT_EQ(Mostra(*f->dsMestre, "Confirmada"), QStringLiteral("Não"));
    // The limit acts while typing, before any Post, which is why the table is still empty on the
    // next line. 100,01 is the smallest step above the limit with two decimals.
    EXPECT_EQ(Erro([&] { Digitar(*f->dsMestre, "Percentual", "100,01"); }),
              QStringLiteral("O valor para o campo 'Percentual' está fora de faixa"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EncomendaDescontoAutorizado")), 0);
    Digitar(*f->dsMestre, "Percentual", "100");
    f->dsMestre->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Pessoa_Id_Cliente, ' ', Seccionamento_Id_Inicial, '-',"
                                   " Seccionamento_Id_Final, ' ', Percentual, ' ', Confirmada, ' ', Usuario_Id)"
                                   " FROM EncomendaDescontoAutorizado")),
              QStringLiteral("9983 9981-9982 100.0000 0 1"));
    // The client and its document are audited.
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT CONCAT(Atributo, '=', Valor) FROM Historico.Historico"
                                            " WHERE Entidade = 'EncomendaDescontoAutorizado' ORDER BY Atributo")),
              QStringLiteral("Confirmada=0|Pessoa_Id_Cliente=9983|Remetente_Docto=604.158.273-53"));
}

// The wizard's "Confirmar" posts the record typed, confirms it with its audit row and tells its
// id; the confirmed record can be neither changed nor deleted, and confirming again changes
// nothing.
TEST_F(DescontoAutorizadoTest, ConfirmadoFicaCongelado)
{
    auto* f = NovoDesconto("12,5");
    Mensagens m;
    // The answers are given before the button is pressed, since the question is asked during the
    // click.
    m.respostas = {mrNo};
    f->Assistente->clickButton(WizardButtonKind::Finish);
    Processar();
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Deseja confirmar registro?")});
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsInsert) << "No leaves the record as typed";

    // Cleared so that the next comparison sees only the messages of the second attempt.
    m.textos.clear();
    m.respostas = {mrYes};
    f->Assistente->clickButton(WizardButtonKind::Finish);
    Processar();
    EXPECT_EQ(m.erros, QStringList());
    // The table holds a single row, the one the wizard has just posted, so no condition is needed
    // to find its id.
    const int id = Contar(QStringLiteral("SELECT Id FROM EncomendaDescontoAutorizado"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(m.textos, (QStringList{QStringLiteral("Deseja confirmar registro?"),
                                     QStringLiteral("Código do desconto autorizado: ") + QString::number(id)}));
    EXPECT_EQ(Confirmada(id), 1);
    EXPECT_EQ(Mostra(*f->dsMestre, "Confirmada"), QStringLiteral("Sim"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade ="
                                    " 'EncomendaDescontoAutorizado' AND Atributo = 'Confirmada' AND Valor = '1'"
                                    " AND Chave = :Id"),
                     {{"Id", id}}),
              1);
    // Once confirmed, the page no longer offers "Confirmar"; the second confirmation below
    // therefore goes through the menu action.
    EXPECT_FALSE(f->pagMestre->enabledButtons().contains(WizardButtonKind::Finish));

    EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), QStringLiteral("Registro já confirmado."));
    EXPECT_EQ(Erro([&] { f->dsMestre->Delete(); }), QStringLiteral("Registro já confirmado."));
    m.textos.clear();
    m.respostas = {mrYes};
    // The question is asked again and answered yes, yet no error comes up, the id is not told a
    // second time and the audit still has its single row.
    EXPECT_EQ(Erro([&] { f->Confirmar1->trigger(); }), std::nullopt);
    Processar();
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Deseja confirmar registro?")});
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Atributo = 'Confirmada'"
                                    " AND Valor = '1'")),
              1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EncomendaDescontoAutorizado")), 1);

    // "Localizar" brings it back by its id, starting with the digits typed.
    kyforms::LiberarForms();
    f = Abrir<TFCadEncomendaDescontoAutorizado>("ExibirCadEncomendaDescontoAutorizado");
    // With no record loaded the command is refused before it asks anything.
    EXPECT_EQ(Erro([&] { f->Confirmar1Click(); }), QStringLiteral("Nenhum desconto autorizado selecionado."));
    kyforms::EscolherNaBusca(QString::number(id));
    f->navMestreLocalizar->Click();
    Processar();
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    EXPECT_EQ(Mostra(*f->dsMestre, "SeccionamentoInicial_Nome"), QStringLiteral("CURITIBA"));
}

// Confirmed by another workstation after this one read the record: the change is refused where
// it is written.
TEST_F(DescontoAutorizadoTest, ConfirmacaoDeOutraEstacao)
{
    auto* f = NovoDesconto("5");
    f->dsMestre->Post();
    const int id = f->dsMestre->FieldByName("Id").AsInteger();
    // The edit is allowed because the record, as this station read it, is still unconfirmed. The
    // other station's confirmation comes only afterwards, so the refusal has to happen at the
    // Post.
    f->dsMestre->Edit();
    Digitar(*f->dsMestre, "Percentual", "50");
    KyTestDb::instance().exec({QStringLiteral("UPDATE EncomendaDescontoAutorizado SET Confirmada = 1")});
    EXPECT_EQ(Erro([&] { f->dsMestre->Post(); }), QStringLiteral("Registro já confirmado."));
    // The 50 typed must not reach the table: the percentage stays at the 5 written before the
    // confirmation.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Percentual) FROM EncomendaDescontoAutorizado WHERE Id = :Id"),
                    {{"Id", id}}),
              QStringLiteral("5.0000"));
    // The refused change is still open, so it is dropped before the deletion is tried; that is
    // refused as well, and the row remains confirmed.
    f->dsMestre->Cancel();
    EXPECT_EQ(Erro([&] { f->dsMestre->Delete(); }), QStringLiteral("Registro já confirmado."));
    EXPECT_EQ(Confirmada(id), 1);
}

TEST_F(EncomendaCadastroTest, EmbalagemNovaComecaInativa)
{
    // One active packaging is put in by SQL, so the list later holds one of each state and shows
    // that it does not filter by Ativo.
    KyTestDb::instance().exec({QStringLiteral(
        "INSERT INTO EncomendaEmbalagem (Modelo, Descricao, Percentual, Ativo) VALUES ('CX1', 'CAIXA', 5, 1)")});
    auto* f = Abrir<TformCadEncomendaEmbalagem>("ExibirFormCadEncomendaEmbalagem");
    ASSERT_NE(f, nullptr);
    f->dsMestre->Append();
    EXPECT_EQ(f->dsMestre->FieldByName("Ativo").AsInteger(), 0);
    Digitar(*f->dsMestre, "Modelo", "ENV");
    Digitar(*f->dsMestre, "Descricao", "ENVELOPE");
    Digitar(*f->dsMestre, "Percentual", "2,5");
    // The mask asks for two digits before the comma, so 2,5 is shown as 02,50.
    EXPECT_EQ(Mostra(*f->dsMestre, "Percentual"), QStringLiteral("02,50"));
    f->dsMestre->Post();
    // Closing and opening reads the rows from the database again, so the count does not come from
    // what the form still held.
    f->dsMestre->Close();
    f->dsMestre->Open();
    EXPECT_EQ(f->dsMestre->RecordCount(), 2) << "listed whether active or not";
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT CONCAT(Modelo, '=', Ativo) FROM EncomendaEmbalagem ORDER BY Id")),
              QStringLiteral("CX1=1|ENV=0"));
}

TEST_F(EncomendaCadastroTest, PrecoEntreCidadesInteiro)
{
    auto* f = Abrir<TFTabelaExpress>("ExibirTabelaExpress");
    ASSERT_NE(f, nullptr);
    f->dsMestre->Append();
    Digitar(*f->dsMestre, "VigenciaValoresExpress", "01/03/2030");
    // Leaving the first page comes before the prices, which hang on the validity typed there; the
    // join at the end of the test finds the price through that link.
    f->Assistente->setActivePage(f->pagItinerarios);
    f->dsValores->Append();
    Digitar(*f->dsValores, "Ponto1", "9981");
    Digitar(*f->dsValores, "Ponto2", "9982");
    // Only whole prices are accepted. The test asks that some error is raised, whatever its words,
    // and then types 15 into the same record.
    EXPECT_TRUE(Erro([&] { Digitar(*f->dsValores, "Valor", "15,5"); }).has_value());
    Digitar(*f->dsValores, "Valor", "15");
    EXPECT_EQ(Mostra(*f->dsValores, "Valor"), QStringLiteral("15,00"));
    f->dsValores->Post();
    // The names of the cities and states are read after reopening, so they are those of the stored
    // ids 9981 and 9982.
    f->dsValores->Close();
    f->dsValores->Open();
    EXPECT_EQ(Mostra(*f->dsValores, "Origem") + QLatin1Char('/') + Mostra(*f->dsValores, "UF") + QLatin1Char(' ')
                  + Mostra(*f->dsValores, "Destino") + QLatin1Char('/') + Mostra(*f->dsValores, "UF_Destino"),
              QStringLiteral("Curitiba/PR Joinville/SC"));
    // The user is left null in this table. COALESCE turns it into "-", because CONCAT with a null
    // argument would make the whole text null.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(v.VigenciaValoresExpress, ' ', e.Valor, ' ', COALESCE(e.Usuario, '-'))"
                             " FROM ValoresExpress e JOIN VigenciaValoresExpress v"
                             " ON v.Id = e.VigenciaValoresExpress_Id")),
        QStringLiteral("2030-03-01 15 -"));
}

} // namespace encomendaCadastroTeste
