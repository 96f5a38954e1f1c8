// The demo operator's vehicle in transit end to end, offscreen: today's trip of the demo schedule
// typed again at Curitiba from the menu's entry screen (passengers from its tickets, the late
// departure refused until a reason is given), then listed by the query with its planned and real
// times, where a user without the import right cannot delete the imported entry at Ponta Grossa.

#include "CarroTransito.h"
#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KyUserControl.h"
#include "uAbridores.h"
#include "uConfSenhaDlg.h"
#include "uConsCarroTransito.h"
#include "uDigitacaoCarroTransito.h"
#include "uViagens.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

namespace demotransito {

using kyforms::Erro;

// The same id goes into the Usuarios row, the session and the user control, so all three mean one
// user. TearDown deletes the row by it.
constexpr int kUsuario = 902;
// SetUp stores only the hash of this. The plain text is typed later into the password dialog, so
// the two places must share one constant.
const QString kSenha = QStringLiteral("Demo1234");

class DemoTransito : public ::testing::Test {
protected:
    // The demo is loaded once for the whole suite, not before each test, so what a test writes is
    // not undone by SetUp. TearDown takes back only the user.
    static void SetUpTestSuite() { KyTestDb::instance().loadDemo(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        RegistrarViagens();
        // The user must exist as a real row with a hashed password, because the deletion at the
        // end of the first test asks for that password.
        KyExecSQL(DM->Connection,
                  QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES"
                                 " (:Id, 'DEMO TRANSITO', 'DEMOTRAN', 'U', :H)"),
                  {{"Id", kUsuario}, {"H", GerarHashSenha(kSenha)}});
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Usuario_Id"), QString::number(kUsuario));
        s.SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("DEMOTRAN"));
        // The session's stop is where the entry gets typed: 0011, while the demo's imported entry
        // stands at 0010, the stop before it.
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0011"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("RODOVIÁRIA DE CURITIBA"));
        s.SetAsString(QStringLiteral("Funcionario_Codigo"), QStringLiteral("0002"));
        s.SetAsString(QStringLiteral("Funcionario_NomeUsual"), QStringLiteral("MARIA"));
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &DM->Connection;
        controle.CurrentUser =
            TUserDef{kUsuario, 0, QStringLiteral("DEMO TRANSITO"), QStringLiteral("DEMOTRAN"), QString(), false};
        // Only the address of the fixture's member is handed over, so TearDown has to set it back
        // to null before the fixture is destroyed.
        SetUserControl(&controle);
        kyforms::Direito("actNaoRestringirSetor", true);
        // A whole day of lead over the clock, so that the entry fits whatever the hour of the run.
        KyExecSQL(DM->Connection, QStringLiteral("UPDATE Parametro SET Valor = '1440' WHERE Nome = 'DifMaxDataHora'"));
    }
    void TearDown() override
    {
        // The forms go first, while the user control, the session user and the Usuarios row they
        // were opened under are still in place.
        kyforms::LiberarForms();
        SetUserControl(nullptr);
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM Usuarios WHERE IdUser = :Id"), {{"Id", kUsuario}});
    }
    // A member rather than a local of SetUp, since it has to stay alive during the test body.
    TKyUserControl controle;
};

// The wizard's page changes do the work here: each one validates the page being left and fills the
// next. Erro runs a step and returns the message it raised, or nullopt when it went through.
TEST_F(DemoTransito, DigitacaoEConsulta)
{
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

    // 2. The entry at the trip's second stop.
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirDigitacaoCarroTransito")));
    // The opener is fetched by name and called at once. It hands back no form, so the open one is
    // looked up by its type.
    Abridor(QStringLiteral("ExibirDigitacaoCarroTransito"))();
    auto* f = FindForm<TFDigitacaoCarroTransito>();
    ASSERT_NE(f, nullptr);
    f->edtViagem_VizoViagem->setText(QStringLiteral("70001"));
    // Marks the number as not yet validated, so that leaving the page looks trip 70001 up and
    // fills the line, coach and arrival time checked below.
    f->edtViagem_VizoViagem->setValidated(false);
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagChegadaSaida); }), std::nullopt);
    EXPECT_EQ(f->edtLinha_Codigo->Text(), QStringLiteral("00100"));
    EXPECT_EQ(f->edtVeiculoChegada->Text(), QStringLiteral("1001"));
    EXPECT_EQ(f->edtHoraChegada->Text(), QStringLiteral("08:45"));
    // Twenty minutes after the proposed arrival of 08:45. This is the departure that counts as
    // late when the entry is concluded.
    f->edtHoraSaida->setText(QStringLiteral("09:05"));
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagDadosAdicionais); }), std::nullopt);
    // The four counts must balance: 2 arrive, 1 gets off, 1 gets on, so 2 - 1 + 1 = 2 leave.
    EXPECT_EQ(f->edtPassChegada->Text(), QStringLiteral("2"));
    EXPECT_EQ(f->edtPassDesembarque->Text(), QStringLiteral("1"));
    EXPECT_EQ(f->edtPassEmbarque->Text(), QStringLiteral("1"));
    EXPECT_EQ(f->edtPassSaida->Text(), QStringLiteral("2"));
    EXPECT_FALSE(f->edtResponsavel1_Nome->Text().isEmpty());
    // Blanked on purpose, so that the first Concluir meets a late departure without a reason and
    // is refused.
    f->edtCarroTransitoMotivo_Id->setText(QString());
    EXPECT_EQ(
        Erro([&] { f->Concluir(); }),
        QStringLiteral("Carro em trânsito com data e hora de saída atrasada.\rPor favor informe o motivo do atraso."));
    // Whichever reason has the lowest id will do, so the test does not depend on the ids of the
    // demo's reasons.
    f->edtCarroTransitoMotivo_Id->setText(
        KyScalar(DM->Connection, QStringLiteral("SELECT MIN(Id) FROM CarroTransitoMotivo")).toString());
    f->edtCarroTransitoMotivo_Id->setValidated(false);
    {
        // Answers the message shown on success. The block ends its life here, before the second
        // responder is created for the deletion.
        KyMessageResponder ok{mrOk};
        ASSERT_EQ(Erro([&] { f->Concluir(); }), std::nullopt);
    }
    // Two entries are the imported one and the one just typed. A third would mean that the refused
    // attempt had also been saved.
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM CarroTransito JOIN ViagemItem"
                                             " ON ViagemItem.Id = CarroTransito.ViagemItem_Id JOIN Viagem"
                                             " ON Viagem.Id = ViagemItem.Viagem_Id WHERE Viagem.VizoViagem = 70001")),
              2);

    // 3. The query of today lists both entries; the imported one stays without the import right.
    kyforms::Direito("actExcluirDigitacaoCarroTransito", true);
    // The general right to delete is granted and only this one is withheld, so the refusal below
    // can come only from the entry being imported.
    kyforms::Direito("actPermirirExcluirDigitacaoImportada", false);
    Abridor(QStringLiteral("ExibirConsCarroTransito"))();
    auto* c = FindForm<TFConsCarroTransito>();
    ASSERT_NE(c, nullptr);
    c->edtDataInicial->setText(hoje);
    c->edtDataFinal->setText(hoje);
    // Typed with a leading zero, which must still find trip 70001.
    c->edtViagem_VizoViagem->setText(QStringLiteral("070001"));
    ASSERT_EQ(Erro([&] { c->Assistente->setActivePage(c->pagResultado); }), std::nullopt);
    ASSERT_EQ(c->cdsCarroTransito->RecordCount(), 2);
    // Besides checking that the row exists, Locate leaves the cursor on it: the field checks, the
    // details and the deletion below all act on the imported row.
    ASSERT_TRUE(c->cdsCarroTransito->Locate(QStringLiteral("Importado"), Variant(QStringLiteral("Sim"))));
    EXPECT_EQ(c->cdsCarroTransito->FieldByName(QStringLiteral("Seccionamento_Codigo")).AsString(),
              QStringLiteral("0010"));
    EXPECT_FALSE(c->cdsCarroTransito->FieldByName(QStringLiteral("PrevDataHoraSaida")).IsNull());
    EXPECT_EQ(c->Detalhes.value(QStringLiteral("ProxParada_Nome"))->Text(), QStringLiteral("RODOVIÁRIA DE CURITIBA"));

    // The password dialog is modal and holds up mniExcluirClick until it closes, so a timer has to
    // fill it in from inside its event loop. It ticks every 5 ms and does nothing while another
    // window, or none, is the active modal one.
    QTimer senha;
    QObject::connect(&senha, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<TFConfSenhaDlg*>(QApplication::activeModalWidget())) {
            d->edtSenha->setText(kSenha);
            d->setModalResult(mrOk);
        }
    });
    senha.start(5);
    // Answering yes makes sure that the row stays because of the refusal and not because the user
    // declined.
    KyMessageResponder sim([](KyMessage& m) {
        EXPECT_EQ(m.text, QStringLiteral("Delete record?"));
        return mrYes;
    });
    EXPECT_EQ(Erro([&] { c->mniExcluirClick(); }), QString::fromUtf8(SMsgDigitacaoImportada));
    EXPECT_EQ(c->cdsCarroTransito->RecordCount(), 2);
}

// A database made while a stop's deletion took its entries along upgrades in place: loading db/
// again turns that key into the restricting one, so the demo's entries keep today's stops.
TEST_F(DemoTransito, ChaveDasDigitacoesAtualizadaNoLugar)
{
    // Recreates the earlier state by hand. The old key differs in both name and rule, so the query
    // below can tell whether each was put right.
    KyTestDb::instance().exec(
        {QStringLiteral("ALTER TABLE CarroTransito DROP FOREIGN KEY FK_CarroTransito_ViagemItem"),
         QStringLiteral("ALTER TABLE CarroTransito ADD CONSTRAINT FK_CarroTransito_Item FOREIGN KEY (ViagemItem_Id)"
                        " REFERENCES ViagemItem (Id) ON DELETE CASCADE")});
    KyTestDb::instance().loadDemo();
    const QString chaves = QStringLiteral("SELECT CONCAT(CONSTRAINT_NAME, ' ', DELETE_RULE)"
                                          " FROM information_schema.REFERENTIAL_CONSTRAINTS"
                                          " WHERE CONSTRAINT_SCHEMA = 'qbx' AND TABLE_NAME = 'CarroTransito'");
    // A single row in the answer also shows that the cascading key is gone and not merely joined
    // by the new one.
    EXPECT_EQ(kyforms::Lista(chaves), QStringLiteral("FK_CarroTransito_ViagemItem RESTRICT"));
    const int entradas = kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM CarroTransito"));
    ASSERT_GT(entradas, 0);
    // The stop is picked through CarroTransito itself, so it surely has an entry and the
    // restricting key must refuse its deletion.
    EXPECT_TRUE(Erro([] {
        KyExecSQL(DM->Connection,
                  QStringLiteral("DELETE FROM ViagemItem WHERE Id = (SELECT MIN(ViagemItem_Id) FROM CarroTransito)"));
    }));
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM CarroTransito")), entradas);
    // A second load leaves the key as it is.
    KyTestDb::instance().loadDemo();
    EXPECT_EQ(kyforms::Lista(chaves), QStringLiteral("FK_CarroTransito_ViagemItem RESTRICT"));
}

} // namespace demotransito
