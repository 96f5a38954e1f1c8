// The ticket record corrections on fixture tickets of company 00001, model 10, series 1: the range
// of at most 101 numbers, the refused models, the typed-value rules as a table, the fiscal-printer
// refusal in each form, one audit row per changed column (the new value in the wide form, the old
// one in the narrow), and the wide delete releasing the printed form and removing the history; a
// failure inside a save or a delete leaving every row as it was.

#include "AlteracaoPassagem.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "uAbridores.h"
#include "uAgenciaAlteraPassagem.h"
#include "uOperacoesPassagens.h"

#include <gtest/gtest.h>

namespace operacoesAlteracao {
namespace {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using kyforms::Texto;

// Each test starts again from the same 102 tickets, because SetUp resets the database before
// inserting. A test may therefore delete or change rows without affecting the next one, but a
// fixture change shifts the counts and audit strings expected in several tests.
class Alteracao : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegistrarOperacoesPassagens(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // This user number comes back in the fifth field of the Auditoria strings, as the 7 in
        // "Alteracao:TipoBilh:01:1:7:1".
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("7"));
        QStringList bilhetes;
        // One ticket more than the largest accepted range, so the limit can be crossed with rows
        // that exist. Values are stored in their padded forms: the model right-aligned in ten
        // positions, the series in five, the number with zeros to ten digits.
        for (int i = 1; i <= 102; ++i)
            bilhetes << QStringLiteral("('00001', '        10', '    1', LPAD(%1, 10, '0'), '0001', 50.00, 'N', '01')")
                            .arg(i);
        // The tickets go in first because the last statement looks up ticket 6's generated Id.
        // Ticket 7 gets the same used form and history row as ticket 5, so that deleting 5 can be
        // shown to leave its neighbour alone.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, Tarifa, SitBilh,"
                           " TipoBilh) VALUES ")
                + bilhetes.join(u','),
            // Ticket 5's printed form in stock, used; ticket 6 sold through a fiscal printer.
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (1, 'Juridica', 'ZZ VIACAO', 'ZZ', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')"),
            QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Pessoa_Id_Empresa) VALUES"
                           " (1, 'P10', 'BILHETE 10', 1)"),
            QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, '10')"),
            QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, '1')"),
            QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo,"
                           " SubTipo) VALUES (1, 1, 1, 'Passagem', 'Manual')"),
            QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Utilizado) VALUES (1, 5, 1), (1, 7, 1)"),
            QStringLiteral("INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp) VALUES"
                           " ('00001', '        10', '    1', '0000000005', '01', 'VENDA'),"
                           " ('00001', '        10', '    1', '0000000007', '01', 'VENDA')"),
            QStringLiteral("INSERT INTO VendaItemECF (Venda_Id, MVDQA50_Id) SELECT 1, Id FROM RoDaz.MVDQA50"
                           " WHERE Bilhete = '0000000006'"),
        });
    }
    void TearDown() override { kyforms::LiberarForms(); }

    // Model and series go in unpadded, and several tests pass numbers such as "1" for 0000000001,
    // so the load has to bring them to the stored form. An empty upper number asks for the first
    // ticket alone.
    static TParametrosAlteracao Faixa(const char* inicial, const char* final, const char* modelo = "10")
    {
        return {QStringLiteral("00001"), QString::fromLatin1(modelo), QStringLiteral("1"), QString::fromLatin1(inicial),
                QString::fromLatin1(final)};
    }
    // The number must be given in its stored ten-digit form. The helper is void because
    // ASSERT_TRUE returns without a value, and a miss ends this helper, not the test that called
    // it.
    static void Ir(TAlteracaoPassagem& a, const char* bilhete)
    {
        ASSERT_TRUE(a.QPassagem().Locate(QStringLiteral("Bilhete"), Variant(QString::fromLatin1(bilhete))));
    }
    // Joins the audit rows in Id order, so expected strings also fix the order of writing. IFNULL
    // is needed because CONCAT_WS skips NULL arguments, which would shift the later fields. The
    // last field is 1 when the row is dated today, and an empty table gives an empty string.
    static QString Auditoria()
    {
        return Lista(QStringLiteral("SELECT CONCAT_WS(':', Operacao, Atributo, IFNULL(Valor, ''), Tipo, Usuario,"
                                    " DataOperacao = CURRENT_DATE) FROM Historico.Historico ORDER BY Id"));
    }
};

TEST_F(Alteracao, FaixaEModelosRecusados)
{
    TAlteracaoPassagem a(kyforms::DmDeTeste(), TFormaAlteracao::Ampla);
    // The limit applies to the distance between the two numbers: 1 to 101 differ by 100 and load
    // 101 rows, while 1 to 102 differ by 101 and are refused.
    a.CarregarPassagens(Faixa("0000000001", "0000000101"));
    EXPECT_EQ(a.QPassagem().RecordCount(), 101);
    EXPECT_EQ(Erro([&] { a.CarregarPassagens(Faixa("0000000001", "0000000102")); }),
              QStringLiteral("A consulta excedeu o máximo de 100 registros permitidos!"));
    a.CarregarPassagens(Faixa("0000000007", ""));
    EXPECT_EQ(a.QPassagem().RecordCount(), 1);
    EXPECT_EQ(a.QPassagem().FieldByName("Bilhete").AsString(), QStringLiteral("0000000007"));
    // Case does not matter, and "bpe 1" shows that text after the prefix does not help. No fixture
    // ticket has these models, so getting this message and not the one for an empty result proves
    // that the model itself is what is refused.
    for (const char* modelo : {"BPE", "bpe 1", "VOUCHER", "voucher", "CONT"})
        EXPECT_EQ(Erro([&] { a.CarregarPassagens(Faixa("1", "2", modelo)); }),
                  QStringLiteral("Não é possível alterar os dados da passagem.\rPassagem do tipo BP-e, Voucher ou "
                                 "Contingência!"))
            << modelo;
    // Number 500 lies beyond the 102 tickets. An empty result is raised as an error and is not
    // handed over as an empty dataset.
    EXPECT_EQ(Erro([&] { a.CarregarPassagens(Faixa("0000000500", "")); }),
              QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(Alteracao, RegrasDosValoresDigitados)
{
    struct Caso {
        const char* coluna;
        const char* digitado;
        const char* guardado; // "" : NULL
    };
    // Codes keep their digits and are padded with zeros to the column's width, five for the
    // company, four for agencies and stops, ten for the ticket. Modelo drops letters and pads with
    // blanks, so "abc12" becomes eight blanks and 12, while "abc" leaves nothing and becomes NULL.
    // Serie keeps letters in upper case, and TipoBilh and NumRMD pass through untouched.
    for (const Caso& c :
         {Caso{"Codigo", "1", "00001"}, Caso{"Codigo", " ", ""}, Caso{"Modelo", "abc12", "        12"},
          Caso{"Modelo", "abc", ""}, Caso{"Serie", "a1", "   A1"}, Caso{"Bilhete", "n 45", "0000000045"},
          Caso{"CodAgExt", "11", "0011"}, Caso{"CodOrig", "7", "0007"}, Caso{"CodOAg", "", ""},
          Caso{"TipoBilh", " 5", " 5"}, Caso{"NumRMD", "12a", "12a"}}) {
        SCOPED_TRACE(std::string(c.coluna) + " " + c.digitado);
        // QString equality treats a null and an empty string alike, so an empty expected value
        // matches either.
        EXPECT_EQ(TAlteracaoPassagem::Normalizar(QString::fromLatin1(c.coluna), QString::fromLatin1(c.digitado)),
                  QString::fromLatin1(c.guardado));
    }
    // Money without its sign, dates by the lookup hub's rule, both refusing what they cannot read.
    TAlteracaoPassagem a(kyforms::DmDeTeste(), TFormaAlteracao::Ampla);
    // A loaded ticket is needed here because these rules are attached to the dataset's fields and
    // are reached through setText, not through Normalizar.
    a.CarregarPassagens(Faixa("1", "1"));
    TKyClientDataSet& q = a.QPassagem();
    q.Edit();
    q.FieldByName("Tarifa").setText(QStringLiteral("-12,50"));
    // The raw currency value counts ten-thousandths, so 12.50 is 125000; the typed minus sign is
    // gone.
    EXPECT_EQ(q.FieldByName("Tarifa").AsCurrency(), Currency::fromRaw(125000));
    EXPECT_EQ(Erro([&] { q.FieldByName("Tarifa").setText(QStringLiteral("doze")); }),
              QStringLiteral("Valor inválido no campo 'Tarifa'"));
    // Empty text clears the amount to NULL and does not turn it into zero.
    q.FieldByName("Seguro").setText(QString());
    EXPECT_TRUE(q.FieldByName("Seguro").IsNull());
    // Day comes before month: 03/02/2026 is 3 February. The impossible 32 February must raise an
    // error, whose wording is left open.
    q.FieldByName("Venda").setText(QStringLiteral("03/02/2026"));
    EXPECT_EQ(q.FieldByName("Venda").AsDateTime(), TDateTime::fromQDate(QDate(2026, 2, 3)));
    EXPECT_TRUE(Erro([&] { q.FieldByName("Venda").setText(QStringLiteral("32/02/2026")); }).has_value());
    // Drops the typed values, so this test writes nothing to the ticket.
    q.Cancel();
}

// The wide form records the new value of each changed column, the narrow one the old value; an
// unchanged save records nothing.
TEST_F(Alteracao, AuditoriaPorColunaAlterada)
{
    {
        TAlteracaoPassagem a(kyforms::DmDeTeste(), TFormaAlteracao::Ampla);
        a.CarregarPassagens(Faixa("1", "3"));
        Ir(a, "0000000002");
        TKyClientDataSet& q = a.QPassagem();
        // Posting without touching a field must leave the audit table empty, so the rows checked
        // further down come from the second save alone.
        q.Edit();
        q.Post();
        EXPECT_EQ(Auditoria(), QString());
        q.Edit();
        q.FieldByName("Tarifa").setText(QStringLiteral("-61,20"));
        q.FieldByName("CodAgExt").setText(QStringLiteral("11"));
        q.Post();
        // Read straight from the table to prove that the save reached the database in normalized
        // form: -61,20 became 61.20 and 11 became 0011. TipoBilh was not touched and has no audit
        // row, and the audited amount is written "61,2", with a decimal comma and no trailing
        // zero.
        EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('/', Tarifa, CodAgExt, TipoBilh) FROM RoDaz.MVDQA50"
                                       " WHERE Bilhete = '0000000002'")),
                  QStringLiteral("61.20/0011/01"));
        EXPECT_EQ(Auditoria(), QStringLiteral("Alteracao:Tarifa:61,2:1:7:1|Alteracao:CodAgExt:0011:1:7:1"));
    }
    // Clears the rows of the wide form so that the narrow form's expected string stands alone.
    KyTestDb::instance().exec({QStringLiteral("DELETE FROM Historico.Historico")});
    TAlteracaoPassagem a(kyforms::DmDeTeste(), TFormaAlteracao::Restrita);
    a.CarregarPassagens(Faixa("1", "3"));
    Ir(a, "0000000003");
    TKyClientDataSet& q = a.QPassagem();
    EXPECT_TRUE(q.FieldByName("Codigo").ReadOnly());
    EXPECT_FALSE(q.FieldByName("Id").Visible());
    q.Edit();
    q.FieldByName("TipoBilh").setText(QStringLiteral("15"));
    q.Post();
    // The type went from 01 to 15 and the row holds 01, the value before the save.
    EXPECT_EQ(Auditoria(), QStringLiteral("Alteracao:TipoBilh:01:1:7:1"));
}

// A fiscal-printer ticket: the wide form refuses the edit itself, the narrow one its save; both
// leave the row as it was.
TEST_F(Alteracao, PassagemDeImpressoraFiscal)
{
    const QString recusa = QStringLiteral("Não é possivel alterar os dados desta passagem\rPois se trata de uma "
                                          "passagem com emissão em \"ECF FISCAL\"");
    TAlteracaoPassagem ampla(kyforms::DmDeTeste(), TFormaAlteracao::Ampla);
    ampla.CarregarPassagens(Faixa("6", "6"));
    // The refusal comes before the dataset enters edit state, so there is nothing to cancel.
    // Delete is refused with the same text.
    EXPECT_EQ(Erro([&] { ampla.QPassagem().Edit(); }), recusa);
    EXPECT_FALSE(ampla.QPassagem().IsEditing());
    EXPECT_EQ(Erro([&] { ampla.QPassagem().Delete(); }), recusa);

    TAlteracaoPassagem restrita(kyforms::DmDeTeste(), TFormaAlteracao::Restrita);
    restrita.CarregarPassagens(Faixa("6", "6"));
    TKyClientDataSet& q = restrita.QPassagem();
    // Here Edit and typing go through, and the check comes only at Post. The refusal also ends the
    // editing, unlike the failed audit insert in FalhaNoMeioNadaMuda, after which the dataset
    // stays in edit.
    q.Edit();
    q.FieldByName("Tarifa").setText(QStringLiteral("1"));
    EXPECT_EQ(Erro([&] { q.Post(); }), recusa);
    EXPECT_FALSE(q.IsEditing());
    EXPECT_EQ(Texto(QStringLiteral("SELECT Tarifa FROM RoDaz.MVDQA50 WHERE Bilhete = '0000000006'")),
              QStringLiteral("50"));
    // All 102 tickets remain, so the refused delete of the wide form removed nothing either.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 102);
    EXPECT_EQ(Auditoria(), QString());
}

// The wide delete: an audit row for every column not empty, the printed form back in stock, the
// ticket's history and the row gone; the other ticket's form and history stay.
TEST_F(Alteracao, ExclusaoLiberaImpressoERemoveHistorico)
{
    TAlteracaoPassagem a(kyforms::DmDeTeste(), TFormaAlteracao::Ampla);
    a.CarregarPassagens(Faixa("5", "7"));
    Ir(a, "0000000005");
    // Taken before the delete, since the Id is generated by the database and can no longer be read
    // from the row afterwards, yet the first audit row must carry it.
    const QString id = a.QPassagem().FieldByName("Id").AsString();
    a.QPassagem().Delete();
    EXPECT_EQ(a.QPassagem().RecordCount(), 2);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE Bilhete = '0000000005'")), 0);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, ':', Utilizado) FROM ProdutoIndividual ORDER BY Numero")),
              QStringLiteral("5:0|7:1"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT cBilhet FROM RoDaz.MZVDA63")), QStringLiteral("0000000007"));
    // One row for each column that is not NULL, in this fixed order. Zero is not empty: ExcBag,
    // which the fixture never sets, is recorded with 0. Modelo and Serie keep their padding blanks
    // in the audit.
    EXPECT_EQ(Auditoria(),
              QStringLiteral("Exclusao:Id:") + id
                  + QStringLiteral(":1:7:1|Exclusao:Codigo:00001:1:7:1|Exclusao:Modelo:        10:1:7:1"
                                   "|Exclusao:Serie:    1:1:7:1|Exclusao:Bilhete:0000000005:1:7:1"
                                   "|Exclusao:Tarifa:50:1:7:1|Exclusao:ExcBag:0:1:7:1|Exclusao:CodAgExt:0001:1:7:1"
                                   "|Exclusao:TipoBilh:01:1:7:1|Exclusao:SitBilh:N:1:7:1"));
}

// A failure at the last step of a delete, or in the audit rows of a save, rolls the whole back.
TEST_F(Alteracao, FalhaNoMeioNadaMuda)
{
    // SIGNAL makes the server reject the removal of the ticket row itself, so whatever the delete
    // did before that step has to be undone. The checks after it look for each trace: the form
    // still used, both history rows present, no audit row.
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE TRIGGER RoDaz.TesteFalhaExclusao BEFORE DELETE ON RoDaz.MVDQA50 FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'")});
    TAlteracaoPassagem a(kyforms::DmDeTeste(), TFormaAlteracao::Ampla);
    a.CarregarPassagens(Faixa("5", "5"));
    // If no error came, value_or gives an empty string and the check fails cleanly in place of
    // reading an empty optional.
    EXPECT_TRUE(Erro([&] { a.QPassagem().Delete(); }).value_or(QString()).contains(QStringLiteral("falha de teste")));
    EXPECT_EQ(a.QPassagem().RecordCount(), 1);
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, ':', Utilizado) FROM ProdutoIndividual ORDER BY Numero")),
              QStringLiteral("5:1|7:1"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63")), 2);
    EXPECT_EQ(Auditoria(), QString());

    // Created only now, so that the delete above can fail for one reason alone. The first trigger
    // remains but does not matter to a save.
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE TRIGGER Historico.TesteFalhaAuditoria BEFORE INSERT ON Historico.Historico FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'")});
    TKyClientDataSet& q = a.QPassagem();
    q.Edit();
    q.FieldByName("Tarifa").setText(QStringLiteral("70"));
    EXPECT_TRUE(Erro([&] { q.Post(); }).value_or(QString()).contains(QStringLiteral("falha de teste")));
    // The dataset remains in edit after the failure, while the table still holds the fare of 50.
    EXPECT_TRUE(q.IsEditing());
    EXPECT_EQ(Texto(QStringLiteral("SELECT Tarifa FROM RoDaz.MVDQA50 WHERE Bilhete = '0000000005'")),
              QStringLiteral("50"));
}

// Both forms open by their names only, with their own navigator: the narrow one deletes nothing.
TEST_F(Alteracao, FormasPorNome)
{
    Abridor(QStringLiteral("ExibirAgenciaAlteraPassagem"))();
    Abridor(QStringLiteral("ExibirAgenciaAlteracaoPassagem"))();
    auto* ampla = FindForm<TFAgenciaAlteraPassagem>();
    auto* restrita = FindForm<TFAgenciaAlteracaoPassagem>();
    ASSERT_NE(ampla, nullptr);
    ASSERT_NE(restrita, nullptr);
    EXPECT_EQ(restrita->windowTitle(), QStringLiteral("Alteração de passagens"));
    // Typed without padding and with no final number, as a user would enter a single ticket.
    restrita->edtEmpresa_Codigo->setText(QStringLiteral("1"));
    restrita->edtModelo->setText(QStringLiteral("10"));
    restrita->edtSerie->setText(QStringLiteral("1"));
    restrita->edtBilheteInicial->setText(QStringLiteral("5"));
    kyforms::Mensagens caixas;
    // Leaving the first page loads the tickets, and nullopt means that no error was raised on the
    // way.
    ASSERT_EQ(Erro([&] { restrita->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(restrita->Assistente->activePage(), restrita->pagPassagens);
    // The name shown is the company's NomeUsual, "ZZ", and not its Nome, "ZZ VIACAO".
    EXPECT_EQ(restrita->edtEmpresa_Nome->Text(), QStringLiteral("ZZ"));
    EXPECT_EQ(restrita->Alteracao().QPassagem().RecordCount(), 1);
    // EAbort is the exception expected when the narrow form is asked to delete, and the count
    // after it shows that the ticket is still in the table.
    EXPECT_THROW(restrita->Alteracao().QPassagem().Delete(), EAbort);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE Bilhete = '0000000005'")), 1);
}

} // namespace
} // namespace operacoesAlteracao
