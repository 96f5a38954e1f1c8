// The run rules of a schedule through the registry: weekly frequencies with their checks and
// their shared Frequencia rows, "Período" of dated runs, the stoppage filter kept to the schedule,
// and a stoppage's period check.

#include "KyDBGrid.h"
#include "KyMessageBox.h"

#include "horarios_apoio.h"

#include <QTimer>

namespace horarios {

class Frequencias : public HorarioTeste {
protected:
    // A new frequency typed with the flags Sunday to Saturday and the holiday rule; its error.
    static std::optional<QString> Nova(TFCadHorario* form, const char* dias, const char* feriado)
    {
        TKyZDataSet* ds = form->dsHorarioFrequencia;
        static const char* const campos[] = {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"};
        ds->Append();
        for (int i = 0; i < 7; ++i)
            ds->FieldByName(QLatin1String(campos[i]))
                .setText(dias[i] == '1' ? QStringLiteral("Sim") : QStringLiteral("Não"));
        ds->FieldByName(QStringLiteral("Feriado")).setText(QLatin1String(feriado));
        const auto erro = Erro([&] { ds->Post(); });
        if (erro)
            ds->Cancel();
        return erro;
    }
};

// A frequency needs a weekday unless it runs on holidays only; two equal ones are refused, the
// same weekdays with another holiday rule are not; the rule is typed as one of the three.
TEST_F(Frequencias, ChecagensDaFrequencia)
{
    const int h = Horario();
    TFCadHorario* form = Abrir(h);
    form->dsHorarioFrequencia->Open();
    struct Caso {
        const char* dias;
        const char* feriado;
        const char* erro;
    };
    const std::vector<Caso> casos = {
        {"0000000", "Ignorar", "Frequência inválida."},
        {"0000000", "Excluir", "Frequência inválida."},
        {"0000000", "incluir", nullptr},
        {"0111110", "Ignorar", nullptr},
        {"0111110", "IGNORAR", "Registro duplicado."},
        {"0111110", "Excluir", nullptr},
        {"0000000", "Incluir", "Registro duplicado."},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Nova(form, c.dias, c.feriado),
                  c.erro ? std::optional<QString>(QString::fromUtf8(c.erro)) : std::nullopt)
            << c.dias << " " << c.feriado;
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(f.Domingo, f.Segunda, f.Terca, f.Quarta, f.Quinta, f.Sexta, f.Sabado,"
                                   " ' ', f.Feriado) FROM HorarioFrequencia hf JOIN Frequencia f ON f.Id ="
                                   " hf.Frequencia_Id WHERE hf.Horario_Id = :H ORDER BY hf.Id"),
                    {{"H", h}}),
              QStringLiteral("0000000 incluir|0111110 Ignorar|0111110 Excluir"));
    // The holiday rule is picked from its three values; Tab walks the cells only while editing.
    const auto colunaFeriado =
        std::find_if(form->grdFrequencia->Columns().begin(), form->grdFrequencia->Columns().end(),
                     [](TColumn* c) { return c->FieldName() == QStringLiteral("Feriado"); });
    ASSERT_NE(colunaFeriado, form->grdFrequencia->Columns().end());
    EXPECT_EQ((*colunaFeriado)->PickList().join(QLatin1Char('|')), QStringLiteral("Incluir|Excluir|Ignorar"));
    EXPECT_FALSE(form->grdFrequencia->Options().contains(dgTabs));
    form->dsHorarioFrequencia->Append();
    EXPECT_TRUE(form->grdFrequencia->Options().contains(dgTabs));
    EXPECT_EQ(Erro([&] {
                  form->dsHorarioFrequencia->FieldByName(QStringLiteral("Feriado")).setText(QStringLiteral("Talvez"));
              }),
              QStringLiteral("Valor inválido no campo 'Feriado'"));
    form->dsHorarioFrequencia->Cancel();

    // A change rewrites the shared row; a delete takes the link, its periods and the shared row.
    TKyZDataSet* ds = form->dsHorarioFrequencia;
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("Sabado")).setText(QStringLiteral("Sim"));
    ds->Post();
    const int f = ds->FieldByName(QStringLiteral("Frequencia_Id")).AsInteger();
    EXPECT_EQ(Contar(QStringLiteral("SELECT Sabado FROM Frequencia WHERE Id = :F"), {{"F", f}}), 1);
    Periodo("FrequenciaVigencia", "Frequencia_Id", f, QStringLiteral("'2030-01-01'"), QStringLiteral("'2030-01-31'"),
            true);
    Periodo("FrequenciaVigencia", "Frequencia_Id", f, QStringLiteral("'2030-02-01'"), QStringLiteral("NULL"));
    ds->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Frequencia WHERE Id = :F"), {{"F", f}}), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FrequenciaVigencia")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VigenciaCancel")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioFrequencia")), 2);
}

// "Período" writes one dated run per day of at most 10 days, each with the one motive typed; an
// 11-day period is refused by the period dialog and writes nothing.
TEST_F(Frequencias, PeriodoDeDatas)
{
    const int h = Horario();
    TFCadHorario* form = Abrir(h);
    form->Assistente->setActivePage(form->pagData);
    ResponderPeriodo(QStringLiteral("01/03/2030"), QStringLiteral("11/03/2030"));
    EXPECT_EQ(Erro([&] { form->navDataPeriodoClick(); }), QStringLiteral("Informe um período com no máximo 10 dias."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioData")), 0);
    ResponderPeriodo(QStringLiteral("01/03/2030"), QStringLiteral("10/03/2030"));
    QTimer::singleShot(0, [] { ResponderTexto(QStringLiteral("  FERIADO PROLONGADO ")); });
    form->navDataPeriodoClick();
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT_WS('|', COUNT(*), MIN(DataSaida), MAX(DataSaida), COUNT(DISTINCT Obs),"
                             " MAX(Obs)) FROM HorarioData WHERE Horario_Id = :H"),
              {{"H", h}}),
        QStringLiteral("10|2030-03-01|2030-03-10|1|FERIADO PROLONGADO"));
}

// The stoppage filter lists the schedule's stoppages that overlap the period, never another
// schedule's; a stoppage ending before it starts is refused.
TEST_F(Frequencias, Paralisacoes)
{
    const int h = Horario();
    const int outro = Horario("09:00");
    for (auto [horario, inicio, fim] :
         {std::tuple{h, "2030-05-01", "2030-05-31"}, std::tuple{h, "2030-07-01", "2030-07-02"},
          std::tuple{outro, "2030-05-01", "2030-05-31"}})
        Exec(QStringLiteral("INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal, Obs) VALUES"
                            " (:H, :I, :F, 'X')"),
             {{"H", horario}, {"I", QLatin1String(inicio)}, {"F", QLatin1String(fim)}});
    TFCadHorario* form = Abrir(h);
    form->Assistente->setActivePage(form->pagParalisacao);
    TKyZDataSet* ds = form->dsHorarioParalisacao;
    const auto listadas = [&] {
        QStringList r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(QStringLiteral("Horario_Id")).AsString() + QLatin1Char('/')
                     + ds->FieldByName(QStringLiteral("DataInicial")).AsDateTime().toQDate().toString(Qt::ISODate);
        return r.join(QLatin1Char('|'));
    };
    Mensagens m;
    ResponderPeriodo(QStringLiteral("10/05/2030"), QStringLiteral("20/05/2030"));
    form->navParalisacaoFiltrarClick();
    EXPECT_EQ(listadas(), QString::number(h) + QStringLiteral("/2030-05-01"));
    ResponderPeriodo(QStringLiteral("01/06/2030"), QStringLiteral("02/07/2030"));
    form->navParalisacaoFiltrarClick();
    EXPECT_EQ(listadas(), QString::number(h) + QStringLiteral("/2030-07-01"));

    ds->Append();
    ds->FieldByName(QStringLiteral("DataInicial")).setText(QStringLiteral("10/08/2030"));
    ds->FieldByName(QStringLiteral("DataFinal")).setText(QStringLiteral("09/08/2030"));
    ds->FieldByName(QStringLiteral("Obs")).setText(QStringLiteral("OBRAS"));
    EXPECT_EQ(Erro([&] { ds->Post(); }), QStringLiteral("Período inválido."));
    ds->FieldByName(QStringLiteral("DataFinal")).setText(QStringLiteral("10/08/2030"));
    ds->Post();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioParalisacao WHERE Horario_Id = :H"), {{"H", h}}), 3);
}

// Entering "Datas" shows the dated runs of the last 30 days on, replacing a filter chosen before,
// and only the schedule's own.
TEST_F(Frequencias, DatasDosUltimos30Dias)
{
    const int h = Horario();
    const int outro = Horario("09:00");
    for (auto [horario, dias] : {std::pair{h, -40}, std::pair{h, -20}, std::pair{outro, -10}})
        Exec(QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida, Obs) VALUES"
                            " (:H, DATE_ADD(CURRENT_DATE, INTERVAL :D DAY), 'X')"),
             {{"H", horario}, {"D", dias}});
    TFCadHorario* form = Abrir(h);
    form->Assistente->setActivePage(form->pagData);
    EXPECT_EQ(form->dsHorarioData->RecordCount(), 1);
    Mensagens m;
    const QDate hoje = QDate::currentDate();
    ResponderPeriodo(hoje.addDays(-50).toString(QStringLiteral("dd/MM/yyyy")),
                     hoje.toString(QStringLiteral("dd/MM/yyyy")));
    form->navDataFiltrarClick();
    EXPECT_EQ(form->dsHorarioData->RecordCount(), 2);
    form->Assistente->setActivePage(form->pagMestre);
    form->Assistente->setActivePage(form->pagData);
    EXPECT_EQ(form->dsHorarioData->RecordCount(), 1);
}

} // namespace horarios
