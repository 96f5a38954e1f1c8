// The ticket substitution records through their registry: a save marking the substitute with its
// history and linking the requisitioned rows, a re-pointed record giving the former substitute
// back, a change of type alone writing the substitute again, a delete; the refusals (the same
// ticket twice, a ticket not found, an invoiced requisitioned ticket) and a failure after the
// record's statement undoing the record too.

#include "DataModule.h"
#include "Exception.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "uSubstPassagem.h"

#include <gtest/gtest.h>

namespace beneficiosSubstituicao {
namespace {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using kyforms::Texto;

// Company 09711, agency 0971; tickets 1 to 4 of model BPR series 1, all normal; requisitioned rows
// of tickets 1 and 2, and of ticket 4 on an approved invoice.
class Substituicao : public ::testing::Test {
protected:
    // The data module is requested in every SetUp but released once, after the last test, when
    // TearDown has already released that test's forms.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    // The order matters: the rows have fixed ids, so the reset comes before the inserts, and the
    // screen opens last, once the tickets and the session values are in place.
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // Models are stored padded to ten characters and series to five, and LPAD turns 1 into
        // 0000000001. Row 74 is what makes ticket 4 an invoiced one: its requisition 75 is an item
        // of invoice 76, which is approved. Rows 71 and 72 have no requisition, so tickets 1 and 2
        // can be substituted.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (971, '0971', 'AGENCIA SUB')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9711, 'Juridica', 'VIACAO SUB LTDA', 'VIACAO SUB', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (9711, 9711, '09711')"),
            QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, TipoBilh, SitBilh)"
                           " SELECT seq, '09711', '       BPR', '    1', LPAD(seq, 10, '0'), '01', 'N'"
                           " FROM seq_1_to_4"),
            QStringLiteral("INSERT INTO PassagemTemp (Id, Requisicao_Id, A50Codigo, A50cModelo, A50cSerie, A50cBilhete)"
                           " VALUES (71, NULL, '09711', '       BPR', '    1', '0000000001'),"
                           " (72, NULL, '09711', '       BPR', '    1', '0000000002'),"
                           " (74, 75, '09711', '       BPR', '    1', '0000000004')"),
            QStringLiteral("INSERT INTO Fatura (Id, Numero, StatusFatura) VALUES (76, 76, 'Aprovada')"),
            QStringLiteral("INSERT INTO FaturaItem (Fatura_Id, Requisicao_Id) VALUES (76, 75)"),
        });
        // These four values come back in the history text compared in GravarRepontarEExcluir, so a
        // change here must be made there too.
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0971"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("AGENCIA SUB"));
        s.SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZSUB"));
        s.SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("ZZ SUBSTITUI"));
        tela = ExibirSubstPassagem();
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // The situations of tickets 1 to 4.
    static QString Situacoes() { return Lista(QStringLiteral("SELECT SitBilh FROM RoDaz.MVDQA50 ORDER BY Id")); }
    // The number is padded to the ten digits of the stored key, so 2 finds 0000000002. The number
    // alone is enough because the seeded tickets share company, model and series.
    static int Historicos(int bilhete)
    {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63 WHERE cBilhet = LPAD(:B, 10, '0')"),
                      {{"B", bilhete}});
    }
    // The values go in unpadded or with stray blanks: 971, 9711, " BPR" and "1 " are expected in
    // the saved record as 0971, 09711, BPR and 1. Callers put the dataset in insert state first
    // and post it themselves.
    void Preencher(int substituida, int substituta, const char* tipo = "Operacional")
    {
        TKyZDataSet& ds = *tela->dsMestre;
        const auto t = [&](const char* campo, const QString& v) { ds.FieldByName(QLatin1String(campo)).setText(v); };
        t("Agencia_Codigo", QStringLiteral("971"));
        t("Empresa_Codigo", QStringLiteral("9711"));
        t("Modelo", QStringLiteral(" BPR"));
        t("Serie", QStringLiteral("1 "));
        t("Bilhete", QString::number(substituida));
        t("EmpSub_Codigo", QStringLiteral("9711"));
        t("ModeloSub", QStringLiteral("BPR"));
        t("SerieSub", QStringLiteral("1"));
        t("BilheteSub", QString::number(substituta));
        t("Tipo", QString::fromLatin1(tipo));
    }

    // Set by SetUp and not deleted here, as TearDown leaves that to LiberarForms. Each test gets a
    // new fixture, so the pointer starts null and the tests assert it before use.
    TFSubstPassagem* tela = nullptr;
};

TEST_F(Substituicao, GravarRepontarEExcluir)
{
    ASSERT_NE(tela, nullptr);
    TKyZDataSet& ds = *tela->dsMestre;
    ds.Insert();
    Preencher(1, 2);
    // The agency's name is there before Post, so it is looked up when the code is set, not when
    // the record is saved.
    EXPECT_EQ(ds.FieldByName("Agencia_Nome").AsString(), QStringLiteral("AGENCIA SUB"));
    ds.Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', Agencia, Codigo, Modelo, Serie, Bilhete, CodSub, ModSub,"
                                   " SerSub, BilhSub, Tipo) FROM RoDaz.mzvda53")),
              QStringLiteral("0971|09711|BPR|1|0000000001|09711|BPR|1|0000000002|Operacional"));
    // Only the substitute, ticket 2, changes to S; the ticket it replaces stays N.
    EXPECT_EQ(Situacoes(), QStringLiteral("N|S|N|N"));
    // Ticket 2 has a single history row at this point, so the query gives one text; after the next
    // step it would have two.
    const QString historico = Texto(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cBilhet = '0000000002'"));
    // The start and the end are compared separately because the moment between them comes from the
    // clock and differs on each run.
    EXPECT_TRUE(historico.startsWith(QStringLiteral("Operação.....: Substituição de passagem\r\n"
                                                    "Seccionamento: 0971 - AGENCIA SUB\r\n"
                                                    "Usuário......: ZZSUB - ZZ SUBSTITUI\r\n")))
        << historico.toStdString();
    EXPECT_TRUE(historico.endsWith(QStringLiteral(" (Servidor)\r\n\r\nSit. anterior: N\r\nNova situação: S")))
        << historico.toStdString();
    // The replaced ticket's row 71 gets situation 4 and the substitute's row 72 points back to 71,
    // while row 74 is untouched. IFNULL keeps the columns in place, since CONCAT_WS skips nulls
    // and "72/-/71" would shrink to "72/71".
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT_WS('/', Id, IFNULL(Situacao, '-'), IFNULL(PassagemTemp_Id_Origem, '-'))"
                             " FROM PassagemTemp ORDER BY Id")),
        QStringLiteral("71/4/-|72/-/71|74/-/-"));

    // Re-pointed to ticket 3: ticket 2 normal again, each with its text.
    ds.Edit();
    ds.FieldByName("BilheteSub").setText(QStringLiteral("3"));
    ds.Post();
    EXPECT_EQ(Situacoes(), QStringLiteral("N|N|S|N"));
    // Ticket 2 has one text from becoming the substitute and one from being given back; ticket 3
    // has just the first kind.
    EXPECT_EQ(Historicos(2), 2);
    EXPECT_EQ(Historicos(3), 1);
    // Only the type changed: the same substitute is written again.
    ds.Edit();
    ds.FieldByName("Tipo").setText(QStringLiteral("Erro"));
    ds.Post();
    EXPECT_EQ(Situacoes(), QStringLiteral("N|N|S|N"));
    // The situations cannot show this rewrite, as ticket 3 was already S; the count going from 1
    // to 2 does.
    EXPECT_EQ(Historicos(3), 2);
    ds.Delete();
    EXPECT_EQ(Situacoes(), QStringLiteral("N|N|N|N"));
    // Giving the substitute back on delete writes a text as well, the third for ticket 3, and the
    // history outlives the record.
    EXPECT_EQ(Historicos(3), 3);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.mzvda53")), 0);
}

TEST_F(Substituicao, Recusas)
{
    ASSERT_NE(tela, nullptr);
    TKyZDataSet& ds = *tela->dsMestre;
    // Ticket 9 is not among the seeded 1 to 4. Ticket 4 appears once as substitute and once as the
    // replaced ticket, since an invoiced requisition blocks either role. The messages separate
    // their lines with a bare \r.
    const struct {
        int substituida, substituta;
        const char* erro;
    } casos[] = {
        {1, 1, "As passagens não podem ser iguais."},
        {9, 2,
         "Passagem não encontrada ou indisponível no sistema.\rEmpresa: 09711\rModelo: BPR\rSérie: 1\r"
         "Bilhete: 0000000009"},
        {1, 4, "Passagem requisitada já faturada.\rEmpresa : 09711, Modelo: BPR, Série: 1, Bilhete: 0000000004"},
        {4, 2, "Passagem requisitada já faturada.\rEmpresa : 09711, Modelo: BPR, Série: 1, Bilhete: 0000000004"},
    };
    for (const auto& c : casos) {
        ds.Insert();
        Preencher(c.substituida, c.substituta);
        EXPECT_EQ(Erro([&] { ds.Post(); }), QString::fromUtf8(c.erro)) << c.substituida << " " << c.substituta;
        // The refused Post leaves its row pending, so it is dropped before the next case inserts
        // its own.
        ds.Cancel();
    }
    // These two refusals come from setting the field, with no Post. The company typed as 1 is
    // reported as 00001, so the code is padded before it is looked up.
    EXPECT_EQ(Erro([&] { ds.FieldByName("Agencia_Codigo").setText(QStringLiteral("0979")); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0979"));
    EXPECT_EQ(Erro([&] { ds.FieldByName("Empresa_Codigo").setText(QStringLiteral("1")); }),
              QStringLiteral("Empresa não cadastrada ou indisponível: 00001"));
    // A refusal must leave nothing behind: no record, no changed situation and no history text
    // from any of the cases above.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.mzvda53")), 0);
    EXPECT_EQ(Situacoes(), QStringLiteral("N|N|N|N"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63")), 0);
}

// The former substitute is gone when the record is re-pointed: the step after the statement fails
// and the record, the new substitute and its text are all undone.
TEST_F(Substituicao, FalhaDepoisDoComandoDesfazTudo)
{
    ASSERT_NE(tela, nullptr);
    TKyZDataSet& ds = *tela->dsMestre;
    ds.Insert();
    Preencher(1, 2);
    ds.Post();
    // The row is removed directly in the database, so the screen still holds ticket 2 as the
    // substitute to give back.
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50 WHERE Id = 2")});
    ds.Edit();
    ds.FieldByName("BilheteSub").setText(QStringLiteral("3"));
    // The message names ticket 2, not the newly typed 3, which shows that the failing step is the
    // return of the former substitute.
    EXPECT_EQ(Erro([&] { ds.Post(); }),
              QStringLiteral("Passagem não encontrada ou indisponível no sistema.\rEmpresa: 09711\rModelo: BPR\r"
                             "Série: 1\rBilhete: 0000000002"));
    // The failed Post keeps the dataset in edit state, so the typed change is still pending while
    // the stored record again reads ticket 2.
    EXPECT_TRUE(ds.IsEditing());
    EXPECT_EQ(Texto(QStringLiteral("SELECT BilhSub FROM RoDaz.mzvda53")), QStringLiteral("0000000002"));
    // Three rows remain, for tickets 1, 3 and 4. An S in the middle would mean that ticket 3 had
    // kept its mark after the failure.
    EXPECT_EQ(Lista(QStringLiteral("SELECT SitBilh FROM RoDaz.MVDQA50 ORDER BY Id")), QStringLiteral("N|N|N"));
    EXPECT_EQ(Historicos(3), 0);
}

} // namespace
} // namespace beneficiosSubstituicao
