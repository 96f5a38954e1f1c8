// The commercial structure over the real tables: a state's sections added to a pole all together
// or not at all, the one-pole rule on a section row (the row itself left out), a pole deleted with
// its sections, the daily goals of a month by its length, and a confirmed goal frozen.

#include "EstruturaComercial.h"
#include "KySessionInfo.h"
#include "uCadMeta.h"
#include "uCadPoloSeccionamento.h"
#include "uEstruturaComercial.h"

#include "tabelas_apoio.h"

#include <QAction>

#include <cstdlib>

namespace comercialTestes {

using namespace tabelas;
using kyforms::Lista;

// The same numbers serve as ids in several tables of the fixture (9301 is a country, a state, a
// town, a section, a pole and a user), so the constants tell which row a call means.
constexpr int kPoloA = 9301;
constexpr int kPoloB = 9302;
constexpr int kUFCheia = 9301; // three sections
constexpr int kUFVazia = 9302; // none
constexpr int kUsuario = 9301;

// The connection handed to the functions under test and used for the direct SQL, so rows changed
// behind a form and rows written by the tested code go through one connection.
SqlConnection& C()
{
    return Dm().Connection;
}

// Two states of one country: the first with the sections 9301 to 9303 in two towns, the second
// with none; a CEEM with the poles A and B; the user who registers goals.
class Comercial : public Tabelas {
protected:
    // Rows go in parents first: country and region before the state, towns before sections, the
    // CEEM before its poles. No PoloSeccionamento, Meta or MetaDiaria row is inserted here; a test
    // adds those it needs, which lets some of them count or delete without a WHERE.
    void SetUp() override
    {
        Tabelas::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9301, 'ZZ PAIS COMERCIAL', 'ZC')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9301, 'ZZ REGIAO COMERCIAL')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9301, 9301, 9301)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES"
                           " (9301, 'ZC', 'ZZ ESTADO CHEIO', 9301, 9301), (9302, 'ZV', 'ZZ ESTADO VAZIO', 9301, 9301)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9301, 'ZZ CIDADE', 9301),"
                           " (9302, 'ZZ VILA', 9301)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                           " (9301, '9301', 'ZZ AGENCIA 1', 9301), (9302, '9302', 'ZZ AGENCIA 2', 9301),"
                           " (9303, '9303', 'ZZ AGENCIA 3', 9302)"),
            QStringLiteral("INSERT INTO CEEM (Id, Codigo, Descricao, Regiao_Id) VALUES (9301, 93, 'ZZ CEEM', 9301)"),
            QStringLiteral("INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (9301, 'ZZ POLO A', 9301),"
                           " (9302, 'ZZ POLO B', 9301)"),
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (9301, 'ZZ Metas', 'ZZMETA', 'U')"),
        });
        // NovaMetaComOsPadroesDaAbertura expects this id and name as the user of a new goal, so
        // they must match the Usuarios row inserted above.
        GetSession().SetAsInteger(QStringLiteral("Usuario_Id"), kUsuario);
        GetSession().SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("ZZ Metas"));
    }

    // The section ids joined by a bar in id order, such as "9301|9302|9303", or an empty string
    // for a pole without sections. The ORDER BY keeps the comparison independent of the order of
    // insertion.
    static QString SecoesDoPolo(int polo)
    {
        return Lista(QStringLiteral("SELECT Seccionamento_Id FROM PoloSeccionamento WHERE Polo_Id = :P"
                                    " ORDER BY Seccionamento_Id"),
                     {{"P", polo}});
    }

    // Opens the screen filtered to one pole and turns to the items page, where the tests work on
    // dsItem. The filter names the table because it is passed as a piece of SQL.
    static TFCadPoloSeccionamento* AbrirPolo(int polo)
    {
        auto* form =
            TFBaseAssDB::ClassExibir<TFCadPoloSeccionamento>(QStringLiteral("Polo.Id = ") + QString::number(polo));
        form->Assistente->setActivePage(form->pagItem);
        return form;
    }

    // Writes a goal straight into the table, past the form and its checks, which is how a test
    // gets one already confirmed. It has no daily goals; GerarDiasMeta adds them where needed.
    static int Meta(int ano, int mes, int confirmado = 0)
    {
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO Meta (Descricao, CEEM_Id, Seccionamento_Id, Ano, Mes, Confirmado,"
                                 " Usuario_Id, DataHoraRegistro) VALUES ('ZZ META', 9301, 9301, :A, :M, :C, 9301,"
                                 " '2024-01-01 08:00:00')"),
                  {{"A", ano}, {"M", mes}, {"C", confirmado}});
        // Read right after the INSERT and on the same connection; another insert in between would
        // give the wrong id.
        return int(C().LastInsertId());
    }

    // The form shows the goal as stored at this moment, so a test that wants a later change seen
    // as coming from elsewhere opens it first and updates the table afterwards.
    static TFCadMeta* AbrirMeta(int meta)
    {
        return TFBaseAssDB::ClassExibir<TFCadMeta>(QStringLiteral("Meta.Id = ") + QString::number(meta));
    }
};

// AdicionarSeccionamentosPolo is run straight on the connection, without a screen: a conflict, a
// pole partly filled, a repeat, an empty state and an interruption. After each failure that could
// have left rows, the table is read again.
TEST_F(Comercial, SecoesDeUmaUFTodasOuNenhuma)
{
    const QString duplicado = QStringLiteral("Duplicação de Seccionamento neste ou em outro Polo.");
    // A section of the state in another pole stops it all.
    KyExecSQL(C(), QStringLiteral("INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (9302, 9303)"));
    // Sections 9301 and 9302 are free and only 9303 sits in pole B, yet pole A must stay empty:
    // one conflict refuses the free ones too.
    EXPECT_EQ(Erro([] { AdicionarSeccionamentosPolo(C(), kPoloA, kUFCheia); }), duplicado);
    EXPECT_EQ(SecoesDoPolo(kPoloA), QString());

    KyExecSQL(C(), QStringLiteral("DELETE FROM PoloSeccionamento"));
    // Pole A already holds one of the state's three sections, so 3 - 1 = 2 are added. A section in
    // the same pole is skipped here, while one in another pole is an error.
    KyExecSQL(C(), QStringLiteral("INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (9301, 9302)"));
    EXPECT_EQ(AdicionarSeccionamentosPolo(C(), kPoloA, kUFCheia), 2) << "the section the pole has is kept once";
    EXPECT_EQ(SecoesDoPolo(kPoloA), QStringLiteral("9301|9302|9303"));
    // With nothing left to add the result is 0 and no error, unlike a state that has no sections
    // at all, which is refused below.
    EXPECT_EQ(AdicionarSeccionamentosPolo(C(), kPoloA, kUFCheia), 0);
    EXPECT_EQ(SecoesDoPolo(kPoloA), QStringLiteral("9301|9302|9303"));
    // Two history rows for the two sections added: the refused call, the repeat that added none
    // and the direct INSERTs must not count here.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'PoloSeccionamento'"
                                    " AND Atributo = 'Seccionamento_Id'")),
              2);

    EXPECT_EQ(Erro([] { AdicionarSeccionamentosPolo(C(), kPoloB, kUFVazia); }),
              QStringLiteral("Nenhum registro encontrado."));
    // Stopped after the first block (the wait window's Cancel): nothing stays.
    KyExecSQL(C(), QStringLiteral("DELETE FROM PoloSeccionamento"));
    // The callback throws on its first call, when part of the work may already be done, so the
    // empty pole afterwards shows that the work is undone. EAbort comes back from Erro as
    // "(abort)".
    EXPECT_EQ(Erro([] { AdicionarSeccionamentosPolo(C(), kPoloB, kUFCheia, [](int, int) { throw EAbort(); }); }),
              QStringLiteral("(abort)"));
    EXPECT_EQ(SecoesDoPolo(kPoloB), QString());
}

// "Por UF" on the screen: the state from its search, the refusal shown with the list as stored,
// then the whole state added.
TEST_F(Comercial, PorUFNaTela)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    KyExecSQL(C(), QStringLiteral("INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (9302, 9303)"));
    TFCadPoloSeccionamento* form = AbrirPolo(kPoloA);
    // The choice is set before the click because the click itself runs the search. It is set again
    // before the second click, as one choice serves one search.
    kyforms::EscolherNaBusca(QStringLiteral("ZZ ESTADO CHEIO"));
    EXPECT_EQ(Erro([&] { form->navItemUFClick(); }),
              QStringLiteral("Duplicação de Seccionamento neste ou em outro Polo."));
    EXPECT_TRUE(form->dsItem->IsEmpty());
    // After the refusal the grid must be usable again, not left disabled by the interrupted work.
    EXPECT_TRUE(form->grdItem->isEnabled());
    KyExecSQL(C(), QStringLiteral("DELETE FROM PoloSeccionamento"));
    kyforms::EscolherNaBusca(QStringLiteral("ZZ ESTADO CHEIO"));
    form->navItemUFClick();
    // The count is read from the form's own dataset with no refresh in the test, so the click has
    // to reload the list after adding the rows.
    EXPECT_EQ(form->dsItem->RecordCount(), 3);
    EXPECT_EQ(form->dsItem->FieldByName("UF_Sigla").AsString(), QStringLiteral("ZC"));
}

// Pole A has section 9301 and pole B has 9302, leaving 9303 free. The duplicate check runs in Post
// and has to tell a row that meets itself from a row that meets another.
TEST_F(Comercial, SecaoEmUmSoPoloSemRecusarAPropriaLinha)
{
    KyExecSQL(C(), QStringLiteral("INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (9301, 9301),"
                                  " (9302, 9302)"));
    TFCadPoloSeccionamento* form = AbrirPolo(kPoloA);
    TKyZDataSet* item = form->dsItem;
    ASSERT_EQ(item->RecordCount(), 1);
    const QString duplicado = QStringLiteral("Duplicação de Seccionamento neste ou em outro Polo.");

    // The stored row saved again as it is.
    item->Edit();
    // Section 9301 is already in the table, but in this very row. A check that did not leave the
    // row out would refuse every plain save.
    EXPECT_EQ(Erro([&] { item->Post(); }), std::nullopt);
    // Moved to a section of the other pole, or a new row repeating one: refused, left in edit.
    item->Edit();
    item->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9302"));
    EXPECT_EQ(Erro([&] { item->Post(); }), duplicado);
    EXPECT_TRUE(item->IsEditing());
    // The refused edit is still open, so it is dropped before a new row is begun; the stored row
    // keeps 9301.
    item->Cancel();
    item->Append();
    item->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9301"));
    // This time the clash is inside pole A itself, with the message used for a clash with another
    // pole.
    EXPECT_EQ(Erro([&] { item->Post(); }), duplicado);
    // The refusal leaves the new row in edit, so its code is corrected and the same row is posted,
    // without a second Append.
    item->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9303"));
    EXPECT_EQ(Erro([&] { item->Post(); }), std::nullopt);
    EXPECT_EQ(SecoesDoPolo(kPoloA), QStringLiteral("9301|9303"));
    EXPECT_EQ(SecoesDoPolo(kPoloB), QStringLiteral("9302"));
}

TEST_F(Comercial, PoloExcluidoComSeusSeccionamentos)
{
    KyExecSQL(C(), QStringLiteral("INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (9301, 9301),"
                                  " (9301, 9302), (9302, 9303)"));
    TFCadPoloSeccionamento* form = AbrirPolo(kPoloA);
    form->Assistente->setActivePage(form->pagMestre);
    // The sections are closed before the pole is deleted, so the deletion starts without their
    // rows open on the items page.
    form->dsItem->Close();
    form->dsMestre->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Polo WHERE Id = 9301")), 0);
    EXPECT_EQ(SecoesDoPolo(kPoloA), QString());
    // Pole B keeps its section: the deletion must be limited to the pole's own rows.
    EXPECT_EQ(SecoesDoPolo(kPoloB), QStringLiteral("9303"));
}

TEST_F(Comercial, DiasDoMesPelaDuracaoDoMes)
{
    struct Caso {
        int ano, mes, dias;
    };
    // 2024 is a leap year and 2023 is not, so February gives 29 and 28 days; April and December
    // cover months of 30 and 31.
    for (const Caso& c : {Caso{2024, 2, 29}, Caso{2023, 2, 28}, Caso{2024, 4, 30}, Caso{2024, 12, 31}}) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.ano).arg(c.mes).toStdString());
        const int meta = Meta(c.ano, c.mes);
        // A fixed moment, unlike the current time, can be compared exactly with what the daily
        // rows store as their registration.
        const Variant registro(TDateTime::fromQDateTime(QDateTime(QDate(2024, 1, 2), QTime(9, 30))));
        EXPECT_EQ(GerarDiasMeta(C(), meta, registro), c.dias);
        EXPECT_EQ(GerarDiasMeta(C(), meta, registro), 0) << "a goal with daily goals keeps them";
        // One string checks the whole month: for February 2024 it is "29/1/29/0.0000/2024-01-02
        // 09:30:00", that is 29 rows, days 1 to 29, totals of zero and the moment passed in. A
        // single arg fills both %1 marks.
        EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(COUNT(*), '/', MIN(Dia), '/', MAX(Dia), '/', SUM(Total), '/',"
                                       " MIN(DataHoraRegistro)) FROM MetaDiaria WHERE Meta_Id = :M"),
                        {{"M", meta}}),
                  QStringLiteral("%1/1/%1/0.0000/2024-01-02 09:30:00").arg(c.dias));
    }
    // The third argument stores the goal as confirmed. It has no daily goals, so the error comes
    // from the confirmation and not from days already there.
    EXPECT_EQ(Erro([] { GerarDiasMeta(C(), Meta(2024, 5, 1), Variant(TDateTime::now())); }),
              QStringLiteral("Este registro já foi confirmado."));
}

TEST_F(Comercial, GerarDiasEVerificarPendenciasNaTela)
{
    const int meta = Meta(2024, 2);
    TFCadMeta* form = AbrirMeta(meta);
    form->Assistente->setActivePage(form->pagMetaDiaria);
    // Questions are answered No at first and their texts are kept in m.textos, so the test sees
    // both what was asked and that a No creates nothing.
    Mensagens m(mrNo);
    form->navMetaDiariaGerar->Click();
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Deseja gerar os dias do mês automaticamente?")});
    EXPECT_TRUE(form->dsMetaDiaria->IsEmpty());
    m.respostas = {mrYes};
    form->navMetaDiariaGerar->Click();
    EXPECT_EQ(form->dsMetaDiaria->RecordCount(), 29);
    EXPECT_EQ(form->dsMetaDiaria->FieldByName("Dia").AsInteger(), 1);

    // Daily goals are created with a zero total, which VerificarPendenciasMeta refuses, naming the
    // first day at fault.
    const auto pendencias = [&] { return Erro([&] { VerificarPendenciasMeta(*form->dsMetaDiaria); }); };
    EXPECT_EQ(pendencias(), QStringLiteral("Valor inválido no campo Total para o dia 1."));
    // Day 17 alone keeps its zero, so the check must walk past sixteen valid days to find it.
    KyExecSQL(C(), QStringLiteral("UPDATE MetaDiaria SET Total = 100 WHERE Meta_Id = :M AND Dia <> 17"), {{"M", meta}});
    // The UPDATE went around the dataset, which would still hold the old totals without a refresh.
    form->dsMetaDiaria->RefreshAll();
    EXPECT_EQ(pendencias(), QStringLiteral("Valor inválido no campo Total para o dia 17."));
    EXPECT_EQ(form->dsMetaDiaria->FieldByName("Dia").AsInteger(), 17) << "the day shown is the one refused";
    KyExecSQL(C(), QStringLiteral("UPDATE MetaDiaria SET Total = 50 WHERE Meta_Id = :M AND Dia = 17"), {{"M", meta}});
    form->dsMetaDiaria->RefreshAll();
    EXPECT_EQ(pendencias(), std::nullopt);
    // The earlier questions are cleared, so an empty list after the click proves that nothing new
    // was asked.
    m.textos.clear();
    form->navMetaDiariaGerar->Click();
    EXPECT_EQ(m.textos, QStringList()) << "a goal with daily goals asks nothing";
}

// Confirms a goal through the menu action and then tries each way of changing it, on the goal and
// on its days.
TEST_F(Comercial, MetaConfirmadaNaoMudaMais)
{
    const int meta = Meta(2024, 3);
    GerarDiasMeta(C(), meta, Variant(TDateTime::now()));
    TFCadMeta* form = AbrirMeta(meta);
    Mensagens m(mrYes);
    form->mniConfirmar->trigger();
    Processar();
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Deseja confirmar o registro agora?")});
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM Meta WHERE Id = :M"), {{"M", meta}}), 1);
    // The open form must show the new state as well as the table: the stored 1 reads as "Sim".
    EXPECT_EQ(form->dsMestre->FieldByName("Confirmado").DisplayText(), QStringLiteral("Sim"));

    const QString confirmado = QStringLiteral("Este registro já foi confirmado.");
    form->mniConfirmar->trigger();
    Processar();
    // Started from the action, the refusal reaches the user as an error message and is looked for
    // in m.erros; the direct dataset calls below throw it.
    EXPECT_EQ(m.erros, QStringList{confirmado});
    EXPECT_EQ(Erro([&] { form->dsMestre->Edit(); }), confirmado);
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), confirmado);
    form->Assistente->setActivePage(form->pagMetaDiaria);
    TKyZDataSet* dias = form->dsMetaDiaria;
    EXPECT_EQ(Erro([&] { dias->Edit(); }), confirmado);
    EXPECT_EQ(Erro([&] { dias->Append(); }), confirmado);
    EXPECT_EQ(Erro([&] { dias->Delete(); }), confirmado);
    // All 31 days of March are still there after the refused Append and Delete.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM MetaDiaria WHERE Meta_Id = :M"), {{"M", meta}}), 31);
}

TEST_F(Comercial, MetaConfirmadaNoutraEstacaoERecusadaAoGravar)
{
    const int meta = Meta(2024, 6);
    GerarDiasMeta(C(), meta, Variant(TDateTime::now()));
    TFCadMeta* form = AbrirMeta(meta);
    form->Assistente->setActivePage(form->pagMetaDiaria);
    TKyZDataSet* dias = form->dsMetaDiaria;
    // The goal is still open here, so Edit is allowed. The confirmation is written afterwards by
    // SQL, and the form still holds the old state.
    dias->Edit();
    dias->FieldByName("Total").setText(QStringLiteral("10"));
    KyExecSQL(C(), QStringLiteral("UPDATE Meta SET Confirmado = 1 WHERE Id = :M"), {{"M", meta}});
    // Post must therefore ask the table again; trusting the goal loaded in the form would let the
    // total of 10 through.
    EXPECT_EQ(Erro([&] { dias->Post(); }), QStringLiteral("Este registro já foi confirmado."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT SUM(Total) FROM MetaDiaria WHERE Meta_Id = :M"), {{"M", meta}}), 0);
}

TEST_F(Comercial, NovaMetaComOsPadroesDaAbertura)
{
    TFCadMeta* form = ExibirCadMeta();
    TKyZDataSet* ds = form->dsMestre;
    ds->Append();
    // Compared with the form's opening moment and not with today's date, so the test holds even
    // when the day or month turns while it runs.
    const QDate abertura = form->Abertura().toQDateTime().date();
    EXPECT_EQ(ds->FieldByName("Ano").AsInteger(), abertura.year());
    EXPECT_EQ(ds->FieldByName("Mes").AsInteger(), abertura.month());
    EXPECT_EQ(ds->FieldByName("Usuario_Id").AsInteger(), kUsuario);
    EXPECT_EQ(ds->FieldByName("Usuario_Nome").AsString(), QStringLiteral("ZZ Metas"));
    ds->FieldByName("Descricao").setText(QStringLiteral("ZZ META NOVA"));
    // The user types codes and the row stores ids: CEEM code 93 becomes id 9301, and its region
    // name is filled in at once, before the save.
    ds->FieldByName("CEEM_Codigo").setText(QStringLiteral("93"));
    ds->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9302"));
    EXPECT_EQ(ds->FieldByName("CEEM_Regiao").AsString(), QStringLiteral("ZZ REGIAO COMERCIAL"));
    ds->Post();
    // The query has no WHERE because the new goal is the only row of Meta. Confirmado is 0
    // although the test never sets it.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('/', Descricao, CEEM_Id, Seccionamento_Id, Confirmado, Usuario_Id)"
                                   " FROM Meta")),
              QStringLiteral("ZZ META NOVA/9301/9302/0/9301"));
    // Registered at the moment the form was opened, not at the save.
    const QDateTime registro =
        KyScalar(C(), QStringLiteral("SELECT DataHoraRegistro FROM Meta")).toDateTime().toQDateTime();
    // One second of difference is accepted either way, which leaves room for a fraction of a
    // second lost in storing.
    EXPECT_LE(std::abs(registro.secsTo(form->Abertura().toQDateTime())), 1);
}

TEST_F(Comercial, AbridoresDaEstruturaComercial)
{
    // The openers are registered before they are called by name; each name is paired with the
    // title its screen must show.
    RegistrarEstruturaComercial();
    AbridoresAbremSuasTelas({{QStringLiteral("ExibirCadCEEM"), QStringLiteral("CEEM - Célula estratégica de expansão"
                                                                              " de mercado")},
                             {QStringLiteral("ExibirCadPoloSeccionamento"), QStringLiteral("Polo")},
                             {QStringLiteral("ExibirCadMeta"), QStringLiteral("Cadastro de metas")}});
}

} // namespace comercialTestes
