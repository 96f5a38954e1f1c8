// The trip programme over a small fixture: the run rule as a table of dates (a dated run outside
// the frequency, a holiday under "Excluir" and "Incluir", another state's holiday), the schedule
// rows a stoppage, a block or a cancellation leave out unless asked, the trip rows ("Não existe"
// where no "Normal" trip exists, pendency), and "Confirmar" with nothing to confirm and with a
// marked unconfirmed trip.

#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "ProgViagem.h"
#include "VerificaFrequencia.h"
#include "uConsProgViagem.h"
#include "uMsgDadosDlg.h"
#include "uServicosViagem.h"
#include "uViagens.h"

#include "horarios_apoio.h"

#include <QCheckBox>

namespace horarios {

class ProgViagem : public HorarioTeste {
protected:
    void SetUp() override
    {
        HorarioTeste::SetUp();
        RegistrarViagens();
    }
    void TearDown() override
    {
        HorarioTeste::TearDown();
        RemoverServicosViagens();
    }

    // A trip of the schedule on the date with its situation; its id.
    static int Viagem(int horario, const char* data, bool confirmada, const char* situacao = "Normal",
                      const char* tipo = "Normal")
    {
        Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, Confirmado)"
                            " VALUES (:H, :T, :D, '08:00', :C)"),
             {{"H", horario}, {"T", QLatin1String(tipo)}, {"D", QLatin1String(data)}, {"C", confirmada ? 1 : 0}});
        const int v = UltimoId();
        Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:V, :S, :D)"),
             {{"V", v}, {"S", QLatin1String(situacao)}, {"D", QLatin1String(data)}});
        // The two stops a trip needs to be confirmed.
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES"
                            " (:V, 1, 0), (:V, 3, 90)"),
             {{"V", v}});
        return v;
    }

    static TParametrosProgViagem Periodo(const char* inicio, const char* fim)
    {
        TParametrosProgViagem p;
        p.DataInicial = TDateTime::parseSqlDate(inicio).value();
        p.DataFinal = TDateTime::parseSqlDate(fim).value();
        return p;
    }

    // "id@date=situation" of every trip row of the statement.
    static QString Linhas(TKyZReadOnlyQuery& q)
    {
        QStringList l;
        for (q.First(); !q.Eof(); q.Next())
            l << QStringLiteral("%1@%2=%3")
                     .arg(q.FieldByName("Horario_Id").AsInteger())
                     .arg(q.FieldByName("Viagem_DataSaida").AsDateTime().toQDate().day())
                     .arg(q.FieldByName("Viagem_Situacao").AsString());
        return l.join(QLatin1Char(' '));
    }
};

// The dates a schedule runs on, set-based, against the frequency check's day-by-day reading of
// the same rules (one frequency, so its first valid row is the only one).
TEST_F(ProgViagem, RegraDoDia)
{
    Exec(QStringLiteral("INSERT INTO Feriado (Descricao, Tipo, Dia, Mes, UF_Id) VALUES ('NACIONAL', 'Fixo', 4, 3,"
                        " NULL), ('DE OUTRO ESTADO', 'Fixo', 6, 3, 2), ('DO ESTADO', 'Fixo', 9, 3, 1)"));
    struct Caso {
        const char* regra;
        const char* dias; // days of 2030-03-01..10 that run
    };
    // 2030-03-01 is a Friday; Monday to Friday, a dated run on Sunday the 10th.
    const std::vector<Caso> casos = {
        {"Excluir", "1 5 6 7 8 10"},     // the 4th (a Monday holiday) excluded, the 6th another state's
        {"Incluir", "1 4 5 6 7 8 9 10"}, // the 9th, a Saturday holiday of the line's state, included
        {"Ignorar", "1 4 5 6 7 8 10"},
    };
    for (const Caso& c : casos) {
        Exec(QStringLiteral("DELETE FROM HorarioData"));
        Exec(QStringLiteral("DELETE FROM HorarioFrequencia"));
        Exec(QStringLiteral("DELETE FROM Horario"));
        const int h = Horario("08:00", true);
        const int f = Frequencia(h, "0111110", c.regra);
        HorarioTeste::Periodo("FrequenciaVigencia", "Frequencia_Id", f, QStringLiteral("'2030-03-01'"),
                              QStringLiteral("NULL"));
        Exec(QStringLiteral("INSERT INTO HorarioData (Horario_Id, DataSaida, Obs) VALUES (:H, '2030-03-10', 'X')"),
             {{"H", h}});
        auto q = progviagem::AbrirViagens(C(), Periodo("2030-03-01", "2030-03-10"));
        QStringList dias;
        for (q->First(); !q->Eof(); q->Next())
            dias << QString::number(q->FieldByName("Viagem_DataSaida").AsDateTime().toQDate().day());
        EXPECT_EQ(dias.join(QLatin1Char(' ')), QLatin1String(c.dias)) << c.regra;

        TVerificaFrequencia v(C());
        v.Preparar(h, TVerificaFrequencia::UFDaLinha(C(), QStringLiteral("00100")));
        QStringList diaADia;
        for (int d = 1; d <= 10; ++d) {
            const TDateTime data = TDateTime::fromDate(2030, 3, d);
            if (v.EstaNaFrequencia(data, v.EhFeriado(data)))
                diaADia << QString::number(d);
        }
        EXPECT_EQ(diaADia, dias) << c.regra;
    }
}

// Which schedules are listed: an unconfirmed one never; a stopped, a blocked and a cancelled one
// only with their box; any valid frequency lets a date run; the trip rows of a listed schedule.
TEST_F(ProgViagem, HorariosEViagens)
{
    const auto diario = [](int h) {
        HorarioTeste::Periodo("FrequenciaVigencia", "Frequencia_Id", Frequencia(h, "1111111"),
                              QStringLiteral("'2030-03-01'"), QStringLiteral("NULL"));
    };
    const int normal = Horario("06:00", true);
    // Two frequencies: Saturdays only, and the rest; any of them makes the day run.
    HorarioTeste::Periodo("FrequenciaVigencia", "Frequencia_Id", Frequencia(normal, "0000001"),
                          QStringLiteral("'2030-03-01'"), QStringLiteral("NULL"));
    HorarioTeste::Periodo("FrequenciaVigencia", "Frequencia_Id", Frequencia(normal, "1111110"),
                          QStringLiteral("'2030-03-01'"), QStringLiteral("NULL"));
    const int parado = Horario("07:00", true);
    diario(parado);
    Exec(QStringLiteral("INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal) VALUES"
                        " (:H, '2030-03-01', '2030-03-02')"),
         {{"H", parado}});
    const int bloqueado = Horario("09:00", true);
    diario(bloqueado);
    const int cancelado = Horario("10:00", true);
    diario(cancelado);
    Exec(QStringLiteral(
             "INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao) VALUES"
             " (:B, 'Normal', '2030-01-01'), (:B, 'Bloqueado', '2030-02-01'), (:C, 'Cancelado', '2030-02-01'),"
             " (:C, 'Normal', '2030-04-01')"),
         {{"B", bloqueado}, {"C", cancelado}});
    diario(Horario("11:00", false));

    const auto horarios = [](const TParametrosProgViagem& p) {
        auto q = progviagem::AbrirViagens(C(), p);
        QStringList l;
        int anterior = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            if (q->FieldByName("Horario_Id").AsInteger() == anterior)
                continue;
            anterior = q->FieldByName("Horario_Id").AsInteger();
            l << q->FieldByName("Horario_HoraSaida").AsDateTime().toQTime().toString(QStringLiteral("hh:mm"));
        }
        return l.join(QLatin1Char(' '));
    };
    TParametrosProgViagem p = Periodo("2030-03-01", "2030-03-02");
    EXPECT_EQ(horarios(p), QStringLiteral("06:00"));
    p.IncluirParalisado = true;
    p.IncluirBloqueado = true;
    EXPECT_EQ(horarios(p), QStringLiteral("06:00 07:00 09:00"));
    p.IncluirCancelado = true;
    p.Linha_Codigo = QStringLiteral("00100");
    EXPECT_EQ(horarios(p), QStringLiteral("06:00 07:00 09:00 10:00"));
    p.Linha_Codigo = QStringLiteral("00200");
    EXPECT_EQ(horarios(p), QString());
    // A stoppage only on its days: a period past it lists the schedule.
    EXPECT_EQ(horarios(Periodo("2030-03-02", "2030-03-03")), QStringLiteral("06:00 07:00"));

    // Trip rows: a trip of another type is no trip; two "Normal" trips on one day give two rows.
    Viagem(normal, "2030-03-01", true);
    Viagem(normal, "2030-03-02", false, "Normal", "Extra");
    const int n = normal;
    const QString esperado = QStringLiteral("%1@1=Normal %1@2=Não existe").arg(n);
    auto q = progviagem::AbrirViagens(C(), Periodo("2030-03-01", "2030-03-02"));
    EXPECT_EQ(Linhas(*q), esperado);
    EXPECT_EQ(Linhas(*progviagem::AbrirViagens(C(), Periodo("2030-03-01", "2030-03-02"), n)), esperado);
    EXPECT_FALSE(progviagem::Pendente(QStringLiteral("NORMAL"), true));
    EXPECT_TRUE(progviagem::Pendente(QStringLiteral("Normal"), false));
    EXPECT_TRUE(progviagem::Pendente(QStringLiteral("Bloqueada"), true));
}

// The screen: one schedule with a frequency, a confirmed trip, an unconfirmed one and a missing
// day; the schedule is pending; "Confirmar" refuses with nothing marked and confirms the marked
// unconfirmed trip, after which only the missing day keeps it pending.
TEST_F(ProgViagem, Tela)
{
    const int h = Horario("08:00", true);
    HorarioTeste::Periodo("FrequenciaVigencia", "Frequencia_Id", Frequencia(h, "1111111"),
                          QStringLiteral("'2030-03-01'"), QStringLiteral("NULL"));
    Viagem(h, "2030-03-01", true);
    const int aConfirmar = Viagem(h, "2030-03-02", false);
    TFConsProgViagem* form = ExibirConsProgViagem();
    form->edtLinha_Codigo->setText(QStringLiteral("00999"));
    EXPECT_EQ(Erro([&] { form->ValidarParametros(); }), QStringLiteral("Linha não cadastrada ou indisponível: 00999"));
    form->edtLinha_Codigo->setText(QStringLiteral("00100"));
    form->edtDataInicial->setAsDate(TDateTime::fromDate(2030, 3, 3));
    form->edtDataFinal->setAsDate(TDateTime::fromDate(2030, 3, 1));
    EXPECT_EQ(Erro([&] { form->ValidarParametros(); }), QStringLiteral("Período inválido."));
    form->edtDataInicial->setAsDate(TDateTime::fromDate(2030, 3, 1));
    form->edtDataFinal->setAsDate(TDateTime::fromDate(2030, 3, 3));
    form->Assistente->setActivePage(form->pagProgramacao);
    Processar();
    ASSERT_EQ(form->cdsHorario->RecordCount(), 1);
    EXPECT_EQ(form->cdsHorario->FieldByName("Linha_Descricao").AsString(), QStringLiteral("ORIGEM x DESTINO"));
    EXPECT_TRUE(form->cdsHorario->FieldByName("TemPendencia").AsBoolean());
    const auto linhas = [form] {
        QStringList l;
        for (form->cdsViagem->First(); !form->cdsViagem->Eof(); form->cdsViagem->Next())
            l << QStringLiteral("%1=%2/%3")
                     .arg(form->cdsViagem->FieldByName("Viagem_DataSaida").AsDateTime().toQDate().day())
                     .arg(form->cdsViagem->FieldByName("Viagem_Situacao").AsString(),
                          form->cdsViagem->FieldByName("Viagem_Confirmada").AsString());
        return l.join(QLatin1Char(' '));
    };
    EXPECT_EQ(linhas(), QStringLiteral("1=Normal/True 2=Normal/False 3=Não existe/"));

    EXPECT_EQ(Erro([&] { form->navViagemConfirmarClick(); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    // Marking the confirmed trip and the missing day only leaves nothing to confirm either.
    form->cdsViagem->First();
    form->cdsViagem->Edit();
    form->cdsViagem->Last();
    form->cdsViagem->Edit();
    EXPECT_EQ(Erro([&] { form->navViagemConfirmarClick(); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));

    form->MarcarViagens(true);
    // The engine asks before it confirms (not silent).
    QString pergunta;
    whenModal([&pergunta](QWidget* w) {
        auto* d = qobject_cast<TFMsgDadosDlg*>(w);
        ASSERT_NE(d, nullptr);
        pergunta = d->Msg();
        d->btnOk->click();
        Processar();
        closeIfOpen(*d);
    });
    {
        Mensagens m; // the engine's closing notice
        form->navViagemConfirmarClick();
    }
    EXPECT_FALSE(pergunta.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM Viagem WHERE Id = %1").arg(aConfirmar)), 1);
    EXPECT_EQ(linhas(), QStringLiteral("1=Normal/True 2=Normal/True 3=Não existe/"));
    EXPECT_TRUE(form->cdsHorario->FieldByName("TemPendencia").AsBoolean());
}

} // namespace horarios
