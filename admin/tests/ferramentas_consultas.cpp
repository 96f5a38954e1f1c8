// The SQL console against the private server, the regional rows, the HTML view's size and header,
// the web view's addresses, and the permission history and report.

#include "Ferramentas.h"
#include "KyHttpTestPeer.h"
#include "Permissoes.h"
#include "PermissionCatalogue.h"
#include "uConsMYSQL.h"
#include "uRelatorioHtmlDlg.h"

#include "cadastros_apoio.h"

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBrowser>

namespace ferramentasTestes {

using namespace cadastros;

// The statement typed on pagMestre runs when pagResultado becomes the active page, so the test
// drives the console by changing pages and reads what came back from Resultado().
TEST(ConsultaSQL, TabelasColunasInstrucaoEErro)
{
    Dm();
    const QStringList tabelas = TabelasBanco(Dm().Connection);
    // The case of a table name as MySQL lists it depends on the server's platform and settings, so
    // the search ignores case.
    EXPECT_TRUE(tabelas.contains(QStringLiteral("Parametro"), Qt::CaseInsensitive));
    // The whole list is compared, so order and count matter as well: a column added to
    // ParametroTipo fails here. The parentheses keep the commas inside the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(ColunasTabela(Dm().Connection, QStringLiteral("ParametroTipo")),
              (QStringList{QStringLiteral("Id"), QStringLiteral("Descricao")}));
    // A name is an identifier, never SQL.
    EXPECT_TRUE(
        Erro([] { ColunasTabela(Dm().Connection, QStringLiteral("Parametro`; DROP TABLE x; --")); }).has_value());

    TFConsMYSQL* form = ExibirConsSQL();
    EXPECT_EQ(form->mmoSQL->toPlainText(), QStringLiteral("SELECT"));
    // A dropped column goes on a line of its own with a comma after it, the last one included. The
    // text is then not yet a valid statement, so the test replaces it before running anything.
    form->SoltarColuna(QStringLiteral("Codigo"));
    form->SoltarColuna(QStringLiteral("Nome"));
    EXPECT_EQ(form->mmoSQL->toPlainText(), QStringLiteral("SELECT\nCodigo,\nNome,"));
    form->mmoSQL->setPlainText(QStringLiteral("SELECT Id, Descricao FROM ParametroTipo WHERE Id = 0"));
    // IGNORE turns a duplicate key into a warning, so a row 0 that is already there does no harm.
    // The row has to exist before the page changes, because that is when the query runs.
    Sql({QStringLiteral("INSERT IGNORE INTO ParametroTipo (Id, Descricao) VALUES (0, 'Texto')")});
    form->Assistente->setActivePage(form->pagResultado);
    ASSERT_NE(form->Resultado(), nullptr);
    EXPECT_EQ(form->Resultado()->RecordCount(), 1);
    // A statement the server refuses stays on the first page with the server's message.
    form->Assistente->setActivePage(form->pagMestre);
    form->mmoSQL->setPlainText(QStringLiteral("UPDATE TabelaQueNaoExiste SET x = 1"));
    // The handler is called directly, not through setActivePage, so Erro sees what the handler
    // itself raises. Just the presence of an error is checked, since the wording belongs to the
    // server.
    EXPECT_TRUE(Erro([&] {
                    WizardPage* p = form->pagResultado;
                    form->AssistenteActivePageChanging(p);
                }).has_value());
    // This test has no fixture and so no TearDown to release the form for it.
    LiberarForms();
}

TEST(InformacoesSistema, RegionalEGeometria)
{
    const TLinhasInfo linhas = ConfiguracoesRegionais();
    // The groups add up to 61 rows. The first 14 take indexes 0 to 13, so index 14 below is the
    // first short month name; a row added to the first group moves it. The assertion stops the
    // test before a short list is indexed.
    ASSERT_GE(linhas.size(), 14 + 12 + 12 + 7 + 7 + 9);
    EXPECT_EQ(linhas[0], qMakePair(QStringLiteral("CurrencyString"), QStringLiteral("R$")));
    EXPECT_EQ(linhas[1].second, QStringLiteral("R$ 123,45"));
    EXPECT_EQ(linhas[2].second, QStringLiteral("R$ -123,45"));
    EXPECT_EQ(linhas[14], qMakePair(QStringLiteral("ShortMonthNames[0]"), QStringLiteral("jan")));
    EXPECT_EQ(linhas.last(), qMakePair(QStringLiteral("ListSeparator"), QStringLiteral(";")));

    struct Caso {
        QRect area;
        QSize tamanho;
    };
    // The window is 800 by 600 where the area has room for it and shrinks to 760 by 480 in an area
    // of just 800 by 600. The third area does not start at the origin.
    for (const Caso& c : {Caso{QRect(0, 0, 1024, 768), QSize(800, 600)}, Caso{QRect(0, 0, 800, 600), QSize(760, 480)},
                          Caso{QRect(100, 50, 1920, 1040), QSize(800, 600)}}) {
        const QRect g = GeometriaRelatorioHtml(c.area);
        EXPECT_EQ(g.size(), c.tamanho);
        // The centre has to follow the area's own left edge. For the third case the area runs from
        // x 100 to 2019 with its centre at 1059, so a window 800 wide starts at 660; ignoring the
        // offset would start it at 560.
        EXPECT_EQ(g.center().x(), c.area.center().x());
    }
}

TEST(InformacoesSistema, VisualizacaoSemCabecalhoEEnderecosDaWeb)
{
    std::unique_ptr<TRelatorioHtmlDlg> dlg(CreateForm<TRelatorioHtmlDlg>());
    dlg->Mostrar(QStringLiteral("<p>Olá</p><script>document.write('x')</script>"), QString(), QString());
    // isVisibleTo answers as if the dialog were on screen, so the check does not depend on the
    // window being shown.
    EXPECT_FALSE(dlg->pagMestre->header()->isVisibleTo(dlg.get()));
    // Neither the script's source nor its output may reach the text of the view.
    EXPECT_EQ(dlg->Navegador->toPlainText().trimmed(), QStringLiteral("Olá"));
    // The same dialog is used again, so a header hidden by the earlier call has to come back once
    // a title is given.
    dlg->Mostrar(QStringLiteral("<p>x</p>"), QStringLiteral("Histórico de versões"), QString());
    EXPECT_TRUE(dlg->pagMestre->header()->isVisibleTo(dlg.get()));

    // The exact message shows that the address was refused by its scheme, not that opening the
    // file failed.
    EXPECT_EQ(Erro([] { ExecutarConsultaWeb(QStringLiteral("file:///etc/passwd"), QString()); }),
              QStringLiteral("Endereço não permitido: file:///etc/passwd"));
    KyHttpTestPeer par;
    KyHttpTestPeer::Response r;
    // The accented letter is sent as UTF-8 bytes, so finding the word below also proves that the
    // page was decoded correctly.
    r.body = QStringLiteral("<html><body><h1>Relatório</h1></body></html>").toUtf8();
    par.setResponse(r);
    EXPECT_TRUE(BaixarPaginaWeb(par.baseUrl() + QStringLiteral("/rel")).contains(QStringLiteral("Relatório")));
}

class Permissoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dm();
        KyTestDb::instance().reset();
        // User 9702 is the profile (Tipo 'P') of both 9703 and 9704, but just 9704 has a
        // Permissoes row of its own. The third history row names user 9799, who is not inserted.
        Sql({QStringLiteral(
                 "INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, Perfil, Ativo) VALUES"
                 " (9701, 'Admin teste', 'ZZADM', 'U', 0, 1), (9702, 'Caixa', NULL, 'P', 0, 1),"
                 " (9703, 'Maria teste', 'ZZMAR', 'U', 9702, 1), (9704, 'Bloqueada', 'ZZBLO', 'U', 9702, 1)"),
             QStringLiteral("INSERT INTO Permissoes (IdUser, Modulo, ObjName, Bloqueio) VALUES"
                            " (9702, 'VRNQ', 'mniCadPessoa', 0), (9704, 'VRNQ', 'mniCadPessoa', 1)"),
             QStringLiteral(
                 "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao,"
                 " HoraOperacao, Usuario) VALUES"
                 " ('Inclusão', 'Permissoes', 9702, 'ObjName', 'mniCadPessoa', 10, CURRENT_DATE, '10:00', 9701),"
                 " ('Exclusão', 'Permissoes', 9703, 'ObjName', 'mniCadPessoa', 10, CURRENT_DATE, '10:05', 9701),"
                 " ('Inclusão', 'Permissoes', 9703, 'ObjName', 'mniTrocaSenha', 10, CURRENT_DATE, '10:06', 9799)")});
    }
    // Starts from the first row wherever the cursor was and keeps the query's order, so the
    // expected lists check the sorting too.
    static QStringList linhas(TKyZReadOnlyQuery& q, const char* a, const char* b)
    {
        QStringList l;
        for (q.First(); !q.Eof(); q.Next())
            l << q.FieldByName(a).AsString() + QLatin1Char('|') + q.FieldByName(b).AsString();
        return l;
    }
};

TEST_F(Permissoes, HistoricoPorUsuarioOuPerfilSemAlteradorExcluido)
{
    TFiltroHistoricoPermissao f;
    // Equal dates without a time select one whole day. The history rows take CURRENT_DATE from the
    // server, so its date and the test's clock must agree.
    f.DataInicial = f.DataFinal = TDateTime::now().datePart();
    // No filter: every row whose changer and changed rows exist (the one by user 9799 is not).
    auto todos = BuscarHistoricoPermissao(Dm().Connection, f);
    // The stored operation is put in the words of permissions: 'Inclusão' reads Habilitou and
    // 'Exclusão' reads Desabilitou.
    EXPECT_EQ(linhas(*todos, "UsuarioAlterado", "Operacao"),
              (QStringList{QStringLiteral("Caixa|Habilitou"), QStringLiteral("Maria teste|Desabilitou")}));
    // The user counts before the profile when both are given.
    f.Usuario_Id = 9703;
    f.Perfil_Id = 9702;
    auto usuario = BuscarHistoricoPermissao(Dm().Connection, f);
    EXPECT_EQ(linhas(*usuario, "UsuarioAlterado", "AlteradoPor"),
              QStringList{QStringLiteral("Maria teste|Admin teste")});
    // Clearing the user leaves the profile 9702 in force. The one mniTrocaSenha row was made by
    // the absent user 9799 on user 9703, so nothing may come back.
    f.Usuario_Id = 0;
    f.MenuAcao = QStringLiteral("mniTrocaSenha");
    EXPECT_EQ(BuscarHistoricoPermissao(Dm().Connection, f)->RecordCount(), 0);
}

TEST_F(Permissoes, RelatorioDoItemEDasAcoes)
{
    // The profile and the user blocked by its own row are listed; a user holding it through the
    // profile only is not.
    auto q = BuscarPermissoes(Dm().Connection, QStringLiteral("mniCadPessoa"));
    EXPECT_EQ(linhas(*q, "Nome", "IDUser"),
              (QStringList{QStringLiteral("Bloqueada|9704"), QStringLiteral("Caixa|9702")}));

    QMenuBar barra;
    QMenu* cad = barra.addMenu(QStringLiteral("&Catálogo"));
    cad->menuAction()->setObjectName(QStringLiteral("mnuCadastro"));
    QAction* pessoas = cad->addAction(QStringLiteral("&Pessoas"));
    pessoas->setObjectName(QStringLiteral("mniCadPessoa"));
    cad->addSeparator();
    // Without its ampersand the first item reads "Pessoas" too, so a search by text has two
    // candidates with different object names.
    QAction* outra = cad->addAction(QStringLiteral("Pessoas"));
    outra->setObjectName(QStringLiteral("mniOutra"));
    const auto menu = EntradasMenu(barra);
    ASSERT_EQ(menu.size(), 3u) << "the separator below the top level is left out";
    EXPECT_EQ(menu[0].Texto, QStringLiteral("Catálogo"));
    EXPECT_EQ(NomeDaEntrada(menu, QStringLiteral("Pessoas")), QStringLiteral("mniCadPessoa"))
        << "the first in menu order";

    const auto acoes = EntradasAcoes(Dm().ActionList.Actions());
    const auto categoria = std::find_if(acoes.begin(), acoes.end(), [](const TEntradaPermissao& e) {
        return e.Texto == QStringLiteral("Cadastro de pessoas");
    });
    ASSERT_NE(categoria, acoes.end());
    EXPECT_TRUE(categoria->Nome.isEmpty());
    // A category has a text but no name, and an empty name must not act as "no filter" and list
    // everybody.
    EXPECT_EQ(BuscarPermissoes(Dm().Connection, categoria->Nome)->RecordCount(), 0)
        << "a category entry matches no action";
}

} // namespace ferramentasTestes
