// Systems, modules, versions and release notes over the real tables: a version's save refusals,
// a state's sections added twice, the sections page shown by the saved type, a version deleted
// with its sections, and a release note kept, edited and cancelled.

#include "KyDBCtrls.h"
#include "KyZDataSet.h"
#include "SeccionamentosFiltro.h"
#include "Versoes.h"
#include "uCadModulo.h"
#include "uCadVersao.h"
#include "uCadVersaoHistorico.h"
#include "uAbridores.h"
#include "uFerramentasAdministracao.h"
#include "uMenuPrincipal.h"

#include "ferramentas_apoio.h"

#include <QTextEdit>
#include <QToolButton>

namespace versoesTestes {

using namespace ferramentas;

// Every test starts from a reset database holding version 501 of system 1, three sections in one
// state and an open session for user 931. The tests reach those rows by the fixed ids and names
// given here, so a changed seed value has to be followed into their checks.
class Versoes : public ::testing::Test {
protected:
    // Seeds from parent to child: country, state, city, then three sections. Each child finds its
    // parent's Id by abbreviation or name, as those ids are left to the database. Systems 1 and 2
    // and module 1 get fixed ids because the tests type them into fields.
    static void Rede()
    {
        Dm();
        sql({QStringLiteral("INSERT INTO Pais (Nome, Sigla) VALUES ('ZZVERSOES', 'ZV')"),
             QStringLiteral(
                 "INSERT INTO UF (Sigla, Nome, Pais_Id) SELECT 'ZV', 'ZZ UF VERSAO', Id FROM Pais WHERE Sigla = 'ZV'"),
             QStringLiteral(
                 "INSERT INTO Localidade (Nome, UF_Id) SELECT 'ZZ CIDADE VERSAO', Id FROM UF WHERE Sigla = 'ZV'"),
             QStringLiteral(
                 "INSERT INTO Seccionamento (Codigo, Nome, Localidade_Id) SELECT v.C, v.N, l.Id FROM (SELECT '9601' AS "
                 "C, "
                 "'ZZ ALFA' AS N UNION ALL SELECT '9602', 'ZZ BETA' UNION ALL SELECT '9603', 'ZZ GAMA') AS v, "
                 "Localidade l WHERE l.Nome = 'ZZ CIDADE VERSAO'"),
             QStringLiteral("INSERT INTO Sistema (Id, Descricao) VALUES (1, 'QBX'), (2, 'PDV')"),
             QStringLiteral("INSERT INTO Modulo (Id, Sistema_Id, Descricao) VALUES (1, 1, 'Vendas')")});
    }
    void SetUp() override
    {
        // The reset has to come before Rede: the seed inserts fixed ids, and some tests count
        // whole tables.
        KyTestDb::instance().reset();
        Rede();
        // The user is created before the session that names it. The audit check on added sections
        // later looks for 931 as the author.
        Usuario(931, QStringLiteral("Publicador"));
        Sessao(931);
        // This is the only version row, so a count of 1 means that no refused save got through.
        // Its type is 'Seccionamento', which the sections page needs in order to show.
        sql({QStringLiteral(
            "INSERT INTO Versao (Id, Sistema_Id, Descricao, DataPublicacao, Publicada, Critica, TipoAtualizacao, "
            "ArquivoZip, Ativo) VALUES (501, 1, '2.0.1', '2024-06-01', 1, 0, 'Seccionamento', 'v201.zip', 1)")});
    }
    // The tests keep bare pointers to the forms they open and delete none of them, so the forms
    // are released here even when an assertion ended the test early.
    void TearDown() override { LiberarForms(); }
};

// Each case fills a complete record and then spoils one field, so the refusal can only come from
// that field.
TEST_F(Versoes, SalvarRecusaOQueFalta)
{
    Mensagens caixas;
    TFCadVersao* form = ExibirCadVersao();
    TKyZDataSet& ds = *form->dsMestre;
    struct Caso {
        const char* nome;
        // Runs inside the same guarded call as the Post, so a refusal counts whether it is raised
        // while the field is being set or while the record is being saved.
        std::function<void(DataSet&)> mudar;
        const char* mensagem;
    };
    // Clearing a box makes it null, which is not the 0 written for the other cases: an unanswered
    // box is refused, an unticked one is an answer. Three blanks in the zip name count as no name,
    // and 77 is an id that Rede never inserts.
    const Caso casos[] = {
        {"caixa nunca tocada", [](DataSet& d) { d.FieldByName("Publicada").Clear(); }, "Publicada?"},
        {"sem tipo", [](DataSet& d) { d.FieldByName("TipoAtualizacao").Clear(); },
         "É necessário selecionar o tipo de atualização."},
        {"zip em branco", [](DataSet& d) { d.FieldByName("ArquivoZip").setAsString(QStringLiteral("   ")); },
         "É necessário o nome do arquivo zip."},
        {"sistema desconhecido", [](DataSet& d) { d.FieldByName("Sistema_Id").setText(QStringLiteral("77")); },
         "Sistema não cadastrado ou indisponível: 77"},
    };
    for (const Caso& c : casos) {
        ds.Append();
        ds.FieldByName("Descricao").setAsString(QStringLiteral("2.1.0"));
        ds.FieldByName("DataPublicacao").setAsDateTime(TDateTime::fromDate(2024, 7, 1));
        ds.FieldByName("Sistema_Id").setText(QStringLiteral("1"));
        // The boxes get an explicit 0, otherwise an untouched one would raise its own refusal
        // ahead of the one under test.
        for (const char* caixa : {"Publicada", "Critica", "Ativo"})
            ds.FieldByName(caixa).setAsInteger(0);
        ds.FieldByName("ArquivoZip").setAsString(QStringLiteral("v210.zip"));
        ds.FieldByName("TipoAtualizacao").setAsString(QStringLiteral("Todos"));
        const auto e = Erro([&] {
            c.mudar(ds);
            ds.Post();
        });
        // The error is dereferenced just below, so a save that went through must stop the test
        // here.
        ASSERT_TRUE(e.has_value()) << c.nome;
        EXPECT_TRUE(e->contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << e->toStdString();
        // A refused record is still pending in the dataset; dropping it lets the next case append
        // a fresh one.
        ds.Cancel();
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Versao")), 1);
}

TEST_F(Versoes, PaginaSeccionamentoSegueOTipoSalvo)
{
    Mensagens caixas;
    TFCadVersao* form = ExibirCadVersao();
    TKyZDataSet& ds = *form->dsMestre;
    ds.Append();
    ds.FieldByName("Descricao").setAsString(QStringLiteral("2.2.0"));
    ds.FieldByName("DataPublicacao").setAsDateTime(TDateTime::fromDate(2024, 8, 1));
    ds.FieldByName("Sistema_Id").setText(QStringLiteral("1"));
    // Setting the system's id also fills in its description, before any save: 1 gives 'QBX' from
    // the seed.
    EXPECT_EQ(ds.FieldByName("Sistema_Descricao").AsString(), QStringLiteral("QBX"));
    for (const char* caixa : {"Publicada", "Critica", "Ativo"})
        ds.FieldByName(caixa).setAsInteger(1);
    ds.FieldByName("ArquivoZip").setAsString(QStringLiteral("v220.zip"));
    ds.FieldByName("TipoAtualizacao").setAsString(QStringLiteral("Todos"));
    ds.Post();
    EXPECT_FALSE(form->pagSeccionamento->isPageVisible());
    ds.Edit();
    ds.FieldByName("TipoAtualizacao").setAsString(QStringLiteral("Seccionamento"));
    EXPECT_FALSE(form->pagSeccionamento->isPageVisible()) << "shown only after the save";
    ds.Post();
    EXPECT_TRUE(form->pagSeccionamento->isPageVisible());
    EXPECT_TRUE(form->pagSeccionamento->isPageEnabled());
}

// Adds sections through the function alone, then opens the form on the same version to see them
// listed and to delete the version. The later counts rely on exactly three sections having been
// added.
TEST_F(Versoes, SecoesDeUmEstadoDuasVezesEExclusaoComAVersao)
{
    // The result is the number of rows added. State 'ZV' holds sections 9601, 9602 and 9603, so
    // the first call gives 3; the second finds all three already in the version and gives 0.
    EXPECT_EQ(AdicionarSeccionamentosVersao(Dm().Connection, 501, TFiltroSeccionamentos::DaUF(QStringLiteral("ZV"))),
              3);
    EXPECT_EQ(AdicionarSeccionamentosVersao(Dm().Connection, 501, TFiltroSeccionamentos::DaUF(QStringLiteral("ZV"))),
              0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VersaoSeccionamento WHERE Versao_Id = 501")), 3);
    // Audited as the grid's own inserts: one row each, with the section's id.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico h JOIN VersaoSeccionamento v ON v.Id = h.Chave "
                              "WHERE h.Entidade = 'VersaoSeccionamento' AND h.Operacao = 'Inclusao' AND "
                              "h.Atributo = 'Seccionamento_Id' AND h.Valor = v.Seccionamento_Id AND h.Usuario = 931")),
        3);
    // A state's abbreviation is a value, never SQL.
    EXPECT_EQ(AdicionarSeccionamentosVersao(Dm().Connection, 501,
                                            TFiltroSeccionamentos::DaUF(QStringLiteral("ZV' OR '1'='1"))),
              0);

    Mensagens caixas;
    TFCadVersao* form = ExibirCadVersao();
    form->Filtrar(form->dsMestre, QStringLiteral("Versao.Id = 501"));
    // Version 501 was stored with the type 'Seccionamento', so merely finding it shows the page,
    // without a save in the form.
    EXPECT_TRUE(form->pagSeccionamento->isPageVisible());
    EXPECT_EQ(form->dsSeccionamento->RecordCount(), 3);
    // Moves to the first row explicitly, so the name check depends on the list's order and not on
    // where the cursor was left.
    form->dsSeccionamento->First();
    EXPECT_EQ(form->dsSeccionamento->FieldByName("Seccionamento_Nome").AsString(), QStringLiteral("ZZ ALFA"));
    // Only the version is deleted here; its section rows have to go with it, each leaving its own
    // audit entry.
    form->dsMestre->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VersaoSeccionamento WHERE Versao_Id = 501")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Versao WHERE Id = 501")), 0);
    // The section rows no longer exist, so the audit entries cannot be joined to them as they were
    // for the inserts. They are counted by entity and operation alone, which works because the
    // database was reset before the test.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'VersaoSeccionamento' AND "
                              "Operacao = 'Exclusao'")),
        3);
}

// Takes one note through three rounds: saved untouched, edited then cancelled, edited then saved.
// Each round must leave the dataset out of editing, because the next one starts from there.
TEST_F(Versoes, NotaMantidaEditadaECancelada)
{
    // The note points to version 501 and module 1, both already inserted by SetUp.
    sql({QStringLiteral(
        "INSERT INTO VersaoHistorico (Id, Versao_Id, Modulo_Id, Texto, DataRegistro, HoraRegistro) VALUES "
        "(601, 501, 1, '<body><p>Nova tela de vendas.</p></body>', '2024-06-01', '10:00:00')")});
    Mensagens caixas;
    TFCadVersaoHistorico* form = ExibirCadVersaoHistorico();
    EXPECT_FALSE(form->btnEditarHtml->isEnabled()) << "nothing to edit before a search";
    form->Filtrar(form->dsMestre, QStringLiteral("VersaoHistorico.Id = 601"));
    TKyZDataSet& ds = *form->dsMestre;
    // A found record enables the button, but the text stays read-only until the button is pressed.
    EXPECT_TRUE(form->btnEditarHtml->isEnabled());
    EXPECT_TRUE(form->edtTexto->isReadOnly());
    EXPECT_TRUE(form->edtTexto->toPlainText().contains(QStringLiteral("Nova tela de vendas.")));

    // Saved without editing, the stored text stays byte for byte.
    ds.Edit();
    ds.Post();
    // QTextEdit writes a whole page with its own header and styles, so an exact match shows that
    // the text was not passed through the editor on the way to the table.
    EXPECT_EQ(Texto(QStringLiteral("SELECT Texto FROM VersaoHistorico WHERE Id = 601")),
              QStringLiteral("<body><p>Nova tela de vendas.</p></body>"));

    // Edited and cancelled: the former text back, out of editing.
    form->btnEditarHtml->click();
    // The button does two things at once: it puts the dataset into editing and unlocks the text.
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_FALSE(form->edtTexto->isReadOnly());
    form->edtTexto->moveCursor(QTextCursor::End);
    form->edtTexto->insertPlainText(QStringLiteral(" Texto desfeito."));
    // The cancel goes to the dataset, not to the button, so the form has to follow the dataset's
    // state to release the button and lock the text again.
    ds.Cancel();
    EXPECT_FALSE(form->btnEditarHtml->isChecked());
    EXPECT_TRUE(form->edtTexto->isReadOnly());
    EXPECT_FALSE(form->edtTexto->toPlainText().contains(QStringLiteral("desfeito")));

    // Edited and saved: the body element of the page, with its formatting.
    form->btnEditarHtml->click();
    form->edtTexto->selectAll();
    form->btnNegrito->click();
    // Moving to the end also drops the selection made for the bold; with it still in place, the
    // inserted text would replace the whole note.
    form->edtTexto->moveCursor(QTextCursor::End);
    form->edtTexto->insertPlainText(QStringLiteral(" Impressão revisada."));
    ds.Post();
    const QString gravado = Texto(QStringLiteral("SELECT Texto FROM VersaoHistorico WHERE Id = 601"));
    // The opening tag is compared without its closing bracket because the element may carry
    // attributes.
    EXPECT_TRUE(gravado.startsWith(QStringLiteral("<body"))) << gravado.toStdString();
    EXPECT_TRUE(gravado.endsWith(QStringLiteral("</body>"))) << gravado.toStdString();
    EXPECT_TRUE(gravado.contains(QStringLiteral("Impressão revisada."))) << gravado.toStdString();
    // Qt writes bold as a font-weight style, so this shows that the formatting was saved along
    // with the words.
    EXPECT_TRUE(gravado.contains(QStringLiteral("font-weight"))) << gravado.toStdString();
    EXPECT_FALSE(form->btnEditarHtml->isChecked());
}

TEST_F(Versoes, ModuloRecusaSistemaDesconhecido)
{
    Mensagens caixas;
    TFCadModulo* form = ExibirCadModulo();
    form->dsMestre->Append();
    // The refusal comes as soon as the field is set; no Post is needed.
    const auto e = Erro([&] { form->dsMestre->FieldByName("Sistema_Id").setText(QStringLiteral("9")); });
    EXPECT_EQ(e, QStringLiteral("Sistema não cadastrado ou indisponível: 9"));
    // The record is still being inserted after the refusal and accepts a valid id: 2 brings the
    // description 'PDV'.
    form->dsMestre->FieldByName("Sistema_Id").setText(QStringLiteral("2"));
    EXPECT_EQ(form->dsMestre->FieldByName("Sistema_Descricao").AsString(), QStringLiteral("PDV"));
}

} // namespace versoesTestes

namespace registroTestes {

// Every main-menu item of the administration tools finds its opener registered.
TEST(FerramentasAdministracao, ItensDoMenuTemSeusAbridores)
{
    // The openers are looked up by name below, so they have to be registered first.
    RegistrarFerramentasAdministracao();
    int achados = 0;
    // Walks the real menu rather than the list of names, so each opener is looked up by the
    // command the menu itself would run.
    for (const TItemMenuPrincipal& i : ItensMenuPrincipal()) {
        const QString nome = QString::fromLatin1(i.nome);
        static const QStringList itens = {
            "mniHistorico",          "mniHistoricoDescricao", "CadastrodedescriodaEntidadeeAtributo1",
            "mniConsLogSistema",     "mniCadTerminalPDV",     "mniControleTerminaisPdv",
            "mniCadSistemas",        "mniCadModulos",         "mniCadVersoes",
            "mniCadHistricoVersoes", "mniFerEnviarEmail"};
        if (!itens.contains(nome))
            continue;
        ++achados;
        EXPECT_TRUE(bool(Abridor(QString::fromUtf8(i.comando)))) << i.nome;
    }
    // A renamed or removed menu item would simply be skipped by the loop; comparing with the
    // eleven listed names makes it show.
    EXPECT_EQ(achados, 11);
    // The report's menu command opens it by this name, after its own access test.
    EXPECT_TRUE(bool(Abridor(QStringLiteral("ExibirRelLogSistemaLGPD"))));
}

} // namespace registroTestes
