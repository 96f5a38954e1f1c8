// The IAP stretch-by-stretch statement: the threshold at exactly its percentage either way, the
// ABC curve's boundaries and its cumulation in the order shown, and the schedule rows of the
// stretches of normal trips with their share and the total.

#include "DemoPasTrechoIAP.h"

#include "Exception.h"
#include "KyDBClient.h"

#include "operacional_apoio.h"

#include "KyDBGrid.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uDemoPasTrechoIAP.h"
#include "uDemonstrativosOperacionais.h"

namespace operacional {
namespace {

TLinhaRankingIAP L(int passagens, std::optional<double> aproveitamento = std::nullopt)
{
    TLinhaRankingIAP l;
    l.QtdPassagem = passagens;
    l.Aproveitamento = aproveitamento;
    return l;
}

TEST(TrechoIAPRanking, ThresholdCurveAndOrder)
{
    // At exactly 50 % the row goes with "Acima" and with "Abaixo"; 0 filters nothing.
    struct Caso {
        double percentual;
        bool acima;
        std::size_t restam;
    };
    for (const Caso& c : std::initializer_list<Caso>{{50, true, 1}, {50, false, 1}, {0, true, 3}, {0, false, 3}}) {
        std::vector<TLinhaRankingIAP> l = {L(1, 49.99), L(2, 50), L(3, 50.01)};
        AplicarBalizador(l, c.percentual, c.acima);
        ASSERT_EQ(l.size(), c.restam) << c.percentual << " " << c.acima;
        if (c.percentual > 0) {
            EXPECT_EQ(l.front().QtdPassagem, c.acima ? 3 : 1);
        }
    }

    // T = 200: A up to 160, B from 161 to 190, C above, cumulated in the order shown.
    std::vector<TLinhaRankingIAP> l = {L(30), L(100), L(1), L(60), L(9)};
    OrdenarRankingIAP(l, 0);
    CalcularCurvaABC(l, true);
    QStringList r;
    for (const TLinhaRankingIAP& x : l)
        r << QStringLiteral("%1:%2:%3:%4").arg(x.QtdPassagem).arg(x.QtdAcumulado).arg(x.CurvaABC).arg(x.PercAcumulado);
    EXPECT_EQ(r, (QStringList{"100:100:A:50", "60:160:A:80", "30:190:B:95", "9:199:C:99.5", "1:200:C:100"}));
    // By occupancy the order changes and so does the cumulation; without Ranking no curve.
    std::vector<TLinhaRankingIAP> a = {L(100, 10), L(60, 90), L(40, 50)};
    OrdenarRankingIAP(a, 1);
    CalcularCurvaABC(a, false);
    ASSERT_GE(a.size(), 2u);
    EXPECT_EQ(a[0].QtdPassagem, 60);
    EXPECT_EQ(a[1].QtdAcumulado, 100);
    EXPECT_TRUE(a[0].CurvaABC.isEmpty());
}

class TrechoIAP : public Operacional {
protected:
    void SetUp() override
    {
        Operacional::SetUp();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Rota (Id, Descricao) VALUES (2, 'ZZ ROTA B') ON DUPLICATE KEY UPDATE Id = Id",
            "INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ MAPA 10')",
            "INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_10",
            "UPDATE Horario SET VizoPoltrona_Id = 1",
        });
    }
    static void Bilhete(int n, const char* linha, int dia, const char* hora, const char* emb, const char* des)
    {
        Exec(QStringLiteral(
                 "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb, Desemb,"
                 " Sentido, Viagem, Saida, HorInic, Poltrona, TipoBilh, Tarifa, SitBilh) VALUES ('00001', 'BPE', '1',"
                 " LPAD(:N, 10, '0'), :L, :E, :D, :E, :D, '1', :Dia, :Dia, :H, LPAD(:N, 2, '0'), '01', 10, 'N')"),
             {{"N", n},
              {"L", QString::fromLatin1(linha)},
              {"E", QString::fromLatin1(emb)},
              {"D", QString::fromLatin1(des)},
              {"Dia", Dia(dia), ftDate},
              {"H", QString::fromLatin1(hora)}});
    }
};

TEST_F(TrechoIAP, SchedulesOfNormalTripsRankedWithTheirTotal)
{
    Viagem(1, 3, "Normal");
    Viagem(4, 3, "Normal");
    Viagem(3, 3, "Cancelada");
    // 00100 08:00: 4 on 0001-0003 and 2 on 0002-0003; 00200 09:00: 1 on 0001-0002.
    int n = 0;
    for (int k = 0; k < 4; ++k)
        Bilhete(++n, "00100", 3, "08:00", "0001", "0003");
    for (int k = 0; k < 2; ++k)
        Bilhete(++n, "00100", 3, "08:00", "0002", "0003");
    Bilhete(++n, "00200", 3, "09:00", "0001", "0002");
    Bilhete(++n, "00100", 3, "10:00", "0001", "0003");
    TParametrosTrechoIAP p;
    p.DataInicial = Dia(1);
    p.DataFinal = Dia(31);
    TKyClientDataSet horario, viagem;
    PrepararResumoIAP(horario, viagem);
    CalcularResumoIAP(C(), p, horario, viagem);
    QStringList r;
    for (horario.First(); !horario.Eof(); horario.Next())
        r << horario.FieldByName("Linha_Descricao").AsString().left(5) + u'|'
                 + horario.FieldByName("QtdPassagem").AsString() + u'|' + horario.FieldByName("QtdPoltrona").AsString()
                 + u'|' + horario.FieldByName("Aproveitamento").AsString() + u'|'
                 + horario.FieldByName("CurvaABC").AsString();
    // The cancelled 10:00 trip counts nowhere; 08:00: 4 then 6 on board over two stretches of 10 seats.
    // T = 11 gives A up to 8 and B up to 9: the 10 of the first row are past both.
    EXPECT_EQ(r, (QStringList{"00100|10|20|50|C", "00200|1|10|10|C", "TOTAL|11|30|36,6667|"}));
    horario.First();
    FiltrarTrechosIAP(horario, viagem);
    EXPECT_EQ(viagem.RecordCount(), 2);
    horario.Last();
    FiltrarTrechosIAP(horario, viagem);
    EXPECT_EQ(viagem.RecordCount(), 0);

    // A threshold above 40 % keeps 00100 only; a hostile stop code finds nothing and errs not.
    p.Balizador = 40;
    CalcularResumoIAP(C(), p, horario, viagem);
    EXPECT_EQ(horario.RecordCount(), 2);
    p.SeccInicial_Codigo = QStringLiteral("0'1");
    p.SeccFinal_Codigo = QStringLiteral("0\\");
    EXPECT_EQ(kyforms::Erro([&] { CalcularResumoIAP(C(), p, horario, viagem); }),
              QStringLiteral("Nenhum registro encontrado."));
}

TEST_F(TrechoIAP, TheScreenRanksTheSchedulesOfItsPeriod)
{
    Viagem(1, 3, "Normal");
    Bilhete(1, "00100", 3, "08:00", "0001", "0003");
    RegistrarDemonstrativosOperacionais();
    Abridor(QStringLiteral("ExibirDemoPasTrechoIAP"))();
    auto* f = FindForm<TFDemoPasTrechoIAP>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de IAP trecho a trecho"));
    EXPECT_TRUE(f->chkRanking->isChecked());
    EXPECT_EQ(f->pagResumoPasTrecho->title(), QStringLiteral("Resumo IAP"));
    f->edtSeccFinal_Codigo->setText(QStringLiteral("3"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("O campo 'Origem' não pode ficar em branco."));
    f->edtSeccFinal_Codigo->setText(QString());
    f->edtViagem_DataSaidaInicial->setAsDate(Dia(1));
    f->edtViagem_DataSaidaFinal->setAsDate(Dia(31));
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagResumoPasTrecho); }), std::nullopt);
    ASSERT_EQ(f->cdsHorario->RecordCount(), 2);
    f->cdsHorario->First();
    EXPECT_EQ(f->cdsViagem->RecordCount(), 1);
    EXPECT_TRUE(f->pnlCurvaA->isVisibleTo(f));
    EXPECT_EQ(f->pnlCurvaB->text(), QStringLiteral("Curva B representa até 15% das vendas"));
}

} // namespace
} // namespace operacional
