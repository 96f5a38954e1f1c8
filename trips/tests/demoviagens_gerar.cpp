// Trip generation over the demo operator: a month of the demo schedule (line 00100, 07:00) lists
// its confirmed trips, skips Sundays but the dated one and the stoppage, marks the holiday, and
// saves the new trips with the schedule's stops.

#include "DataModule.h"
#include "GeracaoViagem.h"
#include "KyDmTeste.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"

#include <gtest/gtest.h>

namespace {

class DemoGeracao : public kyforms::DemoComTelas {
protected:
    static Variant Valor(const QString& sql, const SqlBinds& binds = {})
    {
        return KyScalar(DM->Connection, sql, binds);
    }
};

TEST_F(DemoGeracao, MesDoHorarioDemo)
{
    const TDateTime hoje = Valor(QStringLiteral("SELECT CURRENT_DATE")).toDateTime();
    const TDateTime domingoDatado =
        Valor(QStringLiteral("SELECT DataSaida FROM HorarioData WHERE Obs = 'DEMO DOMINGO'")).toDateTime();
    TParametrosGeracao p;
    p.Linha_Codigo = QStringLiteral("00100");
    p.HoraSaida = TDateTime::fromTime(7, 0);
    p.Sentido = QStringLiteral("Ida");
    p.DataInicial = hoje;
    p.DataFinal = hoje.addDays(29);
    TGeracaoViagem g(DM->Connection);
    ASSERT_TRUE(g.LocalizarHorario(p));
    const auto lista = g.Listar(p);

    QStringList esperado, obtido;
    for (int d = 0; d < 30; ++d) {
        const TDateTime dia = hoje.addDays(d);
        const QString data = dia.toQDate().toString(Qt::ISODate);
        if (d <= 7)
            // The confirmed trips of the first week; the confirmed extra leaves at the same time.
            esperado << (d == 5 ? QStringList{QStringLiteral("E ") + data, QStringLiteral("E ") + data}
                                : QStringList{QStringLiteral("E ") + data});
        else if (d == 23 || d == 24 || (dia.dayOfWeek() == 1 && dia.value() != domingoDatado.value()))
            continue;
        else
            esperado << QStringLiteral("N ") + data + (d == 12 ? QStringLiteral(" F") : QString());
    }
    // Only the demo's own holiday is looked at: the national ones move with the calendar.
    for (const TViagemGerada& v : lista)
        obtido << QStringLiteral("%1 %2%3")
                      .arg(v.Viagem_Id ? QLatin1Char('E') : QLatin1Char('N'))
                      .arg(v.DataSaida.toQDate().toString(Qt::ISODate),
                           v.Feriado && v.DataSaida.value() == hoje.addDays(12).value() ? QStringLiteral(" F")
                                                                                        : QString());
    EXPECT_EQ(obtido, esperado);

    const QList<int> geradas = g.Concluir(lista);
    EXPECT_EQ(geradas.size(), int(esperado.filter(QStringLiteral("N ")).size()));
    const int paradas =
        Valor(QStringLiteral("SELECT COUNT(*) FROM HorarioItem WHERE Horario_Id = :H"), {{"H", g.Horario_Id()}})
            .toInt();
    for (int id : geradas)
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ViagemItem WHERE Viagem_Id = :V"), {{"V", id}}).toInt(),
                  paradas);
}

} // namespace
