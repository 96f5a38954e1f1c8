// The trip registry end to end over the demo operator, offscreen: Operacional › Viagens, "Gerar
// viagens..." for the demo schedule over two weeks, the generated trips shown, one confirmed, its
// stops' local times, a stop's time adjusted and the standard times restored, and an unconfirmed
// trip deleted.

#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "uAbridores.h"
#include "uCadViagem.h"
#include "uConsultaDlg.h"
#include "uGerarViagemDlg.h"
#include "uTempoViagemDlg.h"
#include "uViagens.h"

#include <gtest/gtest.h>

namespace {

// Adds the registration of the trip screens to the demo fixture, so that the tests can open them
// as the program does.
class DemoCadastro : public kyforms::DemoComTelas {
protected:
    void SetUp() override
    {
        DemoComTelas::SetUp();
        RegistrarViagens();
    }
    // Reads one value straight from the database, past the form's datasets, so that a check sees
    // what was really stored.
    static Variant Valor(const QString& sql, const SqlBinds& binds = {})
    {
        return KyScalar(DM->Connection, sql, binds);
    }
};

// One long scenario in which each step builds on the one before: the trips generated first are the
// ones confirmed, adjusted and deleted later.
TEST_F(DemoCadastro, GerarConfirmarAjustarExcluir)
{
    using kyforms::Erro;
    // Takes today from the database, the same clock the other test uses through CURRENT_DATE.
    const TDateTime hoje = Valor(QStringLiteral("SELECT CURRENT_DATE")).toDateTime();
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirCadViagem")));
    Abridor(QStringLiteral("ExibirCadViagem"))();
    auto* form = FindForm<TFCadViagem>();
    ASSERT_NE(form, nullptr);

    QList<int> geradas;
    // Set up before the click further down, because the modal dialog holds that call until it
    // closes; this code runs while the dialog is open.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFGerarViagemDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->edtLinha_Codigo->setText(QStringLiteral("00100"));
        d->edtLinha_Codigo->Validate();
        d->edtHorario_HoraSaida->setText(QStringLiteral("07:00"));
        // Days 8 to 21, both included, make 14 days. They also lie beyond days 2 to 4, whose trips
        // the other test looks up.
        d->edtDataInicial->setText(DateToStr(hoje.addDays(8)));
        d->edtDataFinal->setText(DateToStr(hoje.addDays(21)));
        ASSERT_TRUE(d->GerarLista());
        // Must exist before Concluir, as it collects the messages shown from then on.
        kyforms::Mensagens mensagens;
        d->Concluir();
        EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Operação concluída com sucesso.")});
        // Copied out before the dialog closes; the checks and the clean-up below both need the
        // ids.
        geradas = d->Geradas;
        closeIfOpen(*d);
    });
    // The demo stays as it was for the other tests of the demo.
    const auto limpar = qScopeGuard([&geradas] {
        // Runs on each way out of the test, including a failed ASSERT, which returns early. The
        // list is held by reference, so it sees the ids filled in later, and an id already deleted
        // simply matches no row.
        for (int id : geradas)
            KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM Viagem WHERE Id = :V"), {{"V", id}});
    });
    form->mniGerarViagensClick();
    ASSERT_FALSE(geradas.isEmpty());
    // After generating, the registry must show the new trips and no others.
    EXPECT_EQ(form->dsMestre->RecordCount(), geradas.size());

    form->dsMestre->First();
    // Remembered for the rest of the test: this trip gets its times changed and is the one that
    // must refuse deletion at the end.
    const int confirmada = form->ViagemAtual();
    form->mniConfirmarClick();
    EXPECT_EQ(Valor(QStringLiteral("SELECT Confirmado FROM Viagem WHERE Id = :V"), {{"V", confirmada}}).toInt(), 1);

    form->Assistente->setActivePage(form->pagItem);
    ASSERT_TRUE(form->dsItem->Active());
    const int paradas = form->dsItem->RecordCount();
    ASSERT_GT(paradas, 1);
    // Set inside the handler and compared after the click returns: the dialog must list one row
    // per stop.
    int linhas = 0;
    whenModal([&](QWidget* w) {
        linhas = qobject_cast<TFConsultaDlg*>(w)->DataSource->DataSet()->RecordCount();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    form->navItemDataHoraClick();
    EXPECT_EQ(linhas, paradas);

    // Joins the stop times of the trip into one text ordered by TempoTotal, so a change at any
    // stop shows up as a different text.
    const auto tempos = [confirmada] {
        return kyforms::Lista(QStringLiteral("SELECT GROUP_CONCAT(TempoParada ORDER BY TempoTotal) FROM ViagemItem"
                                             " WHERE Viagem_Id = :V"),
                              {{"V", confirmada}});
    };
    // The standard times, taken before the adjustment, to compare with both after the change and
    // after the restore.
    const QString padrao = tempos();
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFTempoViagemDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->cdsTempo->Last();
        d->cdsTempo->Edit();
        d->cdsTempo->FieldByName("TempoParada").setText(QStringLiteral("0:05"));
        d->cdsTempo->Post();
        // Set before the close query is called, so that the dialog sees itself as closed with OK.
        d->setModalResult(mrOk);
        bool pode = true;
        // Erro gives the message of an error, or no value when there was none, so false here means
        // that the adjustment was accepted.
        EXPECT_FALSE(Erro([&] { d->FormCloseQuery(pode); }));
        closeIfOpen(*d);
    });
    form->navItemAjustarClick();
    EXPECT_NE(tempos(), padrao);
    {
        // Answers the confirmation with yes and records its text; the block ends this before the
        // following steps.
        kyforms::Mensagens sim(mrYes);
        form->navItemRestaurarClick();
        EXPECT_EQ(sim.textos, QStringList{QStringLiteral("Deseja restaurar os tempos padrões da viagem?")});
    }
    EXPECT_EQ(tempos(), padrao);

    form->Assistente->setActivePage(form->pagMestre);
    // Moves off the confirmed first trip to an unconfirmed one, so at least two trips must have
    // been generated; the ASSERT below guards this.
    form->dsMestre->Next();
    const int excluida = form->ViagemAtual();
    ASSERT_NE(excluida, confirmada);
    form->dsMestre->Delete();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Viagem WHERE Id = :V"), {{"V", excluida}}).toInt(), 0);
    // The stops have to go with their trip, leaving no ViagemItem rows behind.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ViagemItem WHERE Viagem_Id = :V"), {{"V", excluida}}).toInt(),
              0);
    // Back on the confirmed trip, where the deletion must fail with this exact message.
    form->dsMestre->First();
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), QStringLiteral("Este registro já foi confirmado."));
}

// The demo's special seats and situations in the registry: the promotional campaign with its
// identified seats, a further reservation within the demo's limits, and the trip blocked for the
// agencies, which takes the Internet block but not the same one again.
TEST_F(DemoCadastro, PoltronasEspeciaisESituacoes)
{
    using kyforms::Erro;
    const auto viagem = [](int dia) {
        return Valor(QStringLiteral("SELECT MIN(v.Id) FROM Viagem v JOIN Horario h ON h.Id = v.Horario_Id"
                                    " JOIN Linha l ON l.Id = h.Linha_Id WHERE l.Codigo = '00100'"
                                    " AND h.HoraSaida = '07:00' AND v.Tipo = 'Normal'"
                                    " AND v.DataSaida = CURRENT_DATE + INTERVAL :D DAY"),
                     {{"D", dia}})
            .toInt();
    };
    TFCadViagem* form = ExibirCadViagem();
    // Narrows the registry to a single trip, which makes it the current record that the special
    // seats opened next belong to.
    form->Filtrar(form->dsMestre, QStringLiteral("Viagem.Id = ") + QString::number(viagem(2)));
    form->dsPoltronaEspecial->Open();
    ASSERT_TRUE(form->dsPoltronaEspecial->Locate(QStringLiteral("Tipo"), Variant(QStringLiteral("Ação promocional"))));
    EXPECT_TRUE(form->dsPoltronaEspecial->FieldByName(QStringLiteral("TipoBilhete_Descricao"))
                    .AsString()
                    .startsWith(QStringLiteral("AÇÃO PROMOCIONAL ( ID ")));
    form->dsPoltronaEspecialNumero->Open();
    // The campaign located above has two identified seats, and this detail follows it, so the
    // count is taken before the Append moves to a new record.
    EXPECT_EQ(form->dsPoltronaEspecialNumero->RecordCount(), 2);
    form->dsPoltronaEspecial->Append();
    form->dsPoltronaEspecial->FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("Deficiente"));
    form->dsPoltronaEspecial->FieldByName(QStringLiteral("Quantidade")).setText(QStringLiteral("2"));
    // No value means that the Post raised no error, so two more seats fit the limits.
    EXPECT_EQ(Erro([&] { form->dsPoltronaEspecial->Post(); }), std::nullopt);

    form->Filtrar(form->dsMestre, QStringLiteral("Viagem.Id = ") + QString::number(viagem(3)));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Bloqueada"));
    // The trip of day 3 is already blocked for the agencies, so the same situation and type must
    // be refused.
    EXPECT_EQ(Erro([&] {
                  form->AdicionarSituacao(QStringLiteral("Bloqueada"), QStringLiteral("Agência"), 0,
                                          QStringLiteral("X"));
              }),
              QStringLiteral("Esta situação já está ativa."));
    // The same situation with another type is a different block and is accepted; the detail opened
    // next must stand on it.
    form->AdicionarSituacao(QStringLiteral("Bloqueada"), QStringLiteral("Internet"), 0, QStringLiteral("DEMO"));
    form->dsSituacao->Open();
    EXPECT_EQ(form->dsSituacao->FieldByName(QStringLiteral("TipoBloqueio")).AsString(), QStringLiteral("Internet"));
    // The trip of day 4 covers the remaining situation, a cancelled one.
    form->Filtrar(form->dsMestre, QStringLiteral("Viagem.Id = ") + QString::number(viagem(4)));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Cancelada"));
}

} // namespace
