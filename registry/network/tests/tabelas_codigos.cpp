// The code tables offscreen on the real tables: the one-text editor over each of its eight tables
// (one window per title), the packaging quantity, the document types' validation and active flag,
// the printed-form codes the database keeps unique, and every opener registered by name.

#include "KyAppInit.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "uAbridores.h"
#include "uCadEmbalagem.h"
#include "uCadModeloImpresso.h"
#include "uCadSerieImpresso.h"
#include "uCadTabela.h"
#include "uCadTipoDocumento.h"
#include "uTabelasVeiculos.h"

#include "tabelas_apoio.h"

#include <algorithm>

namespace tabelasCodigos {

using namespace tabelas;

// Runs the code-table forms against the real tables: each test opens a form through its opener,
// types into dsMestre as a user would, and compares the messages, the dataset state and the stored
// rows. Table, field, title and label come from the TabelasCodigo list for the one-text editor, so
// one loop covers its tables, while the other forms have tests of their own. Forms stay open
// within a test, which lets the window counts be checked, and the fixture frees them afterwards. A
// refused Post leaves the row pending, so it is cancelled before the next step.
class Codigos : public Tabelas {};

TEST_F(Codigos, CadaTabelaDeUmTextoAbreGravaERecusaOTextoVazio)
{
    // Stops here if the list grows or shrinks, since the window count at the end expects the same
    // number.
    ASSERT_EQ(TabelasCodigo().size(), 8u);
    for (const TTabelaCodigo& t : TabelasCodigo()) {
        SCOPED_TRACE(t.Abridor);
        const QString titulo = QString::fromUtf8(t.Titulo);
        const QString rotulo = QString::fromUtf8(t.Rotulo);
        TFCadTabela* form = ExibirCadTabela(t);
        EXPECT_EQ(form->windowTitle(), titulo);
        EXPECT_EQ(form->pagMestre->title(), titulo);
        EXPECT_EQ(form->pagMestre->subtitle(), QString::fromUtf8(t.SubTitulo));
        EXPECT_EQ(form->HelpContext(), t.ContextoAjuda);
        EXPECT_TRUE(form->isVisible());

        Field& texto = form->dsMestre->FieldByName(QLatin1String(t.Campo));
        EXPECT_EQ(texto.DisplayLabel(), rotulo);
        EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Id")).DisplayLabel(), QStringLiteral("Código"));
        // A nonzero Largura gives a fixed display width of 75. With zero, the column's size is
        // used up to 255: a size of 60 shows as 60, and one of 500 as 255.
        if (t.Largura)
            EXPECT_EQ(texto.DisplayWidth(), 75);
        else
            EXPECT_EQ(texto.DisplayWidth(), std::min(texto.Size(), 255)) << "the column's own width";

        // Every row loads; a new one is written with its text and gets its key.
        const int antes = form->dsMestre->RecordCount();
        // The dataset must hold as many rows as the table, so a filter or a limit in the editor
        // would show here.
        EXPECT_EQ(antes, Contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t.Tabela))));
        form->dsMestre->Append();
        texto.setText(QStringLiteral("ZZ NOVO"));
        form->dsMestre->Post();
        EXPECT_GT(form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'ZZ NOVO'")
                             .arg(QLatin1String(t.Tabela), QLatin1String(t.Campo))),
                  1);

        // Nothing is typed, so the refusal must name the field by its label. After the cancel the
        // count is one above the start: the "ZZ NOVO" row and no trace of the empty one.
        form->dsMestre->Append();
        EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), MsgCampo(ResText::FieldRequired, rotulo));
        form->dsMestre->Cancel();
        EXPECT_EQ(form->dsMestre->RecordCount(), antes + 1);
    }
    // The loop closes nothing, so the eight titles must have left eight separate windows of the
    // same class.
    EXPECT_EQ(OpenForms(TFCadTabela::staticMetaObject).size(), 8);
}

TEST_F(Codigos, CadaTituloTemUmaJanelaSoTrazidaParaAFrente)
{
    TFCadTabela* regioes = ExibirCadTabelaRegiao();
    // Minimized so that the second call has something to restore, and not just a window to find.
    regioes->showMinimized();
    TFCadTabela* areas = ExibirCadTabelaArea();
    EXPECT_NE(areas, regioes);
    EXPECT_EQ(areas->windowTitle(), QStringLiteral("Área"));
    // The same pointer must come back: the title identifies the window, so asking for it again
    // creates no other. Four calls in this test leave two windows.
    EXPECT_EQ(ExibirCadTabelaRegiao(), regioes);
    EXPECT_FALSE(regioes->isMinimized()) << "restored when brought to the front";
    EXPECT_EQ(ExibirCadTabelaArea(), areas);
    EXPECT_EQ(OpenForms(TFCadTabela::staticMetaObject).size(), 2);
}

TEST_F(Codigos, EmbalagemComQuantidadeAcimaDeZeroEDivisivelAoNascer)
{
    TFCadEmbalagem* form = ExibirCadEmbalagem();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Embalagens"));
    struct Caso {
        const char* quantidade;
        bool aceita;
    };
    // Zero and the negative value lie on the refused side of the limit, and 1 is the smallest
    // whole quantity accepted.
    for (const Caso c : {Caso{"0", false}, Caso{"-3", false}, Caso{"1", true}}) {
        SCOPED_TRACE(c.quantidade);
        form->dsMestre->Append();
        // Checked straight after the Append, before anything is typed, so the 1 can only be the
        // new row's default.
        EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Divisivel")).AsInteger(), 1);
        form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("ZZ BLOCO"));
        form->dsMestre->FieldByName(QStringLiteral("Quantidade")).setText(QLatin1String(c.quantidade));
        // Only the Post is wrapped, because the quantity is judged there; typing "0" or "-3" is
        // not refused by itself.
        const auto erro = Erro([&] { form->dsMestre->Post(); });
        if (c.aceita) {
            EXPECT_EQ(erro, std::nullopt);
        } else {
            EXPECT_EQ(erro, QStringLiteral("Valor inválido no campo 'Quantidade'"));
            EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsInsert) << "the row stays in edit";
            form->dsMestre->Cancel();
        }
    }
    // Both refused attempts used the same description, and the stored quantity of 1 belongs to the
    // accepted row.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(Quantidade, '/', Divisivel) FROM Embalagem WHERE Descricao = 'ZZ BLOCO'")),
        QStringLiteral("1/1"));
}

TEST_F(Codigos, TipoDeDocumentoValidacaoPelaPosicaoNomeOuComecoEAtivoPrimeiro)
{
    // Guarantees at least one inactive type, without which the order check at the end could pass
    // with nothing to compare.
    KyTestDb::instance().exec(
        {QStringLiteral("INSERT INTO TipoDocumento (Descricao, Ativo) VALUES ('ZZ INATIVO', 0)")});
    TFCadTipoDocumento* form = ExibirCadTipoDocumento();
    ASSERT_NE(form->Grid->FindColumn(QStringLiteral("Validacao")), nullptr);
    EXPECT_EQ(form->Grid->FindColumn(QStringLiteral("Validacao"))->PickList(),
              (QStringList{QStringLiteral("Cheque"), QStringLiteral("Boleto")}));
    EXPECT_EQ(form->Grid->FindColumn(QStringLiteral("Ativo"))->PickList(),
              (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")}));

    form->dsMestre->Append();
    Field& ativo = form->dsMestre->FieldByName(QStringLiteral("Ativo"));
    Field& validacao = form->dsMestre->FieldByName(QStringLiteral("Validacao"));
    EXPECT_EQ(ativo.AsInteger(), 1);
    EXPECT_EQ(ativo.DisplayText(), QStringLiteral("Sim"));
    struct Caso {
        const char* digitado;
        const char* guardado; // nullptr: refused, the value before kept
    };
    // "b" and "CHE" match the start of an item in either case, "1" and "2" choose by position, and
    // "3" is past the two items. The order counts: "x" and "3" follow a valid "Cheque", which must
    // survive them, and the empty text comes last to clear the field.
    for (const Caso c : {Caso{"b", "Boleto"}, Caso{"2", "Boleto"}, Caso{"CHE", "Cheque"}, Caso{"1", "Cheque"},
                         Caso{"x", nullptr}, Caso{"3", nullptr}, Caso{"", ""}}) {
        SCOPED_TRACE(c.digitado);
        const QString antes = validacao.AsString();
        const auto erro = Erro([&] { validacao.setText(QString::fromUtf8(c.digitado)); });
        if (c.guardado) {
            EXPECT_EQ(erro, std::nullopt);
            EXPECT_EQ(validacao.AsString(), QString::fromUtf8(c.guardado));
        } else {
            EXPECT_EQ(erro, QStringLiteral("Valor inválido no campo 'Validação'"));
            EXPECT_EQ(validacao.AsString(), antes);
        }
    }
    // Clearing leaves the field null, which the text comparison in the loop could not tell from an
    // empty string.
    EXPECT_TRUE(validacao.IsNull());
    ativo.setText(QStringLiteral("N"));
    EXPECT_EQ(ativo.AsInteger(), 0);
    EXPECT_EQ(ativo.DisplayText(), QStringLiteral("Não"));
    EXPECT_EQ(Erro([&] { ativo.setText(QStringLiteral("talvez")); }),
              QStringLiteral("Valor inválido no campo 'Ativo?'"));
    ativo.setText(QStringLiteral("Sim"));
    form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("ZZ BOLETO"));
    // Three letters are typed, but the stored value must be the full "Boleto".
    validacao.setText(QStringLiteral("bol"));
    form->dsMestre->Post();
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(Validacao, '/', Ativo) FROM TipoDocumento WHERE Descricao = 'ZZ BOLETO'")),
        QStringLiteral("Boleto/1"));

    // Reopened, every active type comes before every inactive one.
    form->dsMestre->ReOpen();
    // Set at the first inactive row and never cleared. Active flags read as 1, 1, 0 pass, while 1,
    // 0, 1 fails at the third row, whose description is printed.
    bool inativoVisto = false;
    for (form->dsMestre->First(); !form->dsMestre->Eof(); form->dsMestre->Next()) {
        const bool ativoAgora = form->dsMestre->FieldByName(QStringLiteral("Ativo")).AsInteger() == 1;
        EXPECT_FALSE(ativoAgora && inativoVisto)
            << form->dsMestre->FieldByName(QStringLiteral("Descricao")).AsString().toStdString();
        inativoVisto = inativoVisto || !ativoAgora;
    }
    EXPECT_TRUE(inativoVisto);
}

TEST_F(Codigos, ModelosESeriesPorCodigoUnicoNoBanco)
{
    // The lambdas give both openers one signature returning the common form class, so a single
    // loop can drive the two screens.
    struct Caso {
        TFCadCodigoImpresso* (*abrir)();
        const char* titulo;
        const char* tabela;
    };
    const Caso casos[] = {
        {[]() -> TFCadCodigoImpresso* { return ExibirCadModeloImpresso(); }, "Modelos de impresso", "ModeloImpresso"},
        {[]() -> TFCadCodigoImpresso* { return ExibirCadSerieImpresso(); }, "Séries de impresso", "SerieImpresso"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        TFCadCodigoImpresso* form = c.abrir();
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.titulo));
        // The same code is posted twice with different descriptions: the first must be written and
        // the second refused. Only the presence of an error is checked, not its wording.
        for (const char* descricao : {"ZZ PRIMEIRO", "ZZ REPETIDO"}) {
            form->dsMestre->Append();
            form->dsMestre->FieldByName(QStringLiteral("Codigo")).setText(QStringLiteral("ZZ1"));
            form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QLatin1String(descricao));
            const auto erro = Erro([&] { form->dsMestre->Post(); });
            EXPECT_EQ(erro.has_value(), QLatin1String(descricao) == QLatin1String("ZZ REPETIDO")) << descricao;
        }
        EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsInsert) << "the refused row stays as it was";
        form->dsMestre->Cancel();
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Codigo = 'ZZ1'").arg(QLatin1String(c.tabela))),
                  1);
    }
}

// What the main menu's items and the searches' register buttons run.
TEST_F(Codigos, OsAbridoresRegistradosAbremSuasTelas)
{
    // Has to run before the openers are looked up by name, because the shared check stops at the
    // first name that has none.
    RegistrarTabelasVeiculos();
    std::vector<std::pair<QString, QString>> esperados;
    // The one-text tables add their own names and titles, so a table added to the list is covered
    // here without another entry.
    for (const TTabelaCodigo& t : TabelasCodigo())
        esperados.emplace_back(QString::fromLatin1(t.Abridor), QString::fromUtf8(t.Titulo));
    for (const auto& [abridor, titulo] : {std::pair{"ExibirCadEmbalagem", "Embalagens"},
                                          {"ExibirCadTipoDocumento", "Tipos de documentos"},
                                          {"ExibirCadModeloImpresso", "Modelos de impresso"},
                                          {"ExibirCadSerieImpresso", "Séries de impresso"},
                                          {"ExibirCadTipoVeiculo", "Tipos de veículos"},
                                          {"ExibirCadVeiculo", "Veículos"}})
        esperados.emplace_back(QString::fromLatin1(abridor), QString::fromUtf8(titulo));
    AbridoresAbremSuasTelas(esperados);
}

} // namespace tabelasCodigos
