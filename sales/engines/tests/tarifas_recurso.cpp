// The line resources query over the real tables: every resource read on opening, the parameters
// as a table of cases and their refusals, a resource written and refused through the resource
// dialog, and the bulk changes of the listed resources only, all or none.

#include "DBGrid.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "uAbridores.h"
#include "uCadastrosTarifa.h"
#include "uConsRecursoLinha.h"
#include "uLinhaRecursoDlg.h"

#include "tarifas_recurso_apoio.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace recursoTestes {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using kyforms::Processar;
using tarifasApoio::kSenha;
using tarifasApoio::ResponderSenha;

class Recursos : public tarifasApoio::TarifasTeste {
protected:
    void SetUp() override
    {
        // The base goes first: the resources below refer to lines and sections that this method
        // does not insert.
        TarifasTeste::SetUp();
        // 9661 and 9662 on line 09661 (the second inactive), 9663 with the first one's sections on
        // line 09662.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO LinhaRecurso (Id, Linha_Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                           " Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque, Ativo, TipoTarifa) VALUES"
                           " (9661, 9661, 9661, 9662, 9663, 9664, 1, 'Cheia'),"
                           " (9662, 9661, 9662, 9663, 9661, 9664, 0, 'Cheia'),"
                           " (9663, 9662, 9661, 9662, 9663, 9664, 1, 'Cheia')"),
        });
    }

    // The ids the grid lists, in ascending order.
    static QString Listados(TFConsRecursoLinha* form)
    {
        // Reads the rows of the view by position, which leaves the current record alone. An empty
        // list gives an empty string.
        QStringList ids;
        TKyZDataSet* ds = form->dsRecurso;
        const Field& id = ds->FieldByName("Id");
        for (int r = 0; r < ds->ViewRowCount(); ++r)
            ids << ds->ViewValue(r, id).toString();
        // This sorts text, not numbers. It gives ascending ids only while they all have four
        // digits: 10000 would come before 9661.
        std::sort(ids.begin(), ids.end());
        return ids.join(QLatin1Char('|'));
    }

    // Back on the parameters, all of them cleared, then the ones given typed.
    static void Parametros(TFConsRecursoLinha* form, const std::vector<std::pair<const char*, const char*>>& valores)
    {
        // The parameters are cleared one by one before the new ones are typed, so nothing from an
        // earlier case narrows the next query. The situation goes back to Ambos, which lets both
        // active and inactive resources through.
        form->Assistente->setActivePage(form->pagMestre);
        DataSet& p = *form->cdsParametros;
        p.EnsureEditing();
        for (const char* campo :
             {"Linha_Codigo", "Origem_Codigo", "Destino_Codigo", "Embarque_Codigo", "Desembarque_Codigo", "IdRecurso"})
            p.FieldByName(campo).setText(QString());
        p.FieldByName("Situacao").setAsString(QStringLiteral("Ambos"));
        // Typed as text in the order given, so each value passes through the field's own look-up
        // and a code that is refused raises here.
        for (const auto& [campo, valor] : valores)
            p.FieldByName(campo).setText(QString::fromUtf8(valor));
    }

    // One column of the whole table in id order, joined by bars. Rows that the form does not list
    // are included, which is how the tests see that those were left alone.
    static QString Coluna(const char* coluna)
    {
        // A column name cannot be a bound parameter, so it is put into the SQL text. Callers pass
        // literals.
        return Lista(QStringLiteral("SELECT %1 FROM LinhaRecurso ORDER BY Id").arg(QLatin1String(coluna)));
    }

    // The resource dialog's code edits given these codes (line first, then the four roles).
    static void Digitar(TFLinhaRecursoDlg* dlg, const QStringList& codigos)
    {
        // The edits are found by names built from the role, so the order of the roles here is the
        // order of the codes. A list that is too short gives empty text for the missing ones.
        int i = 0;
        for (const char* papel : {"Linha", "Origem", "Destino", "Embarque", "Desembarque"})
            dlg->findChild<TKyDBComboEdit*>(QStringLiteral("edt%1_Codigo").arg(QLatin1String(papel)))
                ->setText(codigos.value(i++));
    }
};

TEST_F(Recursos, AbreComTodosEListaOsDosParametros)
{
    kyforms::Mensagens m;
    TFConsRecursoLinha* form = ExibirConsRecursoLinha();
    // Opening the form runs the query with no parameter typed, and the inactive 9662 is listed
    // too.
    EXPECT_EQ(Listados(form), QStringLiteral("9661|9662|9663"));
    TKyZDataSet* ds = form->dsRecurso;
    // The row is located by id, so the checks do not depend on the order of the list.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(9661)));
    QStringList mostrados;
    for (const char* campo :
         {"Linha_Codigo", "Linha_Descricao", "OrigemCodigoNome", "DestinoCodigoNome", "EmbarqueCodigoNome",
          "DesembarqueCodigoNome", "OrigemDestino", "EmbarqueDesembarque", "TipoTarifa", "Ativo"})
        mostrados << ds->FieldByName(campo).DisplayText();
    // These are display texts: the line code has five digits, each section is its code and name,
    // the two journeys are pairs of names, and the stored 1 appears as Sim.
    EXPECT_EQ(mostrados,
              (QStringList{"09661", "ZZ ORIGEM x ZZ DESTINO", "9661 - ZZ ORIGEM", "9662 - ZZ DESTINO", "9663 - ZZ MEIO",
                           "9664 - ZZ FIM", "ZZ ORIGEM x ZZ DESTINO", "ZZ MEIO x ZZ FIM", "Cheia", "Sim"}));

    // The parameters to type and the ids they must list; an empty string means that nothing is
    // found.
    struct Caso {
        std::vector<std::pair<const char*, const char*>> parametros;
        const char* listados;
    };
    const Caso casos[] = {
        {{}, "9661|9662|9663"},
        {{{"Linha_Codigo", "9661"}}, "9661|9662"},
        {{{"Origem_Codigo", "9661"}}, "9661|9663"},
        {{{"Embarque_Codigo", "9661"}}, "9662"},
        {{{"Destino_Codigo", "9662"}, {"Desembarque_Codigo", "9664"}}, "9661|9663"},
        {{{"Situacao", "Desativado"}}, "9662"},
        {{{"Situacao", "Ativado"}, {"Linha_Codigo", "09662"}}, "9663"},
        {{{"IdRecurso", " 9662 "}}, "9662"},
        {{{"Linha_Codigo", "9662"}, {"Origem_Codigo", "9662"}}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.listados);
        Parametros(form, c.parametros);
        // Drops the messages of earlier cases, so the check below sees only those of this query.
        m.textos.clear();
        form->Assistente->setActivePage(form->pagRecurso);
        // The page changes even when nothing is found. An empty result brings a message, not a
        // refusal.
        EXPECT_EQ(form->Assistente->activePage(), form->pagRecurso);
        EXPECT_EQ(Listados(form), QLatin1String(c.listados));
        EXPECT_EQ(m.textos, *c.listados ? QStringList() : QStringList{QStringLiteral("Nenhum registro encontrado.")});
    }
}

TEST_F(Recursos, ParametrosRecusados)
{
    TFConsRecursoLinha* form = ExibirConsRecursoLinha();
    // Lets the window finish showing, since the focus is checked below.
    QApplication::processEvents();
    for (const auto& [papel, outro] : {std::pair{"Origem", "Destino"}, {"Embarque", "Desembarque"}}) {
        SCOPED_TRACE(papel);
        // The pair passed on holds bare pointers, so the joined names are kept in variables that
        // outlive the call.
        const QByteArray um = QByteArray(papel) + "_Codigo";
        const QByteArray dois = QByteArray(outro) + "_Codigo";
        Parametros(form, {{um.constData(), "9662"}, {dois.constData(), "9662"}});
        // The check runs on leaving the parameters. It raises, so the page does not change, and
        // the focus goes to the first field of the offending pair.
        EXPECT_EQ(Erro([&] { form->Assistente->setActivePage(form->pagRecurso); }),
                  QStringLiteral("'%1' e '%2' não podem ser iguais.").arg(QLatin1String(papel), QLatin1String(outro)));
        EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
        EXPECT_EQ(QApplication::focusWidget(),
                  form->findChild<TKyDBComboEdit*>(QStringLiteral("edt") + QLatin1String(um))->Editor());
    }

    // A typed line or resource id that is not there is refused; a section that is not there only
    // shows no name.
    Parametros(form, {});
    DataSet& p = *form->cdsParametros;
    EXPECT_EQ(Erro([&] { p.FieldByName("Linha_Codigo").setText(QStringLiteral("9699")); }),
              QStringLiteral("Linha não cadastrada ou indisponível: 09699"));
    // Text that is no number gets the same refusal as an id that does not exist.
    for (const char* id : {"99999", "abc"})
        EXPECT_EQ(Erro([&] { p.FieldByName("IdRecurso").setText(QLatin1String(id)); }),
                  QStringLiteral("Recurso da linha não cadastrada ou indisponível: ") + QLatin1String(id));
    // A good section comes first, so that the unknown one after it must clear a name that was
    // really there.
    p.FieldByName("Origem_Codigo").setText(QStringLiteral("9662"));
    EXPECT_EQ(p.FieldByName("Origem_Nome").AsString(), QStringLiteral("ZZ DESTINO"));
    p.FieldByName("Origem_Codigo").setText(QStringLiteral("99"));
    // Section codes are padded to four digits, line codes to five. The unknown 99 stays in the
    // field as 0099.
    EXPECT_EQ(p.FieldByName("Origem_Codigo").AsString(), QStringLiteral("0099"));
    EXPECT_EQ(p.FieldByName("Origem_Nome").AsString(), QString());
    // The refused line code left no trace: the field is as empty as Parametros made it.
    EXPECT_EQ(p.FieldByName("Linha_Codigo").AsString(), QString());
}

TEST_F(Recursos, NovoEAlteradoPeloDialogoComAsRecusas)
{
    kyforms::Mensagens m;
    TFConsRecursoLinha* form = ExibirConsRecursoLinha();
    form->Assistente->setActivePage(form->pagRecurso);
    TKyZDataSet* ds = form->dsRecurso;

    // A new one starts with nothing filled. The reverse of the other line's resource is refused and
    // the dialog stays open; then another journey is written.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFLinhaRecursoDlg*>(w);
        // A failed assertion here leaves only the handler, not the test.
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->findChild<TKyDBComboEdit*>(QStringLiteral("edtLinha_Codigo"))->isEnabled());
        EXPECT_TRUE(ds->FieldByName("Linha_Codigo").IsNull());
        // Resource 9663 sells 9661 to 9662, boarding at 9663 and alighting at 9664. Both pairs are
        // swapped here on the same line, and that already counts as a duplicate.
        Digitar(dlg, {"09662", "9662", "9661", "9664", "9663"});
        dlg->setModalResult(mrOk);
        // The refusal happens while events are processed, with the dialog still running, so it can
        // be checked from inside the handler.
        Processar();
        EXPECT_EQ(m.erros, QStringList{QStringLiteral("Registro duplicado.")});
        EXPECT_TRUE(dlg->isVisible());
        // The codes are replaced in the same dialog, and the second OK is the one that closes it.
        Digitar(dlg, {"09662", "9663", "9664", "9661", "9662"});
        dlg->setModalResult(mrOk);
    });
    // The click runs the dialog and comes back only when it is closed. The handler therefore has
    // to be set beforehand.
    form->navRecurso->Button(nbsInsert)->Click();
    Processar();
    // Origin 9663 appears in no other resource of this line, so the count can only be the row just
    // written.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LinhaRecurso WHERE Linha_Id = 9662 AND"
                                    " Seccionamento_Id_Origem = 9663 AND Seccionamento_Id_Desembarque = 9662")),
              1);
    // The list already holds the new row, without the test asking for a refresh.
    EXPECT_EQ(ds->RecordCount(), 4);

    // A journey sold as itself is refused; cancelled, nothing is written.
    m.erros.clear();
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFLinhaRecursoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // Origin and boarding are both 9661, destination and alighting both 9664, so the journey
        // travelled would be the very one sold.
        Digitar(dlg, {"09661", "9661", "9664", "9661", "9664"});
        dlg->setModalResult(mrOk);
        Processar();
        EXPECT_EQ(m.erros, QStringList{QStringLiteral("Itinerários inválidos para recurso.")});
        dlg->setModalResult(mrCancel);
    });
    form->navRecurso->Button(nbsInsert)->Click();
    Processar();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LinhaRecurso")), 4);
    // Cancelling also ends the insertion in the dataset, leaving no pending row behind.
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);

    // An existing one: the dialog changes its fare type, typed as a prefix.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(9661)));
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFLinhaRecursoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // When a resource is edited the origin is locked, unlike the line's code when a new one is
        // inserted.
        EXPECT_FALSE(dlg->findChild<TKyDBComboEdit*>(QStringLiteral("edtOrigem_Codigo"))->isEnabled());
        // The single letter is completed to Líquida by the field.
        ds->FieldByName("TipoTarifa").setText(QStringLiteral("l"));
        dlg->setModalResult(mrOk);
    });
    form->navRecurso->Button(nbsEdit)->Click();
    Processar();
    // Only 9661 changed. The resource added above has Cheia although no fare type was typed for
    // it.
    EXPECT_EQ(Coluna("TipoTarifa"), QStringLiteral("Líquida|Cheia|Cheia|Cheia"));
}

TEST_F(Recursos, AlteracoesEmLoteSoDosListadosTodasOuNenhuma)
{
    kyforms::Mensagens m(mrYes);
    TFConsRecursoLinha* form = ExibirConsRecursoLinha();
    Parametros(form, {{"Linha_Codigo", "9661"}});
    form->Assistente->setActivePage(form->pagRecurso);
    ASSERT_EQ(Listados(form), QStringLiteral("9661|9662"));
    // The highest audit id before any change, or 0 when there is none. The query below counts only
    // what comes after it, so older audit rows do not disturb the result.
    const int historico = Contar(QStringLiteral("SELECT IFNULL(MAX(Id), 0) FROM Historico.Historico"));
    const auto auditados = [historico] {
        return Lista(QStringLiteral("SELECT CONCAT(Chave, '=', Valor) FROM Historico.Historico WHERE Id > :Id"
                                    " AND Entidade = 'LinhaRecurso' AND Atributo = 'Ativo' ORDER BY Chave"),
                     {{"Id", historico}});
    };

    // The first attempt is not given kSenha, and the column stays as seeded.
    ResponderSenha(QString());
    form->navRecursoDesativar->click();
    Processar();
    EXPECT_EQ(Coluna("Ativo"), QStringLiteral("1|0|1"));

    // Each row of the list, none other, and an audit row only where the value changed.
    ResponderSenha(kSenha);
    form->navRecursoDesativar->click();
    Processar();
    EXPECT_EQ(Coluna("Ativo"), QStringLiteral("0|0|1"));
    // Resource 9662 was already 0, so it is in the list but gets no audit row.
    EXPECT_EQ(auditados(), QStringLiteral("9661=0"));
    EXPECT_EQ(form->dsRecurso->FieldByName("Ativo").DisplayText(), QStringLiteral("Não"));

    // Two dialogs follow one another here. The answer to the password is prepared inside the first
    // one, before its OK is clicked, because the prompt comes up as a result of that click.
    whenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Tipo de tarifa"));
        ResponderSenha(kSenha, w);
        // The second option is Líquida, as the column shows afterwards.
        w->findChildren<QRadioButton*>().value(1)->click();
        w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    form->navRecursoTipoTarifa->click();
    Processar();
    EXPECT_EQ(Coluna("TipoTarifa"), QStringLiteral("Líquida|Líquida|Cheia"));

    // A listed row that has become a duplicate stops the change of them all.
    KyExecSQL(
        kyforms::DmDeTeste().Connection,
        QStringLiteral("INSERT INTO LinhaRecurso (Id, Linha_Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                       " Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque, Ativo) VALUES"
                       " (9664, 9661, 9662, 9661, 9664, 9663, 0)"));
    // Row 9664 was inserted straight into the table, past the checks of the dialog, so the list
    // has to be read again to include it. It swaps both pairs of 9661 on the same line, which
    // makes the two duplicates.
    form->dsRecurso->RefreshAll();
    ASSERT_EQ(Listados(form), QStringLiteral("9661|9662|9664"));
    m.erros.clear();
    ResponderSenha(kSenha);
    form->navRecursoAtivar->click();
    Processar();
    EXPECT_EQ(m.erros, QStringList{QStringLiteral("Registro duplicado.")});
    // Resource 9662 has no duplicate, yet it stays at 0 as well: one refused row undoes the whole
    // change. The single 1 is 9663, which is not listed.
    EXPECT_EQ(Coluna("Ativo"), QStringLiteral("0|0|1|0"));
    // After the failure the dataset is out of edit mode and its Tag is back at 0, not left halfway
    // through the change.
    EXPECT_EQ(form->dsRecurso->Tag, 0);
    EXPECT_EQ(form->dsRecurso->State(), TDataSetState::dsBrowse);
}

TEST_F(Recursos, AbridorEExportacao)
{
    // The openers must be registered before one is looked up by name.
    RegistrarCadastrosTarifa();
    Abridor(QStringLiteral("ExibirConsRecursoLinha"))();
    auto* form = FindForm<TFConsRecursoLinha>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Recursos"));
    form->Assistente->setActivePage(form->pagRecurso);

    // Separators are written as a dash, so the comparison covers the grouping and the order of the
    // menu as well as its texts.
    QStringList itens;
    for (QAction* a : form->popRecurso->actions())
        itens << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(itens, (QStringList{"Copiar a célula selecionada", "Copiar o registro corrente",
                                  "Copiar todos os registros", "Contar registros", "-", "Exportar"}));
    // The folder and the exported file in it are removed when this variable goes out of scope.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("recursos.txt"));
    whenModal([arquivo](QWidget* w) {
        auto* escolha = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(escolha, nullptr);
        EXPECT_EQ(escolha->windowTitle(), QStringLiteral("Exportar dados"));
        escolha->selectFile(arquivo);
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(escolha, "accept");
    });
    form->mniExportar->trigger();
    Processar();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // Trimming removes a carriage return that may be left after splitting on the line feed.
    EXPECT_EQ(QString::fromUtf8(linhas.value(0)).trimmed(),
              QStringLiteral("Id\tCód. linha\tOrigem\tDestino\tEmbarque\tDesembarque\tTipo de tarifa\tAtivo?\t"
                             "Última alteração"));
    // The header, the three resources and the empty piece after the last line feed make five.
    EXPECT_EQ(linhas.size(), 5);
}

} // namespace recursoTestes
