// The audit browsers and the entity registry over the real audit table: the newest 5,000 rows of
// an entity, each condition alone and together, a period with one date, rows of users that no
// longer exist, the descriptions beside the names, the screens' refusals and F2, and the attribute
// rows created once.

#include "AuditoriaHistorico.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyZQuery.h"
#include "uAbridores.h"
#include "uCadEntidadeAtributo.h"
#include "uConsHistorico.h"

#include "ferramentas_apoio.h"

namespace auditoriaTestes {

using namespace ferramentas;

// The rows are told apart by their Valor, r1 to r5 in order of date, so most checks compare just
// that column; other columns are read by passing their name.
QStringList valores(TKyZReadOnlyQuery& q, const char* campo = "Valor")
{
    return Coluna(q, campo);
}

// Each test gets the same small history: four rows by users 901 and 902 over two months, and a
// fifth by a user without a record. The entity is also a real table, because the attribute lists
// are built from its columns.
class Auditoria : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dm();
        KyTestDb::instance().reset();
        // The two authors must exist, since the search leaves out a row whose user has no record.
        Usuario(901, QStringLiteral("Auditor Um"));
        Usuario(902, QStringLiteral("Auditor Dois"));
        Sessao(901);
        // The columns Id, Nome and Valor are what the attribute tests expect to see listed. IF NOT
        // EXISTS lets the statement run for every test, even when the table is still there.
        sql({QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS qbx.ZZAuditada (Id INT PRIMARY KEY, Nome VARCHAR(20), Valor INT)"),
             // Newest last; the row of user 999, who no longer exists, is never listed.
             QStringLiteral(
                 "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, "
                 "HoraOperacao, Usuario) VALUES "
                 "('Inclusao', 'ZZAuditada', 1, 'Nome', 'r1', 1, '2024-01-10', '08:00:00', 901),"
                 "('Alteracao', 'ZZAuditada', 1, 'Valor', 'r2', 3, '2024-01-15', '09:00:00', 902),"
                 "('Alteracao', 'ZZAuditada', 2, 'Nome', 'r3', 1, '2024-02-01', '10:00:00', 901),"
                 "('Exclusao', 'ZZAuditada', 2, 'Nome', 'r4', 1, '2024-02-20', '11:00:00', 902),"
                 "('Alteracao', 'ZZAuditada', 3, 'Nome', 'r5', 1, '2024-03-05', '12:00:00', 999)")});
    }
    void TearDown() override { LiberarForms(); }
};

// All 5,003 rows carry the same date and time, so those two columns cannot decide which are newest
// and the sequence of insertion has to. The limit of 5,000 keeps v5003 down to v4 and drops v1, v2
// and v3.
TEST_F(Auditoria, ExatamenteAsCincoMilMaisNovas)
{
    sql({QStringLiteral(
        "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao, "
        "HoraOperacao, Usuario) SELECT 'Alteracao', 'ZZLimite', seq, 'Nome', CONCAT('v', seq), 1, "
        "'2024-01-01', '10:00:00', 901 FROM seq_1_to_5003")});
    auto q = BuscarHistorico(Dm().Connection, {.Entidade = QStringLiteral("ZZLimite")});
    // An ASSERT, as the first and last rows read below depend on the exact count.
    ASSERT_EQ(q->RecordCount(), LimiteHistorico);
    q->First();
    EXPECT_EQ(q->FieldByName("Valor").AsString(), QStringLiteral("v5003"));
    q->Last();
    EXPECT_EQ(q->FieldByName("Valor").AsString(), QStringLiteral("v4"));
}

TEST_F(Auditoria, CadaCondicaoSozinhaEJuntas)
{
    // Each case names a filter and the Valor of the rows it must return, newest first; the name is
    // printed when the case fails.
    struct Caso {
        const char* nome;
        TFiltroHistorico filtro;
        QStringList esperado;
    };
    const QString e = QStringLiteral("ZZAuditada");
    // The conditions narrow each other: r4 matches the operation date 2024-02-20 but falls outside
    // a period ending on 2024-02-10, so nothing is left. The period from 01-12 to 02-10 holds only
    // r2 (01-15) and r3 (02-01). A period with a single date finds nothing, even where that date
    // would take in every row. In the last case, operation and key would leave r1 alone if they
    // were applied, yet r4, r3 and r1 come back.
    const Caso casos[] = {
        {"só a entidade", {.Entidade = e}, {"r4", "r3", "r2", "r1"}},
        {"atributo", {.Entidade = e, .Atributo = QStringLiteral("Nome")}, {"r4", "r3", "r1"}},
        {"operação", {.Entidade = e, .Operacao = QStringLiteral("Alteracao")}, {"r3", "r2"}},
        {"chave", {.Entidade = e, .Chave = 2}, {"r4", "r3"}},
        {"data da operação", {.Entidade = e, .DataOperacao = Dia(2024, 2, 1)}, {"r3"}},
        {"período", {.Entidade = e, .DataInicial = Dia(2024, 1, 12), .DataFinal = Dia(2024, 2, 10)}, {"r3", "r2"}},
        {"só a data inicial", {.Entidade = e, .DataInicial = Dia(2024, 1, 1)}, {}},
        {"só a data final", {.Entidade = e, .DataFinal = Dia(2024, 12, 31)}, {}},
        {"todas",
         {.Entidade = e,
          .Atributo = QStringLiteral("Nome"),
          .Operacao = QStringLiteral("Alteracao"),
          .Chave = 2,
          .DataOperacao = Dia(2024, 2, 1),
          .DataInicial = Dia(2024, 1, 1),
          .DataFinal = Dia(2024, 2, 28)},
         {"r3"}},
        {"data da operação fora do período",
         {.Entidade = e,
          .DataOperacao = Dia(2024, 2, 20),
          .DataInicial = Dia(2024, 1, 1),
          .DataFinal = Dia(2024, 2, 10)},
         {}},
        // The browser with descriptions takes neither operation nor key.
        {"com descrição",
         {.Entidade = e,
          .Atributo = QStringLiteral("Nome"),
          .Operacao = QStringLiteral("Inclusao"),
          .Chave = 1,
          .ComDescricao = true},
         {"r4", "r3", "r1"}},
    };
    for (const Caso& c : casos) {
        auto q = BuscarHistorico(Dm().Connection, c.filtro);
        // Compared without sorting, so the newest-first order is checked together with the choice
        // of rows.
        EXPECT_EQ(valores(*q), c.esperado) << c.nome;
    }
}

TEST_F(Auditoria, DescricoesAoLadoDosNomes)
{
    // Only the column Nome gets a description. Valor is left without one on purpose, to show what
    // the searches return for it.
    sql({QStringLiteral("INSERT INTO Entidade (Nome, Descricao) VALUES ('ZZAuditada', 'TABELA DE TESTE')"),
         QStringLiteral("INSERT INTO EntidadeAtributo (Entidade_Id, Nome, Descricao) SELECT Id, 'Nome', 'Nome do item' "
                        "FROM Entidade WHERE Nome = 'ZZAuditada'")});
    auto q = BuscarHistorico(Dm().Connection, {.Entidade = QStringLiteral("ZZAuditada"), .ComDescricao = true});
    EXPECT_EQ(valores(*q, "EntidadeDescricao"), QStringList(4, QStringLiteral("TABELA DE TESTE")));
    // The rows come as r4, r3, r2, r1. The third is the change to Valor, which has no description,
    // so its text is empty and the row is still listed.
    EXPECT_EQ(valores(*q, "AtributoDescricao"),
              (QStringList{QStringLiteral("Nome do item"), QStringLiteral("Nome do item"), QString(),
                           QStringLiteral("Nome do item")}));

    // Every column of the table, by its description when it has one.
    auto atributos = BuscarAtributos(Dm().Connection, QStringLiteral("ZZAuditada"));
    EXPECT_EQ(valores(*atributos, "Nome"), (QStringList{"Id", "Nome", "Valor"}));
    // Here a missing description falls back to the column's own name, unlike in the history search
    // above, where it stays empty.
    EXPECT_EQ(valores(*atributos, "AtributoDescricao"), (QStringList{"Id", "Nome do item", "Valor"}));
}

TEST_F(Auditoria, NavegadorSimplesRecusaAntesDeBuscar)
{
    Mensagens caixas;
    TFConsHistorico* form = ExibirConsHistorico();
    DataSet& p = *form->cdsParametros;
    // Turning to the history page is what runs the search. A refusal is raised as an error during
    // the page change, so the wizard must still be on its first page afterwards.
    auto e = Erro([&] { form->Assistente->setActivePage(form->pagHistorico); });
    EXPECT_EQ(e, QStringLiteral("O campo 'Entidade ( Tabela )' não pode ficar em branco."));
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);

    // A key that is no number stops in the edit, before any query.
    p.Edit();
    auto* chave = form->findChild<TKyDBEdit*>(QStringLiteral("edtChave"));
    ASSERT_NE(chave, nullptr);
    e = Erro([&] { p.FieldByName("Chave").setText(QStringLiteral("abc")); });
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(p.FieldByName("Chave").IsNull());

    p.FieldByName("Entidade").setAsString(QStringLiteral("ZZAuditada"));
    // The keys in the history run from 1 to 3, so 7 passes the checks and fails only on the empty
    // result, with a different message and again no change of page.
    p.FieldByName("Chave").setAsInteger(7);
    e = Erro([&] { form->Assistente->setActivePage(form->pagHistorico); });
    EXPECT_EQ(e, QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);

    // The fields accept values only while the parameter row is being edited, so it is put back
    // into that state after the attempt.
    p.Edit();
    p.FieldByName("Chave").setAsInteger(1);
    form->Assistente->setActivePage(form->pagHistorico);
    EXPECT_EQ(form->Assistente->activePage(), form->pagHistorico);
    TKyZReadOnlyQuery& r = *form->qryHistorico();
    // Key 1 has the rows r1 and r2; r3 and r4 belong to key 2.
    EXPECT_EQ(valores(r), (QStringList{"r2", "r1"}));
    // The grid must show the very query the form hands out, so the captions and widths checked
    // next are those the user sees.
    EXPECT_EQ(form->grdHistorico->dataSet(), &r);
    EXPECT_EQ(r.FieldByName("DataOperacao").DisplayLabel(), QStringLiteral("Data"));
    EXPECT_EQ(r.FieldByName("Nome").DisplayLabel(), QStringLiteral("Usuário"));
    EXPECT_EQ(r.FieldByName("Nome").DisplayWidth(), 25);
}

TEST_F(Auditoria, NavegadorComDescricaoEscolheAEntidadeEOAtributo)
{
    Mensagens caixas;
    TFConsHistoricoDescricao* form = ExibirConsHistoricoDescricao();
    DataSet& p = *form->cdsParametros;
    // The entity is looked up as it is typed, so an unknown name is refused in the field and not
    // at the search.
    auto e = Erro([&] { p.FieldByName("Entidade").setText(QStringLiteral("ZZNUNCA")); });
    EXPECT_EQ(e, QStringLiteral("Entidade não cadastrada ou indisponível."));

    // The list of the entity's columns, positioned on its first: the attribute chosen until
    // another is picked.
    p.FieldByName("Entidade").setText(QStringLiteral("ZZAUDITADA"));
    ASSERT_NE(form->qryAtributos(), nullptr);
    EXPECT_EQ(valores(*form->qryAtributos(), "Nome"), (QStringList{"Id", "Nome", "Valor"}));
    EXPECT_EQ(p.FieldByName("Atributo").AsString(), QStringLiteral("Id"));

    // Prepared before the button is pressed, because the modal dialog holds the call until it is
    // closed. The lambda moves the dialog's grid to the row Valor and accepts, which makes that
    // row the choice.
    whenModal([](QWidget* w) {
        auto* grade = w->findChild<TKyDBGrid*>();
        grade->dataSet()->Locate(QStringLiteral("Nome"), Variant(QStringLiteral("Valor")));
        qobject_cast<QDialog*>(w)->done(mrOk);
    });
    form->edtAtributoButtonClick();
    EXPECT_EQ(p.FieldByName("Atributo").AsString(), QStringLiteral("Valor"));
    // No descriptions are stored in this test, so the chosen attribute shows its own name as its
    // description.
    EXPECT_EQ(p.FieldByName("AtributoDescricao").AsString(), QStringLiteral("Valor"));

    form->Assistente->setActivePage(form->pagHistorico);
    // Of the four listed rows only r2 is a change to Valor, which proves that the picked attribute
    // reached the search.
    EXPECT_EQ(valores(*form->qryHistorico()), QStringList{"r2"});
    EXPECT_EQ(form->qryHistorico()->FieldByName("AtributoDescricao").DisplayLabel(),
              QStringLiteral("Descrição Atributo"));
}

TEST_F(Auditoria, F2AbreOConsoleSQLQuandoEleExiste)
{
    int abertos = 0;
    RegistrarAbridor(QStringLiteral("ExibirConsSQL"), [&abertos] { ++abertos; });
    TFConsHistorico* form = ExibirConsHistorico();
    // The key goes to the inner editor of the field, since that is the widget that receives the
    // keyboard when a user types there.
    QTest::keyClick(form->findChild<TKyDBEdit*>(QStringLiteral("edtEntidade"))->Editor(), Qt::Key_F2);
    EXPECT_EQ(abertos, 1);
    // An empty opener stands for a console that does not exist: F2 must then do nothing. It also
    // replaces the lambda that refers to the local counter, before that counter goes out of scope.
    RegistrarAbridor(QStringLiteral("ExibirConsSQL"), {});
    QTest::keyClick(form->findChild<TKyDBEdit*>(QStringLiteral("edtEntidade"))->Editor(), Qt::Key_F2);
    EXPECT_EQ(abertos, 1);
}

TEST_F(Auditoria, AtributosCriadosUmaVezAoSalvarAEntidade)
{
    const AjustesBuscaTemporarios ajustes;
    Mensagens caixas;
    TFCadEntidadeAtributo* form = ExibirCadEntidadeAtributo();
    EXPECT_TRUE(form->edtEntidade->isEnabled());
    // The search lists the audited tables; this one has no description row yet.
    EscolherNaBusca(QStringLiteral("ZZAuditada"));
    form->edtEntidadeButtonClick();
    Processar();
    // A table without a description row starts a new record instead of being refused as unknown.
    ASSERT_EQ(form->dsMestre->State(), TDataSetState::dsInsert);
    EXPECT_EQ(form->dsMestre->FieldByName("Entidade").AsString(), QStringLiteral("ZZAuditada"));
    form->dsMestre->FieldByName("Descricao").setAsString(QStringLiteral("TABELA AUDITADA"));
    form->dsMestre->Post();
    // Read only after Post, when the row has its id; the checks below select by it.
    const int id = form->dsMestre->FieldByName("Id").AsInteger();
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT GROUP_CONCAT(Nome ORDER BY Nome) FROM EntidadeAtributo WHERE Entidade_Id = %1")
                  .arg(id)),
        QStringLiteral("Id,Nome,Valor"));
    // The form's own attribute list must show the rows created by the save without being reopened
    // by the test.
    EXPECT_EQ(form->dsAtributo->RecordCount(), 3);
    // Once saved, the entity can no longer be swapped for another, since its attribute rows belong
    // to this table's columns.
    EXPECT_FALSE(form->edtEntidade->isEnabled());
    // Saving leaves its own trail: one history row for each of the two fields filled in, under the
    // entity 'Entidade' and the new id.
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(Atributo ORDER BY Atributo) FROM Historico.Historico "
                                   "WHERE Entidade = 'Entidade' AND Chave = %1")
                        .arg(id)),
              QStringLiteral("Descricao,Nome"));

    // A description typed in the grid; saving the entity again creates nothing more.
    form->dsAtributo->Locate(QStringLiteral("Nome"), Variant(QStringLiteral("Valor")));
    form->dsAtributo->Edit();
    form->dsAtributo->FieldByName("Descricao").setAsString(QStringLiteral("Valor em reais"));
    form->dsAtributo->Post();
    form->dsMestre->Edit();
    form->dsMestre->FieldByName("Descricao").setAsString(QStringLiteral("OUTRA"));
    form->dsMestre->Post();
    // Still three rows after the second save, and the next check shows that the typed description
    // was not overwritten by a fresh row.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EntidadeAtributo WHERE Entidade_Id = %1").arg(id)), 3);
    EXPECT_EQ(
        Texto(
            QStringLiteral("SELECT Descricao FROM EntidadeAtributo WHERE Entidade_Id = %1 AND Nome = 'Valor'").arg(id)),
        QStringLiteral("Valor em reais"));

    // Typed again into a new record, the entity is the row it already has.
    form->dsMestre->Append();
    form->dsMestre->FieldByName("Entidade").setText(QStringLiteral("ZZAUDITADA"));
    // The begun insert is dropped and the form moves to the existing row, so no second record for
    // the same table can arise. The name is found although it is typed in capitals.
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(form->dsMestre->FieldByName("Id").AsInteger(), id);

    // The entity goes with its attributes.
    form->dsMestre->Delete();
    // The attribute rows are counted apart from the entity itself, as rows left behind would point
    // to an id that is gone.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EntidadeAtributo WHERE Entidade_Id = %1").arg(id)), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Entidade WHERE Id = %1").arg(id)), 0);
}

} // namespace auditoriaTestes
