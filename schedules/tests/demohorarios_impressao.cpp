// "Imprimir" of the schedule registry over the demo operator, offscreen: the confirmed demo
// schedule's sheet has every section, and the preview comes up under its title.

#include "DataModule.h"
#include "KyDB.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ReportTemplate.h"
#include "TextPrint.h"
#include "KyDBClient.h"
#include "uConsFichaMovimentacao.h"
#include "uConsHorarioAlvos.h"
#include "uServicos.h"
#include "uAbridores.h"
#include "uCadHorario.h"
#include "uHorarios.h"
#include "uViagens.h"

#include <QLabel>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Prints two documents from their forms: the schedule sheet of the registry and the movement sheet
// of a trip. Each test finds its record in the demo data by line, time and kind, loads it into the
// form, checks the content in memory and only then prints. The preview is a modal window, so a
// whenModal handler is set before the print call; it notes what the test needs and closes the
// window, which lets the call return.
class DemoImpressao : public kyforms::DemoComTelas {
protected:
    void SetUp() override
    {
        DemoComTelas::SetUp();
        RegistrarHorarios();
        RegistrarViagens();
    }
    void TearDown() override
    {
        DemoComTelas::TearDown();
        RemoverServicosViagens();
    }
};

TEST_F(DemoImpressao, EsquemaDoHorarioConfirmado)
{
    // No matching schedule gives 0, which the assertion below rejects before a form is opened.
    const int horario =
        KyScalar(DM->Connection, QStringLiteral("SELECT h.Id FROM Horario h JOIN Linha l ON l.Id = h.Linha_Id"
                                                " WHERE l.Codigo = '00100' AND h.Sentido = 'Ida'"
                                                " AND h.HoraSaida = '07:00' AND h.Confirmado = 1"))
            .toInt();
    ASSERT_GT(horario, 0);
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirCadHorario")));
    Abridor(QStringLiteral("ExibirCadHorario"))();
    auto* form = FindForm<TFCadHorario>();
    ASSERT_NE(form, nullptr);
    // The filter leaves a single record, so both the sheet built here and the one printed later
    // belong to this schedule.
    form->Filtrar(form->dsMestre, QStringLiteral("Horario.Id = ") + QString::number(horario));
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);

    TextJob job;
    form->MontarImpressao(job, QDateTime::currentDateTime());
    QStringList titulos;
    for (std::size_t p = 0; p < job.pages().size(); ++p)
        for (const TextRun& r : job.pages()[p].runs)
            if (r.style.expanded && r.line > 2)
                titulos << r.text.toString();
    EXPECT_EQ(titulos,
              (QStringList{QStringLiteral("EXTRAS PARA RODOVIÁRIO"), QStringLiteral("SECCIONAMENTOS"),
                           QStringLiteral("KM E TEMPOS"), QStringLiteral("FREQUÊNCIAS"), QStringLiteral("DATAS"),
                           QStringLiteral("PARALISAÇÕES"), QStringLiteral("RESTRIÇÕES"), QStringLiteral("COTAS"),
                           QStringLiteral("CAMA MOTORISTA"), QStringLiteral("POLTRONAS ESPECIAIS"),
                           QStringLiteral("VIA"), QStringLiteral("SITUAÇÃO DO HORÁRIO")}));

    QString titulo;
    // The title is copied before the close, while the window is certain to exist. If no preview
    // comes up, titulo stays empty and the last check fails.
    whenModal([&](QWidget* w) {
        titulo = w->windowTitle();
        w->close();
        kyforms::Processar();
    });
    form->mniImprimir->trigger();
    kyforms::Processar();
    EXPECT_EQ(titulo, QStringLiteral("linha_00100_horario_0700_sentido_Ida"));
}

// The movement sheet of the trip three days ahead: registered for the lookup, its stretches, the
// pair's stops with the turns every two hours and the crew, and the preview of the shipped
// template.
TEST_F(DemoImpressao, FichaDeMovimentacaoDaViagem)
{
    EXPECT_TRUE(TServico<TAbrirFichaMovimentacao>::Registrado());
    // MIN makes the choice definite if several normal trips match; with none it gives NULL, read
    // as 0 and stopped by the assertion.
    const int viagem =
        KyScalar(DM->Connection, QStringLiteral("SELECT MIN(v.Id) FROM Viagem v JOIN Horario h ON h.Id = v.Horario_Id"
                                                " JOIN Linha l ON l.Id = h.Linha_Id WHERE l.Codigo = '00100'"
                                                " AND v.Tipo = 'Normal' AND h.HoraSaida = '07:00'"
                                                " AND v.DataSaida = DATE_ADD(CURRENT_DATE, INTERVAL 3 DAY)"))
            .toInt();
    ASSERT_GT(viagem, 0);
    std::unique_ptr<TFormConsFichaMovimentacao> form(CreateForm<TFormConsFichaMovimentacao>());
    ASSERT_TRUE(form->carregar(viagem));
    // Locate also moves the cursor, so the Alternancia read next is that of the "Dupla" stretch.
    ASSERT_TRUE(form->cdsTrecho->Locate(QStringLiteral("Tipo"), Variant(QStringLiteral("Dupla"))));
    EXPECT_EQ(form->cdsTrecho->FieldByName("Alternancia").AsString(), QStringLiteral("Hora"));
    EXPECT_EQ(form->cdsMotorista->RecordCount(), 2);
    // The stops and the crew list checked below are read only after this call, which follows
    // carregar.
    form->CarregarResultado();
    QStringList motoristas;
    // Gathers each driver's name once over all stops. Two names mean that the driving passes
    // between the pair; a single one would mean that no turn was ever made.
    for (form->cdsParadas->First(); !form->cdsParadas->Eof(); form->cdsParadas->Next())
        if (!motoristas.contains(form->cdsParadas->FieldByName("NomeMotoristaDirigindo").AsString()))
            motoristas << form->cdsParadas->FieldByName("NomeMotoristaDirigindo").AsString();
    EXPECT_EQ(motoristas.size(), 2) << motoristas.join(QLatin1Char(',')).toStdString();
    // Locate serves here as a test of existence: the crew list needs at least one row of each of
    // these two kinds.
    EXPECT_TRUE(form->cdsMotoristas->Locate(QStringLiteral("Tipo"), Variant(QStringLiteral("Deslocamento"))));
    EXPECT_TRUE(form->cdsMotoristas->Locate(QStringLiteral("Tipo"), Variant(QStringLiteral("COBRADOR"))));

    ReportSetTemplateFolder(KyTestDb::sourceDir() + QStringLiteral("/schedules/registry/modelos"));
    // The template folder is shared by the whole process. The guard puts the empty setting back on
    // every way out of the test, so later tests do not print from this folder.
    auto restaurar = qScopeGuard([] { ReportSetTemplateFolder(QString()); });
    QString pagina;
    whenModal([&](QWidget* w) {
        // Without the label pagina stays empty, so the check after printing fails instead of a
        // null pointer being read.
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("lblPagina")))
            pagina = l->text();
        w->close();
    });
    form->ImprimirFicha();
    EXPECT_EQ(pagina, QString::fromUtf8("Página 1 de 1"));
}

} // namespace
