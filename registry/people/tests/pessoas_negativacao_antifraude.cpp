// The anti-fraud list over the real tables (the list's kind shown and chosen as "Branca" and
// "Negra", the client field, an entry of another user taken over) and how users reach both lists:
// the main menu's item of the anti-fraud list and the person registry's pop-up item of the
// negative listing, offered while its opener is registered.

#include "KyDBCtrls.h"
#include "uAbridores.h"
#include "uCadPessoa.h"
#include "uMenuPrincipal.h"
#include "uNegativacao.h"
#include "uPessoaAntifraude.h"

#include "negativacao_apoio.h"

#include <QComboBox>
#include <QMenu>

namespace negativacaoTestes {

namespace {

// Adds clean-up to the shared client-list fixture. Both openers go back to empty after a test, so
// one that registers them, as the menu test does, leaves nothing behind for the tests that follow.
class Antifraude : public ListasClientes {
protected:
    void TearDown() override
    {
        // An empty opener counts as none: the menu test makes the same call to get the pop-up item
        // hidden.
        RegistrarAbridor(QStringLiteral("ExibirNegativacao"), {});
        RegistrarAbridor(QStringLiteral("ExibirPessoaAntifraude"), {});
        ListasClientes::TearDown();
    }
};

} // namespace

// Walks a new entry from the defaults to the stored row: the kind starts as "Branca", is switched
// in the combo box, the client is typed by id, and the table is read back with plain SQL.
TEST_F(Antifraude, NovaEntradaBrancaOuNegraDeUmCliente)
{
    TFPessoaAntifraude* form = ExibirPessoaAntifraude();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Antifraude"));
    EXPECT_EQ(form->dsMestre->RecordCount(), 0) << "opens empty";
    TKyZDataSet& ds = *form->dsMestre;
    form->navMestreNovo->click();
    ASSERT_EQ(ds.State(), TDataSetState::dsInsert);
    auto* tipo = form->findChild<TKyDBComboBox*>(QStringLiteral("cbxTipoLista"));
    ASSERT_NE(tipo, nullptr);
    EXPECT_EQ(tipo->Items(), (QStringList{QStringLiteral("Branca"), QStringLiteral("Negra")}));
    // The field holds a number and the combo box shows its name: 1 is "Branca" and 2 is "Negra",
    // so the stored value is one more than the item's index.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TipoLista")).AsInteger(), 1);
    EXPECT_EQ(tipo->Text(), QStringLiteral("Branca"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Usuario_Login")).AsString(), QStringLiteral("ZZNEG"));

    // Qt emits activated only for a user's pick, not for setCurrentIndex, so the test emits it by
    // hand to have the change treated as typed.
    tipo->ComboBox()->setCurrentIndex(1);
    emit tipo->ComboBox()->activated(1);

    // An unknown id is refused while it is typed, before any Post, and the insertion survives it:
    // the next line types a good id into the same row.
    EXPECT_EQ(lugares::Erro([&] { ds.FieldByName(QStringLiteral("Pessoa_Id")).setText(QStringLiteral("9973")); }),
              QStringLiteral("Pessoa não cadastrada ou indisponível: 9973"));
    ds.FieldByName(QStringLiteral("Pessoa_Id")).setText(QStringLiteral("9972"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Pessoa_Nome")).AsString(), QStringLiteral("ZZNEG EMPRESA CLIENTE LTDA"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CPF_CNPJ")).AsString(), QStringLiteral("47.382.165/0001-39"));
    ds.Post();
    // The text reads client 9972, kind 2 ("Negra"), logged-in user 9971, and 1 for today's date.
    // CONCAT_WS skips nulls, so a column left null would shorten the text and fail the comparison.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT_WS('|', Pessoa_Id, TipoLista, Usuario_Id,"
                                            " DataOperacao = CURDATE()) FROM PessoaAntifraude WHERE Pessoa_Id = 9972")),
              QStringLiteral("9972|2|9971|1"));
    EXPECT_EQ(tipo->Text(), QStringLiteral("Negra"));
}

// The first Alterar on another user's entry saves it under the logged-in user and leaves it out of
// edit; the second one edits it.
TEST_F(Antifraude, AlterarEntradaDeOutroUsuarioAAssumePrimeiro)
{
    // Written with SQL because the form would store the logged-in user; here the owner has to be
    // 9972, shown as ZZOUTRO.
    KyExecSQL(
        lugares::Dm().Connection,
        QStringLiteral("INSERT INTO PessoaAntifraude (Pessoa_Id, DataOperacao, HoraOperacao, Usuario_Id, TipoLista,"
                       " Obs) VALUES (9971, '2024-01-02', '10:00:00', 9972, 2, 'ZZ CARTÃO RECUSADO')"));
    const int id = int(lugares::Dm().Connection.LastInsertId());
    TFPessoaAntifraude* form = ExibirPessoaAntifraude();
    // The form opens with no rows, so the entry has to be filtered in by its id before Alterar has
    // anything to act on.
    form->Filtrar(form->dsMestre, QStringLiteral("PessoaAntifraude.Id = ") + QString::number(id));
    TKyZDataSet& ds = *form->dsMestre;
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Usuario_Login")).AsString(), QStringLiteral("ZZOUTRO"));
    EXPECT_EQ(form->findChild<TKyDBComboBox*>(QStringLiteral("cbxTipoLista"))->Text(), QStringLiteral("Negra"));

    form->navMestreAlterar->click();
    lugares::Processar();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Usuario_Login")).AsString(), QStringLiteral("ZZNEG"));
    // The takeover changes the owner from 9972 to 9971 and keeps the kind and the note.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT_WS('|', Usuario_Id, TipoLista, Obs) FROM PessoaAntifraude"
                                            " WHERE Id = ")
                             + QString::number(id)),
              QStringLiteral("9971|2|ZZ CARTÃO RECUSADO"));
    // The change of owner is also written to the history, once: a second row would make
    // GROUP_CONCAT return "9971,9971".
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT GROUP_CONCAT(Valor) FROM Historico.Historico WHERE Entidade ="
                                            " 'PessoaAntifraude' AND Atributo = 'Usuario_Id' AND Chave = ")
                             + QString::number(id)),
              QStringLiteral("9971"));

    form->navMestreAlterar->click();
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    // The field's text is the kind's name, which is turned back into its number: "Branca" is
    // stored as 1.
    ds.FieldByName(QStringLiteral("TipoLista")).setText(QStringLiteral("Branca"));
    ds.Post();
    EXPECT_EQ(
        lugares::Contar(QStringLiteral("SELECT TipoLista FROM PessoaAntifraude WHERE Id = ") + QString::number(id)), 1);
}

// "Localizar" of both lists shows the entry picked; the client's search button on another user's
// entry takes it over and then edits it.
TEST_F(Antifraude, LocalizarEBuscaDoCliente)
{
    // Has to be a named local: an unnamed temporary would be destroyed at the end of this line,
    // not at the end of the test.
    const lugares::AjustesBuscaTemporarios ajustesBusca;
    const int listagem = Listagem(kEmpresa, "2024-02-01", "09:00", 0);
    KyExecSQL(
        lugares::Dm().Connection,
        QStringLiteral("INSERT INTO PessoaAntifraude (Pessoa_Id, DataOperacao, HoraOperacao, Usuario_Id, TipoLista)"
                       " VALUES (9972, '2024-01-02', '10:00:00', 9972, 1)"));
    const int entrada = int(lugares::Dm().Connection.LastInsertId());

    TFNegativacao* negativacao = ExibirNegativacao();
    // The choice is prepared before the click, since the search it answers is opened by that
    // click.
    lugares::EscolherNaBusca(QStringLiteral("ZZNEG EMPRESA"));
    negativacao->navMestreLocalizar->click();
    lugares::Processar();
    ASSERT_EQ(negativacao->dsMestre->RecordCount(), 1);
    EXPECT_EQ(negativacao->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), listagem);

    TFPessoaAntifraude* form = ExibirPessoaAntifraude();
    lugares::EscolherNaBusca(QStringLiteral("ZZNEG EMPRESA"));
    form->navMestreLocalizar->click();
    lugares::Processar();
    TKyZDataSet& ds = *form->dsMestre;
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Id")).AsInteger(), entrada);

    lugares::EscolherNaBusca(QStringLiteral("ZZNEG CLIENTE UM"));
    form->findChild<TKyDBComboEdit*>(QStringLiteral("edtPessoa_Id"))->ButtonClick();
    lugares::Processar();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Pessoa_Id")).AsInteger(), kCliente);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CPF_CNPJ")).AsString(), QStringLiteral("197.304.615-62"));
    ds.Post();
    // The two numbers are equal but mean different things: the first is the client just picked,
    // the second the user who took the entry over from 9972.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT_WS('|', Pessoa_Id, Usuario_Id) FROM PessoaAntifraude"
                                            " WHERE Id = ")
                             + QString::number(entrada)),
              QStringLiteral("9971|9971"));
}

// The main menu's item opens the anti-fraud list by the name registered; the negative listing has
// no menu item and is offered from the pop-up menu of "Pessoas" only while its opener is there.
TEST_F(Antifraude, MenuPrincipalEMenuDePessoas)
{
    KyTestDb::instance().exec(
        {QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('ApiOrvitaAccount_Enabled', 'N'),"
                        " ('HabilitarIntermediacao', 'N')")});
    // Emptied before the registry opens, so the item starts hidden whatever was registered
    // earlier.
    RegistrarAbridor(QStringLiteral("ExibirNegativacao"), {});
    TFCadPessoa* pessoas = ExibirCadPessoa();
    auto* item = pessoas->popMestre->findChild<QAction*>(QStringLiteral("mniNegativacao"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Negativação"));
    // Joined by "or" under EXPECT_FALSE, so the item must be both hidden and disabled.
    EXPECT_FALSE(item->isVisible() || item->isEnabled());

    // The registry is already open here, so the item has to follow the registration without the
    // form being opened again.
    RegistrarNegativacaoAntifraude();
    EXPECT_TRUE(item->isVisible() && item->isEnabled());
    item->trigger();
    lugares::Processar();
    EXPECT_NE(FindForm<TFNegativacao>(), nullptr);

    QString comando;
    bool negativacaoNoMenu = false;
    // Runs through the whole menu without stopping at the match, because it must also show that no
    // item carries the negative listing's command.
    for (const TItemMenuPrincipal& i : ItensMenuPrincipal()) {
        if (QString::fromUtf8(i.nome) == QStringLiteral("mniCadAntifraude"))
            comando = QString::fromUtf8(i.comando);
        negativacaoNoMenu = negativacaoNoMenu || QString::fromUtf8(i.comando) == QStringLiteral("ExibirNegativacao");
    }
    EXPECT_FALSE(negativacaoNoMenu);
    ASSERT_EQ(comando, QStringLiteral("ExibirPessoaAntifraude"));
    ASSERT_TRUE(bool(Abridor(comando)));
    Abridor(comando)();
    EXPECT_NE(FindForm<TFPessoaAntifraude>(), nullptr);
}

} // namespace negativacaoTestes
