// The agency, stop and RMD-type pages of the statements offscreen: each variant's names, buttons
// and captions; the typed code zero-filled, refused with the variant's message, outside the user's
// sectors where the variant restricts them; the agency types on the search, the state and the
// section group but not on a CEEM's poles; "UF" and "Grupo" following the right; "Grupo" without
// the kind of group; the RMD types' search on a new row, the Tab key, and the pending row saved
// when the page is left forward.

#include "operacional_apoio.h"

#include "KyDBGrid.h"
#include "KyDmTeste.h"
#include "KyGuiTest.h"
#include "KyJvWizard.h"
#include "KywwDBNavigator.h"
#include "SeccionamentosFiltro.h"
#include "Wizard.h"
#include "uBaseAss.h"
#include "uPaginaAgencias.h"
#include "uPaginaTipoRmd.h"

#include <QDialog>
#include <QLayout>
#include <QRadioButton>

namespace operacional {
namespace {

class TFPaginasTeste : public TFBaseAss {
public:
    TFPaginasTeste(std::initializer_list<TVarianteAgencias> Variantes, QWidget* AOwner = nullptr) : TFBaseAss(AOwner)
    {
        for (const TVarianteAgencias& v : Variantes)
            Paginas.push_back(new TPaginaAgencias(this, v));
        TiposRmd = new TPaginaTipoRmd(this);
        new WizardPage(Assistente);
    }
    std::vector<TPaginaAgencias*> Paginas;
    TPaginaTipoRmd* TiposRmd = nullptr;
};

class Paginas : public Operacional {
protected:
    void SetUp() override
    {
        Operacional::SetUp();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'Paraná', 1)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'CURITIBA', 1)",
            "UPDATE Seccionamento SET Localidade_Id = 1",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (7, '0007', 'LOJA SETE', 'Agência de turismo', 1), (8, '0008', 'PARADA OITO', 'Ponto de parada', 1)",
            "INSERT INTO GrupoSeccionamento (Id, Descricao) VALUES (5, 'ZZ GRUPO LESTE')",
            "INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id) VALUES (5, 7), (5, 8)",
            "INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (3, 3, 'ZZ CEEM')",
            "INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (4, 'ZZ POLO', 3)",
            "INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (4, 8)",
        });
        // The session's agency is 0002: a restricted user sees only it.
        GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("2"));
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        kyforms::Direito("actNaoRestringirSetor", false);
    }
    void TearDown() override
    {
        kyforms::Direito("actNaoRestringirSetor", true);
        Operacional::TearDown();
    }
    static TFPaginasTeste* Form(std::initializer_list<TVarianteAgencias> v)
    {
        auto* f = new TFPaginasTeste(v);
        f->FormCreate();
        return f;
    }
    static QString Codigos(TKyClientDataSet& l)
    {
        QStringList r;
        for (l.First(); !l.Eof(); l.Next())
            r << l.FieldByName("Codigo").AsString();
        return r.join(u'|');
    }
    static QString Digitar(TPaginaAgencias& p, const char* codigo)
    {
        TKyClientDataSet& l = *p.cdsAgenciaEmitente;
        l.CheckBrowseMode();
        l.Append();
        auto erro = Erro([&] { l.FieldByName("Codigo").setText(QString::fromLatin1(codigo)); });
        const QString r = erro ? *erro : l.FieldByName("Codigo").AsString() + u' ' + l.FieldByName("Nome").AsString();
        l.Cancel();
        return r;
    }
};

// Each variant's names, buttons, captions and hints, as one table.
TEST_F(Paginas, VariantsNamesAndButtons)
{
    TFPaginasTeste* f = Form({VarianteDemoPasHorario, VarianteRelDemoVendaPassagem, VarianteRelBaldeacaoAnual,
                              VarianteRelBaldeacao, VarianteSeccDesembarque});
    struct Caso {
        const char* lista;
        const char* pagina;
        const char* botoes; // the navigator's buttons by object name
        const char* textos;
    } casos[] = {
        {"cdsAgencia", "pagGrupoAgencia",
         "navAgenciaNovo navAgenciaExcluir navAgenciaAlterar navAgenciaSalvar navAgenciaCancelar navAgenciaUF "
         "navAgenciaGrupo navAgenciaLimpar",
         "Nova|UF|Grupo|Limpar"},
        {"cdsAgenciaEmitente", "pagAgenciaEmitente",
         "navAgenciaEmitenteExcluir navAgenciaEmitenteGrupo navAgenciaEmitenteLimpar", "Grupo|Limpar tudo"},
        {"cdsSeccOrigem", "pagSeccionamentos",
         "navSeccEmbarqueNovo navSeccEmbarqueExcluir navSeccEmbarqueAlterar navSeccEmbarqueSalvar "
         "navSeccEmbarqueCancelar navSeccEmbarqueUF navSeccEmbarqueGrupo navSeccEmbarqueLimpar",
         "Novo|UF|Grupo|Limpar"},
        {"cdsSeccEmbarque", "pagSeccionamentos",
         "navSeccEmbarqueExcluir navSeccEmbarqueAlterar navSeccEmbarqueSalvar navSeccEmbarqueCancelar "
         "navSeccEmbarqueUF navSeccEmbarqueGrupo navSeccEmbarqueLimpar",
         "UF|Grupo|Limpar"},
        {"cdsSeccDesembarque", "pagSeccDesembarque",
         "navSeccDesembarqueNovo navSeccDesembarqueExcluir navSeccDesembarqueAlterar navSeccDesembarqueSalvar "
         "navSeccDesembarqueCancelar navSeccDesembarqueUF navSeccDesembarqueGrupo navSeccDesembarqueLimpar",
         "Novo|UF|Grupo|Limpar"},
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        TPaginaAgencias& p = *f->Paginas[i];
        SCOPED_TRACE(c.lista);
        EXPECT_EQ(p.cdsAgenciaEmitente->objectName(), QString::fromLatin1(c.lista));
        EXPECT_EQ(p.pagAgencias->objectName(), QString::fromLatin1(c.pagina));
        QStringList nomes, textos;
        QLayout* linha = p.navAgenciaEmitente->layout();
        for (int j = 0; j < linha->count(); ++j)
            if (auto* b = qobject_cast<TKywwNavButton*>(linha->itemAt(j)->widget());
                b && b->isVisibleTo(p.navAgenciaEmitente))
                nomes << b->objectName();
        // The navigator keeps its own buttons in its order; ours go around them.
        QStringList esperados = QString::fromLatin1(c.botoes).split(u' ');
        nomes.sort();
        esperados.sort();
        EXPECT_EQ(nomes, esperados);
        for (TKywwNavButton* b :
             {p.navAgenciaEmitenteNovo, p.navAgenciaEmitenteUF, p.navAgenciaEmitenteGrupo, p.navAgenciaEmitenteLimpar})
            if (b)
                textos << b->text();
        EXPECT_EQ(textos.join(u'|'), QString::fromUtf8(c.textos));
        EXPECT_EQ(p.cdsAgenciaEmitente->FindField(QStringLiteral("Grupo_Id")) != nullptr, !p.Variante().Seccionamentos);
        EXPECT_EQ(p.grdAgenciaEmitente->Hint(), QStringLiteral("Pressione SHIFT+F3 para localizar"));
        ASSERT_NE(p.grdAgenciaEmitente->FindColumn(QStringLiteral("Codigo")), nullptr);
        EXPECT_EQ(p.grdAgenciaEmitente->FindColumn(QStringLiteral("Codigo"))->ButtonStyle(), cbsEllipsis);
    }
    EXPECT_EQ(f->Paginas[2]->navAgenciaEmitenteUF->Hint(),
              QStringLiteral("Adicionar seccionamentos \npor unidade federativa"));
    EXPECT_EQ(f->Paginas[0]->navAgenciaEmitenteGrupo->Hint(), QStringLiteral("Adicionar grupo \nde agências"));
    EXPECT_EQ(f->Paginas[4]->navAgenciaEmitenteGrupo->Hint(), QStringLiteral("Adicionar grupo\nde seccionamentos"));
}

// The typed code in each variant: zero-filled, the variant's message, the user's sectors where it
// restricts them, the agency types where it asks for them; a blank code empties the row.
TEST_F(Paginas, TypedCodeByVariant)
{
    TFPaginasTeste* f =
        Form({VarianteDemoExcessoBagagem, VarianteDemoReceitaBruta, VarianteSeccEmbarque, VarianteDemoPasHorario,
              VarianteConsCarroTransitoTempoParada, VarianteRelDemoVendaPassagem});
    TPaginaAgencias &setor = *f->Paginas[0], &tipos = *f->Paginas[1], &paradas = *f->Paginas[2], &pas = *f->Paginas[3],
                    &transito = *f->Paginas[4], &comparativo = *f->Paginas[5];
    const QString agencia = QStringLiteral("Agência não cadastrada ou indisponível: %1");
    const QString parada = QStringLiteral("Seccionamento não cadastrado ou indisponível: %1");
    // The sales comparison's own text, spelled so.
    const QString secao = QStringLiteral("Seccionamento não cadastrado ou indisponivel: %1");
    struct Caso {
        TPaginaAgencias* pagina;
        const char* codigo;
        QString esperado;
    } casos[] = {
        {&setor, "2", "0002 MEIO"},          {&setor, " 2", "0002 MEIO"},
        {&setor, "3", agencia.arg("0003")}, // outside the user's sectors
        {&setor, "99", agencia.arg("0099")}, {&pas, "3", agencia.arg("0003")},
        {&pas, "02", "0002 MEIO"},           {&transito, "3", agencia.arg("0003")},
        {&transito, "2", "0002 MEIO"},       {&setor, "7", agencia.arg("0007")},
        {&tipos, "3", "0003 DESTINO"},                                           // not restricted
        {&tipos, "7", "0007 LOJA SETE"},     {&tipos, "8", agencia.arg("0008")}, // not an agency
        {&paradas, "8", "0008 PARADA OITO"}, {&paradas, "77", parada.arg("0077")},
        {&paradas, "1'", parada.arg("1'")},  {&comparativo, "99", secao.arg("0099")},
        {&comparativo, "3", "0003 DESTINO"}, // any sector
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Digitar(*c.pagina, c.codigo), c.esperado) << c.codigo;

    kyforms::Direito("actNaoRestringirSetor", true);
    EXPECT_EQ(Digitar(setor, "3"), QStringLiteral("0003 DESTINO")) << "the right lifts the sectors";

    // A blank code empties every column of the row; a failed one leaves the cell as it was.
    TKyClientDataSet& l = *setor.cdsAgenciaEmitente;
    l.Append();
    l.FieldByName("Codigo").setText(QStringLiteral("7"));
    EXPECT_TRUE(Erro([&] { l.FieldByName("Codigo").setText(QStringLiteral("99")); }));
    EXPECT_EQ(l.FieldByName("Nome").AsString(), QStringLiteral("LOJA SETE"));
    l.FieldByName("Codigo").setText(QStringLiteral(" "));
    for (const char* c : {"Id", "Codigo", "Nome", "Localidade", "UF", "Pais", "Grupo_Id"})
        EXPECT_TRUE(l.FieldByName(c).IsNull()) << c;
    l.Cancel();
}

// The agency types reach the state and the section group but not a CEEM's poles; a search picking
// a listed agency makes it current; the list as the
// statement's condition; "UF" and "Grupo" following the right; "Grupo" straight to the section
// group where the variant has no choice.
TEST_F(Paginas, GroupsStatesPolesAndRights)
{
    kyforms::AjustesBuscaTemporarios buscas;
    TFPaginasTeste* f = Form({VarianteDemoReceitaBruta, VarianteRelDemoVendaPassagem, VarianteDemoPasHorario,
                              VarianteConsCarroTransitoTempoParada});
    TPaginaAgencias &tipos = *f->Paginas[0], &soGrupo = *f->Paginas[1], &pas = *f->Paginas[2],
                    &semEscolha = *f->Paginas[3];
    EXPECT_EQ(tipos.AdicionarDaUF(1), 4);
    EXPECT_EQ(Codigos(*tipos.cdsAgenciaEmitente), QStringLiteral("0003|0007|0002|0001")) << "by name, no stop";
    EXPECT_EQ(tipos.AdicionarDoGrupo(5), 0) << "0007 listed, 0008 no agency";
    // "Nova" picking a listed agency adds nothing and makes its row current.
    kyforms::EscolherNaBusca(QStringLiteral("MEIO"));
    tipos.navAgenciaEmitenteNovo->click();
    EXPECT_FALSE(tipos.cdsAgenciaEmitente->IsEditing());
    EXPECT_EQ(tipos.cdsAgenciaEmitente->RecordCount(), 4);
    EXPECT_EQ(tipos.cdsAgenciaEmitente->FieldByName("Codigo").AsString(), QStringLiteral("0002"));
    // Its search keeps to the agency types: a stop is not found.
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT GROUP_CONCAT(Codigo ORDER BY Codigo) FROM Seccionamento WHERE ")
                                + FiltroBuscaAgencias())
                  .toString(),
              QStringLiteral("0001,0002,0003,0007"));
    kyforms::EscolherNaBusca(QStringLiteral("PARADA OITO"));
    tipos.navAgenciaEmitenteNovo->click();
    EXPECT_FALSE(tipos.cdsAgenciaEmitente->IsEditing()) << "nothing picked";
    EXPECT_EQ(tipos.AdicionarDosPolos({4}, 3), 1) << "a CEEM's poles take any type";
    EXPECT_EQ(soGrupo.AdicionarDoGrupo(5), 1);
    EXPECT_EQ(Codigos(*soGrupo.cdsAgenciaEmitente), QStringLiteral("0007"));
    EXPECT_EQ(Digitar(soGrupo, "8"), QStringLiteral("0008 PARADA OITO")) << "the types on the group only";

    SqlBinds binds;
    const QString c = tipos.Condicao(binds);
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT GROUP_CONCAT(Codigo ORDER BY Codigo) FROM Seccionamento WHERE ") + c,
                       binds)
                  .toString(),
              QStringLiteral("0001,0002,0003,0007,0008"));
    EXPECT_TRUE(pas.Condicao(binds = {}).isEmpty());

    EXPECT_FALSE(pas.navAgenciaEmitenteUF->isEnabled());
    EXPECT_FALSE(pas.navAgenciaEmitenteGrupo->isEnabled());
    EXPECT_TRUE(tipos.navAgenciaEmitenteUF->isEnabled()) << "no right asked";
    kyforms::Direito("actNaoRestringirSetor", true);
    pas.HabilitarBotoes();
    EXPECT_TRUE(pas.navAgenciaEmitenteUF->isEnabled());
    EXPECT_TRUE(pas.navAgenciaEmitenteGrupo->isEnabled());

    // No "Escolha um tipo de grupo": the section group's search opens at once.
    bool perguntou = false;
    whenModal([&](QWidget* w) {
        perguntou = !w->findChildren<QRadioButton*>().isEmpty();
        if (perguntou)
            closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    kyforms::EscolherNaBusca(QStringLiteral("ZZ GRUPO LESTE"));
    if (!perguntou)
        semEscolha.navAgenciaEmitenteGrupo->click();
    EXPECT_FALSE(perguntou);
    EXPECT_EQ(Codigos(*semEscolha.cdsAgenciaEmitente), QStringLiteral("0007|0008"));
}

// The RMD types: "Nova" opens the search on the new row at once, Tab walks the cells only while a
// row is typed, and leaving the page forward saves the row; back keeps it as it is.
TEST_F(Paginas, RmdTypesPage)
{
    kyforms::AjustesBuscaTemporarios buscas;
    KyTestDb::instance().exec(
        QStringList{"INSERT INTO RoDaz.MZVDA18 (cCodAg, cDescri) VALUES ('0007', 'RMD SETE'), ('0012', 'RMD DOZE')"});
    TFPaginasTeste* f = Form({});
    TPaginaTipoRmd& t = *f->TiposRmd;
    EXPECT_EQ(t.pagTipoRmd->title(), QStringLiteral("Tipo de RMD"));
    EXPECT_EQ(t.navTipoRmdNovo->text(), QStringLiteral("Nova"));
    EXPECT_EQ(t.grdTipoRmd->Hint(), QStringLiteral("Pressione SHIFT+F3 para localizar"));
    EXPECT_FALSE(t.grdTipoRmd->Options().contains(dgTabs));
    EXPECT_EQ(t.grdTipoRmd->FindColumn(QStringLiteral("Codigo"))->ButtonStyle(), cbsEllipsis);
    f->Assistente->setActivePage(t.pagTipoRmd);

    kyforms::EscolherNaBusca(QStringLiteral("RMD DOZE"));
    t.navTipoRmdNovo->click();
    EXPECT_TRUE(t.cdsTipoRmd->IsEditing());
    EXPECT_EQ(t.cdsTipoRmd->FieldByName("Codigo").AsString(), QStringLiteral("0012"));
    EXPECT_EQ(t.cdsTipoRmd->FieldByName("Descricao").AsString(), QStringLiteral("RMD DOZE"));
    EXPECT_TRUE(t.grdTipoRmd->Options().contains(dgTabs));
    EXPECT_EQ(t.grdTipoRmd->SelectedField()->FieldName(), QStringLiteral("Codigo"));

    f->Assistente->setActivePage(f->pagMestre);
    EXPECT_TRUE(t.cdsTipoRmd->IsEditing()) << "back keeps the row being typed";
    f->Assistente->setActivePage(t.pagTipoRmd);
    f->Assistente->setActivePage(f->Assistente->pages().last());
    EXPECT_FALSE(t.cdsTipoRmd->IsEditing()) << "forward saves it";
    EXPECT_FALSE(t.grdTipoRmd->Options().contains(dgTabs));

    // The search cancelled on a new row adds nothing; the condition reads the listed types.
    kyforms::EscolherNaBusca(QStringLiteral("RMD SETE"), "BtnCancel");
    t.Novo();
    t.cdsTipoRmd->Cancel();
    SqlBinds binds;
    EXPECT_EQ(t.Condicao(binds), QStringLiteral("Passagem.CodOAg IN (:TipoRmd0)"));
    ASSERT_FALSE(binds.empty());
    EXPECT_EQ(binds.front().value.toString(), QStringLiteral("0012"));
}

} // namespace
} // namespace operacional
