// The schedule's operational sheet against golden dumps: a schedule with a row in every section
// and dates enough to cross line 60 (the page header, column header and rule repeated, a stop
// name cut at 25), and a schedule with no optional section.

#include "TextPrint.h"

#include <QDir>
#include <QFile>

#include "horarios_apoio.h"

#include "KyGolden.h"

namespace horarios {

class Impressao : public HorarioTeste {
protected:
    // Every text of the job as placed (page, line, column, pitch and emphasis, the text) against
    // the golden file; the dump written aside when they differ.
    static void ConferirTexto(const TextJob& job, const char* nome)
    {
        QByteArray texto;
        for (std::size_t p = 0; p < job.pages().size(); ++p)
            for (const TextRun& r : job.pages()[p].runs)
                texto += QStringLiteral("%1 %2 %3 %4%5%6 %7\n")
                             .arg(p + 1)
                             .arg(r.line, 2)
                             .arg(r.x, 5, 'f', 1)
                             .arg(r.cpi)
                             .arg(QLatin1String(r.style.bold ? "b" : ""))
                             .arg(QLatin1String(r.style.expanded ? "e" : ""))
                             .arg(job.expanded(r, int(p) + 1))
                             .toUtf8();
        ExpectGolden(texto, QStringLiteral("schedules/tests/golden/") + QLatin1String(nome));
    }
    static const QDateTime& Agora()
    {
        static const QDateTime agora(QDate(2026, 3, 5), QTime(14, 7, 9));
        return agora;
    }
    static void Situacao(int h)
    {
        Exec(QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, Obs, DataSituacao, HoraSituacao,"
                            " Usuario_Id) VALUES (:H, 'Normal', 'Sistema', '2026-01-02', '08:30', 7)"),
             {{"H", h}});
    }
};

TEST_F(Impressao, TodasAsSecoes)
{
    const int h = Horario();
    Exec(QStringLiteral("UPDATE Horario SET CodigoServico = 12, ExpirarReserva = 90,"
                        " Seccionamento_Id_ReferenciaInicial = 1, Seccionamento_Id_ReferenciaFinal = 2,"
                        " Seccionamento_Id_KmOpInicial = 1, Seccionamento_Id_KmOpFinal = 2 WHERE Id = :H"),
         {{"H", h}});
    Exec(QStringLiteral("UPDATE Seccionamento SET Nome = 'RODOVIARIA CENTRAL DE ORIGEM DA LINHA' WHERE Id = 1"));
    Exec(QStringLiteral(
             "INSERT INTO HorarioKmTempo (Horario_Id, Descricao) VALUES (:H, 'Km e tempos padrão do horário')"),
         {{"H", h}});
    Parada(h, 1);
    Parada(h, 3);
    Frequencia(h, "0111110", "Excluir");
    Exec(QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida, Obs)"
                        " SELECT :H, '2030-01-01' + INTERVAL seq DAY, CONCAT('EXTRA ', seq) FROM seq_1_to_45"),
         {{"H", h}});
    Exec(QStringLiteral("INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal, Obs)"
                        " VALUES (:H, '2030-04-01', '2030-04-03', 'OBRAS NA PISTA')"),
         {{"H", h}});
    Exec(QStringLiteral("INSERT INTO HorarioRestricao (Horario_Id, Seccionamento_Id_Inicial, TipoInicial,"
                        " Seccionamento_Id_Final, TipoFinal, Duracao, Tipo, Ativa, BloquearAproveitamento)"
                        " VALUES (:H, 1, 'Origem', 2, 'Destino', 30, 'Internet', 1, 0)"),
         {{"H", h}});
    Exec(QStringLiteral(
             "INSERT INTO HorarioCota (Horario_Id, Seccionamento_Id_Agencia, Tipo) VALUES (:H, 2, 'Reserva')"),
         {{"H", h}});
    Exec(QStringLiteral("INSERT INTO HorarioCamaMotorista (Horario_Id, Poltrona) VALUES (:H, 2)"), {{"H", h}});
    Exec(QStringLiteral("INSERT INTO HorarioPoltronaEspecial (Horario_Id, Tipo, Quantidade) VALUES (:H, 'Idoso', 2)"),
         {{"H", h}});
    Exec(QStringLiteral("INSERT INTO HorarioVia (Horario_Id, Seccionamento_Id) VALUES (:H, 3)"), {{"H", h}});
    Situacao(h);

    TFCadHorario* form = Abrir(h);
    TextJob job;
    form->MontarImpressao(job, Agora());
    EXPECT_EQ(job.settings().title, QStringLiteral("linha_00100_horario_0800_sentido_Ida"));
    ASSERT_EQ(job.pages().size(), 3u);
    ConferirTexto(job, "esquema_horario.txt");
    // The pages' datasets the print opened are left as they were found; the stops stay open.
    EXPECT_FALSE(form->dsHorarioData->Active());
    EXPECT_TRUE(form->dsHorarioItem->Active());
}

TEST_F(Impressao, SemSecoesOpcionais)
{
    const int h = Horario("09:15");
    Situacao(h);
    TFCadHorario* form = Abrir(h);
    TextJob job;
    form->MontarImpressao(job, Agora());
    ASSERT_EQ(job.pages().size(), 1u);
    ConferirTexto(job, "esquema_horario_simples.txt");
}

// "Imprimir" opens the preview under the schedule's title.
TEST_F(Impressao, Previa)
{
    const int h = Horario();
    Situacao(h);
    TFCadHorario* form = Abrir(h);
    QString titulo;
    whenModal([&](QWidget* w) {
        titulo = w->windowTitle();
        w->close();
        Processar();
    });
    form->mniImprimir->trigger();
    Processar();
    EXPECT_EQ(titulo, QStringLiteral("linha_00100_horario_0800_sentido_Ida"));
}

} // namespace horarios
