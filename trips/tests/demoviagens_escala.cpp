// The crew and vehicle scale over the demo operator, offscreen: the demo week's trips listed with
// their kilometres sold, the timer that loads only the active tab once the cursor rests, a "Ponte"
// driver refused over a stretch another driver covers, a pair from the wizard, a conductor
// cancelled with a reason, the trip's map number changed and emptied, and the printed scale.

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KyZDataSet.h"
#include "Principal.h"
#include "uAbridores.h"
#include "uDigitacaoCarroTransito.h"
#include "uRSImprimirZeos.h"
#include "uViagemEscala.h"
#include "uViagemEscalaDlg.h"
#include "uViagens.h"

#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Texto;
using kyforms::UltimoId;

// The button of the window whose text, without its accelerator, is the one given.
QPushButton* BotaoTexto(QWidget* w, const char* texto)
{
    // text() returns a copy, so removing the "&" leaves the caption itself alone: "&Ok" matches
    // "OK". Hidden buttons are passed over, and the result is null when nothing matches.
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')).compare(QLatin1String(texto), Qt::CaseInsensitive) == 0
            && b->isVisible())
            return b;
    return nullptr;
}

// Answers the next value dialog with the text and OK.
void ResponderValor(const QString& texto)
{
    // Call it before the operation that opens the dialog. The text is captured by value because
    // the handler runs after this function has returned.
    whenModal([texto](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>();
        ASSERT_NE(e, nullptr);
        e->setText(texto);
        QPushButton* ok = BotaoTexto(w, "OK");
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
}

// SetUp leaves each test on pagEscala with the trips from today to seven days ahead already
// listed, and IrPara moves among them. The form is found, not owned, by the fixture. Rows that
// tests write stay in the database unless they delete them.
class DemoEscala : public kyforms::DemoComTelas {
protected:
    void SetUp() override
    {
        DemoComTelas::SetUp();
        RegistrarViagens();
        for (const char* d : {"actEscalarVeiculo", "actEscalarMotorista", "actEscalarCobrador", "actAlterarVizoViagem",
                              "actEscalarVizoViagemTrecho"})
            kyforms::Direito(d, true);
        // Withheld on every SetUp, so that the refusal is the starting point and a grant made by
        // one test does not reach the next. Tests that need the right grant it themselves.
        kyforms::Direito("actPermitirEscalarMotoristaSemLocalidadeAnterior", false);
        ASSERT_TRUE(Abridor(QStringLiteral("ExibirViagemEscala")));
        Abridor(QStringLiteral("ExibirViagemEscala"))();
        f = FindForm<TFViagemEscala>();
        ASSERT_NE(f, nullptr);
        hoje = KyScalar(DM->Connection, QStringLiteral("SELECT CURRENT_DATE")).toDateTime();
        f->edtDataSaidaInicial->setAsDate(hoje);
        f->edtDataSaidaFinal->setAsDate(hoje.addDays(7));
        f->Assistente->setActivePage(f->pagEscala);
        ASSERT_EQ(f->Assistente->activePage(), f->pagEscala);
    }
    // Goes to the demo schedule's trip departing that many days from today.
    void IrPara(int dias)
    {
        // The id comes from the database but is looked up in the listed trips, so days outside 0
        // to 7 fail here. MIN settles on one trip if several share the day.
        ASSERT_TRUE(f->cdsViagem->Locate(QStringLiteral("Viagem_Id"), KyScalar(DM->Connection, QStringLiteral(R"(
            SELECT MIN(Viagem.Id) FROM Viagem JOIN Horario ON Horario.Id = Viagem.Horario_Id
              JOIN Linha ON Linha.Id = Horario.Linha_Id
             WHERE Linha.Codigo = '00100' AND Horario.HoraSaida = '07:00' AND Viagem.Tipo = 'Normal'
               AND Viagem.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL :D DAY))"),
                                                                               {{"D", dias}})));
        // The move may have started the delayed load. It is stopped and the load done at once, so
        // tests need not wait and no late reload falls in the middle of an edit.
        f->TimerAtualizarEscala->stop();
        f->AtualizarEscala();
    }
    TFViagemEscala* f = nullptr;
    TDateTime hoje;
};

TEST_F(DemoEscala, SemanaDaDemoComKmVendido)
{
    // Today to today + 7 is eight dates, with at least one trip for each on average.
    EXPECT_GE(f->cdsViagem->RecordCount(), 8);
    IrPara(1);
    EXPECT_GT(f->cdsViagem->FieldByName("TotalReceitaKM").AsFloat(), 0.0);
    EXPECT_EQ(f->cdsViagem->FieldByName("QtdMotorista").AsInteger(), 3);
    EXPECT_EQ(f->cdsViagem->FieldByName("QtdVeiculo").AsInteger(), 2) << "the cancelled coach is left out";
    EXPECT_EQ(f->cdsViagem->FieldByName("QtdMotorista").DisplayText(), QStringLiteral("3"));
    // AsInteger and DisplayText differ on purpose: a count of 3 shows as "3", while 0 shows as an
    // empty string.
    EXPECT_EQ(f->cdsViagem->FieldByName("QtdCobrador").DisplayText(), QString()) << "0 shows blank";
    EXPECT_EQ(f->cdsViagem->FieldByName("Viagem_Intermediaria").DisplayText(), QStringLiteral("N"));

    // Validation stops the way to the scale.
    f->Assistente->setActivePage(f->pagMestre);
    // The filters are spoiled one after another, and each earlier fault is removed before the next
    // check so that it cannot answer first. The first period runs from today to yesterday.
    f->edtDataSaidaFinal->setAsDate(hoje.addDays(-1));
    EXPECT_EQ(Erro([this] { f->ValidarPrincipal(); }), QStringLiteral("Período inválido."));
    f->edtDataSaidaInicial->setText(QString());
    f->edtVizoViagemInicial->setText(QStringLiteral("-1"));
    EXPECT_EQ(Erro([this] { f->ValidarPrincipal(); }), QStringLiteral("Valor inválido no campo 'Número inicial'"));
    f->edtVizoViagemInicial->setText(QStringLiteral("9"));
    f->edtVizoViagemFinal->setText(QStringLiteral("3"));
    EXPECT_EQ(Erro([this] { f->ValidarPrincipal(); }), QStringLiteral("Intervalo inválido."));
    // What remains is an end date without a start and a first number, 9, without a last. Neither
    // half range is enough to search by.
    f->edtVizoViagemFinal->setText(QString());
    EXPECT_EQ(Erro([this] { f->ValidarPrincipal(); }), QStringLiteral("Parâmetros insuficientes para esta operação."));
}

// Ten moves through the trips run one vehicle query, 200 ms after the last; a tab change opens
// only its own dataset at once.
TEST_F(DemoEscala, TimerCarregaSoAAbaAtiva)
{
    int veiculos = 0, smartphones = 0;
    // Queries are counted by their text as they reach the connection, so what is measured is the
    // real traffic and not the state of the form.
    DM->Connection.OnTrace = [&](const QString& sql) {
        veiculos += sql.contains(QStringLiteral("FROM ViagemVeiculo")) ? 1 : 0;
        smartphones += sql.contains(QStringLiteral("FROM ViagemSmartphone")) ? 1 : 0;
    };
    // The trace refers to local counters, so it must be taken off before they go, on an early
    // return too.
    const auto fim = qScopeGuard([] { DM->Connection.OnTrace = nullptr; });
    // Longer than the 200 ms delay, so a load still pending from SetUp is spent here. The vehicle
    // counter is then cleared and holds just what the moves below cause.
    QTest::qWait(300);
    veiculos = 0;
    f->cdsViagem->First();
    // Each move puts the load off again, so the count must still be 0 straight after the loop. Eof
    // ends it early when fewer than ten trips follow the first.
    for (int i = 0; i < 10 && !f->cdsViagem->Eof(); ++i)
        f->cdsViagem->Next();
    EXPECT_EQ(veiculos, 0);
    QTest::qWait(400);
    EXPECT_EQ(veiculos, 1);
    EXPECT_TRUE(f->dsViagemVeiculo->Active());

    f->pgcEscala->setCurrentIndex(4);
    // No wait comes before this check, so the tab change itself ran the query. This counter was
    // not cleared with the other, so 1 also shows that the earlier timed loads left this tab
    // alone.
    EXPECT_EQ(smartphones, 1);
    EXPECT_TRUE(f->dsViagemSmartphone->Active());
    for (TKyZDataSet* ds : {f->dsViagemVeiculo, f->dsViagemMotorista, f->dsViagemCobrador, f->dsViagemVizo})
        EXPECT_FALSE(ds->Active()) << ds->objectName().toStdString();
    // The vehicle dataset was closed by leaving its tab, so coming back queries again: 1 + 1 = 2.
    f->pgcEscala->setCurrentIndex(0);
    EXPECT_EQ(veiculos, 2);
}

// Tomorrow's trip has a pair from Ponta Grossa to Joinville: a "Ponte" driver starting at Curitiba
// is refused; a "Deslocamento" driver over the same stretch is not tested and goes in.
TEST_F(DemoEscala, PonteSobreTrechoOcupado)
{
    IrPara(1);
    f->pgcEscala->setCurrentIndex(1);
    TKyZDataSet* m = f->dsViagemMotorista;
    ASSERT_TRUE(m->Active());
    // Fills a new record but leaves it unposted, so that each caller can test what Post answers.
    const auto novo = [&](const char* tipo) {
        m->Append();
        m->FieldByName("SeccOrigem_Codigo").setText(QStringLiteral("11"));
        m->FieldByName("SeccDestino_Codigo").setText(QStringLiteral("0017"));
        m->FieldByName("Motorista_Codigo").setText(QStringLiteral("0101"));
        m->ForceValue(QStringLiteral("ViagemMotorista_Tipo"), QString::fromLatin1(tipo));
        m->ForceValue(QStringLiteral("ViagemMotorista_Situacao"), QStringLiteral("Dirigindo"));
        m->ForceValue(QStringLiteral("ViagemMotorista_Alternancia"), QStringLiteral("Seccionamento"));
    };
    novo("Ponte");
    // The code typed as "11" was completed to four digits by the field.
    EXPECT_EQ(m->FieldByName("SeccOrigem_Codigo").AsString(), QStringLiteral("0011"));
    EXPECT_EQ(Erro([m] { m->Post(); }), QStringLiteral("Atenção, motorista já lançado para este trecho!"));
    // A refused Post leaves the record open for editing; it has to be dropped before the next
    // Append.
    m->Cancel();
    // The outsourced driver is not eligible on a road line.
    m->Append();
    EXPECT_EQ(Erro([m] { m->FieldByName("Motorista_Codigo").setText(QStringLiteral("0102")); }),
              QStringLiteral("Funcionário não cadastrado ou indisponível: 0102"));
    m->Cancel();
    // Not tested for its stretch, the driver still starts away from where his last trip arrived:
    // refused, or confirmed with the right.
    novo("Deslocamento");
    EXPECT_EQ(
        Erro([m] { m->Post(); }),
        QStringLiteral("Operação não permitida!\r\rO motorista só poderá ser escalado na localidade de chegada da "
                       "sua última viagem.\rLocalidade de chegada anterior: 0017 - RODOVIÁRIA DE FLORIANÓPOLIS"));
    // The refused record is not cancelled this time. The same one is posted again with the right
    // granted: answering No aborts and leaves it open, answering Yes stores it.
    kyforms::Direito("actPermitirEscalarMotoristaSemLocalidadeAnterior", true);
    {
        kyforms::Mensagens nao(mrNo);
        EXPECT_EQ(Erro([m] { m->Post(); }), QStringLiteral("(abort)"));
        EXPECT_TRUE(nao.textos.value(0).endsWith(
            QStringLiteral("Deseja continuar e concluir a escala configurada atualmente?")));
    }
    const int antes = Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemMotorista"));
    kyforms::Mensagens sim(mrYes);
    EXPECT_EQ(Erro([m] { m->Post(); }), std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemMotorista")), antes + 1);
    // The count in the trip list follows the new driver, from 3 to 4. The row is then deleted so
    // that the demo's trip has its three drivers again.
    EXPECT_EQ(f->cdsViagem->FieldByName("QtdMotorista").AsInteger(), 4);
    KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM ViagemMotorista WHERE Id = :Id"),
              {{"Id", m->FieldByName("Id").AsInteger()}});
}

// The wizard writes a pair on the trip two days ahead; a conductor is cancelled with a reason on
// the intermediate trip.
TEST_F(DemoEscala, DuplaECancelamentoDeCobrador)
{
    kyforms::Mensagens mensagens(mrYes);
    kyforms::Direito("actPermitirEscalarMotoristaSemLocalidadeAnterior", true);
    IrPara(2);
    // The handler must be in place before ExecutarViagemMotoristaDuplaDlg, which does not return
    // until the wizard closes. Each code is validated by hand after it is set, before the next
    // step relies on it.
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFViagemMotoristaDuplaDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->edtSeccOrigemCodigo->setText(QStringLiteral("0010"));
        d->edtSeccOrigemCodigo->Validate();
        d->edtSeccDestinoCodigo->setText(QStringLiteral("0014"));
        d->edtSeccDestinoCodigo->Validate();
        d->Assistente->setActivePage(d->pagMotorista2);
        d->edtMotorista1_Codigo->setText(QStringLiteral("0101"));
        d->edtMotorista1_Codigo->Validate();
        d->edtMotorista2_Codigo->setText(QStringLiteral("0101"));
        d->edtMotorista2_Codigo->Validate();
        // The second driver starts, so the first rests: in id order the query below gives
        // "Repouso|Dirigindo". Both places hold the same code, so the situation is what tells the
        // two apart.
        d->rbInicia2->setChecked(true);
        d->setModalResult(mrOk);
        kyforms::Processar();
        closeIfOpen(*d);
    });
    ExecutarViagemMotoristaDuplaDlg(f, QStringLiteral("Dupla"));
    EXPECT_EQ(kyforms::Lista(QStringLiteral(R"(
        SELECT ViagemMotorista.Situacao FROM ViagemMotoristaDupla
          JOIN ViagemMotorista ON ViagemMotorista.Id IN (ViagemMotoristaDupla.ViagemMotorista1_Id,
                                                         ViagemMotoristaDupla.ViagemMotorista2_Id)
          JOIN ViagemItem ON ViagemItem.Id = ViagemMotorista.ViagemItem_Id_Origem
         WHERE ViagemItem.Viagem_Id = :V ORDER BY ViagemMotorista.Id)"),
                             {{"V", f->ViagemAtual()}}),
              QStringLiteral("Repouso|Dirigindo"));

    IrPara(7);
    f->pgcEscala->setCurrentIndex(2);
    TKyZDataSet* c = f->dsViagemCobrador;
    ASSERT_TRUE(c->Locate(QStringLiteral("Cobrador_Codigo"), Variant(QStringLiteral("0201"))));
    EXPECT_TRUE(f->btnCobradorCancelar->isEnabled());
    // The blanks around the reason are deliberate: the text stored must come back trimmed.
    ResponderValor(QStringLiteral("  TROCA DE ESCALA  "));
    f->CancelarComMotivo(escala::TCancelavel::Cobrador);
    EXPECT_FALSE(c->FieldByName("DataCancel").IsNull());
    EXPECT_FALSE(f->btnCobradorCancelar->isEnabled());
    EXPECT_EQ(Texto(QStringLiteral("SELECT Obs FROM ViagemCobradorCancel WHERE ViagemCobrador_Id = :Id"),
                    {{"Id", c->FieldByName("Id").AsInteger()}}),
              QStringLiteral("TROCA DE ESCALA"));
    EXPECT_TRUE(mensagens.textos.contains(QStringLiteral("Deseja realmente cancelar este registro?")));
    // A conductor on a direct trip cannot be added.
    IrPara(1);
    f->pgcEscala->setCurrentIndex(2);
    // The refusal comes from Append itself, before a stop or a conductor is given.
    EXPECT_EQ(Erro([this] { f->dsViagemCobrador->Append(); }),
              QStringLiteral("Não pode incluir cobrador em viagem direta."));
}

// Conductors on the intermediate trip a week ahead: a cancelled conductor does not block his stop
// or himself; an active one blocks both.
TEST_F(DemoEscala, CobradoresDuplicados)
{
    IrPara(7);
    f->pgcEscala->setCurrentIndex(2);
    TKyZDataSet* c = f->dsViagemCobrador;
    // Removes the conductors added here and keeps the cancelled ones, which have a row in
    // ViagemCobradorCancel. It reads the current trip when the test ends, so the cursor has to
    // stay on this trip.
    const auto fim = qScopeGuard([this] {
        KyExecSQL(DM->Connection, QStringLiteral(R"(
            DELETE ViagemCobrador FROM ViagemCobrador JOIN ViagemItem ON ViagemItem.Id = ViagemCobrador.ViagemItem_Id
             WHERE ViagemItem.Viagem_Id = :V AND NOT EXISTS(SELECT 1 FROM ViagemCobradorCancel
                                                            WHERE ViagemCobrador_Id = ViagemCobrador.Id))"),
                  {{"V", f->ViagemAtual()}});
    });
    const auto novo = [c](const char* secc, const char* cobrador) {
        return Erro([c, secc, cobrador] {
            c->Append();
            // A refused field or Post throws with the record still open. This cancels it while the
            // exception is on its way to Erro, so the next call can append again; after a
            // successful Post there is nothing to cancel.
            const auto desfazer = qScopeGuard([c] {
                if (c->IsEditing())
                    c->Cancel();
            });
            c->FieldByName("Seccionamento_Codigo").setText(QLatin1String(secc));
            c->FieldByName("Cobrador_Codigo").setText(QLatin1String(cobrador));
            c->Post();
        });
    };
    EXPECT_EQ(novo("0011", "0202"), std::nullopt);
    // Stop 0011 now has the active 0202, so the stop is the duplicate. The next line takes the
    // free stop 0014 with 0202 again, and there the conductor is.
    EXPECT_EQ(novo("0011", "0201"), QStringLiteral("Valor duplicado no campo 'Seccionamento'"));
    EXPECT_EQ(novo("0014", "0202"), QStringLiteral("Valor duplicado no campo 'Cobrador'"));
    EXPECT_EQ(novo("0014", "0103"), QStringLiteral("Funcionário não cadastrado ou indisponível: 0103"))
        << "a conductor needs a CPF";
    // The stop is the first field set, so its error ends the attempt before the conductor is
    // looked at.
    EXPECT_EQ(novo("9999", "0201"), QStringLiteral("Seccionamento não cadastrado ou indisponível: 9999"));
}

// A trip's first smartphone needs no reason; a change does.
TEST_F(DemoEscala, SmartphoneComMotivoNaTroca)
{
    kyforms::Mensagens mensagens;
    // A null motivo leaves the reason unwritten. With recusar the handler first presses OK without
    // a reason and expects the dialog to stay open, then fills the reason in and presses again.
    // The values go through the form's dataset, which the dialog edits.
    const auto preencher = [this](const char* motivo, bool recusar) {
        whenModal([this, motivo, recusar](QWidget* w) {
            auto* d = qobject_cast<TFViagemSmartphoneDlg*>(w);
            ASSERT_NE(d, nullptr);
            TKyZDataSet* s = f->dsViagemSmartphone;
            s->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("0010"));
            s->FieldByName("Patrimonio_Codigo").setAsInteger(7002);
            if (recusar) {
                BotaoTexto(w, "OK")->click();
                kyforms::Processar();
                EXPECT_TRUE(w->isVisible());
            }
            if (motivo)
                s->FieldByName("Observacao").setAsString(QLatin1String(motivo));
            BotaoTexto(w, "OK")->click();
            kyforms::Processar();
            closeIfOpen(*d);
        });
    };
    IrPara(1);
    f->pgcEscala->setCurrentIndex(4);
    preencher("APARELHO COM DEFEITO", true);
    f->NovoSmartphone();
    EXPECT_EQ(mensagens.erros,
              QStringList{QStringLiteral("É obrigatório informar uma observação/motivo para a troca do smartphone.")});
    // The change adds a second row beside the smartphone the trip had; it does not overwrite it.
    EXPECT_EQ(f->dsViagemSmartphone->RecordCount(), 2);

    IrPara(6);
    f->pgcEscala->setCurrentIndex(4);
    preencher(nullptr, false);
    f->NovoSmartphone();
    EXPECT_EQ(f->dsViagemSmartphone->RecordCount(), 1);
    // One delete by the code used in preencher clears the rows of both trips.
    KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM ViagemSmartphone WHERE Patrimonio_Codigo = 7002"));
}

// A partial cancellation of a pair member from Curitiba cancels both drivers there with the same
// reason; the complete/partial choice comes first.
TEST_F(DemoEscala, CancelamentoParcialDeDupla)
{
    kyforms::Mensagens mensagens(mrYes);
    IrPara(6);
    // Turns a stop code into the id of that stop on the current trip, which is what the driver
    // rows refer to.
    const auto item = [this](const char* codigo) {
        return escala::ParadaDaViagem(DM->Connection, f->ViagemAtual(), QLatin1String(codigo)).Id;
    };
    const auto limpar = qScopeGuard([this] {
        KyExecSQL(DM->Connection, QStringLiteral(R"(
            DELETE ViagemMotorista FROM ViagemMotorista JOIN ViagemItem ON ViagemItem.Id = ViagemMotorista.ViagemItem_Id_Origem
             WHERE ViagemItem.Viagem_Id = :V)"),
                  {{"V", f->ViagemAtual()}});
    });
    // The pair is written straight to the tables, so the ids and their order are known: ids[0] is
    // 0101 and ids[1] is 0103. UltimoId has to be read right after each insert, before another one
    // replaces it.
    std::vector<int> ids;
    for (const char* codigo : {"0101", "0103"}) {
        KyExecSQL(DM->Connection, QStringLiteral(R"(
            INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino, Pessoa_Id_Motorista, Tipo)
            SELECT :O, :D, Pessoa_Id, 'Dupla' FROM PessoaFuncionario WHERE Codigo = :C)"),
                  {{"O", item("0010")}, {"D", item("0014")}, {"C", QString::fromLatin1(codigo)}});
        ids.push_back(UltimoId());
    }
    KyExecSQL(DM->Connection,
              QStringLiteral("INSERT INTO ViagemMotoristaDupla (ViagemMotorista1_Id, ViagemMotorista2_Id)"
                             " VALUES (:A, :B)"),
              {{"A", ids[0]}, {"B", ids[1]}});
    f->pgcEscala->setCurrentIndex(1);
    // The rows were inserted behind the dataset's back, so the tab is loaded again before looking
    // for them.
    f->AtualizarEscala();
    // The cursor is put on the second member, so the test also shows that the cancellation reaches
    // the first.
    ASSERT_TRUE(f->dsViagemMotorista->Locate(QStringLiteral("Id"), Variant(ids[1])));
    whenModal([](QWidget* w) {
        // value(1) is the second option, or null when there are fewer than two, which the next
        // check reports instead of reading past the end.
        auto* opcao = w->findChildren<QRadioButton*>().value(1);
        ASSERT_NE(opcao, nullptr);
        EXPECT_EQ(opcao->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar a escala com trecho parcial"));
        opcao->setChecked(true);
        // Waits for the second dialog, which opens after the OK below; the choice window is passed
        // along because it is still up.
        whenModal(
            [](QWidget* x) {
                auto* d = qobject_cast<TFViagemMotoristaCancelarDlg*>(x);
                ASSERT_NE(d, nullptr);
                EXPECT_TRUE(d->Dados.TipoDeEscalaDupla);
                // The dialog proposes the end of the stretch, 0014. Replacing it with 0011 cancels
                // the part from there on, and 0011 is what both drivers show as
                // ViagemItem_Id_DestinoCancel below.
                EXPECT_EQ(d->edtSeccionamento_Codigo->Text(), QStringLiteral("0014"));
                d->edtSeccionamento_Codigo->setText(QStringLiteral("0011"));
                d->edtObs->setText(QStringLiteral("TROCA DE TURNO"));
                BotaoTexto(x, "OK")->click();
                kyforms::Processar();
                closeIfOpen(*d);
            },
            w);
        BotaoTexto(w, "OK")->click();
    });
    f->CancelarMotorista();
    EXPECT_EQ(kyforms::Lista(QStringLiteral(R"(
        SELECT CONCAT(Seccionamento.Codigo, ' ', ViagemMotoristaCancel.Obs) FROM ViagemMotorista
          JOIN ViagemMotoristaCancel ON ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id
          JOIN ViagemItem ON ViagemItem.Id = ViagemMotorista.ViagemItem_Id_DestinoCancel
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE ViagemMotorista.Id IN (:A, :B) ORDER BY ViagemMotorista.Id)"),
                             {{"A", ids[0]}, {"B", ids[1]}}),
              QStringLiteral("0011 TROCA DE TURNO|0011 TROCA DE TURNO"));
    EXPECT_TRUE(mensagens.textos.contains(QStringLiteral("Operação concluída com sucesso.")));
    EXPECT_FALSE(f->btnMotoristaCancelar->isEnabled());
    // No dialog handler is armed for this second attempt: the refusal must come before any window
    // opens.
    EXPECT_EQ(Erro([this] { f->CancelarMotorista(); }), QStringLiteral("Este registro já foi cancelado."));
}

// The map number: 0 refused by the dialog, empty stored as NULL, a number stored and audited.
TEST_F(DemoEscala, AlterarVizo)
{
    kyforms::Mensagens mensagens;
    IrPara(5);
    const int viagem = f->ViagemAtual();
    int vistas = 0;
    std::function<void(QWidget*)> passo;
    // With esperarRecusa, the first OK must leave the dialog open; the text is then emptied and
    // accepted in the same visit. That is why vistas is still 1 after the "0" and the empty value.
    const auto responder = [&](const QString& texto, bool esperarRecusa) {
        whenModal([&, texto, esperarRecusa](QWidget* w) {
            ++vistas;
            auto* e = w->findChild<QLineEdit*>();
            e->setText(texto);
            BotaoTexto(w, "OK")->click();
            kyforms::Processar();
            if (esperarRecusa) {
                EXPECT_TRUE(w->isVisible()) << "0 is below the minimum";
                e->setText(QString());
                BotaoTexto(w, "OK")->click();
            }
        });
    };
    responder(QStringLiteral("0"), true);
    f->AlterarVizoViagem();
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(mensagens.textos + mensagens.erros, QStringList{QStringLiteral("Não é permitido valor menor que 1")});
    EXPECT_TRUE(KyScalar(DM->Connection, QStringLiteral("SELECT VizoViagem FROM Viagem WHERE Id = :V"), {{"V", viagem}})
                    .isNullOrUnassigned());
    responder(QStringLiteral("4321"), false);
    f->AlterarVizoViagem();
    EXPECT_EQ(f->cdsViagem->FieldByName("Viagem_VizoViagem").AsInteger(), 4321);
    // At least one, not exactly one, since the history may hold other changes of the same trip.
    // Chave is compared as text, so the id is bound as a string.
    EXPECT_GE(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'Viagem'"
                                    " AND Atributo = 'VizoViagem' AND Chave = :V"),
                     {{"V", QString::number(viagem)}}),
              1);
}

// Runs `act` on the first modal window that `e` accepts, whatever other windows are up meanwhile.
void QuandoModal(std::function<bool(QWidget*)> e, std::function<void(QWidget*)> act)
{
    // The timer lives on the heap because it outlasts this call, and it deletes itself after the
    // first match. It is stopped before act runs, as act may open another modal loop in which it
    // would fire again. Until a window is accepted it goes on polling.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, e = std::move(e), act = std::move(act)] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || !e(w))
            return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

// "Imprimir" prints the filled table as report 129 to the engine's text output: tomorrow's trip
// with its pair and its "Ponte" driver, the cancelled driver left out.
TEST_F(DemoEscala, ImprimirComoRelatorio129)
{
    // The folder and the printed file in it are removed when the test ends.
    QTemporaryDir pasta;
    const QString folder = pasta.path();
    // At the console the folder browser opens on the whole computer.
    qputenv("ClientName", "Console");
    KyMessageResponder respostas{mrOk};
    int numero = 0;
    // Three windows open one from inside the other: the print dialog, the box for the file name
    // and the folder browser. Each handler arms the next before the click that leads to it,
    // because those clicks do not return while the next window is up.
    whenModal([&](QWidget* w) {
        auto* impressao = qobject_cast<TFRSImprimirZeos*>(w);
        // Any other window, such as an error message, is reported by its labels and closed, so
        // that Imprimir returns and the test fails with the reason instead of hanging.
        if (!impressao) {
            QStringList textos;
            for (auto* l : w->findChildren<QLabel*>())
                textos << l->text();
            ADD_FAILURE() << "no print dialog: " << textos.join(QLatin1Char('|')).toStdString();
            if (auto* d = qobject_cast<QDialog*>(w))
                closeIfOpen(*d);
            return;
        }
        numero = impressao->Layout().Numero;
        impressao->chkSalvarArquivo->setChecked(true);
        impressao->chkVisualizar->setChecked(false);
        QuandoModal(
            [impressao](QWidget* x) {
                return x != impressao && !qobject_cast<QFileDialog*>(x)
                       && x->findChild<QPushButton*>(QStringLiteral("BtnOk"));
            },
            [folder](QWidget* caixa) {
                QuandoModal([](QWidget* x) { return qobject_cast<QFileDialog*>(x) != nullptr; },
                            [folder](QWidget* x) {
                                auto* escolha = qobject_cast<QFileDialog*>(x);
                                escolha->selectFile(folder);
                                // accept is protected in QFileDialog, so it is called by name
                                // through the meta-object.
                                QMetaObject::invokeMethod(escolha, "accept");
                            });
                caixa->findChild<QLineEdit*>()->setText(QStringLiteral("escala"));
                caixa->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            });
        impressao->btnImprimir->click();
        kyforms::Processar();
        closeIfOpen(*impressao);
    });
    f->Imprimir();
    EXPECT_EQ(numero, 129);
    // Only "escala" was typed; the ".txt" is added by the output. If the file is missing, the
    // messages shown meanwhile are printed with the failure.
    QFile arquivo(QDir(folder).filePath(QStringLiteral("escala.txt")));
    QStringList caixas;
    for (const KyMessage& m : respostas.shown())
        caixas << m.text;
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caixas.join(QLatin1Char('|')).toStdString();
    const QString texto = QString::fromLatin1(arquivo.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("CARLOS ROCHA"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("BRUNO LIMA")));
}

} // namespace

namespace {

// "Digitar carro" opens the transit entry modally on the trip's map number, and only for users who
// may open the entry screen (its menu item visible and enabled).
TEST_F(DemoEscala, DigitarCarroNoVizoDaViagem)
{
    TFPrincipal janela;
    QAction* item = janela.ItemMenu(QStringLiteral("mniDigitacaoCarroTransito"));
    if (!item) {
        item = new QAction(&janela);
        item->setObjectName(QStringLiteral("mniDigitacaoCarroTransito"));
    }
    item->setVisible(true);
    item->setEnabled(true);
    // Today's trip with the demo's transit entries.
    ASSERT_TRUE(f->cdsViagem->Locate(QStringLiteral("Viagem_VizoViagem"), 70001));
    // The button is worked out again by hand, now that the menu item is visible and enabled and
    // the cursor is on the right trip.
    f->HabilitarBotoes();
    // isHidden speaks of the button alone, while isVisible would also depend on its parents being
    // shown.
    ASSERT_FALSE(f->btnDigitarCarro->isHidden());
    ASSERT_TRUE(f->btnDigitarCarro->isEnabled());
    kyforms::Mensagens mensagens;
    QString vizo, titulo;
    // The title is read from whatever window comes up, the number just from the expected one.
    // Closing it in every case lets the click return; a wrong window leaves vizo empty, which
    // converts to 0 and fails.
    whenModal([&](QWidget* w) {
        titulo = w->windowTitle();
        if (auto* d = qobject_cast<TFDigitacaoCarroTransito*>(w))
            vizo = d->edtViagem_VizoViagem->Text();
        w->close();
    });
    f->btnDigitarCarro->click();
    EXPECT_EQ(titulo, QStringLiteral("Digitar carro em trânsito"));
    EXPECT_EQ(vizo.toInt(), 70001);
    EXPECT_TRUE(mensagens.erros.isEmpty()) << mensagens.erros.join(QLatin1Char('|')).toStdString();

    // A menu item that is visible but disabled is enough to take the button away altogether, not
    // merely to grey it.
    item->setEnabled(false);
    f->HabilitarBotoes();
    EXPECT_TRUE(f->btnDigitarCarro->isHidden());
}

} // namespace
