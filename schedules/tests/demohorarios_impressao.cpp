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
#include "TextPrint.h"
#include "uAbridores.h"
#include "uCadHorario.h"
#include "uHorarios.h"
#include "uViagens.h"

#include <gtest/gtest.h>

namespace {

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
    form->Filtrar(form->dsMestre, QStringLiteral("Horario.Id = ") + QString::number(horario));
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);

    TextJob job;
    form->MontarImpressao(job, QDateTime::currentDateTime());
    QStringList titulos;
    for (std::size_t p = 0; p < job.pages().size(); ++p)
        for (const TextRun& r : job.pages()[p].runs)
            if (r.style.expanded && r.line > 2)
                titulos << r.text;
    EXPECT_EQ(titulos,
              (QStringList{QStringLiteral("EXTRAS PARA RODOVIARIO"), QStringLiteral("SECCIONAMENTOS"),
                           QStringLiteral("KM E TEMPOS"), QStringLiteral("FREQUENCIAS"), QStringLiteral("DATAS"),
                           QStringLiteral("PARALISACOES"), QStringLiteral("RESTRICOES"), QStringLiteral("COTAS"),
                           QStringLiteral("CAMA MOTORISTA"), QStringLiteral("POLTRONAS ESPECIAIS"),
                           QStringLiteral("VIA"), QStringLiteral("SITUACAO DO HORARIO")}));

    QString titulo;
    whenModal([&](QWidget* w) {
        titulo = w->windowTitle();
        w->close();
        kyforms::Processar();
    });
    form->mniImprimir->trigger();
    kyforms::Processar();
    EXPECT_EQ(titulo, QStringLiteral("linha_00100_horario_0700_sentido_Ida"));
}

} // namespace
