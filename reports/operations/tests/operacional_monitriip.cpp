// Monitriip: the trips sent, one row per category of the seat map (the trip's own or the
// schedule's), an extra trip's type and time, a cancelled trip's situation, only the schedules
// marked and confirmed, and the schedules file's list.

#include "baldeacao_apoio.h"

#include "Monitriip.h"

namespace baldeacao {
namespace {

class Monitriip : public Baldeacoes {
protected:
    void SetUp() override
    {
        Baldeacoes::SetUp();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')",
            "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
            " (3, '03', 'LEITO', 'LEITO'), (5, '05', 'EXECUTIVO', 'EXEC')",
            "INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'MISTO')",
            "INSERT INTO VizoPoltronaTipoVeiculo (VizoPoltrona_Id, TipoVeiculo_Id, PoltronaInicial) VALUES"
            " (1, 3, 1), (1, 5, 13)",
            "UPDATE Horario SET EnviarMonitriip = 1, VizoPoltrona_Id = 1 WHERE Id = 1",
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado, EnviarMonitriip)"
            " VALUES (3, 2, 'Ida', '11:00', 1, 0, 1)",
            "INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado) VALUES"
            " (10, 1, 'Normal', '2025-03-05', '08:05', 3, 1), (11, 1, 'Extra', '2025-03-05', '09:30', 3, 1),"
            " (12, 1, 'Normal', '2025-03-06', '08:00', 3, 1), (13, 2, 'Normal', '2025-03-05', '09:00', 1, 1),"
            " (14, 1, 'Normal', '2025-04-01', '08:00', 3, 1)",
            "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (12, 'Cancelada', '2025-03-01')",
        });
    }
};

TEST_F(Monitriip, TripsPerCategoryAndTheMarkedSchedules)
{
    auto q = AbrirEnvioViagens(C(), Dia(1, 3), Dia(31, 3));
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << QStringList{q->FieldByName("numero_servico_antigo").AsString(),
                         q->FieldByName("numero_servico_novo").AsString(),
                         q->FieldByName("Categoria").AsString(),
                         q->FieldByName("data").AsString(),
                         q->FieldByName("hora_saida").AsString(),
                         q->FieldByName("tipo_viagem").AsString(),
                         q->FieldByName("status").AsString()}
                 .join(u'|');
    EXPECT_EQ(
        r, (QStringList{"10|103|03,05|2025-03-05|08:05|00|Ativo", "10|105|03,05|2025-03-05|08:05|00|Ativo",
                        "11|103|03,05|2025-03-05|08:00|01|Ativo", "11|105|03,05|2025-03-05|08:00|01|Ativo",
                        "12|103|03,05|2025-03-06|08:00|00|Cancelada", "12|105|03,05|2025-03-06|08:00|00|Cancelada"}));
    EXPECT_EQ(q->FieldByName("numero_servico_novo").DisplayLabel(), QStringLiteral("Serviço atual"));

    // The trip's own seat map before its schedule's; an extra's own sequence.
    Exec(QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (2, 'LEITO')"));
    Exec(QStringLiteral("INSERT INTO VizoPoltronaTipoVeiculo (VizoPoltrona_Id, TipoVeiculo_Id, PoltronaInicial)"
                        " VALUES (2, 3, 1)"));
    Exec(QStringLiteral("UPDATE Viagem SET VizoPoltrona_Id = 2 WHERE Id = 10"));
    Exec(QStringLiteral("INSERT INTO ViagemExtra (Viagem_Id, Sequencial) VALUES (11, 3)"));
    q = AbrirEnvioViagens(C(), Dia(5, 3), Dia(5, 3));
    QStringList s;
    for (q->First(); !q->Eof(); q->Next())
        s << q->FieldByName("numero_servico_novo").AsString() + u'|' + q->FieldByName("tipo_viagem").AsString();
    EXPECT_EQ(s, (QStringList{"103|00", "103|03", "105|03"}));

    auto h = AbrirHorariosIntegrados(C());
    EXPECT_EQ(h->RecordCount(), 1) << "the unconfirmed schedule is not sent";
    EXPECT_EQ(h->FieldByName("Horario_Id").AsInteger(), 1);
    EXPECT_EQ(h->FieldByName("Horario_Saida").DisplayLabel(), QStringLiteral("Horário Saída"));
}

} // namespace
} // namespace baldeacao

#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDemonstrativosOperacionais.h"
#include "uRelHorarios.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace baldeacao {
namespace {

// "&Gerar" writes the marked schedules to the spreadsheet named, says so and gives its caption
// back; with none marked it says there are none and asks for no file.
TEST_F(Monitriip, SchedulesWindowWritesTheSpreadsheet)
{
    RegistrarDemonstrativosOperacionais();
    Abridor(QStringLiteral("ShowForm(TFRelHorarios)"))();
    auto* f = FindForm<TFRelHorarios>();
    ASSERT_NE(f, nullptr);
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("horarios.xlsx"));
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Salvar"));
        d->findChild<QLineEdit*>(QStringLiteral("edtNome"))->setText(arquivo);
        for (auto* b : d->findChildren<QPushButton*>())
            if (b->isDefault()) {
                b->click();
                break;
            }
    });
    KyMessageResponder caixas{mrOk};
    f->btnGerarClick();
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.shown().first().text, QStringLiteral("Planilha gerada com sucesso!"));
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(f->btnGerar->text(), QStringLiteral("&Gerar"));
    EXPECT_TRUE(f->btnGerar->isEnabled());

    Exec(QStringLiteral("UPDATE Horario SET EnviarMonitriip = 0"));
    KyMessageResponder nenhum{mrOk};
    f->btnGerarClick();
    ASSERT_EQ(nenhum.shown().size(), 1);
    EXPECT_EQ(nenhum.shown().first().text, QStringLiteral("Nenhum registro encontrado."));
}

} // namespace
} // namespace baldeacao
