/*
 * Runs the search catalogue against a small database and checks the statements, the filters, the
 * filling of records and the offer to register something new. A catalogue entry is first adapted
 * to the call by EntradaDaChamada, then ConfigurarBusca sets a dialog up from it; the tests either
 * run that dialog's statement directly or go through GetBusca() and drive the real window. The
 * rights held by the data module's actions shape both filters and entries, so a test sets them
 * before it derives anything. Handlers for a window are armed before the call that opens it,
 * because that call blocks.
 */
#include "search_support.h"

#include "Exception.h"
#include "KyGuiTest.h"
#include "KyZFindDlg.h"
#include "Params.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uBusca.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The number of rows the dialog's statement gives for a search on the column with the
// comparison and text.
int executar(TKyZFindDlg& dlg, const TKyZFindField& campo, TKyZFindComp comp, const QString& texto)
{
    // Only the count leaves this function; an error in the statement surfaces as an exception,
    // which callers that expect one catch with erroDe.
    return abrirConsulta(dlg, campo, comp, texto)->RecordCount();
}

int linhasDaGrade(QDialog* dialog)
{
    // Counts the rows the window really shows, so it has to be called while the dialog is open and
    // after the search has run.
    return dialog->findChild<QAbstractItemView*>(QStringLiteral("grdResult"))->model()->rowCount();
}

// Sections of three kinds with a CEEM on one, user 7 at section 1 answering for section 12;
// passes with and without validity periods; profiles the user may delegate.
class BuscaTest : public BuscaFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the inserts below need the database it prepares.
        BuscaFixture::SetUp();
        exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)"),
            QStringLiteral(
                "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (1, 'RO', 'Rondônia', 1, 1)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'Porto Velho', 1)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, CEEMResponsavel) VALUES"
                           " (1, '0001', 'Matriz', 'Departamento', 1, 3),"
                           " (12, '0012', 'Agência Porto Velho', 'Agência', 1, NULL),"
                           " (13, '1234', 'Garagem Porto Velho', 'Garagem', NULL, 4)"),
            QStringLiteral("INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (1, 7, 'Norte')"),
            QStringLiteral("INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (1, 'Polo RO', 1)"),
            QStringLiteral("INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (1, 12)"),
            QStringLiteral("INSERT INTO UsuarioSeccionamento (Usuario_Id, Seccionamento_Id) VALUES (7, 12)"),
            QStringLiteral("INSERT INTO Vigencia (Id) VALUES (1), (2), (3)"),
            QStringLiteral(
                "INSERT INTO VigenciaCancel (Vigencia_Id, DataCancel, HoraCancel) VALUES (3, '2024-01-01', '10:00')"),
            QStringLiteral(
                "INSERT INTO PessoaPasse (Id, Numero, Pessoa_Id_Beneficiario) VALUES (1, 'P1', 1), (2, 'P2', 1),"
                " (3, 'P3', 1)"),
            QStringLiteral(
                "INSERT INTO PessoaPasseVigencia (PessoaPasse_Id, Vigencia_Id) VALUES (1, 1), (1, 2), (2, 3)"),
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Tipo, Ativo) VALUES (100, 'Caixa', 'P', 1),"
                           " (101, 'Gerente', 'P', 0), (102, 'Supervisor', 'P', 1), (103, 'Fulano', 'U', 1)"),
            QStringLiteral("INSERT INTO UsuariosPerfisDelegaveis (Usuario_id, Perfil_id) VALUES (7, 100), (7, 101)"),
        });
        exec({QStringLiteral("INSERT INTO Pessoa (Id, Nome, eCliente) VALUES (1, 'Ana Souza', 1)")});
        // Both rights start switched off, so each test begins with the restricted user, whatever
        // the previous one left enabled.
        naoRestringir(false);
        perfisTodos(false);
    }
    void TearDown() override
    {
        SetKyZFindSettingsFileName(QString());
        // The opener registered by a test captures that test's local counter by reference, so it
        // must not outlive the test.
        RegistrarAbridor(QStringLiteral("ExibirCadPessoa"), nullptr);
    }

    void perfisTodos(bool enabled)
    {
        // The right is nothing more than the enabled state of this action; the profile search
        // changes its shape with it.
        dm.ActionList.Action(QStringLiteral("actNaoRestringirPerfilDelegavel"))->setEnabled(enabled);
    }
};

} // namespace

// Every search of the table, in each of its shapes, runs the statement the dialog builds for each
// column it offers, with a caller's filter, a parent and the sector restriction, on the schema; its
// fills name fields of its record and columns of its own, and it opens on a column it offers.
TEST_F(BuscaTest, EverySearchStatementRunsOnTheSchema)
{
    // Counts the statements run, so that the test can tell a full pass from loops that had nothing
    // to go through.
    int statements = 0;
    for (const TEntradaBusca& base : EntradasBusca()) {
        const std::string nome = base.Nome.toStdString();
        ASSERT_NE(base.Registro, nullptr) << nome;
        // Each entry is tried in four shapes, the profile right off and on times the call's switch
        // off and on. The right is set before EntradaDaChamada, which derives the shape.
        for (const bool todos : {false, true}) {
            perfisTodos(todos);
            for (const bool opcao : {false, true}) {
                // The filter is true for any row, so it only proves that a caller's condition fits
                // into the statement. The code holds a quote and a backslash, which would end or
                // distort an SQL string if they were pasted in raw.
                const TChamadaBusca chamada{.Filtro = QStringLiteral("1 = 1"),
                                            .Titulo = QStringLiteral("Título"),
                                            .RestringirSetor = true,
                                            .Id = 1,
                                            .Codigo = QStringLiteral("0'1\\"),
                                            .Opcao = opcao};
                // From here on the adapted entry counts, not the base one: its columns, fills and
                // opening column may differ with the switch.
                const TEntradaBusca e = EntradaDaChamada(base, chamada);
                TKyZFindDlg dlg;
                ConfigurarBusca(dlg, e, chamada);
                EXPECT_FALSE(dlg.Title().isEmpty()) << nome;
                bool abreEmOferecida = false;
                for (int i = 0; i < dlg.Fields().Count(); ++i) {
                    const TKyZFindField& f = dlg.Fields()[i];
                    // Only a column that is both visible and open to filtering can be picked by
                    // the user, so only those are run and only those may be the opening column.
                    if (!f.Visible() || !f.FilterBy())
                        continue;
                    abreEmOferecida |= f.DisplayName().compare(e.AbreEm, Qt::CaseInsensitive) == 0;
                    std::vector<std::pair<TKyZFindComp, QString>> casos = {{fcStartingWith, QStringLiteral("a'\\")},
                                                                           {fcContainingWords, QStringLiteral("a b")}};
                    // Equality is added for integer columns alone, with a text that is a number.
                    // An integer column thus runs three statements and another kind two.
                    if (f.DataType() == ftInteger)
                        casos.push_back({fcEqual, QStringLiteral("1")});
                    for (const auto& [comp, texto] : casos) {
                        // The row count is ignored, as the fixture has no rows for many searches;
                        // what matters is that no exception comes back.
                        const QString erro = erroDe([&] { executar(dlg, f, comp, texto); });
                        EXPECT_TRUE(erro.isEmpty())
                            << nome << " / " << f.FieldName().toStdString() << ": " << erro.toStdString();
                        ++statements;
                    }
                }
                EXPECT_TRUE(abreEmOferecida) << nome << " opens on " << e.AbreEm.toStdString();
                const QStringList campos = e.Registro->Caminhos();
                for (const TOrigemCampo& o : e.Preenche) {
                    EXPECT_TRUE(campos.contains(o.Campo)) << nome << ": " << o.Campo.toStdString();
                    // An empty Coluna means that the column has the same name as the field it
                    // fills. A name the dialog lacks has to show up as an exception for this check
                    // to catch it.
                    EXPECT_EQ(erroDe([&] { dlg.FieldByName(o.Coluna.isEmpty() ? o.Campo : o.Coluna); }), QString())
                        << nome << ": " << o.Campo.toStdString();
                }
            }
        }
    }
    // With an empty catalogue, or one offering no columns, the loops would pass without having
    // tested anything.
    EXPECT_GT(statements, 0);
}

TEST_F(BuscaTest, FiltersJoinInParenthesesAndTheRestrictionStandsAloneWhenAlone)
{
    const TEntradaBusca& secc = EntradaBusca(QStringLiteral("Seccionamento"));
    const QString setor = dm.FiltroSetor(QStringLiteral("Seccionamento.Id"));
    // An empty restriction would make the comparisons below hold without showing that the sector
    // is filtered at all.
    ASSERT_FALSE(setor.isEmpty());
    EXPECT_EQ(FiltroBusca(secc, {.RestringirSetor = true}), setor);
    // The parentheses keep the meaning: AND binds tighter than OR, so without them a row with a =
    // 1 would pass whatever its section.
    EXPECT_EQ(FiltroBusca(secc, {.Filtro = QStringLiteral("a = 1 OR b = 2"), .RestringirSetor = true}),
              QStringLiteral("(a = 1 OR b = 2) AND (") + setor + QLatin1Char(')'));
    EXPECT_EQ(FiltroBusca(secc, {.Filtro = QStringLiteral("a = 1")}), QStringLiteral("a = 1"));
    // With the right not to be restricted, asking for the restriction adds nothing, and no stray
    // AND or empty parentheses remain.
    naoRestringir(true);
    EXPECT_EQ(FiltroBusca(secc, {.RestringirSetor = true}), QString());

    const TEntradaBusca& func = EntradaBusca(QStringLiteral("Funcionario"));
    // This entry brings a condition of its own, which stands bare when alone and comes first, in
    // parentheses, when the caller adds another.
    EXPECT_EQ(FiltroBusca(func, {}), QStringLiteral("Pessoa.eFuncionario"));
    EXPECT_EQ(FiltroBusca(func, {.Filtro = QStringLiteral("x OR y")}),
              QStringLiteral("(Pessoa.eFuncionario) AND (x OR y)"));
    // A line's code with a quote and a backslash stays inside its SQL string.
    EXPECT_TRUE(
        FiltroBusca(EntradaBusca(QStringLiteral("SeccionamentoLinhaCodigo")), {.Codigo = QStringLiteral("0'1\\")})
            .endsWith(QStringLiteral("WHERE Linha.Codigo = '0''1\\\\')")));
    EXPECT_EQ(linhas(QStringLiteral("SeccionamentoLinhaCodigo"), {.Codigo = QStringLiteral("0' OR '1'='1")}), 0);

    // The restricted user lists the session's section and the own one only.
    naoRestringir(false);
    EXPECT_EQ(linhas(QStringLiteral("Seccionamento"), {.RestringirSetor = true}), 2);
    EXPECT_EQ(linhas(QStringLiteral("Seccionamento"), {.RestringirSetor = false}), 3);
    EXPECT_EQ(linhas(QStringLiteral("SeccionamentoAgencia"), {.RestringirSetor = true}), 2);
}

TEST_F(BuscaTest, OkFillsTheListedFieldsAndCancelLeavesTheRecord)
{
    TSeccionamento s;
    s.Id = 99;
    s.Codigo = QStringLiteral("x");
    s.Cidade = QStringLiteral("Curitiba");
    s.CEEMResponsavel = 5;
    // The copy is taken after the fields get values unlike any row, so a cancelled search that
    // wrote even one of them would break the comparison.
    const TSeccionamento antes = s;

    // Cancel: false, and every field as the caller left it.
    QString titulo;
    quandoAberto([&](QDialog* dialog) {
        titulo = dialog->windowTitle();
        pesquisar(dialog, QStringLiteral("Agência"));
        dialog->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    });
    EXPECT_FALSE(GetBusca().SeccionamentoAgencia(s, true));
    EXPECT_EQ(titulo, QStringLiteral("Localizar agência"));
    EXPECT_EQ(s, antes);

    // OK: the row's values; an empty integer column fills 0; Cidade is not written.
    int encontradas = -1;
    quandoAberto([&](QDialog* dialog) {
        pesquisar(dialog, QStringLiteral("Agência"));
        encontradas = linhasDaGrade(dialog);
        dialog->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    ASSERT_TRUE(GetBusca().Seccionamento(s, true));
    EXPECT_EQ(encontradas, 1);
    EXPECT_EQ(s.Id, 12);
    EXPECT_EQ(s.Codigo, QStringLiteral("0012"));
    EXPECT_EQ(s.Nome, QStringLiteral("Agência Porto Velho"));
    EXPECT_EQ(s.Localidade_Nome, QStringLiteral("Porto Velho"));
    EXPECT_EQ(s.UF, QStringLiteral("RO"));
    EXPECT_EQ(s.Pais, QStringLiteral("Brasil"));
    EXPECT_EQ(s.CEEMResponsavel, 0);
    // Built from the CEEM's code 7 and its description, reached from section 12 through its Polo.
    EXPECT_EQ(s.CEEMDsecricao, QStringLiteral("7 - Norte"));
    EXPECT_EQ(s.Cidade, QStringLiteral("Curitiba"));

    // The restricted user does not see the garage; the unrestricted search does.
    quandoAberto([&](QDialog* dialog) {
        pesquisar(dialog, QStringLiteral("Garagem"));
        encontradas = linhasDaGrade(dialog);
    });
    EXPECT_FALSE(GetBusca().Seccionamento(s, true));
    EXPECT_EQ(encontradas, 0);
    quandoAberto([&](QDialog* dialog) {
        pesquisar(dialog, QStringLiteral("Garagem"));
        encontradas = linhasDaGrade(dialog);
        dialog->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    ASSERT_TRUE(GetBusca().Seccionamento(s, false));
    EXPECT_EQ(encontradas, 1);
    EXPECT_EQ(s.Id, 13);
    // The garage has no Localidade_Id. The record still holds "Porto Velho" from the previous
    // choice, so this also shows that an empty column overwrites an old value.
    EXPECT_EQ(s.Localidade_Nome, QString());
    EXPECT_EQ(s.CEEMResponsavel, 4);
}

TEST_F(BuscaTest, RegisterNewOnlyWhenTheMenuItemAllowsIt)
{
    int abertos = 0;
    const TEntradaBusca& cliente = EntradaBusca(QStringLiteral("Cliente"));
    const TEntradaBusca& juridica = EntradaBusca(QStringLiteral("PessoaJuridica"));
    RegistrarAbridor(QStringLiteral("ExibirCadPessoa"), [&] { ++abertos; });
    // No main window: never.
    EXPECT_FALSE(OferecerCadastro(cliente, {.Cad = true}));

    // The menu item is found through the main window, so both must exist before the offer can be
    // made. The window owns the action and deletes it.
    auto janela = std::make_unique<TFPrincipal>();
    auto* item = new QAction(janela.get());
    item->setObjectName(QStringLiteral("mniCadPessoa"));
    EXPECT_TRUE(OferecerCadastro(cliente, {.Cad = true}));
    EXPECT_FALSE(OferecerCadastro(cliente, {.Cad = false}));
    // The searches without Cad offer it by themselves, under the same right.
    EXPECT_TRUE(OferecerCadastro(juridica, {}));
    // Visibility and enabling are switched off one at a time, with the other left on, to show that
    // either is enough to withdraw the offer.
    item->setVisible(false);
    EXPECT_FALSE(OferecerCadastro(cliente, {.Cad = true}));
    EXPECT_FALSE(OferecerCadastro(juridica, {}));
    item->setVisible(true);
    item->setEnabled(false);
    EXPECT_FALSE(OferecerCadastro(cliente, {.Cad = true}));
    item->setEnabled(true);
    // A search without a registry never offers it.
    EXPECT_FALSE(OferecerCadastro(EntradaBusca(QStringLiteral("Bairro")), {.Cad = true}));

    // The button opens the registry and the window stays.
    bool visivel = false, aindaAberta = false;
    quandoAberto([&](QDialog* dialog) {
        auto* cad = dialog->findChild<QPushButton*>(QStringLiteral("btnCad"));
        visivel = cad->isVisible();
        cad->click();
        // Lets queued events run before looking again, so a close that was merely posted by the
        // click would be noticed.
        processarPendentes();
        aindaAberta = dialog->isVisible();
        dialog->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    });
    TCliente c;
    EXPECT_FALSE(GetBusca().Cliente(c, true));
    EXPECT_TRUE(visivel);
    EXPECT_TRUE(aindaAberta);
    EXPECT_EQ(abertos, 1);

    // Without the opener in the program: not offered.
    RegistrarAbridor(QStringLiteral("ExibirCadPessoa"), nullptr);
    EXPECT_FALSE(OferecerCadastro(cliente, {.Cad = true}));
    // The search window still opens without an opener; just its button is hidden. The variable is
    // true from the earlier run, so the handler has to change it.
    quandoAberto([&](QDialog* dialog) {
        visivel = dialog->findChild<QPushButton*>(QStringLiteral("btnCad"))->isVisible();
        dialog->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    });
    EXPECT_FALSE(GetBusca().Cliente(c, true));
    EXPECT_FALSE(visivel);
}

TEST_F(BuscaTest, SearchesShapedByASwitchOrARight)
{
    // Profiles: those the user may delegate, active or not; with the right, every active one.
    EXPECT_EQ(linhas(QStringLiteral("PerfilUsuario")), 2);
    perfisTodos(true);
    {
        // The dialog is set up after the right has changed and lives only in this block. Profile
        // 102 is active but not delegated to user 7, so finding it shows the wider list; 101 is
        // inactive and drops out.
        TKyZFindDlg dlg;
        ConfigurarBusca(dlg, EntradaDaChamada(EntradaBusca(QStringLiteral("PerfilUsuario")), {}), {});
        EXPECT_EQ(executar(dlg, dlg.FieldByName(QStringLiteral("Nome")), fcEqual, QStringLiteral("Supervisor")), 1);
        EXPECT_EQ(executar(dlg, dlg.FieldByName(QStringLiteral("Nome")), fcEqual, QStringLiteral("Gerente")), 0);
    }
    perfisTodos(false);
    {
        TKyZFindDlg dlg;
        ConfigurarBusca(dlg, EntradaDaChamada(EntradaBusca(QStringLiteral("PerfilUsuario")), {}), {});
        EXPECT_EQ(executar(dlg, dlg.FieldByName(QStringLiteral("Nome")), fcEqual, QStringLiteral("Gerente")), 1);
    }

    // Passes: without the validity check every pass; with it, once per period not cancelled.
    EXPECT_EQ(linhas(QStringLiteral("PessoaPasse"), {.Opcao = false}), 3);
    // Pass 1 has periods 1 and 2 and so counts twice; pass 2 has only the cancelled period 3 and
    // pass 3 has none, which leaves 2 rows.
    EXPECT_EQ(linhas(QStringLiteral("PessoaPasse"), {.Opcao = true}), 2);

    // The partner's agents: the partner code in place of the register code, filled from it.
    const TEntradaBusca agente = EntradaDaChamada(EntradaBusca(QStringLiteral("AgenteDeVendas")), {.Opcao = true});
    // The size is asserted rather than expected, because index 2 is read next and a shorter list
    // would be read past its end.
    ASSERT_GE(agente.Colunas.size(), 3u);
    ASSERT_GE(agente.Preenche.size(), 3u);
    EXPECT_EQ(agente.Colunas[2].Rotulo, QStringLiteral("Código Parceiro"));
    EXPECT_EQ(agente.Colunas[2].Origem, QStringLiteral("Usuarios.CodigoParceiro"));
    EXPECT_EQ(agente.Preenche[2].Coluna, QStringLiteral("CodigoParceiro"));
    const TEntradaBusca tramela = EntradaDaChamada(EntradaBusca(QStringLiteral("AgenteDeVendas")), {.Opcao = false});
    ASSERT_GE(tramela.Colunas.size(), 3u);
    EXPECT_EQ(tramela.Colunas[2].Rotulo, QStringLiteral("Código Tramela"));
}

TEST_F(BuscaTest, OneInstance)
{
    TBusca* antes = &GetBusca();
    // The constructor throws while an instance exists, so the local object never comes to life,
    // and the shared one must still be at the same address afterwards.
    EXPECT_EQ(erroDe([] { TBusca outra; }), QStringLiteral("O objeto Busca já foi criado."));
    EXPECT_EQ(&GetBusca(), antes);
}
