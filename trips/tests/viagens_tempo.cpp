// Local and standard time at a section, through the program's conversion, the database's four
// functions and the inline expression of statements that convert every row, which must agree; and
// the kilometres and times per stop of a schedule.

#include "KyFusoHorarioTS.h"
#include "KyKmTempo.h"
#include "viagens_apoio.h"

namespace viagens {
namespace {

QString Texto(TDateTime t)
{
    return t.toQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

TDateTime Momento(const char* texto)
{
    return *TDateTime::parseSqlDateTime(texto);
}

class FusoHorarioTeste : public ViagemTeste {
protected:
    void SetUp() override
    {
        ViagemTeste::SetUp();
        // DESTINO's locality runs an hour behind; two yearly periods each move it two hours on.
        Exec(QStringLiteral(
            "INSERT INTO HorarioVerao (Id, Descricao, DataInicial, HoraInicial, DataFinal, HoraFinal, DiferencaFuso)"
            " VALUES (1, '2030', '2030-01-10', '00:00', '2030-02-10', '00:00', 120),"
            " (2, '2031', '2031-01-10', '00:00', '2031-02-10', '00:00', 120),"
            " (3, '2032', '2032-01-10', '00:00', '2032-02-10', '00:00', 0)"));
        Exec(QStringLiteral("INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id) VALUES (1, 2), (2, 2),"
                            " (3, 2)"));
    }
};

TEST_F(FusoHorarioTeste, OProgramaEAsFuncoesConcordamEmCadaCaso)
{
    struct Caso {
        const char* nome;
        int secc;
        const char* momento;
        bool local; // the moment is a local one
        int fuso;
    };
    // clang-format off
    const Caso casos[] = {
        {"no period, standard",                  2, "2030-06-01 12:00:00", false, -60},
        {"no period, local",                     2, "2030-06-01 11:00:00", true,  -60},
        {"inside a period",                      2, "2030-01-20 12:00:00", false,  60},
        {"equal to the period's start",          2, "2030-01-10 00:00:00", false,  60},
        {"equal to the period's end",            2, "2030-02-10 00:00:00", false,  60},
        {"a minute before the start",            2, "2030-01-09 23:59:00", false, -60},
        {"a minute after the end",               2, "2030-02-10 00:01:00", false, -60},
        {"local, inside only before subtracting",2, "2030-01-10 00:30:00", true,  -60},
        {"local, back at the start",             2, "2030-01-10 01:00:00", true,   60},
        {"local, back at the end",               2, "2030-02-10 01:00:00", true,   60},
        {"local, back past the end",             2, "2030-02-10 01:01:00", true,  -60},
        {"the second yearly period",             2, "2031-01-20 12:00:00", false,  60},
        {"a period of no difference",            2, "2032-01-20 12:00:00", false, -60},
        {"a locality without an offset",         1, "2030-01-20 12:00:00", false,   0},
        {"an unknown section",                  99, "2030-01-20 12:00:00", false,   0},
    };
    // clang-format on
    // The inline expression of a statement, over the section's locality.
    const auto emLinha = [](QString (*Expressao)(const QString&, const QString&)) {
        return QStringLiteral("SELECT ") + Expressao(QStringLiteral("L"), QStringLiteral(":M"))
               + QStringLiteral(" FROM (SELECT 1) AS Um LEFT JOIN Seccionamento AS S ON S.Id = :S"
                                " LEFT JOIN Localidade AS L ON L.Id = S.Localidade_Id");
    };
    TKyFusoHorarioSecc fuso;
    fuso.setConnection(&C());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TDateTime m = Momento(c.momento);
        fuso.setSecc_Id(c.secc);
        const SqlBinds b = {{"S", c.secc}, {"M", m}};
        if (c.local) {
            const TDateTime padrao = fuso.HoraPadrao(m);
            EXPECT_EQ(fuso.FusoHoraLocal(m), c.fuso);
            EXPECT_EQ(Contar(QStringLiteral("SELECT Func_FusoSeccLocal(:S, :M)"), b), c.fuso);
            EXPECT_EQ(Texto(padrao), Texto(SomarMinutos(m, -c.fuso)));
            EXPECT_EQ(Texto(padrao),
                      Texto(KyScalar(C(), QStringLiteral("SELECT Func_HoraPadraoSecc(:S, :M)"), b).toDateTime()));
            EXPECT_EQ(Texto(padrao), Texto(KyScalar(C(), emLinha(SqlHoraPadraoLocal), b).toDateTime()));
        } else {
            const TDateTime local = fuso.HoraLocal(m);
            EXPECT_EQ(fuso.FusoHoraPadrao(m), c.fuso);
            EXPECT_EQ(Contar(QStringLiteral("SELECT Func_FusoSeccPadrao(:S, :M)"), b), c.fuso);
            EXPECT_EQ(Texto(local), Texto(SomarMinutos(m, c.fuso)));
            EXPECT_EQ(Texto(local),
                      Texto(KyScalar(C(), QStringLiteral("SELECT Func_HoraLocalSecc(:S, :M)"), b).toDateTime()));
            EXPECT_EQ(Texto(local), Texto(KyScalar(C(), emLinha(SqlHoraLocalPadrao), b).toDateTime()));
        }
    }
    // 12:00 standard an hour behind is 11:00 local, and back.
    fuso.setSecc_Codigo(QStringLiteral("0002"));
    EXPECT_EQ(Texto(fuso.HoraLocal(Momento("2030-06-01 12:00:00"))), QStringLiteral("2030-06-01 11:00:00.000"));
    EXPECT_EQ(Texto(fuso.HoraPadrao(Momento("2030-06-01 11:00:00"))), QStringLiteral("2030-06-01 12:00:00.000"));
}

TEST_F(FusoHorarioTeste, OsDoisSeletoresSeExcluemESemNenhumNadaEConsultado)
{
    TKyFusoHorarioSecc fuso;
    fuso.setSecc_Id(2);
    fuso.setSecc_Codigo(QStringLiteral("0002"));
    EXPECT_EQ(fuso.Secc_Id(), 0);
    fuso.setSecc_Id(2);
    EXPECT_EQ(fuso.Secc_Codigo(), QString());

    // Without a connection a query would fail otherwise: the refusal comes first.
    for (const auto& vazio : {std::function<void()>([&] { fuso.setSecc_Id(0); }),
                              std::function<void()>([&] { fuso.setSecc_Codigo(QStringLiteral("   ")); })}) {
        vazio();
        try {
            fuso.FusoHoraPadrao(Momento("2030-06-01 12:00:00"));
            ADD_FAILURE() << "no refusal";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Nenhum parâmetro informado para filtragem."));
        }
    }
    // A code that is no section's gives the moment back.
    fuso.setConnection(&C());
    fuso.setSecc_Codigo(QStringLiteral("9999"));
    EXPECT_EQ(Texto(fuso.HoraLocal(Momento("2030-06-01 12:00:00"))), QStringLiteral("2030-06-01 12:00:00.000"));
}

class KmTempoTeste : public ViagemTeste {
protected:
    void SetUp() override
    {
        ViagemTeste::SetUp();
        horario = Horario();
        const int sempre = Vigencia();
        Parada(horario, 1, sempre);
        // The garage is a stop only from 2040 on.
        Parada(horario, 2, Vigencia(QStringLiteral("'2040-01-01'")));
        meio = Parada(horario, 3, sempre);
        Parada(horario, 4, sempre);
        // In 2030 the run to MEIO takes five minutes more and the coach stops there ten minutes.
        Ajuste(Conjunto(horario, Vigencia(QStringLiteral("'2030-01-01'"), QStringLiteral("'2030-12-31'"))), meio, 5,
               10);
    }

    static QString Linhas(const TKyBaseKmTempo& k)
    {
        QStringList r;
        for (int i = 0; i < k.Itens().Count(); ++i) {
            const TKyKmTempoItem* it = k.Itens()[i];
            r << QStringLiteral("%1:%2/%3/%4")
                     .arg(it->ComplementoRota_Id)
                     .arg(it->TempoPercurso)
                     .arg(it->TempoParada)
                     .arg(it->TempoTotal);
        }
        return r.join(QLatin1Char(' '));
    }

    int horario = 0;
    int meio = 0;
};

TEST_F(KmTempoTeste, ODatadoDaAsParadasEOConjuntoEmVigorNaData)
{
    TKyKmTempoHorarioData k;
    k.Connection = &C();
    k.setHorario_Id(horario);
    struct Caso {
        const char* data;
        const char* esperado; // route point: running time / stop minutes / total
    };
    const Caso casos[] = {
        // No set in force: the line's times; the garage is no stop yet.
        {"2029-06-01", "1:0/0/0 3:60/0/60 4:120/0/120"},
        // The set: MEIO five minutes later, its ten minutes' stop counted from DESTINO on.
        {"2030-06-01", "1:0/0/0 3:65/10/65 4:120/0/130"},
        {"2040-06-01", "1:0/0/0 2:10/0/10 3:60/0/60 4:120/0/120"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.data);
        k.setDataSaida(*TDateTime::parseSqlDate(c.data));
        k.Atualizar();
        EXPECT_EQ(Linhas(k), QString::fromLatin1(c.esperado));
    }
    EXPECT_EQ(k.Itens().BuscarSeccionamento(4)->ComplementoRota_Id, 3);
    EXPECT_EQ(k.Itens().BuscarComplementoRota(2)->Seccionamento_Id, 3);
    EXPECT_EQ(k.Itens().BuscarComplementoRota(9), nullptr);

    // The undated form: every stop with the newest set, without stop values.
    TKyKmTempoHorario u;
    u.Connection = &C();
    u.setHorario_Id(horario);
    u.Atualizar();
    EXPECT_EQ(Linhas(u), QStringLiteral("1:0/0/0 2:10/0/10 3:65/0/65 4:120/0/120"));
}

TEST_F(KmTempoTeste, AMesmaChaveGuardaOsItensEOutraOsLimpa)
{
    TKyKmTempoHorarioData k;
    k.Connection = &C();
    k.setHorario_Id(horario);
    k.setDataSaida(*TDateTime::parseSqlDate("2030-06-01"));
    k.Atualizar();
    k.setHorario_Id(horario);
    k.setDataSaida(*TDateTime::parseSqlDate("2030-06-01"));
    EXPECT_EQ(k.Itens().Count(), 3);
    k.setDataSaida(*TDateTime::parseSqlDate("2030-06-02"));
    EXPECT_EQ(k.Itens().Count(), 0);
    k.Atualizar();
    k.setHorario_Id(horario + 1);
    EXPECT_EQ(k.Itens().Count(), 0);
}

TEST_F(KmTempoTeste, TemposIguaisNomeiamASegundaParada)
{
    // MEIO reached at the minute DESTINO is.
    Exec(QStringLiteral("UPDATE HorarioKmTempoItem SET TempoPercurso = 60"));
    TKyKmTempoHorarioData k;
    k.Connection = &C();
    k.setHorario_Id(horario);
    k.setDataSaida(*TDateTime::parseSqlDate("2030-06-01"));
    // Inside a caller's transaction, which the procedures leave open.
    C().StartTransaction();
    k.Atualizar();
    EXPECT_EQ(Contar(QStringLiteral("SELECT @@in_transaction")), 1);
    C().Rollback();
    try {
        k.ValidarTempo();
        ADD_FAILURE() << "no refusal";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O tempo de percurso para o seccionamento 0002 não é válido."));
    }
    k.setDataSaida(*TDateTime::parseSqlDate("2029-06-01"));
    k.Atualizar();
    EXPECT_NO_THROW(k.ValidarTempo());
}

} // namespace
} // namespace viagens
