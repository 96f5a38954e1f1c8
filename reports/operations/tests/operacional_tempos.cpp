// The trip-time measure shared by the in-transit and trip-time statements, and the statement of
// trips by running time, on the test database: the minutes rule and the planned moments against
// the trip routines, the filters, colours, totals and listed lines of the statement.

#include "CarroTransitoGeral.h"
#include "PendenciasCarroTransito.h"
#include "TemposViagem.h"
#include "TrechosTemposViagem.h"
#include "uConsCarroTransitoPendente.h"
#include "uMenuPrincipal.h"

#include "KyStdCtrls.h"

#include <QAction>
#include <QLabel>

#include "operacional_apoio.h"

namespace operacional {
namespace {

namespace tv = temposViagem;

class Tempos : public Operacional {
protected:
    void SetUp() override
    {
        Operacional::SetUp();
        // Schedules 1 and 3 of line 00100 and schedule 4 of 00200 run 0, 40 and 100 minutes to
        // their stops from the reference section 0001.
        KyTestDb::instance().exec(QStringList{
            "UPDATE Horario SET Seccionamento_Id_Referencia = 1",
            "INSERT INTO Vigencia (Id, DataInicial, ObsInicial) VALUES (1, '2024-01-01', 'X')",
            "INSERT INTO HorarioItem (Id, Horario_Id, ComplementoRota_Id) VALUES (1, 1, 1), (2, 1, 2), (3, 1, 3),"
            " (4, 3, 1), (5, 3, 2), (6, 3, 3), (7, 4, 1), (8, 4, 2), (9, 4, 3)",
            "INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) SELECT Id, 1 FROM HorarioItem",
            "INSERT INTO CarroTransitoMotivo (Id, Descricao) VALUES (1, 'PNEU'), (2, 'CHUVA')",
        });
    }

    // The entry typed at a trip's stop (complement 1, 2 or 3); empty texts leave a time untyped.
    static void Digitar(int viagem, int complemento, const QString& chegada, const QString& saida, int motivo = 0)
    {
        const auto momento = [](const QString& t) { return t.isEmpty() ? Variant() : Variant(t); };
        Exec(QStringLiteral("INSERT INTO CarroTransito (ViagemItem_Id, DataChegada, HoraChegada, DataSaida, HoraSaida,"
                            " CarroTransitoMotivo_Id) VALUES (:I, DATE(:C), TIME(:C), DATE(:S), TIME(:S), :M)"),
             {{"I", Item(viagem, complemento)},
              {"C", momento(chegada)},
              {"S", momento(saida)},
              {"M", motivo ? Variant(motivo) : Variant()}});
    }

    TParametrosCarroTransitoGeral Geral() const
    {
        TParametrosCarroTransitoGeral p;
        p.DataInicial = Dia(1);
        p.DataFinal = Dia(31);
        return p;
    }

    // "code date minutes planned/real/difference" per row.
    static QStringList Resumo(const std::vector<TViagemTempo>& linhas)
    {
        QStringList r;
        for (const TViagemTempo& l : linhas)
            r << QStringLiteral("%1 %2 %3/%4/%5")
                     .arg(l.Linha_Codigo, l.Tipo == TViagemTempo::Viagem
                                              ? l.Viagem_DataSaida.toQDate().toString(QStringLiteral("dd"))
                                              : QStringLiteral("--"))
                     .arg(l.PrevisaoEmMinutos)
                     .arg(l.RealizadoEmMinutos)
                     .arg(l.AtrasoMinutos);
        return r;
    }
};

TEST_F(Tempos, MinutosCortamOsSegundosDoMesmoJeitoNoServidorENoPrograma)
{
    const struct {
        const char* de;
        const char* ate;
        int minutos;
    } casos[] = {
        {"2025-03-10 10:00:00", "2025-03-10 10:59:59", 59},  // seconds cut
        {"2025-03-10 10:00:30", "2025-03-10 09:59:00", -1},  // towards zero when negative
        {"2025-03-10 23:50:00", "2025-03-11 00:20:00", 30},  // across midnight
        {"2025-03-31 23:00:00", "2025-04-01 01:30:00", 150}, // across a month end
        {"2025-02-28 23:59:00", "2025-03-01 00:01:00", 2},
    };
    for (const auto& c : casos) {
        const QString de = QLatin1String(c.de), ate = QLatin1String(c.ate);
        const Variant servidor = KyScalar(
            C(),
            QStringLiteral("SELECT ")
                + tv::Minutos(QStringLiteral("CAST(:De AS DATETIME)"), QStringLiteral("CAST(:Ate AS DATETIME)")),
            {{"De", de}, {"Ate", ate}});
        EXPECT_EQ(servidor.toInt(), c.minutos) << c.de << " " << c.ate;
        const auto dt = [](const QString& t) {
            return TDateTime::fromQDateTime(QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        };
        EXPECT_EQ(tv::MinutosEntre(dt(de), dt(ate)), c.minutos) << c.de << " " << c.ate;
    }
    EXPECT_TRUE(KyScalar(C(), QStringLiteral("SELECT ") + tv::Minutos(QStringLiteral("NULL"), QStringLiteral("NOW()")))
                    .isNull());
}

TEST_F(Tempos, ChegadaPrevistaIgualAsRotinasDaViagemComOutroFusoENaViradaDoMes)
{
    // The last stop an hour behind; the trip leaves at 23:30 on the month's last day and stops 5
    // minutes at the middle stop.
    Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'ZZ OESTE', 1, -60)"));
    Exec(QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 1 WHERE Id = 3"));
    const int v = Viagem(1, 31);
    Exec(QStringLiteral("UPDATE Viagem SET HoraSaida = '23:30' WHERE Id = :V"), {{"V", v}});
    Exec(QStringLiteral("UPDATE ViagemItem SET TempoParada = 5 WHERE Viagem_Id = :V AND ComplementoRota_Id = 2"),
         {{"V", v}});

    auto q = KyOpenQuery(
        C(),
        QStringLiteral("SELECT T.Codigo, T.Chegada, T.Saida, %1 AS Chegada2, %2 AS Saida2,"
                       " %3 AS Padrao FROM (")
                .arg(tv::ChegadaPrevista(QStringLiteral(":Viagem_Id"), QStringLiteral("T.Secc_Id"),
                                         QStringLiteral("I.TempoTotal")),
                     tv::SaidaPrevista(QStringLiteral(":Viagem_Id"), QStringLiteral("T.Secc_Id"),
                                       QStringLiteral("I.TempoTotal"), QStringLiteral("I.TempoParada")),
                     tv::ChegadaPrevistaPadrao(QStringLiteral(":Viagem_Id"), QStringLiteral("I.TempoTotal")))
            + TrechosTemposViagemSql()
            + QStringLiteral(") AS T JOIN ViagemItem AS I ON I.Id = T.ItemId ORDER BY T.Ordem"),
        {{"Viagem_Id", v}});
    QStringList r;
    const auto t = [&](const char* f) {
        return q->FieldByName(QLatin1String(f)).AsDateTime().toQDateTime().toString(QStringLiteral("MM-dd hh:mm"));
    };
    for (q->First(); !q->Eof(); q->Next()) {
        EXPECT_EQ(t("Chegada"), t("Chegada2")) << qPrintable(q->FieldByName("Codigo").AsString());
        EXPECT_EQ(t("Saida"), t("Saida2")) << qPrintable(q->FieldByName("Codigo").AsString());
        r << q->FieldByName("Codigo").AsString() + QLatin1Char(' ') + t("Chegada") + QLatin1Char(' ') + t("Saida")
                 + QLatin1Char(' ') + t("Padrao");
    }
    EXPECT_EQ(r, (QStringList{"0001 03-31 23:30 03-31 23:30 03-31 23:30", "0002 04-01 00:10 04-01 00:15 04-01 00:10",
                              "0003 04-01 00:10 04-01 00:10 04-01 01:10"}));
    // The pending window's local arrival is the same rule.
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT Func_ViagemChegadaLocal(:V, 3)"), {{"V", v}})
                  .toDateTime()
                  .toQDateTime()
                  .toString(QStringLiteral("MM-dd hh:mm")),
              QStringLiteral("04-01 00:10"));
    EXPECT_TRUE(KyScalar(C(), QStringLiteral("SELECT Func_ViagemChegadaLocal(:V, 99)"), {{"V", v}}).isNull());
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT Func_ViagemItem(:V, 3)"), {{"V", v}}).toInt(), Item(v, 3));
}

TEST_F(Tempos, GeralFiltraEColorePelaDiferencaEntrePrimeiraEUltimaDigitacao)
{
    // Planned 08:00 to 09:40 at the two typed ends: 100 minutes.
    const int noTempo = Viagem(1, 3), atrasada = Viagem(1, 4), adiantada = Viagem(1, 5), muito = Viagem(1, 6),
              semFim = Viagem(1, 7);
    Digitar(noTempo, 1, "2025-03-03 07:50", "2025-03-03 08:00");
    Digitar(noTempo, 3, "2025-03-03 09:35", "2025-03-03 09:40:59");
    Digitar(atrasada, 1, "", "2025-03-04 08:00");
    Digitar(atrasada, 3, "", "2025-03-04 12:40", 1);
    Digitar(adiantada, 1, "", "2025-03-05 08:00");
    Digitar(adiantada, 3, "", "2025-03-05 09:39", 2);
    Digitar(muito, 1, "", "2025-03-06 11:10");
    Digitar(muito, 3, "", "2025-03-06 09:40");
    Digitar(semFim, 1, "", "2025-03-07 08:00");

    const std::vector<TViagemTempo> todas = CarregarCarroTransitoGeral(C(), Geral());
    EXPECT_EQ(Resumo(todas), (QStringList{"00100 03 100/100/0", "00100 04 100/280/180", "00100 05 100/99/-1",
                                          "00100 06 100/-90/-190", "00100 07 100/0/-100", "GERAL -- 500/389/-111"}));
    const TViagemTempo& primeira = todas.front();
    EXPECT_EQ(primeira.Viagem_Origem + primeira.Viagem_Destino, QStringLiteral("00010003"));
    EXPECT_EQ(primeira.Viagem_DataHoraSaida, QStringLiteral("03/03/2025 08:00"));
    EXPECT_EQ(primeira.Viagem_DataHoraChegada, QStringLiteral("03/03/2025 09:40"));
    EXPECT_EQ(primeira.Viagem_Suprimida, QStringLiteral("Normal"));
    EXPECT_EQ(primeira.Viagem_Descricao, QStringLiteral("ORIGEM x DESTINO"));

    const TCorViagemTempo cores[] = {TCorViagemTempo::Normal,       TCorViagemTempo::Atrasada,
                                     TCorViagemTempo::Adiantada,    TCorViagemTempo::Adiantada,
                                     TCorViagemTempo::SemDigitacao, TCorViagemTempo::Normal};
    for (size_t i = 0; i < todas.size(); ++i)
        EXPECT_EQ(CorViagemTempo(todas[i], 180), cores[i]) << i;
    EXPECT_TRUE(todas[4].DigitacaoNaoInformada);

    const struct {
        const char* caso;
        int filtro;
        int motivo;
        QList<int> viagens;
    } casos[] = {
        {"adiantadas ao menos 180 e digitadas", 1, 0, {muito}},
        {"atrasadas ao menos 180", 2, 0, {atrasada}},
        {"digitação não informada", 3, 0, {semFim}},
        {"motivo do atraso no destino", 0, 2, {adiantada}},
    };
    for (const auto& c : casos) {
        TParametrosCarroTransitoGeral p = Geral();
        p.Filtro = c.filtro;
        p.MotivoAtraso_Id = c.motivo;
        QList<int> achadas;
        for (const TViagemTempo& l : CarregarCarroTransitoGeral(C(), p))
            if (l.Tipo == TViagemTempo::Viagem)
                achadas << l.Viagem_Id;
        EXPECT_EQ(achadas, c.viagens) << c.caso;
    }

    // Without the garages the first typed stop is the middle one.
    Exec(QStringLiteral("UPDATE Seccionamento SET Tipo = 'Garagem' WHERE Id = 1"));
    Digitar(noTempo, 2, "", "2025-03-03 08:45");
    TParametrosCarroTransitoGeral p = Geral();
    p.ConsiderarGaragem = false;
    const std::vector<TViagemTempo> semGaragem = CarregarCarroTransitoGeral(C(), p);
    EXPECT_EQ(semGaragem.front().Viagem_Origem, QStringLiteral("0002"));
    EXPECT_EQ(Resumo(semGaragem).front(), QStringLiteral("00100 03 60/55/-5"));
}

TEST_F(Tempos, GeralTotalizaPorDataCadaLinhaListadaComSeusHorarios)
{
    const int a = Viagem(1, 3), b = Viagem(3, 3), c = Viagem(1, 4), d = Viagem(4, 3);
    for (int v : {a, b, c, d}) {
        Digitar(v, 1, "", "2025-03-0" + QString::number(v == c ? 4 : 3) + " 08:00");
        Digitar(v, 3, "", "2025-03-0" + QString::number(v == c ? 4 : 3) + " 09:50");
    }
    Exec(QStringLiteral("UPDATE CarroTransito SET HoraSaida = ADDTIME(HoraSaida, '02:00') WHERE ViagemItem_Id IN"
                        " (SELECT Id FROM ViagemItem WHERE Viagem_Id = :B)"),
         {{"B", b}});
    TParametrosCarroTransitoGeral p = Geral();
    p.TotalizarPorData = true;
    p.Linhas = {{1, QStringLiteral("00100"), {}}, {2, QStringLiteral("00200"), {}}};
    EXPECT_EQ(
        Resumo(CarregarCarroTransitoGeral(C(), p)),
        (QStringList{"00100 03 100/110/10", "00100 03 100/110/10", "TOTAL -- 200/220/20", "00100 04 100/110/10",
                     "TOTAL -- 100/110/10", "00200 03 100/110/10", "TOTAL -- 100/110/10", "GERAL -- 400/440/40"}));

    // Schedule 3 (10:00, its typed times two hours later) alone under line 00100.
    p.Linhas[0].Horarios = {3};
    EXPECT_EQ(Resumo(CarregarCarroTransitoGeral(C(), p)),
              (QStringList{"00100 03 100/110/10", "TOTAL -- 100/110/10", "00200 03 100/110/10", "TOTAL -- 100/110/10",
                           "GERAL -- 200/220/20"}));
}

// A trip of yesterday (the server's) on schedule 1 with its map number: no stop typed yet.
class Pendentes : public Tempos {
protected:
    int Ontem()
    {
        Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado,"
                            " VizoViagem) VALUES (1, 'Normal', DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY), '08:00', 1, 1,"
                            " 70001)"));
        const int v = UltimoId();
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES"
                            " (:V, 1, 0), (:V, 2, 40), (:V, 3, 100)"),
             {{"V", v}});
        return v;
    }
    static QList<int> Lista(bool segunda, int secc)
    {
        QList<int> r;
        auto q = KyOpenQuery(C(), SqlCarroTransitoPendente(segunda), {{"Seccionamento_Id", secc}});
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName("Viagem_Id").AsInteger();
        return r;
    }
};

TEST_F(Pendentes, SegundaFormaEsperaAsParadasAnterioresDigitadas)
{
    const int v = Ontem();
    // Today's trip whose departure at the agency has not come yet, and one without a map number.
    Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado,"
                        " VizoViagem) VALUES (1, 'Normal', CURRENT_DATE, '23:59:59', 1, 1, 70002)"));
    const int futura = UltimoId();
    Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (:V, 2, 40)"),
         {{"V", futura}});
    const int semMapa = Ontem();
    Exec(QStringLiteral("UPDATE Viagem SET VizoViagem = NULL WHERE Id = :V"), {{"V", semMapa}});

    EXPECT_EQ(Lista(false, 2), QList<int>{v}) << "the menu's form lists the trip at the middle stop";
    EXPECT_EQ(Lista(true, 2), QList<int>{}) << "its first stop has no entry yet";
    EXPECT_EQ(Lista(true, 1), QList<int>{v});
    Digitar(v, 1, "", QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-dd 08:00")));
    EXPECT_EQ(Lista(true, 2), QList<int>{v});
    EXPECT_EQ(Lista(false, 1), QList<int>{}) << "typed stops are no longer pending";

    // The stops dialog: the trip's stops that require the entry, with what was typed.
    Exec(QStringLiteral("UPDATE Seccionamento SET DigitacaoCarroRequerida = 0 WHERE Id = 3"));
    auto q = AbrirTrechosObrigados(C(), v);
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << q->FieldByName("Codigo").AsString() + QLatin1Char(' ') + q->FieldByName("TempoTotal").DisplayText()
                 + QLatin1Char(' ') + q->FieldByName("TempoParadaCarro").AsString();
    EXPECT_EQ(r, (QStringList{"0001 00:00 Não", "0002 00:40 Não"}));
    EXPECT_EQ(q->FieldByName("FusoChegada").DisplayLabel(), QStringLiteral("Fuso chegada"));
    EXPECT_FALSE(q->FieldByName("FusoChegada").Visible());
}

TEST_F(Pendentes, JanelaListaOsPendentesEAbreOutraAgenciaSoComODireito)
{
    GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0002"));
    GetSession().SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("MEIO"));
    {
        auto q = KyOpenQuery(C(), SqlCarroTransitoPendente(false), {{"Seccionamento_Id", 2}});
        TFConsCarroTransitoPendente* f = ExibirCarroTransitoPendente(*q);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Informação"));
        EXPECT_EQ(f->pnlTotaRegistros->text(), QStringLiteral("0 registros encontrados"));
        EXPECT_EQ(f->edtAgencia_Descricao->Text(), QStringLiteral("0002 MEIO"));
    }
    const int v = Ontem();
    QAction* direito = DM->ActionList.Action(QStringLiteral("actVisualizarPendenciaOutraAgencia"));
    ASSERT_NE(direito, nullptr);
    for (bool permitido : {false, true}) {
        kyforms::LiberarForms();
        direito->setEnabled(permitido);
        auto q = KyOpenQuery(C(), SqlCarroTransitoPendente(false), {{"Seccionamento_Id", 2}});
        TFConsCarroTransitoPendente* f = ExibirCarroTransitoPendente(*q);
        EXPECT_EQ(f->edtAgencia_Descricao->ButtonVisible(), permitido);
        EXPECT_EQ(f->pnlTotaRegistros->text(), QStringLiteral("1 registro encontrado"));
        EXPECT_EQ(f->cdsDados->FieldByName("Viagem_Id").AsInteger(), v);
        EXPECT_EQ(f->cdsDados->FieldByName("Viagem_VizoViagem").AsInteger(), 70001);
        EXPECT_EQ(f->cdsDados->FieldByName("Viagem_Saida").DisplayText().right(5), QStringLiteral("08:00"));
        EXPECT_EQ(f->cdsDados->FieldByName("Viagem_PrevisaoChegada").DisplayText().right(5), QStringLiteral("08:40"));
    }
    // Another agency by the second form: the middle stop waits for the first.
    auto* f = FindForm<TFConsCarroTransitoPendente>();
    EXPECT_EQ(Erro([&] { f->CarregarAgencia(2); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(f->cdsDados->RecordCount(), 0);
    f->CarregarAgencia(1);
    EXPECT_EQ(f->cdsDados->RecordCount(), 1);
}

} // namespace
} // namespace operacional
