// The agency's fares on the RMD screen over a small fare table: manual against kilometre fare with
// the ICMS added, rounding and minimum fare, the insurance bands, the additional charges of each
// direction, a superseded boarding fee and an older or future validity not used, an itinerary of 0
// km left out; and the agencies of a state with ticket movement.

#include "KyZQuery.h"
#include "TarifasAgencia.h"

#include "rmd_apoio.h"

namespace rmdTarifas {

using rmdApoio::C;
using rmdApoio::ErroDe;
using rmdApoio::Exec;

class RmdTarifas : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        KyTestDb::instance().reset();
        for (const char* sql : {
                 "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (91, 'ZZ', 'ZZ', 1, 12)",
                 "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (91, 'VILA A', 91)",
                 "INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (91, '0091', 'AGENCIA A', 91),"
                 " (92, '0092', 'B', 91), (93, '0093', 'C', 91), (94, '0094', 'D', 91), (95, '0095', 'E', 91)",
                 // Authority 91 rounds to 1 decimal without ICMS; 92 charges ICMS, minimum fare 6.
                 "INSERT INTO PoderConcedente (Id, Descricao, Arredonda, IncideICMS) VALUES (91, 'P1', 1, 0),"
                 " (92, 'P2', 0, 1)",
                 "INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima) VALUES"
                 " (91, 91, '2020-01-01', 0), (92, 91, '2030-01-01', 0), (93, 91, '2031-01-01', 0),"
                 " (94, 92, '2030-01-01', 6)",
                 "INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, PoderConcedente_Id)"
                 " VALUES (91, 'L1', 91, 92, 91), (92, 'L2', 91, 94, 92)",
                 "INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id) VALUES (91, 91, 91), (92, 92, 92)",
                 // A to B 250 km and C to A 400 km on line 1; A to D 100 km and A to E 0 km on line 2.
                 "INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id) VALUES"
                 " (91, 91, 91, 92), (92, 91, 93, 91), (93, 92, 91, 94), (94, 92, 91, 95)",
                 "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES (91, 1, 250),"
                 " (92, 1, 300), (92, 2, 100), (93, 1, 100), (94, 1, 0)",
                 "INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id,"
                 " PisoPoderConcedente_Id, Valor) VALUES (91, 91, 1, 1), (92, 91, 1, 0.04184), (92, 91, 2, 0.04184),"
                 " (93, 91, 1, 2), (94, 92, 1, 0.05)",
                 "INSERT INTO TarifaManual (ItinerarioLinha_Id, VigenciaTarifa_Id, PrefixoLinha_Id, ValorIda) VALUES"
                 " (93, 94, 92, 10), (91, 91, 91, 99)",
                 "INSERT INTO SeguroPoderConcedente (PoderConcedente_Id, Km, Valor) VALUES (91, 100, 1.5), (91, 300, "
                 "2.5)",
                 "INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id, Valor,"
                 " Ida, Volta) VALUES (92, 92, 1, 1, 1, 0), (92, 92, 1, 2, 0, 1), (91, 92, 1, 5, 1, 1)",
                 // The fee of 2020 is cheaper but superseded; the one of 2031 is not in force yet.
                 "INSERT INTO TaxaEmbarque (Seccionamento_Id, Km, Valor, VigenciaTarifa) VALUES"
                 " (91, 1000, 1, '2020-01-01'), (91, 1000, 3, '2029-01-01'), (91, 1000, 0.5, '2031-01-01')",
             })
            Exec(QString::fromUtf8(sql));
    }
};

TEST_F(RmdTarifas, TarifasEmVigor)
{
    // Twice on one connection: the second run is the prepared statement run again.
    for (int vez = 1; vez <= 2; ++vez) {
        auto q = AbrirTarifasAgencia(C(), QStringLiteral("0091"), QDate(2030, 5, 20));
        QStringList linhas;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList l;
            for (int i = 0; i < 6; ++i)
                l << q->FieldAt(i).AsString();
            linhas << l.join(QLatin1Char(' '));
        }
        // D: the manual outward fare without ICMS, the return 5 grossed up to 5.68 and raised to
        // the minimum 6. B: 10.46 rounded to 10.5, 250 km insured by the 300 km band. C: 16.74 to
        // 16.7, 400 km past every band takes the largest, and the return flag's charge as it
        // arrives at A.
        EXPECT_EQ(linhas.join(QLatin1Char('|')), QStringLiteral("D 10 6 0 3 0|B 10,5 10,5 2,5 3 0|C 16,7 16,7 2,5 3 2"))
            << "run " << vez;
    }
}

TEST_F(RmdTarifas, AgenciasComMovimento)
{
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodAgExt, Venda, TipoBilh) VALUES"
                        " ('00001', '13', 'A', '1', '0093', '2030-05-02', '01'),"
                        " ('00001', '13', 'A', '2', '0091', '2030-05-03', '02'),"
                        " ('00001', '13', 'A', '3', '0091', '2030-05-04', '01'),"
                        " ('00001', '13', 'A', '4', '0092', '2030-05-04', '05'),"
                        " ('00002', '13', 'A', '5', '0094', '2030-05-04', '01'),"
                        " ('00001', '13', 'A', '6', '0095', '2030-06-01', '01')"));
    auto q = AbrirAgenciasComMovimento(C(), QStringLiteral("00001"), QStringLiteral("ZZ"), QDate(2030, 5, 1),
                                       QDate(2030, 5, 31));
    QStringList linhas;
    for (q->First(); !q->Eof(); q->Next())
        linhas << q->FieldAt(0).AsString() + QLatin1Char(' ') + q->FieldAt(3).AsString();
    EXPECT_EQ(linhas.join(QLatin1Char('|')), QStringLiteral("0091 ZZ|0093 ZZ"));
    EXPECT_EQ(ErroDe([&] {
                  AbrirAgenciasComMovimento(C(), QStringLiteral("00001"), QStringLiteral("YY"), QDate(2030, 5, 1),
                                            QDate(2030, 5, 31));
              }),
              QStringLiteral("Nenhum registro encontrado."));
}

} // namespace rmdTarifas
