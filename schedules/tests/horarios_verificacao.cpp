// The frequency check of a schedule as a table of days: dated runs, the holiday rules, holidays of
// the line's state and of another state, a date outside the frequencies' periods, and a line,
// time and direction that match no schedule; then the dialog filled from a schedule.

#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "VerificaFrequencia.h"
#include "uVerificarFrequenciaDlg.h"

#include "horarios_apoio.h"

namespace horarios {

class Verificacao : public HorarioTeste {};

TEST_F(Verificacao, DiaADia)
{
    const int h = Horario();
    // Monday to Friday, a holiday rule of its own per case, valid through March 2030.
    const int f = Frequencia(h, "0111110");
    Periodo("FrequenciaVigencia", "Frequencia_Id", f, QStringLiteral("'2030-03-01'"), QStringLiteral("'2030-03-31'"));
    // A cancelled period in April changes nothing.
    Periodo("FrequenciaVigencia", "Frequencia_Id", f, QStringLiteral("'2030-04-01'"), QStringLiteral("'2030-04-30'"),
            true);
    Exec(
        QStringLiteral("INSERT INTO Feriado (Descricao, Tipo, Dia, Mes, UF_Id) VALUES ('NACIONAL', 'Fixo', 4, 3, NULL),"
                       " ('DO ESTADO', 'Fixo', 5, 3, 1), ('DE OUTRO ESTADO', 'Fixo', 6, 3, 2)"));
    Exec(QStringLiteral("INSERT INTO Feriado (Descricao, Tipo, DataMovel) VALUES ('MOVEL', 'Móvel', '2030-03-09')"));
    Exec(QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida, Obs) VALUES (:H, '2030-03-04', 'X'),"
                        " (:H, '2030-03-10', 'X')"),
         {{"H", h}});
    struct Caso {
        const char* data;
        const char* regra;
        bool feriado;
        bool roda;
        const char* nome;
    };
    const std::vector<Caso> casos = {
        {"2030-03-04", "Excluir", true, true, "a dated run on an excluded national holiday"},
        {"2030-03-05", "Excluir", true, false, "the line's state holiday, excluded"},
        {"2030-03-05", "Ignorar", true, true, "the line's state holiday, ignored: a Tuesday"},
        {"2030-03-05", "incluir", true, true, "the line's state holiday, included"},
        {"2030-03-06", "Excluir", false, true, "another state's holiday is none: a Wednesday"},
        {"2030-03-09", "Incluir", true, true, "a movable holiday on a Saturday, included"},
        {"2030-03-09", "Ignorar", true, false, "a movable holiday on a Saturday, ignored"},
        {"2030-03-10", "Ignorar", false, true, "a Sunday with a dated run"},
        {"2030-03-11", "Ignorar", false, true, "a Monday"},
        {"2030-03-16", "Ignorar", false, false, "a Saturday"},
        {"2030-04-08", "Ignorar", false, false, "a Monday in a cancelled period"},
    };
    for (const Caso& c : casos) {
        Exec(QStringLiteral("UPDATE Frequencia SET Feriado = :R"), {{"R", QLatin1String(c.regra)}});
        TVerificaFrequencia v(C());
        v.Preparar(TVerificaFrequencia::LocalizarHorario(C(), QStringLiteral("00100"), TDateTime::fromTime(8, 0),
                                                         QStringLiteral("Ida")),
                   TVerificaFrequencia::UFDaLinha(C(), QStringLiteral("00100")));
        const TDateTime d = TDateTime::parseSqlDate(c.data).value();
        EXPECT_EQ(v.EhFeriado(d), c.feriado) << c.nome;
        EXPECT_EQ(v.EstaNaFrequencia(d, c.feriado), c.roda) << c.nome;
    }
    EXPECT_EQ(TVerificaFrequencia::LocalizarHorario(C(), QStringLiteral("00100"), TDateTime::fromTime(8, 0),
                                                    QStringLiteral("Volta")),
              0);
    TVerificaFrequencia nenhum(C());
    nenhum.Preparar(0, Variant::null());
    EXPECT_FALSE(nenhum.EstaNaFrequencia(TDateTime::fromDate(2030, 3, 11), false));
    // Without the authority's state only the national holidays count.
    EXPECT_TRUE(nenhum.EhFeriado(TDateTime::fromDate(2030, 3, 4)));
    EXPECT_FALSE(nenhum.EhFeriado(TDateTime::fromDate(2030, 3, 5)));
}

// From the registry's "Verificar": the dialog filled from the schedule lists the days with their
// long weekday names; the final date before the initial one is refused.
TEST_F(Verificacao, Dialogo)
{
    const int h = Horario();
    Periodo("FrequenciaVigencia", "Frequencia_Id", Frequencia(h, "0111110"), QStringLiteral("'2030-03-01'"),
            QStringLiteral("NULL"));
    TFCadHorario* cadastro = Abrir(h);
    cadastro->navFrequenciaVerificarClick();
    auto* dlg = FindForm<TFVerificarFrequenciaDlg>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->edtLinha_Codigo->Text(), QStringLiteral("00100"));
    EXPECT_EQ(dlg->edtLinha_Descricao->Text(), QStringLiteral("ORIGEM x DESTINO"));
    EXPECT_EQ(dlg->edtHorario_HoraSaida->Text(), QStringLiteral("08:00"));
    EXPECT_EQ(dlg->cbxHorario_Sentido->Text(), QStringLiteral("Ida"));
    dlg->edtDataInicial->setAsDate(TDateTime::fromDate(2030, 3, 10));
    dlg->edtDataFinal->setAsDate(TDateTime::fromDate(2030, 3, 9));
    EXPECT_EQ(Erro([&] { dlg->VerificarFrequencia(); }), QStringLiteral("Período inválido."));
    dlg->edtDataFinal->setAsDate(TDateTime::fromDate(2030, 3, 12));
    dlg->VerificarFrequencia();
    QStringList dias;
    for (dlg->cdsFrequencia->First(); !dlg->cdsFrequencia->Eof(); dlg->cdsFrequencia->Next())
        dias << dlg->cdsFrequencia->FieldByName("DiaSemana").AsString() + QLatin1Char('=')
                    + (dlg->cdsFrequencia->FieldByName("Frequencia").AsBoolean() ? QLatin1Char('S') : QLatin1Char('N'));
    EXPECT_EQ(dias.join(QLatin1Char('|')), QStringLiteral("domingo=N|segunda-feira=S|terça-feira=S"));
    dlg->edtLinha_Codigo->setText(QStringLiteral("00999"));
    EXPECT_EQ(Erro([&] { dlg->VerificarFrequencia(); }), QStringLiteral("Linha não cadastrada ou indisponível: 00999"));
}

} // namespace horarios
