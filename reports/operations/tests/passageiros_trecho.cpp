// The passengers by stretch reading: the stretch walk over stops with and without movement, the
// trimming of empty ends by stop type and by the stretch filter, the seats of the period, the
// itinerary pairs and the types, and hostile codes in the filter.

#include "DemoPasTrecho.h"

#include "Exception.h"
#include "KyDBClient.h"

#include "operacional_apoio.h"

namespace operacional {
namespace {

QStringList Trechos(TKyClientDataSet& l)
{
    QStringList r;
    for (l.First(); !l.Eof(); l.Next())
        r << l.FieldByName("Embarque_Codigo").AsString() + u'>' + l.FieldByName("Desembarque_Codigo").AsString() + u'|'
                 + l.FieldByName("QtdPassagem").AsString() + u'|' + l.FieldByName("KmTrecho").AsString() + u'|'
                 + (l.FieldByName("Aproveitamento").IsNull() ? QStringLiteral("-")
                                                             : l.FieldByName("Aproveitamento").AsString());
    return r;
}

TEST(PasTrechoCaminho, StopsWithoutMovementJoinTheirStretchAndEmptyEndsGo)
{
    TKyClientDataSet l;
    PrepararResumoPasTrecho(l);
    // A boards 3, B has no movement, C boards 1 and alights 2, D alights 2.
    const std::vector<TParadaTrecho> abcd = {{"A", "PA", "Agência", 0, 3, 0},
                                             {"B", "PB", "Agência", 10, 0, 0},
                                             {"C", "PC", "Agência", 30, 1, 2},
                                             {"D", "PD", "Agência", 50, 0, 2}};
    MontarResumoTrecho(abcd, 40, {}, false, {}, {}, QStringLiteral("Ida"), l);
    EXPECT_EQ(Trechos(l), (QStringList{"A>C|3|30|7,5", "C>D|2|20|5"}));

    // A garage at the start with nobody on board goes; an agency at the end stays with 0.
    const std::vector<TParadaTrecho> garagem = {{"G", "GARAGEM", "Garagem", 0, 0, 1},
                                                {"A", "PA", "Agência", 5, 2, 0},
                                                {"C", "PC", "Agência", 30, 0, 1},
                                                {"D", "PD", "Agência", 50, 0, 1}};
    MontarResumoTrecho(garagem, 0, {}, false, {}, {}, QStringLiteral("Ida"), l);
    EXPECT_EQ(Trechos(l), (QStringList{"A>C|2|25|-", "C>D|1|20|-"})) << "no seats: no revenue use";

    // No ticket: one stretch from end to end with 0, kept only between selling stops.
    const std::vector<TParadaTrecho> vazio = {{"A", "PA", "Agência", 0, 0, 0}, {"D", "PD", "Secção", 50, 0, 0}};
    MontarResumoTrecho(vazio, 40, {}, false, {}, {}, QStringLiteral("Ida"), l);
    EXPECT_EQ(Trechos(l), (QStringList{"A>D|0|50|0"}));
    const std::vector<TParadaTrecho> garagens = {{"A", "PA", "Garagem", 0, 0, 0}, {"D", "PD", "Garagem", 50, 0, 0}};
    EXPECT_EQ(kyforms::Erro([&] { MontarResumoTrecho(garagens, 40, {}, false, {}, {}, QStringLiteral("Ida"), l); }),
              QStringLiteral("Nenhum registro encontrado."));

    // The filter C..D keeps the stretches starting from C up to (not from) D.
    MontarResumoTrecho(abcd, 40, {.Inicial = 30, .Final = 50}, true, {}, {}, QStringLiteral("Ida"), l);
    EXPECT_EQ(Trechos(l), (QStringList{"C>D|2|20|5"}));
    MontarResumoTrecho(abcd, 40, {.Inicial = 0, .Final = 30}, true, {}, {}, QStringLiteral("Ida"), l);
    EXPECT_EQ(Trechos(l), (QStringList{"A>C|3|30|7,5"}));
}

class PasTrecho : public Operacional {
protected:
    void SetUp() override
    {
        Operacional::SetUp();
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ MAPA 40')",
            "INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_40",
            "UPDATE Horario SET VizoPoltrona_Id = 1",
        });
        Viagem(1, 3);
        Viagem(2, 4);
        int n = 0;
        for (const auto& [emb, des, dia, rmd] :
             std::initializer_list<std::tuple<const char*, const char*, int, const char*>>{
                 {"0001", "0003", 3, "0001"}, {"0001", "0003", 4, "0001"}, {"0002", "0003", 3, "0007"}})
            Exec(QStringLiteral(
                     "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb,"
                     " Desemb, Sentido, Viagem, Saida, HorInic, Poltrona, TipoBilh, Tarifa, SitBilh, CodOAg)"
                     " VALUES ('00001', 'BPE', '1', LPAD(:N, 10, '0'), '00100', :E, :D, :E, :D, '1', :Dia, :Dia,"
                     " '08:00', LPAD(:N, 2, '0'), '01', 50, 'N', :R)"),
                 {{"N", ++n},
                  {"E", QString::fromLatin1(emb)},
                  {"D", QString::fromLatin1(des)},
                  {"Dia", Dia(dia), ftDate},
                  {"R", QString::fromLatin1(rmd)}});
    }
    TParametrosPasTrecho Parametros() const
    {
        TParametrosPasTrecho p;
        p.Linha_Codigo = QStringLiteral("00100");
        p.DataInicial = Dia(1);
        p.DataFinal = Dia(31);
        p.HoraSaida = TDateTime::fromTime(8, 0);
        return p;
    }
};

TEST_F(PasTrecho, StretchesItinerariesAndTypesOfTheDeparture)
{
    TKyClientDataSet trechos, itinerario;
    PrepararResumoPasTrecho(trechos);
    TParametrosPasTrecho p = Parametros();
    EXPECT_EQ(ContarPoltronas(C(), p), 80) << "two trips of 40 seats";
    CalcularResumoTrecho(C(), p, trechos);
    EXPECT_EQ(Trechos(trechos), (QStringList{"0001>0002|2|40|2,5", "0002>0003|3|60|3,75"}));
    trechos.First();
    EXPECT_EQ(trechos.FieldByName("Linha_Descricao").AsString(), QStringLiteral("00100 - ORIGEM x DESTINO"));
    EXPECT_EQ(trechos.FieldByName("Periodo").AsString(), QStringLiteral("01/03/2025 até 31/03/2025"));

    PrepararResumoPasItinerario(itinerario);
    CalcularResumoItinerario(C(), p, itinerario);
    QStringList pares;
    for (itinerario.First(); !itinerario.Eof(); itinerario.Next())
        pares << itinerario.FieldByName("SeccEmbarque").AsString() + u'|'
                     + itinerario.FieldByName("QtdPassagem").AsString() + u'|'
                     + itinerario.FieldByName("QtdPoltrona").AsString() + u'|'
                     + itinerario.FieldByName("Aproveitamento").AsString();
    // 0001-0003 on both trips (80 seats), 0002-0003 on one (40).
    EXPECT_EQ(pares, (QStringList{"0001 - ORIGEM|2|80|2,5", "0002 - MEIO|1|40|2,5"}));

    // The RMD types and the stretch filter narrow every result; a hostile code finds nothing.
    p.TiposRmd = {Variant(QStringLiteral("0007"))};
    CalcularResumoTrecho(C(), p, trechos);
    EXPECT_EQ(Trechos(trechos), (QStringList{"0001>0002|0|40|0", "0002>0003|1|60|1,25"}));
    p.TiposRmd.clear();
    p.SeccInicial_Codigo = QStringLiteral("0002");
    p.SeccFinal_Codigo = QStringLiteral("0003");
    CalcularResumoTrecho(C(), p, trechos);
    EXPECT_EQ(Trechos(trechos), (QStringList{"0002>0003|3|60|3,75"}));
    CalcularResumoItinerario(C(), p, itinerario);
    EXPECT_EQ(itinerario.RecordCount(), 2) << "both pairs cross 0002-0003";
    for (const QString& hostil : {QStringLiteral("0'1"), QStringLiteral("0\\")}) {
        // A stop off the line is at km 0: the stretches from the start up to 0003.
        p.SeccInicial_Codigo = hostil;
        EXPECT_EQ(kyforms::Erro([&] { CalcularResumoTrecho(C(), p, trechos); }), std::nullopt);
        EXPECT_EQ(trechos.RecordCount(), 2);
        p.TiposRmd = {Variant(hostil)};
        EXPECT_EQ(kyforms::Erro([&] { CalcularResumoItinerario(C(), p, itinerario); }), std::nullopt);
        EXPECT_EQ(itinerario.RecordCount(), 0);
        p.TiposRmd.clear();
    }

    // Types: only tickets of a printed-form product of their company.
    p = Parametros();
    EXPECT_EQ(CalcularResumoTipo(C(), p)->RecordCount(), 0);
    KyTestDb::instance().exec(QStringList{
        "INSERT INTO Produto (Id, Codigo, Descricao, Pessoa_Id_Empresa) VALUES (1, 'ZZB', 'ZZ BPE', 1)",
        "INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'BPE')",
        "INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, '1')",
        "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo, SubTipo)"
        " VALUES (1, 1, 1, 'Passagem', 'Normal')",
    });
    auto tipos = CalcularResumoTipo(C(), p);
    ASSERT_EQ(tipos->RecordCount(), 1);
    EXPECT_EQ(tipos->FieldByName("TipoPassagem").AsString(), QStringLiteral("Normal"));
    EXPECT_EQ(tipos->FieldByName("QtdPassagem").AsInteger(), 3);
    EXPECT_EQ(tipos->FieldByName("TipoPassagem").DisplayLabel(), QStringLiteral("Tipo"));
}

} // namespace
} // namespace operacional
