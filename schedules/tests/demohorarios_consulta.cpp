// "Consultar horários rodoviários" over the demo operator, offscreen: the menu's opener lists
// today's departures of the demo stretch with their fares, positioned at the next one, and the
// seat map shows the selected departure's seats.

#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "uAbridores.h"
#include "uConsHorarioDlg.h"
#include "uFrameVizoPoltrona.h"
#include "uHorarios.h"
#include "uViagens.h"

#include <QAction>
#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

// Drives the schedule lookup window the way the menu does: a registered opener shows it, the
// origin, destination and agency codes are filled in and validated, and the Next button runs the
// search. The tests then walk the rows of cdsHorario and compare them with values read from the
// database through KyScalar, so no trip id is fixed here. Both share the global DM and disable its
// fare block action before they search. The openers exist only once SetUp has registered them.
class DemoConsulta : public kyforms::DemoComTelas {
protected:
    void SetUp() override
    {
        DemoComTelas::SetUp();
        RegistrarHorarios();
        RegistrarViagens();
    }
    // The base tears down first, so what RegistrarViagens set up is still in place while it does;
    // the services go last.
    void TearDown() override
    {
        DemoComTelas::TearDown();
        RemoverServicosViagens();
    }
};

TEST_F(DemoConsulta, AvancarListaAsPartidasDeHojeComTarifaEMapa)
{
    // The demo schedule's first and last stops.
    const auto parada = [](const char* ordem) {
        // The argument lands in ORDER BY: ASC takes the stop with the lowest KmPercurso, the first
        // one, and DESC the farthest. With no matching row the text is empty, which the assertion
        // on origem catches before any window opens.
        return KyScalar(DM->Connection,
                        QStringLiteral("SELECT s.Codigo FROM Horario h JOIN Linha l ON l.Id = h.Linha_Id"
                                       " JOIN HorarioItem i ON i.Horario_Id = h.Id"
                                       " JOIN ComplementoRota c ON c.Id = i.ComplementoRota_Id"
                                       " JOIN Seccionamento s ON s.Id = c.Seccionamento_Id"
                                       " WHERE l.Codigo = '00100' AND h.HoraSaida = '07:00'"
                                       " ORDER BY c.KmPercurso %1 LIMIT 1")
                            .arg(QLatin1String(ordem)))
            .toString();
    };
    const QString origem = parada("ASC"), destino = parada("DESC");
    ASSERT_FALSE(origem.isEmpty());
    // The test catalogue grants every right, the fare block among them.
    DM->ActionList.Action(QStringLiteral("actBloquearVisualizarTarifa"))->setEnabled(false);
    ASSERT_TRUE(Abridor(QStringLiteral("AbrirConsHorarioRodoviario")));
    Abridor(QStringLiteral("AbrirConsHorarioRodoviario"))();
    auto* dlg = FindForm<TFConsHorarioDlg>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Consultar horários rodoviários"));
    // The second opener turns the same window into the parcels lookup.
    Abridor(QStringLiteral("AbrirConsHorarioEncomenda"))();
    // The same pointer shows that the open window was switched to the other mode and no second one
    // was created.
    EXPECT_EQ(FindForm<TFConsHorarioDlg>(), dlg);
    EXPECT_TRUE(dlg->ModoEncomenda());
    dlg->close();
    // Pending events are handled before the window is asked for again, and dlg is looked up anew
    // because the pointer from before the close is not relied on.
    kyforms::Processar();

    Abridor(QStringLiteral("AbrirConsHorarioRodoviario"))();
    dlg = FindForm<TFConsHorarioDlg>();
    ASSERT_NE(dlg, nullptr);
    // The parcels mode set above must not carry over to this opening, or the search below would
    // run in the wrong mode.
    ASSERT_FALSE(dlg->ModoEncomenda());
    // The three pairs form one initializer list, so the edits must all have the same type.
    // Validate is called by hand because the text is set from code and nobody leaves the field.
    for (auto [e, c] : {std::pair{dlg->edtOrigem_Codigo, origem}, std::pair{dlg->edtDestino_Codigo, destino},
                        std::pair{dlg->edtAgencia_Codigo, origem}}) {
        e->setText(c);
        e->Validate();
    }
    // The loop below expects a fare text in every row, so the fare option has to be on before the
    // search.
    ASSERT_TRUE(dlg->ckbMostrarTarifa->isChecked());
    dlg->Assistente->button(WizardButtonKind::Next)->click();
    kyforms::Processar();
    ASSERT_EQ(dlg->Assistente->activePage(), dlg->pagHorario);
    TKyClientDataSet* c = dlg->cdsHorario;
    ASSERT_GT(c->RecordCount(), 0);
    // The row the search stopped at is kept now, because the loop below moves the cursor to the
    // end.
    const int atual = c->RecNo();
    // The moment is asked of DM for the origin section, not taken from the machine's clock, so
    // that it compares with departures from that section.
    const TDateTime agora = DM->Seccionamento_DataHora(origem);
    QList<TDateTime> saidas;
    for (c->First(); !c->Eof(); c->Next()) {
        saidas << c->FieldByName(QStringLiteral("DataHoraViagem")).AsDateTime();
        EXPECT_FALSE(c->FieldByName(QStringLiteral("TarifaVisualizar")).AsString().isEmpty());
        EXPECT_FALSE(c->FieldByName(QStringLiteral("CategVisualizar")).AsString().isEmpty());
    }
    // The last row is the answer when every departure has passed. With departures at 07:00, 12:00
    // and 18:00, a search at 13:00 stops at i = 2 and expects row 3; at 08:00 it expects row 2,
    // and at 20:00 the initial 3 stands. RecNo counts from 1, hence i + 1.
    int esperada = int(saidas.size());
    for (int i = 0; i < saidas.size(); ++i)
        if (saidas[i] >= agora) {
            esperada = i + 1;
            break;
        }
    // Back to the row the search chose, so the seat checks below are about that departure and not
    // the end of the list.
    c->setRecNo(atual);
    EXPECT_EQ(atual, esperada);
    EXPECT_GT(dlg->FrameVizoPoltrona->VizoPoltrona_Id, 0);
    EXPECT_GT(dlg->QuantidadePoltronaLivre(), 0);
}

// Two trips of the demo schedule at 07:00 on one day, the normal one and an extra: each row names
// its trip, and the extra its kind, so the list tells them apart.
TEST_F(DemoConsulta, DuasViagensNoMesmoHorarioSeDistinguemNaDescricao)
{
    const auto valor = [](const QString& sql) { return KyScalar(DM->Connection, sql); };
    // Takes the earliest day after today on which an extra trip shares schedule, date and time
    // with a normal one. Today is left out, so the 07:00 departures are still ahead whatever the
    // hour of the run. MIN over no rows gives NULL, which the isZero assertion turns into a clear
    // failure.
    const TDateTime dia = valor(QStringLiteral(R"(
        SELECT MIN(Extra.DataSaida)
          FROM Viagem AS Extra
          JOIN Viagem AS Normal ON Normal.Horario_Id = Extra.Horario_Id AND Normal.DataSaida = Extra.DataSaida
                               AND Normal.HoraSaida = Extra.HoraSaida AND Normal.Tipo = 'Normal'
          JOIN Horario ON Horario.Id = Extra.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
         WHERE Extra.Tipo = 'Extra' AND Linha.Codigo = '00100' AND Horario.HoraSaida = '07:00'
           AND Extra.DataSaida > CURRENT_DATE)"))
                              .toDateTime();
    ASSERT_FALSE(dia.isZero());
    const QString origem = valor(QStringLiteral("SELECT Codigo FROM Seccionamento WHERE Id = (SELECT "
                                                "SeccionamentoOrigem_Id FROM Linha WHERE Codigo = '00100')"))
                               .toString();
    const QString destino = valor(QStringLiteral("SELECT Codigo FROM Seccionamento WHERE Id = (SELECT "
                                                 "SeccionamentoDestino_Id FROM Linha WHERE Codigo = '00100')"))
                                .toString();
    DM->ActionList.Action(QStringLiteral("actBloquearVisualizarTarifa"))->setEnabled(false);
    Abridor(QStringLiteral("AbrirConsHorarioRodoviario"))();
    auto* dlg = FindForm<TFConsHorarioDlg>();
    ASSERT_NE(dlg, nullptr);
    for (auto [e, c] : {std::pair{dlg->edtOrigem_Codigo, origem}, std::pair{dlg->edtDestino_Codigo, destino},
                        std::pair{dlg->edtAgencia_Codigo, origem}}) {
        e->setText(c);
        e->Validate();
    }
    // The date has to be set before Next, as the pair of trips lies on a later day.
    dlg->edtDataViagem->setAsDate(dia);
    dlg->Assistente->button(WizardButtonKind::Next)->click();
    kyforms::Processar();
    ASSERT_EQ(dlg->Assistente->activePage(), dlg->pagHorario);
    // Keyed by trip id, so a trip listed twice counts once and a size of 2 means two different
    // trips.
    QMap<QString, QString> descricoes; // by trip id
    TKyClientDataSet* c = dlg->cdsHorario;
    for (c->First(); !c->Eof(); c->Next())
        if (FormatDateTime(QStringLiteral("hh:nn"), c->FieldByName(QStringLiteral("DataHoraViagem")).AsDateTime())
                == QStringLiteral("07:00")
            && c->FieldByName(QStringLiteral("Linha_Codigo")).AsString() == QStringLiteral("00100"))
            descricoes[c->FieldByName(QStringLiteral("Viagem_Id")).AsString()] =
                c->FieldByName(QStringLiteral("Descricao")).AsString();
    // Must stop the test on failure, since ids[0] and ids[1] are read next; the message shows the
    // descriptions found.
    ASSERT_EQ(descricoes.size(), 2) << QStringList(descricoes.values()).join(QLatin1Char('|')).toStdString();
    const QStringList ids = descricoes.keys();
    EXPECT_NE(descricoes[ids[0]], descricoes[ids[1]]);
    for (const QString& id : ids) {
        const QString tipo = valor(QStringLiteral("SELECT Tipo FROM Viagem WHERE Id = %1").arg(id.toInt())).toString();
        // Only a kind other than Normal is written after the id. For trip 57 the start is "Viagem
        // 57 - 07:00 Ida - 00100 " when normal and "Viagem 57 Extra - 07:00 Ida - 00100 " when
        // extra. What follows the line code is not checked.
        const QString inicio = QStringLiteral("Viagem ") + id
                               + (tipo == QStringLiteral("Normal") ? QString() : QLatin1Char(' ') + tipo)
                               + QStringLiteral(" - 07:00 Ida - 00100 ");
        EXPECT_TRUE(descricoes[id].startsWith(inicio)) << descricoes[id].toStdString();
    }
    dlg->close();
    kyforms::Processar();
}

} // namespace
