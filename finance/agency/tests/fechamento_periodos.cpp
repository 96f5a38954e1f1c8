// The seasonal periods on the rule life cycle: the months by name and the days' check, a new
// period's situation row, the freeze of a confirmed one, a duplicate confirmation refused, a
// cancelled password writing nothing, and "Voltar pendente" rolled back whole with its error.

#include "KyDBCtrls.h"
#include "KySenhas.h"
#include "KyUserControl.h"
#include "KyZDataSet.h"
#include "PeriodosSazonais.h"
#include "uCadPeriodoSazonal.h"
#include "uCicloRegra.h"
#include "uConfSenhaDlg.h"

#include "KyDBClient.h"

#include "fechamento_apoio.h"

using namespace agencia;

namespace {

// Takes seasonal periods through pending, confirmed and pending again, using the form's own menu
// handlers. The fixture gives user 1 a known password and registers a user control, because
// confirming and returning to pending both ask for the password again. That dialog is modal, so
// ResponderSenha has to be called before the handler that opens it. Outcomes are read from the
// tables and from the form, which must agree. The month names and the day limits are tested apart,
// on an in-memory dataset and a plain function.
const QString kSenha = QStringLiteral("Agencia123");

// Prepares the answer to the next password dialog: a text is entered and accepted, an empty one
// stands for Cancel.
void ResponderSenha(const QString& senha)
{
    // The password is captured by value because the callback runs after this function has
    // returned.
    whenModal([senha](QWidget* w) {
        auto* d = qobject_cast<TFConfSenhaDlg*>(w);
        // A different window fails the test with a message instead of being used as a password
        // dialog.
        if (!d) {
            ADD_FAILURE() << "no password re-check";
            return;
        }
        d->edtSenha->setText(senha);
        d->setModalResult(senha.isEmpty() ? mrCancel : mrOk);
        // Lets the dialog act on its result first; closeIfOpen is there for one still showing,
        // which would hold up the handler that opened it.
        kyforms::Processar();
        closeIfOpen(*d);
    });
}

class PeriodoSazonal : public FechamentoTeste {
protected:
    void SetUp() override
    {
        FechamentoTeste::SetUp();
        // The stored hash comes from the same constant the dialog is given, and belongs to the
        // user who is made current below.
        Exec(QStringLiteral("UPDATE Usuarios SET SenhaHash = :H WHERE IdUser = 1"), {{"H", GerarHashSenha(kSenha)}});
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &kyforms::DmDeTeste().Connection;
        controle.CurrentUser = TUserDef{1, 0, QStringLiteral("ZZ OPERADOR"), QStringLiteral("ZZ"), QString(), false};
        // Registers the address of a member, so it has to be withdrawn before the fixture is
        // destroyed.
        SetUserControl(&controle);
    }
    void TearDown() override
    {
        // Members outlive TearDown, so the control is still valid during the base clean-up, and
        // the next test does not inherit a pointer to a destroyed object.
        FechamentoTeste::TearDown();
        SetUserControl(nullptr);
    }
    // Inserts a period directly, past the form, so it gets no "Sistema" situation row. Two calls
    // with the default dates, 1/12 to 31/12, make duplicates of each other.
    static int Periodo(int confirmado, int di = 1, int mi = 12, int df = 31, int mf = 12)
    {
        Exec(QStringLiteral("INSERT INTO PeriodoSazonal (Descricao, DiaInicial, MesInicial, DiaFinal, MesFinal,"
                            " Confirmado) VALUES ('FÉRIAS', :DI, :MI, :DF, :MF, :C)"),
             {{"DI", di}, {"MI", mi}, {"DF", df}, {"MF", mf}, {"C", confirmado}});
        // Has to come straight after the insert whose id it reads.
        return kyforms::UltimoId();
    }
    // Gives each situation as note, user id and 1 when the moment is filled in, as in "Sistema 1
    // 1"; the moment itself varies and is not compared.
    static QString Situacoes(int periodo)
    {
        return Lista(QStringLiteral("SELECT CONCAT(Obs, ' ', Usuario_Id, ' ', DataHoraRegistro IS NOT NULL)"
                                    " FROM PeriodoSazonalSituacao WHERE PeriodoSazonal_Id = :P ORDER BY Id"),
                     {{"P", periodo}});
    }
    static TFCadPeriodoSazonal* Abrir(int periodo)
    {
        // Narrows the form to one period, so that the menu handlers act on that record.
        TFCadPeriodoSazonal* f = ExibirCadPeriodoSazonal();
        f->Filtrar(f->dsMestre, QStringLiteral("PeriodoSazonal.Id = ") + QString::number(periodo));
        return f;
    }

    TKyUserControl controle;
};

} // namespace

TEST(PeriodoSazonalTextos, TheMonthsByNameAndTheDaysCheck)
{
    TKyClientDataSet ds;
    ds.Criar({{"Mes", ftInteger, 0, "Mês inicial"}});
    Field& mes = ds.FieldByName(QStringLiteral("Mes"));
    // The field stores a number; this pair of handlers turns it into a name for display and a
    // typed name back into the number.
    mes.OnGetText = MesGetText;
    mes.OnSetText = MesSetText;
    ds.Append();
    // Letter case and outer spaces do not count: " Janeiro " is stored as 1 and shown as
    // "Janeiro".
    for (const auto& [typed, stored, shown] :
         {std::tuple{"março", 3, "Março"}, {"DEZEMBRO", 12, "Dezembro"}, {" Janeiro ", 1, "Janeiro"}}) {
        mes.setText(QString::fromUtf8(typed));
        EXPECT_EQ(mes.AsInteger(), stored) << typed;
        EXPECT_EQ(mes.DisplayText(), QString::fromUtf8(shown)) << typed;
    }
    // Clearing the text gives null rather than 0 or an error.
    mes.setText(QString());
    EXPECT_TRUE(mes.IsNull());
    EXPECT_EQ(mes.DisplayText(), QString());
    // Abbreviations are refused, and the message names the field by its label, "Mês inicial", not
    // by "Mes".
    EXPECT_EQ(Erro([&] { mes.setText(QStringLiteral("Jan")); }),
              QStringLiteral("Valor inválido no campo 'Mês inicial'"));

    // Each day must lie between 1 and 31, and null fails like 0. The first day is checked first:
    // 32 with 0 is wrong twice but reports "Dia inicial".
    const struct {
        Variant inicial, final;
        const char* erro;
    } dias[] = {{Variant(1), Variant(31), nullptr},
                {Variant(0), Variant(31), "Valor inválido no campo Dia inicial."},
                {Variant(32), Variant(0), "Valor inválido no campo Dia inicial."},
                {Variant::null(), Variant(5), "Valor inválido no campo Dia inicial."},
                {Variant(31), Variant(32), "Valor inválido no campo Dia final."}};
    for (const auto& d : dias) {
        const auto erro = Erro([&] { VerificarDiasPeriodo(d.inicial, d.final); });
        EXPECT_EQ(erro, d.erro ? std::optional(QString::fromUtf8(d.erro)) : std::nullopt);
    }
}

TEST_F(PeriodoSazonal, ANewPeriodGetsItsSituationRowAndConfirmationFreezesIt)
{
    kyforms::Mensagens mensagens(mrYes);
    TFCadPeriodoSazonal* f = ExibirCadPeriodoSazonal();
    f->dsMestre->Append();
    // A new record starts with the current month already filled in.
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("MesInicial")).AsInteger(), TDateTime::today().decode().month);
    f->dsMestre->FieldByName(QStringLiteral("Descricao")).setAsString(QStringLiteral("CARNAVAL"));
    // 31 February gets through: the day check looks at the range 1 to 31 without the month, so the
    // final day 32 is the one refused.
    f->dsMestre->FieldByName(QStringLiteral("DiaInicial")).setAsInteger(31);
    f->dsMestre->FieldByName(QStringLiteral("MesInicial")).setText(QStringLiteral("Fevereiro"));
    f->dsMestre->FieldByName(QStringLiteral("DiaFinal")).setAsInteger(32);
    EXPECT_EQ(Erro([&] { f->dsMestre->Post(); }), QStringLiteral("Valor inválido no campo Dia final."));
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsInsert) << "what was typed stays";
    // The insert is still open, so correcting the one wrong field is enough to post again.
    f->dsMestre->FieldByName(QStringLiteral("DiaFinal")).setAsInteger(5);
    f->dsMestre->Post();
    const int periodo = f->Ciclo()->RegraAtual();
    ASSERT_GT(periodo, 0);
    EXPECT_EQ(Situacoes(periodo), QStringLiteral("Sistema 1 1"));

    // A cancelled password writes nothing.
    ResponderSenha(QString());
    // The question is answered Yes and the password cancelled; giving up is not an error, so
    // nothing is raised.
    EXPECT_EQ(Erro([&] { f->Ciclo()->mniConfirmarClick(); }), std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM PeriodoSazonal WHERE Id = :P"), {{"P", periodo}}), 0);
    // Index 0 is the first message of the whole test, so the earlier steps showed none.
    EXPECT_EQ(mensagens.textos.value(0),
              QStringLiteral("Esta operação confirma o período sazonal, tornando-o disponível. Após a confirmação as "
                             "regras\rpara este período sazonal serão bloqueadas contra alterações.\r\rDeseja "
                             "confirmar este período sazonal agora?"));
    ResponderSenha(kSenha);
    f->Ciclo()->mniConfirmarClick();
    // Two rows and not three: the cancelled attempt left no trace.
    EXPECT_EQ(Situacoes(periodo), QStringLiteral("Sistema 1 1|Confirmou o registro 1 1"));
    // No refresh is called here, so the confirmation itself must bring the form's record up to
    // date.
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Confirmado")).DisplayText(), QStringLiteral("Sim"));
    EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), QStringLiteral("Este registro já foi confirmado."));
    // No password answer is prepared: the refusal has to come before the dialog.
    EXPECT_EQ(Erro([&] { f->Ciclo()->mniConfirmarClick(); }), QStringLiteral("Este registro já foi confirmado."));

    // The situation page: note, moment and user, the newest last.
    f->Assistente->setActivePage(f->Ciclo()->pagSituacao);
    EXPECT_EQ(Coluna(*f->Ciclo()->dsSituacao, "Obs"), QStringLiteral("Sistema|Confirmou o registro"));
    EXPECT_EQ(f->Ciclo()->dsSituacao->FieldByName(QStringLiteral("Usuario")).AsString(), QStringLiteral("ZZ OPERADOR"));
    EXPECT_EQ(f->Ciclo()->dsSituacao->FieldByName(QStringLiteral("DataHoraRegistro")).DisplayLabel(),
              QStringLiteral("Registro em"));
}

TEST_F(PeriodoSazonal, ConfirmingADuplicateIsRefusedAndVoltarPendenteRollsBackWhole)
{
    kyforms::Mensagens mensagens(mrYes);
    Periodo(1);
    // Same dates as the confirmed period above but pending, so confirming it would make a second
    // confirmed one.
    const int igual = Periodo(0);
    Periodo(0, 2); // a pending one differing in its first day
    TFCadPeriodoSazonal* f = Abrir(igual);
    // Both refusals come without a password prepared, so the state and the duplicate are checked
    // before asking for it.
    EXPECT_EQ(Erro([&] { f->Ciclo()->mniConfirmarClick(); }), QStringLiteral("Registro duplicado."));
    EXPECT_EQ(Erro([&] { f->Ciclo()->mniVoltarPendenteClick(); }), QStringLiteral("Este registro não foi confirmado."));
    // Day 3 differs from day 1 of the confirmed period and day 2 of the other pending one. The
    // change is made by SQL, so the form has to reread the record.
    Exec(QStringLiteral("UPDATE PeriodoSazonal SET DiaInicial = 3 WHERE Id = :P"), {{"P", igual}});
    f->dsMestre->RefreshRecord();
    ResponderSenha(kSenha);
    f->Ciclo()->mniConfirmarClick();
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM PeriodoSazonal WHERE Id = :P"), {{"P", igual}}), 1);

    // The situation row refused by the server: the flag stays confirmed and the error is raised.
    Exec(QStringLiteral("CREATE TRIGGER RecusaSituacao BEFORE INSERT ON PeriodoSazonalSituacao FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'situação recusada'"));
    ResponderSenha(kSenha);
    // With no error at all, value_or gives an empty text and the check fails cleanly. The server's
    // message may be wrapped in other text, hence contains.
    EXPECT_TRUE(Erro([&] { f->Ciclo()->mniVoltarPendenteClick(); })
                    .value_or(QString())
                    .contains(QStringLiteral("situação recusada")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM PeriodoSazonal WHERE Id = :P"), {{"P", igual}}), 1);
    // The trigger has to go, or the next attempt would be refused too.
    Exec(QStringLiteral("DROP TRIGGER RecusaSituacao"));
    ResponderSenha(kSenha);
    f->Ciclo()->mniVoltarPendenteClick();
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM PeriodoSazonal WHERE Id = :P"), {{"P", igual}}), 0);
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Confirmado")).DisplayText(), QStringLiteral("Não"));
    // There is no "Sistema" because the period was inserted by SQL, and a single "Voltou pendente"
    // because the refused attempt was undone.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Obs FROM PeriodoSazonalSituacao WHERE PeriodoSazonal_Id = :P ORDER BY Id"),
                    {{"P", igual}}),
              QStringLiteral("Confirmou o registro|Voltou pendente o registro"));
    // Deleting the pending period takes its situations with it.
    f->dsMestre->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PeriodoSazonalSituacao WHERE PeriodoSazonal_Id = :P"),
                     {{"P", igual}}),
              0);
}
