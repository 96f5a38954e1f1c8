// The IAP of one schedule: the bars of the boarding-alighting pairs in their lanes with their
// colours, the pair whose stop is off the schedule's map (counted, drawn nowhere), the index with
// an empty result for no trip or no km, and the spreadsheet columns.

#include "DemoIAP.h"

#include "operacional_apoio.h"

namespace operacional {
namespace {

QStringList Faixas(const TMapaIAP& m)
{
    QStringList r;
    for (const auto& f : m.Faixas) {
        QString l;
        for (const auto& c : f)
            l += c ? QString::number(c->Cor) : QStringLiteral(".");
        r << l;
    }
    return r;
}

TEST(DemoIAPMapa, BarsLanesColoursAndTheIndex)
{
    const std::vector<TParadaMapaIAP> paradas = {{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}};
    TParametrosDemoIAP p;
    p.KmPercurso = 600;
    p.QtdViagem = 2;
    p.QtdPoltrona = 80;
    // A-C and A-B share A's colour and need two lanes; B-D finds no lane free at B and opens a
    // third; C-D takes the second, free from C on.
    const std::vector<TParIAP> pares = {
        {"A", "C", 3, 200}, {"A", "B", 1, 100}, {"B", "D", 2, 200}, {"C", "D", 4, 100}, {"X", "D", 5, 50}};
    const TMapaIAP m = MontarMapaIAP(paradas, pares, p);
    EXPECT_EQ(Faixas(m), (QStringList{"111.", "1133", ".222"}));
    ASSERT_FALSE(m.Faixas.empty());
    ASSERT_GE(m.Faixas[0].size(), 3u);
    ASSERT_TRUE(m.Faixas[0][2].has_value());
    EXPECT_EQ(m.Faixas[0][2]->Primeira, 0);
    EXPECT_EQ(m.Faixas[0][2]->Ultima, 2);
    EXPECT_EQ(m.Faixas[0][2]->QtdPassagem, 3);
    // X is off the map: its 5 passengers and 250 passenger-km count, no bar.
    EXPECT_EQ(m.Passagens, 15);
    EXPECT_DOUBLE_EQ(m.PassagemKm, 600 + 100 + 400 + 400 + 250);
    EXPECT_DOUBLE_EQ(m.KmIntegral, 300.0 * 80);
    ASSERT_TRUE(m.ResultadoIAP.has_value());
    EXPECT_DOUBLE_EQ(*m.ResultadoIAP, 7.29);

    // No trip or no km: no index.
    p.QtdViagem = 0;
    EXPECT_FALSE(MontarMapaIAP(paradas, pares, p).ResultadoIAP.has_value());
    p.QtdViagem = 2;
    p.KmPercurso = 0;
    EXPECT_FALSE(MontarMapaIAP(paradas, pares, p).ResultadoIAP.has_value());

    // Colours turn after 30 boarding stops.
    std::vector<TParadaMapaIAP> muitas;
    std::vector<TParIAP> trinta;
    for (int i = 0; i < 32; ++i) {
        muitas.push_back({QString::number(i), QString()});
        if (i < 31)
            trinta.push_back({QString::number(i), QString::number(i), 1, 1});
    }
    const TMapaIAP v = MontarMapaIAP(muitas, trinta, p);
    ASSERT_FALSE(v.Faixas.empty());
    ASSERT_GE(v.Faixas[0].size(), 31u);
    EXPECT_EQ(v.Faixas[0][29]->Cor, 30);
    EXPECT_EQ(v.Faixas[0][30]->Cor, 1);
    EXPECT_EQ(CorIAP(1), QStringLiteral("FFFF00"));
    EXPECT_EQ(CorIAP(30), QStringLiteral("4F2F4F"));

    for (const auto& [n, letras] : std::initializer_list<std::pair<int, const char*>>{
             {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}})
        EXPECT_EQ(ColunaExcel(n), QString::fromLatin1(letras)) << n;
}

TEST_F(Operacional, IapOfOneScheduleOnTheDatabase)
{
    Exec(QStringLiteral("INSERT INTO HorarioItem (Horario_Id, ComplementoRota_Id) VALUES (1, 1), (1, 2), (1, 3)"));
    Viagem(1, 3);
    Viagem(1, 4, "Cancelada");
    for (const auto& [emb, des, dia] : std::initializer_list<std::tuple<const char*, const char*, int>>{
             {"0001", "0003", 3}, {"0001", "0002", 3}, {"0002", "0003", 3}, {"0001", "0003", 4}})
        Exec(QStringLiteral(
                 "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb,"
                 " Desemb, Sentido, Viagem, Saida, HorInic, Poltrona, TipoBilh, Tarifa, SitBilh) VALUES ('00001',"
                 " 'BPE', '1', LPAD(FLOOR(RAND() * 1000000), 10, '0'), '00100', :E, :D, :E, :D, '1', :Dia, :Dia,"
                 " '08:00', '01', '01', 50, 'N')"),
             {{"E", QString::fromLatin1(emb)}, {"D", QString::fromLatin1(des)}, {"Dia", Dia(dia), ftDate}});
    TParametrosDemoIAP p;
    p.Linha_Codigo = QStringLiteral("00100");
    p.Sentido = QStringLiteral("Ida");
    p.DataInicial = Dia(1);
    p.DataFinal = Dia(31);
    p.HoraSaida = TDateTime::fromTime(8, 0);
    p.Horario_Id = 1;
    p.KmPercurso = 100;
    p.QtdViagem = 1;
    p.QtdPoltrona = 40;
    p.Cancelada = false;
    const TMapaIAP m = CalcularIAP(C(), p);
    ASSERT_EQ(m.Paradas.size(), 3u);
    EXPECT_EQ(m.Paradas[1].Nome, QStringLiteral("MEIO"));
    // The cancelled trip's ticket is left out: 100 + 40 + 60 passenger-km over 100 km x 40 seats.
    EXPECT_EQ(m.Passagens, 3);
    EXPECT_DOUBLE_EQ(m.PassagemKm, 200);
    EXPECT_DOUBLE_EQ(*m.ResultadoIAP, 5);
    // In boarding order: 0001-0002, then 0001-0003 in a second lane, 0002-0003 in a third.
    EXPECT_EQ(Faixas(m), (QStringList{"11.", "111", ".22"}));
}

} // namespace
} // namespace operacional
