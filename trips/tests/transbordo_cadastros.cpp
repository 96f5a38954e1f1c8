// The transshipment reasons and groups of reasons offscreen on the real tables: a reason with its
// classifications written and audited, found again by "Localizar" even when inactive, and gone
// with them; the group's items picked from the active reasons only, the first one starting the
// item of an empty group.

#include "KyDBGrid.h"
#include "KyFormTest.h"
#include "uCadGrupoMotivoBaldeacao.h"
#include "uCadMotivoBaldeacao.h"

#include "transbordo_apoio.h"

namespace transbordo {
namespace {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class Cadastros : public TransbordoTeste {};

// Follows one reason through its whole life: defaults, insertion and audit, classifications on the
// second page, search, and deletion.
TEST_F(Cadastros, MotivoComClassificacoes)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    TFCadMotivoBaldeacao* f = ExibirCadMotivoBaldeacao();
    TKyZDataSet& m = *f->dsMestre;
    EXPECT_TRUE(m.Active());
    EXPECT_TRUE(m.IsEmpty()) << "the screen opens without reasons";

    // The values are read before anything is typed, so they are the defaults of a new row: active,
    // and not maintenance.
    m.Append();
    EXPECT_EQ(m.FieldByName("Ativo").DisplayText() + QLatin1Char('/') + m.FieldByName("eManutencao").DisplayText(),
              QStringLiteral("Sim/Não"));
    // The yes/no fields take the words in capitals and are stored as numbers, NÃO as 0 and SIM as
    // 1. Both differ from the defaults, so the typed values must have been written.
    m.FieldByName("Descricao").setText(QStringLiteral("PANE ELÉTRICA"));
    m.FieldByName("Ativo").setText(QStringLiteral("NÃO"));
    m.FieldByName("eManutencao").setText(QStringLiteral("SIM"));
    m.Post();
    // Read after the Post, when the row has its key. The audit and classification queries below
    // depend on it.
    const int id = m.FieldByName("Id").AsInteger();
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Descricao, ' ', Ativo, ' ', eManutencao) FROM MotivoBaldeacao")),
              QStringLiteral("PANE ELÉTRICA 0 1"));
    // The audit holds one row for each attribute, and Lista joins rows with a bar. The three
    // fields typed above are the three names expected.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Atributo FROM Historico.Historico WHERE Entidade = 'MotivoBaldeacao'"
                                   " AND Operacao = 'Inclusao' AND Chave = :I ORDER BY Atributo"),
                    {{"I", id}}),
              QStringLiteral("Ativo|Descricao|eManutencao"));

    // Entering this page opens the classifications, which the appends below need, and leaving it
    // closes them again.
    f->Assistente->setActivePage(f->pagClassificacoes);
    ASSERT_EQ(f->Assistente->activePage(), f->pagClassificacoes);
    EXPECT_EQ(f->grdSubTipo->CharCase(), ecUpperCase);
    for (const char* d : {"FUSÍVEL", "ALTERNADOR"}) {
        f->dsSubTipo->Append();
        f->dsSubTipo->FieldByName("Descricao").setText(QString::fromUtf8(d));
        f->dsSubTipo->Post();
    }
    f->Assistente->setActivePage(f->pagMestre);
    EXPECT_FALSE(f->dsSubTipo->Active()) << "closed on leaving its page";
    EXPECT_EQ(Lista(QStringLiteral("SELECT Descricao FROM MotivoBaldeacaoSubTipo WHERE MotivoBaldeacao_Id = :I"
                                   " ORDER BY Descricao"),
                    {{"I", id}}),
              QStringLiteral("ALTERNADOR|FUSÍVEL"));

    // "Localizar" finds the inactive reason too.
    m.Close();
    // Reopened so that the row counted below is the one the search brought. The answer to the
    // search is set before the click, because the search runs within it.
    m.Open();
    kyforms::EscolherNaBusca(QStringLiteral("PANE"));
    f->navMestreLocalizarClick();
    ASSERT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(m.FieldByName("Ativo").DisplayText(), QStringLiteral("Não"));

    // The classifications' dataset is closed by now, yet their rows must go along with the reason.
    m.Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM MotivoBaldeacao")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM MotivoBaldeacaoSubTipo")), 0);
}

TEST_F(Cadastros, GrupoComMotivosAtivos)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    // One active and one inactive reason, so that the same search can be tried with each.
    Exec(QStringLiteral("INSERT INTO MotivoBaldeacao (Id, Descricao, Ativo) VALUES (1, 'PANE MECÂNICA', 1),"
                        " (2, 'ZZ INATIVO', 0)"));
    Exec(QStringLiteral("INSERT INTO GrupoMotivoBaldeacao (Id, Descricao) VALUES (1, 'MECÂNICOS'), (2, 'OUTROS')"));
    TFCadGrupoMotivoBaldeacao* f = ExibirCadGrupoMotivoBaldeacao();
    EXPECT_EQ(f->dsMestre->RecordCount(), 2) << "every group when the screen opens";
    f->dsMestre->Append();
    f->dsMestre->FieldByName("Descricao").setText(QStringLiteral("NOVO"));
    // The new group is still being inserted at this point. Its items need its key, so changing the
    // page has to post it first.
    f->Assistente->setActivePage(f->pagMotivos);
    ASSERT_EQ(f->Assistente->activePage(), f->pagMotivos) << "the group posted on leaving its page";
    TKyZDataSet& itens = *f->dsItem;
    EXPECT_TRUE(itens.IsEmpty());

    // The inactive reason is not offered; an active one starts the empty group's first item.
    kyforms::EscolherNaBusca(QStringLiteral("ZZ INATIVO"));
    // With nothing to pick, the click must not leave a half-started row behind: the dataset stays
    // in browse state and empty.
    f->grdItemEditButtonClick();
    EXPECT_EQ(itens.State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(itens.IsEmpty());
    kyforms::EscolherNaBusca(QStringLiteral("PANE"));
    f->grdItemEditButtonClick();
    // The picked reason has started a row and filled its description, but the row is not posted
    // yet. Leaving the page below does that.
    EXPECT_EQ(itens.State(), TDataSetState::dsInsert);
    EXPECT_EQ(itens.FieldByName("Motivobaldeacao_Descricao").AsString(), QStringLiteral("PANE MECÂNICA"));
    f->Assistente->setActivePage(f->pagMestre);
    // Exactly one item, and it belongs to the new group rather than to the two inserted
    // beforehand.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(g.Descricao, ' ', i.MotivoBaldeacao_Id) FROM GrupoMotivoBaldeacaoItem i"
                             " JOIN GrupoMotivoBaldeacao g ON g.Id = i.GrupoMotivoBaldeacao_Id")),
        QStringLiteral("NOVO 1"));
    // A reason some group uses stays.
    EXPECT_TRUE(Erro([] { Exec(QStringLiteral("DELETE FROM MotivoBaldeacao WHERE Id = 1")); }).has_value());
}

} // namespace
} // namespace transbordo
