// The passengers per schedule statement on the database: the worked figures of a small ticket
// fixture (revenue with discounts, seats less drivers' beds, km, averages, km sold and the IAP),
// the tickets counted, the situation boxes, month grouping, the period slices and hostile codes.

#include "DemoPasHorario.h"
#include "ReceitaTransportada.h"

#include "Exception.h"

#include "operacional_apoio.h"

namespace operacional {
namespace {

// Each test writes its own trips and tickets on top of the base fixture, runs the statement and
// compares the rows it leaves in horario (schedules and totals) and viagem (trips).
// PrepararDemoPasHorario comes first and once per test; CalcularDemonstrativo can then be repeated
// on the same two datasets, and a later run replaces the rows of the earlier one. The expected
// texts are worked by hand from Figuras, so a changed fare, seat or date there moves the figures
// of several tests at once.
class PasHorario : public Operacional {
protected:
    void SetUp() override
    {
        // The statements below update and select from Horario, so the schedules of the base
        // fixture have to exist before they run.
        Operacional::SetUp();
        // The seat map gets its 40 seats from seq_1_to_40, a MariaDB sequence table, and is given
        // to every schedule, so a trip offers 40 seats before drivers' beds are taken off. The
        // "Normal" situation dates from before the March and April trips used by the tests;
        // without it the schedules would drop out of the statement. Agency 0007 is the RMD type
        // the seatless tickets need.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'ZZ MAPA 40')",
            "INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_1_to_40",
            "UPDATE Horario SET VizoPoltrona_Id = 1",
            "INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao) SELECT Id, 'Normal', '2025-01-01'"
            " FROM Horario",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo) VALUES (4, '0007', 'AGENCIA RMD', 'Agência')",
        });
    }

    // A trip of the schedule on the date with its three stops and a "Normal" situation row
    // (situacao "" for none).
    static int ViagemEm(int horario, QDate data, const char* situacao = "Normal")
    {
        // The departure time is copied from the schedule, so a ticket meets this trip only if its
        // own line, date and hour are those of the schedule.
        Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                            " SELECT Id, 'Normal', :D, HoraSaida, 1, 1 FROM Horario WHERE Id = :H"),
             {{"H", horario}, {"D", data.toString(Qt::ISODate)}});
        // Read before the stops are inserted, because their insert would replace the last id.
        const int v = UltimoId();
        // The three stops follow the route of the line, at 0, 40 and 100 on TempoTotal. They give
        // the trip its distance: ZeroSeatsOrKmLeaveTheRatiosEmpty switches them off and gets 0 km.
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES"
                            " (:V, 1, 0), (:V, 2, 40), (:V, 3, 100)"),
             {{"V", v}});
        // An empty text ends at its first character, so "" skips the insert and leaves the trip
        // with no situation row at all, which is a different case from "Normal".
        if (*situacao)
            Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:V, :S, :D)"),
                 {{"V", v}, {"S", QString::fromUtf8(situacao)}, {"D", data.toString(Qt::ISODate)}});
        return v;
    }

    struct Bilhete {
        const char* linha = "00100";
        // Fills both Viagem and Saida; the sale date is derived from it as two days earlier.
        const char* data = "2025-03-03";
        const char* hora = "08:00";
        const char* emb = "0001";
        const char* desemb = "0003";
        double tarifa = 100;
        // An empty text is stored as NULL, which makes the ticket seatless.
        const char* poltrona = "01";
        // Padded on the left to five characters, as the column holds it; queries that compare it
        // with an unpadded code have to trim.
        const char* serie = "  001";
        const char* codOAg = "0001";
        const char* tipo = "01";
        const char* sit = "N";
        double extras = 0;
        const char* sentido = "1";
    };
    // A ticket; its id. Extras go to the toll.
    static int Passagem(const Bilhete& b)
    {
        // The counter is shared by the tests of one run and does not go back, so two tickets never
        // get the same number, even when a test empties the ticket table between cases.
        static int numero = 0;
        // No trip id is written: line, direction, date and hour are what tie the ticket to a trip.
        // CodOrig and CodDes stay 0001 and 0003 whatever the boarding and landing sections are.
        // The sale at 06:00 two days before an 08:00 departure gives the lead time of "2 dias
        // 02:00" checked later.
        Exec(QStringLiteral(
                 "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb, Desemb,"
                 " Sentido, Venda, Hora, Viagem, Saida, HorInic, Poltrona, TipoBilh, Tarifa, Pedagio, SitBilh, CodOAg,"
                 " CodAgExt)"
                 " VALUES ('00001', '       BPE', :Serie, LPAD(:N, 10, '0'), :L, '0001', '0003', :E, :De, :Sentido,"
                 " DATE_SUB(:D, INTERVAL 2 DAY), '06:00', :D, :D, :H, :P, :T, :Tarifa, :Extras, :Sit, :Rmd, '0001')"),
             {{"Serie", QString::fromLatin1(b.serie)},
              {"N", ++numero},
              {"L", QString::fromLatin1(b.linha)},
              {"E", QString::fromLatin1(b.emb)},
              {"De", QString::fromLatin1(b.desemb)},
              {"Sentido", QString::fromLatin1(b.sentido)},
              {"D", QString::fromLatin1(b.data)},
              {"H", QString::fromLatin1(b.hora)},
              {"P", *b.poltrona ? Variant(QString::fromLatin1(b.poltrona)) : Variant()},
              {"T", QString::fromLatin1(b.tipo)},
              {"Tarifa", b.tarifa},
              {"Extras", b.extras},
              {"Sit", QString::fromLatin1(b.sit)},
              {"Rmd", QString::fromLatin1(b.codOAg)}});
        return UltimoId();
    }

    // March and April 2025, 61 days, with the optional figures on except the revenue use, which
    // needs the fares of Tarifas. No situation box is set, so trips and schedules other than
    // "Normal" stay out until a test sets one.
    TParametrosDemoPasHorario Todos() const
    {
        TParametrosDemoPasHorario p;
        p.DataInicial = TDateTime::fromDate(2025, 3, 1);
        p.DataFinal = TDateTime::fromDate(2025, 4, 30);
        p.CalcularIAPHorario = p.CalcularIAPViagem = p.CalcularKmVendidoRodado = true;
        p.CalcularKmVendidaKmMaximoOferta = p.CalcularPoltronasLivre = p.CalcularTempoAntecedencia = true;
        return p;
    }

    // The worked fixture: two trips of the 08:00 key of line 00100 and one of line 00200.
    void Figuras()
    {
        const int v1 = ViagemEm(1, QDate(2025, 3, 3));
        ViagemEm(2, QDate(2025, 3, 4));
        ViagemEm(4, QDate(2025, 3, 3));
        // Two of the 40 seats become drivers' beds on the first trip alone: it offers 38 seats,
        // the second 40, and the row of 08:00 shows 78.
        Exec(QStringLiteral("INSERT INTO ViagemCamaMotorista (Viagem_Id, Poltrona) VALUES (:V, 39), (:V, 40)"),
             {{"V", v1}});
        // 100 + 2 + 3 + 1 + intermediation 4 + service 1 - discount 10 = 101.
        const int t1 = Passagem({.tarifa = 100, .extras = 1});
        Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Seguro = 2, TaxaEmb = 3 WHERE Id = :I"), {{"I", t1}});
        // The service fee and the intermediation live in a side table keyed by the ticket, so
        // tickets without such a row must still be counted, with zero for both.
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)"
                            " VALUES (:I, 1, 4)"),
             {{"I", t1}});
        // The discount is found by company, model, series and number, not by ticket id. Model and
        // series are trimmed here while the ticket keeps them padded, so the statement has to
        // match across the two forms.
        Exec(QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                            " ValorDesconto) SELECT 1, Codigo, TRIM(Modelo), TRIM(Serie), Bilhete, 'Promocao', 10"
                            " FROM RoDaz.MVDQA50 WHERE Id = :I"),
             {{"I", t1}});
        // Covers 40 of the 100 km, and the next ticket the other 60. With the full stretch of the
        // first ticket and of the seatless one, the trip sells 100 + 40 + 60 + 100 = 300 km.
        Passagem({.desemb = "0002", .tarifa = 40, .poltrona = "02"});
        // 60 + excess baggage 5 + ferry 2.
        const int t3 = Passagem({.emb = "0002", .tarifa = 60, .poltrona = "03"});
        Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET ExcBag = 5, Balsa = 2 WHERE Id = :I"), {{"I", t3}});
        // Seatless: counted from series 900 with RMD type 0007 only.
        Passagem({.tarifa = 0, .poltrona = "", .serie = "  900", .codOAg = "0007"});
        // This ticket and the next each miss one of the two conditions. Their fare of 9 makes a
        // wrong admission visible: the revenue of 308 would become 317, while a zero fare would
        // change just the count.
        Passagem({.tarifa = 9, .poltrona = "", .serie = "  001", .codOAg = "0007"});
        Passagem({.tarifa = 9, .poltrona = "", .serie = "  900", .codOAg = "0001"});
        // Never counted: a ticket type of the six, a ticket not in the normal situation.
        Passagem({.tarifa = 9, .poltrona = "05", .tipo = "04"});
        Passagem({.tarifa = 9, .poltrona = "06", .sit = "C"});
        // The single ticket of the second trip: 208 of the first day plus 100 gives the 308 of the
        // 08:00 row.
        Passagem({.data = "2025-03-04", .tarifa = 100});
        // The hour has to be given with the line, since the default 08:00 is not the departure of
        // schedule 4.
        Passagem({.linha = "00200", .hora = "09:00", .tarifa = 50});
    }

    // Line 00100's fare 0001-0003: 100 km at 0.25, insurance 2.50 a seat.
    static void Tarifas()
    {
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, CodigoIBGE) VALUES (1, 'SP', 'São Paulo', 1, '35')",
            "INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'ZZ CIDADE', 1, 0)",
            "UPDATE Seccionamento SET Localidade_Id = 1",
            "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (1, 1, 1)",
            "INSERT INTO TipoPiso (Id, Descricao) VALUES (1, 'Asfalto')",
            "INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES (1, 1, 1)",
            "INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo) VALUES (1, 1, 1, '10-01')",
            "INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima) VALUES"
            " (1, 1, '2025-01-01', 0)",
            "INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id, PisoPoderConcedente_Id, "
            "Valor)"
            " VALUES (1, 1, 1, 0.25)",
            "INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)"
            " VALUES (1, 1, 1, 3, 1)",
            "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES (1, 1, 100)",
            "INSERT INTO SeguroPoderConcedente (PoderConcedente_Id, Km, Valor) VALUES (1, 1000, 2.5)",
        });
    }

    QString Valor(TKyClientDataSet& l, const char* campo) const
    {
        // Null is tested before the type, so an empty ratio shows as "-" and cannot be mistaken
        // for a computed 0.0000.
        const Field& f = l.FieldByName(campo);
        if (f.IsNull())
            return QStringLiteral("-");
        // Time and float fields get a fixed format, independent of the field's own display. Other
        // types keep their AsString text, which is why dates appear as 03/03/2025 and percentages
        // of the transported revenue as 3,85.
        if (f.DataType() == ftTime)
            return f.AsDateTime().toQTime().toString(QStringLiteral("hh:mm"));
        if (f.DataType() == ftFloat)
            return QString::number(f.AsFloat(), 'f', 4);
        return f.AsString();
    }
    QString Registro(TKyClientDataSet& l, std::initializer_list<const char*> campos) const
    {
        QStringList c;
        for (const char* f : campos)
            c << Valor(l, f);
        return c.join(u'|');
    }
    QStringList Horarios(std::initializer_list<const char*> campos) const
    {
        // Walks the dataset to its end and leaves the cursor there, so callers reposition it
        // before reading a single row.
        QStringList r;
        for (horario.First(); !horario.Eof(); horario.Next())
            r << Registro(horario, campos);
        return r;
    }
};

TEST_F(PasHorario, WorkedFiguresPerTripScheduleAndLine)
{
    Figuras();
    TParametrosDemoPasHorario p = Todos();
    PrepararDemoPasHorario(horario, viagem);
    const QString info = CalcularDemonstrativo(C(), p, 0, horario, viagem);
    EXPECT_TRUE(info.startsWith(QStringLiteral("Período consultado: 01/03/2025 à 30/04/2025\nTempo gasto: ")))
        << info.toStdString();

    // Quebra is 0 for a schedule, 1 for a line total and 2 for the grand total. Ratios of a total
    // come from its sums, not from averaging the rows: the grand IAP is 500 km sold over 11,800
    // offered, 4.24, whereas the mean of 5.13 and 2.50 would be 3.82. In the 08:00 row, 38 x 100 +
    // 40 x 100 = 7,800 km are offered and 400 / 7,800 gives 5.13. Totals have no line code, but
    // their hour is a midnight value, not null.
    EXPECT_EQ(Horarios({"Quebra", "Linha_Codigo", "Viagem_HoraSaida", "QtdViagem", "QtdPassagem", "Receita",
                        "Intermediacao", "QtdPoltrona", "KmPercurso", "ReceitaPorViagem", "TicketMedio", "KmMedio",
                        "ReceitaPorKm", "KmPassagemVendida", "IAP", "KmMaximoPassagemOferta", "PoltronasLivres"}),
              (QStringList{
                  "0|00100|08:00|2|5|308.0000|4.0000|78|200.0000|154.0000|61.6000|40.0000|1.5400|400.0000|5.1300|"
                  "7800.0000|76",
                  "1|-|00:00|2|5|308.0000|4.0000|78|200.0000|154.0000|61.6000|40.0000|1.5400|400.0000|5.1300|"
                  "7800.0000|76",
                  "0|00200|09:00|1|1|50.0000|0.0000|40|100.0000|50.0000|50.0000|100.0000|0.5000|100.0000|2.5000|"
                  "4000.0000|39",
                  "1|-|00:00|1|1|50.0000|0.0000|40|100.0000|50.0000|50.0000|100.0000|0.5000|100.0000|2.5000|"
                  "4000.0000|39",
                  "2|-|00:00|3|6|358.0000|4.0000|118|300.0000|119.3333|59.6667|50.0000|1.1933|500.0000|4.2400|"
                  "11800.0000|115",
              }));
    // Horarios left the cursor at the end; the descriptions are read from the schedule, its line
    // total and the grand total in turn.
    horario.First();
    EXPECT_EQ(horario.FieldByName("Viagem_Descricao").AsString().isEmpty(), false);
    horario.Next();
    EXPECT_EQ(horario.FieldByName("Viagem_Descricao").AsString(), QStringLiteral("Total da linha"));
    horario.Last();
    EXPECT_EQ(horario.FieldByName("Viagem_Descricao").AsString(), QStringLiteral("Total geral"));

    // The first trip: 4 tickets counted (101 + 40 + 67 + 0), 40 seats less 2 beds, 300 km sold.
    horario.First();
    // Narrows viagem to the trips of the row horario stands on, so horario has to be positioned
    // first and the call repeated after each move.
    FiltrarViagensPasHorario(horario, viagem);
    ASSERT_EQ(viagem.RecordCount(), 2);
    viagem.First();
    // The IAP is rounded to two decimals, 300 / 3,800 = 7.89, while AproveitamentoKm keeps 7.8947
    // from the same division. The coefficient is 208 of revenue over 300 km sold, 0.6933.
    // ViagemTotalTarifaPassagem adds bare fares, 100 + 40 + 60 + 0 = 200, without the extras and
    // the discount that make up the 208.
    EXPECT_EQ(Registro(viagem, {"Viagem_DataSaida", "Viagem_DiaSaida", "QtdPassagem", "Receita", "QtdPoltrona",
                                "TicketMedio", "KmMedio", "ReceitaPorKm", "KmPassagemVendida", "IAP",
                                "KmMaximoPassagemOferta", "AproveitamentoKm", "KmVendidoKmRodado", "Coeficiente",
                                "PoltronasLivres", "ViagemTotalKmPassagem", "ViagemTotalTarifaPassagem"}),
              QStringLiteral("03/03/2025|SEG|4|208.0000|38|52.0000|25.0000|2.0800|300.0000|7.8900|3800.0000|7.8947|"
                             "3.0000|0.6933|37|300.0000|200.0000"));
    EXPECT_EQ(Valor(viagem, "TempoAntecedenciaMinimo"), QStringLiteral("2 dias 02:00"));
    EXPECT_EQ(Valor(horario, "TempoAntecedenciaMaximo"), QStringLiteral("2 dias 02:00"));
    // A total shows no trip.
    horario.Next();
    // Without this call viagem would still show the two trips of the row before.
    FiltrarViagensPasHorario(horario, viagem);
    EXPECT_EQ(viagem.RecordCount(), 0);

    // The optional columns follow their boxes.
    EXPECT_FALSE(horario.FieldByName("Aproveitamento").Visible());
    EXPECT_TRUE(horario.FieldByName("IAP").Visible());
    EXPECT_FALSE(horario.FieldByName("Viagem_DataSaida_MesNome").Visible());
    // The schedule's IAP box is cleared and the trip's is left on, to show that the two datasets
    // follow separate boxes. Visibility is set by the calculation, so it must run again before the
    // checks.
    p.CalcularIAPHorario = p.CalcularKmVendidoRodado = false;
    CalcularDemonstrativo(C(), p, 0, horario, viagem);
    EXPECT_FALSE(horario.FieldByName("IAP").Visible());
    EXPECT_TRUE(viagem.FieldByName("IAP").Visible());
    EXPECT_FALSE(horario.FieldByName("Coeficiente").Visible());
}

// The tickets are summed by departure before their joins: one whose section of origin is unknown
// still stays out, with its seat, as when each ticket was joined to it.
TEST_F(PasHorario, ATicketOfAnUnknownOriginStaysOut)
{
    Figuras();
    // Passagem writes 0001 as the origin of its tickets, so the unknown code has to be put in
    // afterwards. Were the ticket let in, the revenue would be 428 instead of 358 and the count 7
    // instead of 6.
    const int t = Passagem({.tarifa = 70, .poltrona = "07"});
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET CodOrig = '9999' WHERE Id = :I"), {{"I", t}});
    PrepararDemoPasHorario(horario, viagem);
    CalcularDemonstrativo(C(), Todos(), 0, horario, viagem);
    horario.Last();
    EXPECT_EQ(Registro(horario, {"Quebra", "QtdPassagem", "Receita", "PoltronasLivres"}),
              QStringLiteral("2|6|358.0000|115"));
}

TEST_F(PasHorario, RevenueUseAgainstTheFareOfTheWholeStretch)
{
    Tarifas();
    // Checks the fixture before the statement: if the database function does not return 25, the
    // maximum revenue below has no meaning, so the test stops here.
    const double tarifa =
        KyScalar(C(), QStringLiteral("SELECT Func_ConsTarifa('00100', '0001', '0003', '0001', '0003', 1, '2025-03-03',"
                                     " TRUE, TRUE, FALSE, FALSE, FALSE, FALSE)"))
            .toDouble();
    ASSERT_EQ(tarifa, 25.0);
    Figuras();
    TParametrosDemoPasHorario p = Todos();
    p.CalcularAproveitamento = true;
    PrepararDemoPasHorario(horario, viagem);
    CalcularDemonstrativo(C(), p, 0, horario, viagem);
    // (25 + 2.50) x 38 seats = 1,045.00 and x 40 = 1,100.00; line 00200 has no fare.
    EXPECT_EQ(Horarios({"Quebra", "Receita", "ReceitaMaxima", "Aproveitamento"}),
              (QStringList{"0|308.0000|2145.0000|14.3600", "1|308.0000|2145.0000|14.3600", "0|50.0000|0.0000|-",
                           "1|50.0000|0.0000|-", "2|358.0000|2145.0000|16.6900"}));
    horario.First();
    FiltrarViagensPasHorario(horario, viagem);
    // 208 / 1,045 is 19.904 %, rounded to two decimals and shown with the four of Valor.
    EXPECT_EQ(Registro(viagem, {"Receita", "ReceitaMaxima", "Aproveitamento"}),
              QStringLiteral("208.0000|1045.0000|19.9000"));
    EXPECT_TRUE(horario.FieldByName("Aproveitamento").Visible());
}

TEST_F(PasHorario, ZeroSeatsOrKmLeaveTheRatiosEmpty)
{
    // No seat map and no stops on the itinerary: IAP and offered km have no divisor.
    Exec(QStringLiteral("UPDATE Horario SET VizoPoltrona_Id = NULL"));
    const int v = ViagemEm(1, QDate(2025, 3, 3));
    Exec(QStringLiteral("UPDATE ViagemItem SET Ativa = 0 WHERE Viagem_Id = :V"), {{"V", v}});
    Passagem({});
    PrepararDemoPasHorario(horario, viagem);
    CalcularDemonstrativo(C(), Todos(), 0, horario, viagem);
    horario.First();
    // The ticket still counts though the trip has neither seats nor km. TicketMedio keeps its
    // value because its divisor is the one ticket sold.
    EXPECT_EQ(Registro(horario, {"QtdPassagem", "QtdPoltrona", "KmPercurso", "IAP", "AproveitamentoKm", "KmMedio",
                                 "ReceitaPorKm", "KmVendidoKmRodado", "TicketMedio"}),
              QStringLiteral("1|0|0.0000|-|-|-|-|-|100.0000"));
}

TEST_F(PasHorario, SituationBoxesAdmitTheirSituations)
{
    // One combination of the situations, the boxes ticked and whether the ticket must appear in
    // the statement.
    struct Caso {
        const char* horario; // schedule situation ("" none)
        const char* viagem;  // trip situation ("" none)
        bool paralisado;
        std::initializer_list<const char*> caixas;
        bool contada;
    };
    // Cases without a situation row show how many tests there are. A schedule passes once
    // "Bloqueada" and "Concluida" are ticked, so it has two; a trip needs "Cancelada" as well, so
    // it has three. A suspension is a separate condition with its own box.
    const std::vector<Caso> casos = {
        {"Normal", "Normal", false, {}, true},
        {"Normal", "Concluída", false, {}, false},
        {"Normal", "Concluída", false, {"Concluida"}, true},
        {"Normal", "Bloqueada", false, {"Bloqueada"}, true},
        {"Normal", "Cancelada", false, {"Concluida", "Bloqueada"}, false},
        {"Normal", "Cancelada", false, {"Cancelada"}, true},
        {"Bloqueado", "Normal", false, {}, false},
        {"Bloqueado", "Normal", false, {"Bloqueada"}, true},
        // A cancelled schedule is admitted by "Concluída", not "Cancelada".
        {"Cancelado", "Normal", false, {"Cancelada"}, false},
        {"Cancelado", "Normal", false, {"Concluida"}, true},
        {"Normal", "Normal", true, {}, false},
        {"Normal", "Normal", true, {"Paralisado"}, true},
        // No situation row fails every test whose box is unchecked.
        {"", "Normal", false, {"Bloqueada"}, false},
        {"", "Normal", false, {"Bloqueada", "Concluida"}, true},
        {"Normal", "", false, {"Concluida", "Bloqueada"}, false},
        {"Normal", "", false, {"Concluida", "Bloqueada", "Cancelada"}, true},
    };
    PrepararDemoPasHorario(horario, viagem);
    for (const Caso& c : casos) {
        // Also removes the schedule situations written by SetUp; otherwise the case with no
        // schedule situation would still find a "Normal" row.
        KyTestDb::instance().exec(QStringList{"DELETE FROM HorarioSituacao", "DELETE FROM HorarioParalisacao",
                                              "DELETE FROM ViagemSituacao", "DELETE FROM ViagemItem",
                                              "DELETE FROM Viagem", "DELETE FROM RoDaz.MVDQA50"});
        // Two rows are written, an older "Normal" and the situation of the case. The later one has
        // to win: if the statement accepted any row up to the date, the blocked and cancelled
        // schedules would pass as normal.
        if (*c.horario)
            Exec(QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao) VALUES (1, 'Normal',"
                                " '2024-01-01'), (1, :S, '2025-01-01')"),
                 {{"S", QString::fromUtf8(c.horario)}});
        // The suspension ends on the very day of the trip, so the case also fixes that its last
        // day is included.
        if (c.paralisado)
            Exec(QStringLiteral("INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal)"
                                " VALUES (1, '2025-03-01', '2025-03-03')"));
        ViagemEm(1, QDate(2025, 3, 3), c.viagem);
        Passagem({});
        TParametrosDemoPasHorario p = Todos();
        // Several boxes may be ticked in one case, so each name adds its flag and leaves the
        // others as they are.
        for (const char* b : c.caixas) {
            const QString caixa = QString::fromLatin1(b);
            p.Bloqueada |= caixa == QLatin1String("Bloqueada");
            p.Cancelada |= caixa == QLatin1String("Cancelada");
            p.Concluida |= caixa == QLatin1String("Concluida");
            p.Paralisado |= caixa == QLatin1String("Paralisado");
        }
        // The statement reports an empty result by an exception, which here means "not counted".
        // The message is compared so that a different failure is not taken for a rejected ticket.
        bool contada = true;
        try {
            CalcularDemonstrativo(C(), p, 0, horario, viagem);
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Nenhum registro encontrado."));
            contada = false;
        }
        EXPECT_EQ(contada, c.contada) << c.horario << " / " << c.viagem << " paralisado " << c.paralisado;
    }
}

TEST_F(PasHorario, MonthGroupingGivesALineTotalPerMonth)
{
    // The same schedule runs once in each month; without grouping the two trips would share one
    // row.
    ViagemEm(1, QDate(2025, 3, 3));
    ViagemEm(1, QDate(2025, 4, 7));
    Passagem({});
    Passagem({.data = "2025-04-07", .tarifa = 70});
    TParametrosDemoPasHorario p = Todos();
    p.AgruparPorMesLinha = true;
    PrepararDemoPasHorario(horario, viagem);
    CalcularDemonstrativo(C(), p, 0, horario, viagem);
    // The km sold of each row narrowed to its month.
    const QStringList r =
        Horarios({"Quebra", "Viagem_DataSaida_MesNome", "Linha_Codigo", "QtdViagem", "Receita", "KmPassagemVendida"});
    // One line gives two totals here, one a month, and therefore a grand total of 170 and 200 km.
    // Each month shows its own 100 km, not the 200 of the whole period.
    EXPECT_EQ(r,
              (QStringList{"0|MAR|00100|1|100.0000|100.0000", "1|-|-|1|100.0000|100.0000",
                           "0|ABR|00100|1|70.0000|100.0000", "1|-|-|1|70.0000|100.0000", "2|-|-|2|170.0000|200.0000"}));
    EXPECT_TRUE(horario.FieldByName("Viagem_DataSaida_MesNome").Visible());
    // Without grouping one line gives one total and no grand total.
    p.AgruparPorMesLinha = false;
    CalcularDemonstrativo(C(), p, 0, horario, viagem);
    EXPECT_EQ(Horarios({"Quebra", "QtdViagem", "KmPassagemVendida"}), (QStringList{"0|2|200.0000", "1|2|200.0000"}));
}

TEST_F(PasHorario, SlicesReadTheSameRowsAndEmptyPeriodsAreRefused)
{
    Figuras();
    // A trip of the 08:00 key eight weeks after the others: read in slices, its figures arrive in
    // a different query and must still be added to the same schedule row.
    ViagemEm(1, QDate(2025, 4, 28));
    Passagem({.data = "2025-04-28", .tarifa = 33});
    const TParametrosDemoPasHorario p = Todos();
    PrepararDemoPasHorario(horario, viagem);
    // Runs the statement with slices of the given size and returns its rows with the progress
    // notices. Notices beginning with "Aguarde" are dropped, so what remains is one notice per
    // query.
    const auto linhas = [&](int n) {
        QStringList avisos;
        CalcularDemonstrativo(C(), p, n, horario, viagem, [&](const QString& t) {
            if (!t.startsWith(QStringLiteral("Aguarde")))
                avisos << t;
        });
        return std::pair{Horarios({"Quebra", "Linha_Codigo", "QtdViagem", "Receita", "KmPassagemVendida"}), avisos};
    };
    // 1000 exceeds the 61 days, so the period is read in one query and has its own wording of the
    // notice. These rows are the reference for the sliced runs.
    const auto [umaVez, aviso] = linhas(1000);
    EXPECT_EQ(aviso, QStringList{QStringLiteral("Consultando dados: 01/03/2025 à 30/04/2025")});
    const auto [porDia, avisosDia] = linhas(0);
    EXPECT_EQ(porDia, umaVez);
    // 31 days of March and 30 of April, one query a day. An assertion, because the first notice is
    // read next and an empty list has none.
    ASSERT_EQ(avisosDia.size(), 61);
    EXPECT_EQ(avisosDia.first(), QStringLiteral("Consultando...\nPeríodo: 01/03/2025 à 01/03/2025"));
    EXPECT_EQ(linhas(10).first, umaVez);
    // Not configured, or not a number, reads as 0; a number is taken.
    EXPECT_EQ(DiasPorConsulta(C()), 0);
    Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('QntDiasUDemoPasHorario', 'x')"));
    EXPECT_EQ(DiasPorConsulta(C()), 0);
    // The spaces around the number check that the value is trimmed before it is converted.
    Exec(QStringLiteral("UPDATE Parametro SET Valor = ' 15 ' WHERE Nome = 'QntDiasUDemoPasHorario'"));
    EXPECT_EQ(DiasPorConsulta(C()), 15);

    TParametrosDemoPasHorario vazio = p;
    // A default TDateTime counts as not informed, and the statement refuses it with a message of
    // its own, distinct from that of a period without tickets.
    vazio.DataInicial = vazio.DataFinal = TDateTime();
    EXPECT_EQ(Erro([&] { CalcularDemonstrativo(C(), vazio, 0, horario, viagem); }),
              QStringLiteral("Informe o filtro de data inicial e data final para prosseguir com a consulta"));
    vazio = p;
    vazio.DataInicial = vazio.DataFinal = TDateTime::fromDate(2025, 5, 1);
    EXPECT_EQ(Erro([&] { CalcularDemonstrativo(C(), vazio, 0, horario, viagem); }),
              QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(horario.RecordCount(), 0);
}

TEST_F(PasHorario, PeriodSlicesMonthsAndChecks)
{
    // Day first, then month, always in 2025; the case that crosses a year builds its date
    // directly.
    const auto d = [](int dia, int mes) { return TDateTime::fromDate(2025, mes, dia); };
    const auto texto = [](const std::vector<TFatiaPeriodo>& f) {
        QStringList r;
        for (const auto& x : f)
            r << x.Inicial.toQDate().toString(QStringLiteral("dd/MM")) + u'-'
                     + x.Final.toQDate().toString(QStringLiteral("dd/MM"));
        return r.join(u' ');
    };
    // The size is the distance between the first and last day of a slice, so a slice holds one day
    // more than the number: 0 gives single days and 4 gives 1 to 5 March. Slices do not overlap,
    // and the last is cut at the end of the period: 9 fits ten days exactly and 10 gives the same
    // single slice.
    EXPECT_EQ(texto(FatiasPeriodo(d(1, 3), d(3, 3), 0)), QStringLiteral("01/03-01/03 02/03-02/03 03/03-03/03"));
    EXPECT_EQ(texto(FatiasPeriodo(d(1, 3), d(10, 3), 4)), QStringLiteral("01/03-05/03 06/03-10/03"));
    EXPECT_EQ(texto(FatiasPeriodo(d(1, 3), d(10, 3), 9)), QStringLiteral("01/03-10/03"));
    EXPECT_EQ(texto(FatiasPeriodo(d(1, 3), d(10, 3), 10)), QStringLiteral("01/03-10/03"));

    struct Mes {
        int mes;
        TDateTime de, ate, esperadoDe, esperadoAte;
    };
    // The result is the overlap of the month with the period: February starts on the 10th because
    // the period does, March is whole, April stops on the 20th, and a period inside one month is
    // unchanged.
    for (const Mes& m : std::initializer_list<Mes>{
             {2, d(10, 2), d(20, 4), d(10, 2), d(28, 2)},
             {3, d(10, 2), d(20, 4), d(1, 3), d(31, 3)},
             {4, d(10, 2), d(20, 4), d(1, 4), d(20, 4)},
             {2, d(10, 2), d(20, 2), d(10, 2), d(20, 2)},
         }) {
        // Copies, because AjustarPeriodoMes changes both dates in place and the cases are
        // constant.
        TDateTime de = m.de, ate = m.ate;
        AjustarPeriodoMes(m.mes, de, ate);
        EXPECT_EQ(de, m.esperadoDe) << m.mes;
        EXPECT_EQ(ate, m.esperadoAte) << m.mes;
    }

    using F = TFalhaPeriodoPasHorario;
    struct Periodo {
        TDateTime de, ate;
        F falha;
        const char* mensagem;
    };
    // Equal dates are a valid period of one day. The failure for different years is given although
    // 15 December to 10 January is less than a month, since the year is what counts and not the
    // length.
    for (const Periodo& p : std::initializer_list<Periodo>{
             {TDateTime(), d(1, 1), F::InicialVazia, "O campo 'Data saída inicial' não pode ficar em branco."},
             {d(1, 1), TDateTime(), F::FinalVazia, "O campo 'Data saída final' não pode ficar em branco."},
             {d(2, 1), d(1, 1), F::Invertido, "Período inválido."},
             {TDateTime::fromDate(2024, 12, 15), d(10, 1), F::AnosDiferentes,
              "As datas de saída informadas devem estar dentro do mesmo ano."},
             {d(1, 1), d(1, 1), F::Nenhuma, ""},
         }) {
        EXPECT_EQ(VerificarPeriodoPasHorario(p.de, p.ate), p.falha) << p.mensagem;
        EXPECT_EQ(MensagemPeriodoPasHorario(p.falha), QString::fromUtf8(p.mensagem));
    }
}

TEST_F(PasHorario, FiltersAndHostileCodes)
{
    Figuras();
    PrepararDemoPasHorario(horario, viagem);
    // Returns the revenue of the last row, or the message of the exception when nothing was found.
    // The last row is the grand total, or the line total when one line is left.
    const auto receita = [&](const TParametrosDemoPasHorario& p) {
        try {
            CalcularDemonstrativo(C(), p, 0, horario, viagem);
        } catch (const Exception& e) {
            return e.message();
        }
        horario.Last();
        return Valor(horario, "Receita");
    };
    TParametrosDemoPasHorario p = Todos();
    p.Linha_Codigo = QStringLiteral("00200");
    EXPECT_EQ(receita(p), QStringLiteral("50.0000"));
    p = Todos();
    p.HoraSaida = TDateTime::fromTime(8, 0);
    p.Horario_Sentido = QStringLiteral("Ida");
    EXPECT_EQ(receita(p), QStringLiteral("308.0000"));
    p.Horario_Sentido = QStringLiteral("Volta");
    EXPECT_EQ(receita(p), QStringLiteral("Nenhum registro encontrado."));
    // The RMD type list and the agency of origin: the seatless ticket of RMD 0007 sold at 0001.
    p = Todos();
    // The result 0.0000 differs from the message for no rows: the seatless ticket was found and
    // its fare is zero. The other ticket of 0007, in series 001, stays out in spite of the filter.
    p.TiposRmd = {Variant(QStringLiteral("0007"))};
    EXPECT_EQ(receita(p), QStringLiteral("0.0000"));
    p = Todos();
    p.Agencias = {2};
    EXPECT_EQ(receita(p), QStringLiteral("Nenhum registro encontrado."));
    // Tickets are written with 0001 as the selling agency, so agency 1 brings back the full 358.
    p.Agencias = {1};
    EXPECT_EQ(receita(p), QStringLiteral("358.0000"));
    // A listed line keeps only its listed schedules.
    p = Todos();
    p.Linhas = {1, 2};
    p.Horarios = {{1, 2}};
    EXPECT_EQ(receita(p), QStringLiteral("150.0000"));

    // A quote, a backslash before a quote, and a quote followed by a comment mark would each
    // change a statement built by joining text. As bound or escaped values they are just codes
    // that match no row, in each of the three fields.
    for (const QString& hostil : {QStringLiteral("0'1"), QStringLiteral("0\\'"), QStringLiteral("'; --")}) {
        for (int campo = 0; campo < 3; ++campo) {
            p = Todos();
            if (campo == 0)
                p.Linha_Codigo = hostil;
            else if (campo == 1)
                p.Empresa_Codigo = hostil;
            else
                p.TiposRmd = {Variant(hostil)};
            EXPECT_EQ(receita(p), QStringLiteral("Nenhum registro encontrado.")) << hostil.toStdString() << campo;
        }
    }
}

TEST_F(PasHorario, TicketTypesOfAScheduleKeyWithTheirLabels)
{
    Figuras();
    // Partial and free young and elderly tickets, an unknown type, and a courtesy printed form.
    Passagem({.tarifa = 20, .poltrona = "10", .tipo = "10"});
    Passagem({.tarifa = 0, .poltrona = "11", .tipo = "10"});
    Passagem({.tarifa = 0, .poltrona = "12", .tipo = "11"});
    Passagem({.tarifa = 5, .poltrona = "13", .tipo = "99"});
    // Type 01 like the normal tickets; what makes it a courtesy is the printed form registered
    // below for model BPE and series 777. The ticket holds the series with leading spaces and the
    // register does not.
    Passagem({.tarifa = 0, .poltrona = "14", .serie = "  777", .tipo = "01"});
    KyTestDb::instance().exec(QStringList{
        "INSERT INTO Produto (Id, Codigo, Descricao, Pessoa_Id_Empresa) VALUES (1, 'ZZC', 'ZZ CORTESIA', 1)",
        "INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'BPE')",
        "INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, '777')",
        "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo, SubTipo)"
        " VALUES (1, 1, 1, 'Passagem', 'Cortesia')",
    });
    // The key is the line, direction and hour of a schedule row. Both trips of March fall under
    // it, whichever schedule they belong to.
    auto q = AbrirPassagensPorTipo(C(), QStringLiteral("00100"), QStringLiteral("Ida"), TDateTime::fromTime(8, 0),
                                   TDateTime::fromDate(2025, 3, 1), TDateTime::fromDate(2025, 3, 31));
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << q->FieldByName("TipoPassagem").AsString() + u'|' + q->FieldByName("Quantidade").AsString() + u'|'
                 + QString::number(q->FieldByName("Receita").AsFloat(), 'f', 2) + u'|'
                 + (q->FieldByName("Aproveitamento").IsNull() ? QStringLiteral("-") : QStringLiteral("x"));
    // Normal: without the service fee and the excess baggage the summary leaves out, 100 + 40 + 62 + 0
    // of the first day and 100 of the second; no fare, no revenue use.
    EXPECT_EQ(r, (QStringList{"Cortesia|1|0.00|-", "Desconhecido|1|5.00|-", "Idoso gratuita|1|0.00|-",
                              "Jovem gratuito|1|0.00|-", "Normal|5|302.00|-", "Parcial parcial|1|20.00|-"}));
    EXPECT_EQ(q->FieldByName("TipoPassagem").DisplayLabel(), QStringLiteral("Tipo"));
    EXPECT_EQ(q->FieldByName("ReceitaMaxima").DisplayLabel(), QStringLiteral("Receita máx."));
}

TEST_F(PasHorario, TicketTypeSummaryTakesEachDatesFare)
{
    // A new validity on 15/03 at 0.30 a km, the stretch 0001-0002 of 40 km, and a toll on the line
    // whose value changes on 10/03 (the fare leaves tolls out).
    Tarifas();
    // The toll changes between the tickets of 3 and 12 March, yet both must keep the fare of 25.
    // The new coefficient applies from 15 March: 100 x 0.30 = 30 and 40 x 0.30 = 12.
    KyTestDb::instance().exec(QStringList{
        "INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData, TarifaMinima) VALUES"
        " (2, 1, '2025-03-15', 0)",
        "INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id, VeiculoPoderConcedente_Id, PisoPoderConcedente_Id, Valor)"
        " VALUES (2, 1, 1, 0.30)",
        "INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)"
        " VALUES (2, 1, 1, 2, 2)",
        "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES (2, 1, 40)",
        "INSERT INTO PracaPedagio (Id, Descricao) VALUES (1, 'ZZ PRACA')",
        "INSERT INTO PracaPedagioItem (PracaPedagio_Id, ValorIda, ValorVolta, DataVigencia) VALUES"
        " (1, 5, 5, '2025-01-01'), (1, 7, 7, '2025-03-10')",
        "INSERT INTO LinhaPracaPedagio (Id, Linha_Id, Seccionamento_Id) VALUES (1, 1, 1)",
        "INSERT INTO LinhaPracaPedagioItem (LinhaPracaPedagio_Id, PracaPedagio_Id) VALUES (1, 1)",
    });
    // 0001-0003 at 25 before the new validity and 30 from it, 0001-0002 at 10 and 12, 0002-0003
    // without a fare: 132 in all.
    for (const auto& [data, desemb] :
         std::initializer_list<std::pair<const char*, const char*>>{{"2025-03-03", "0003"},
                                                                    {"2025-03-12", "0003"},
                                                                    {"2025-03-20", "0003"},
                                                                    {"2025-04-02", "0003"},
                                                                    {"2025-03-12", "0002"},
                                                                    {"2025-03-20", "0002"}})
        Passagem({.data = data, .desemb = desemb, .tarifa = 20});
    // This stretch has no itinerary and no fare: the ticket adds 20 to the revenue and nothing to
    // the maximum.
    Passagem({.data = "2025-03-20", .emb = "0002", .tarifa = 20});
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Categ = 'CV'"));
    // Asks for the fare ticket by ticket, each on its own date: 25 + 25 + 30 + 30 for the whole
    // stretch and 10 + 12 for the short one. IFNULL turns the missing fare into zero. The summary
    // has to reach the same 132.
    const Variant porData = KyScalar(
        C(), QStringLiteral("SELECT SUM(IFNULL(Func_ConsTarifa(CodLin, CodEmb, Desemb, CodEmb, Desemb, 1, Viagem, TRUE,"
                            " TRUE, TRUE, FALSE, TRUE, FALSE), 0)) FROM RoDaz.MVDQA50"));
    EXPECT_EQ(porData.toDouble(), 132.0);
    // No trip was inserted in this test, so the summary is shown to work from the tickets alone.
    auto q = AbrirPassagensPorTipo(C(), QStringLiteral("00100"), QStringLiteral("Ida"), TDateTime::fromTime(8, 0),
                                   TDateTime::fromDate(2025, 3, 1), TDateTime::fromDate(2025, 4, 30));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("TipoPassagem").AsString(), QStringLiteral("Normal"));
    EXPECT_EQ(q->FieldByName("Quantidade").AsInteger(), 7);
    EXPECT_EQ(q->FieldByName("ReceitaMaxima").AsFloat(), 132.0);
    // Seven tickets of 20 make 140 against 132, so the use is about 106 %: the percentage is not
    // capped at 100.
    EXPECT_NEAR(q->FieldByName("Aproveitamento").AsFloat(), 140.0 / 132 * 100, 1e-6);
    // Run again, as the prepared statement it now is.
    auto again = AbrirPassagensPorTipo(C(), QStringLiteral("00100"), QStringLiteral("Ida"), TDateTime::fromTime(8, 0),
                                       TDateTime::fromDate(2025, 3, 1), TDateTime::fromDate(2025, 4, 30));
    ASSERT_EQ(again->RecordCount(), 1);
    EXPECT_EQ(again->FieldByName("ReceitaMaxima").AsFloat(), 132.0);
}

TEST_F(PasHorario, TransportedRevenueTicketByTicket)
{
    Figuras();
    // Section 0003 lies in one town and the others in another, both in the same state. A ticket
    // from 0001 to 0002 is therefore MUNICIPAL and one that reaches 0003 is ESTADUAL.
    KyTestDb::instance().exec(QStringList{
        "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')",
        "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, CodigoIBGE) VALUES (1, 'PR', 'Paraná', 1, '41')",
        "INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'ZZ A', 1, 0), (2, 'ZZ B', 1, 0)",
        "UPDATE Seccionamento SET Localidade_Id = IF(Codigo = '0003', 2, 1)",
        "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (9, 'Juridica', 'ZZ AGENCIA VOUCHER', 'VOUCHER')",
        "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9, '00009')",
    });
    // Fare 100 with intermediation 10 is 9.09 %; the first stretch 0001-0002 stays in town.
    const int intermediada = Passagem({.data = "2025-03-04", .desemb = "0002", .tarifa = 100, .poltrona = "07"});
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor) VALUES (:I, 10)"),
         {{"I", intermediada}});
    // Issued from a voucher of company 00009, linked twice; boarded.
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, Venda, SitBilh) VALUES"
                        " ('00009', '   VOUCHER', '    1', '0000000077', '2025-02-20', 'N')"));
    const int voucher = UltimoId();
    // Figuras returns no ids, so the ticket is found by its fare. This relies on 40 being used
    // once among the tickets.
    const int t2 = KyScalar(C(), QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Tarifa = 40")).toInt();
    // Two links of different types join the same pair. A plain join would list the ticket twice,
    // which the count of 6 below rules out.
    Exec(QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo) VALUES"
                        " (:V, :P, 3), (:V, :P, 10)"),
         {{"V", voucher}, {"P", t2}});
    Exec(QStringLiteral("INSERT INTO embarqueitem (embarque_id, mvdqa50_id) VALUES (1, :P)"), {{"P", t2}});

    TKyClientDataSet lista;
    PrepararReceitaTransportada(lista);
    TParametrosDemoPasHorario p = Todos();
    p.Linha_Codigo = QStringLiteral("00100");
    // Four tickets of 3 March, one of 4 March and the intermediated one. The voucher has no line
    // or trip date and is not listed itself.
    ASSERT_EQ(CarregarReceitaTransportada(C(), p, lista), 6) << "each ticket once";
    QStringList r;
    for (lista.First(); !lista.Eof(); lista.Next())
        r << Registro(lista, {"Tarifa", "ValorAgenciadora", "IntermediacaoPercentagem", "Receita", "Agenciadora",
                              "OrigemBilhete", "Check_In", "Linha_Grupo", "Horario_Sentido", "Situacao"});
    // The percentage is taken on fare plus intermediation: 4 / 104 is 3,85 and 10 / 110 is 9,09,
    // not 4 / 101 of the revenue. The ticket from the voucher shows the voucher's company as
    // Agenciadora and its number as the origin, and its boarding row turns Check_In to SIM.
    EXPECT_EQ(r, (QStringList{
                     "100|4|3,85|101|00001 - ZZ VIACAO|-|NÃO|ESTADUAL|IDA|Normal",
                     "40|0|0|40|00009 - ZZ AGENCIA VOUCHER|0000000077|SIM|MUNICIPAL|IDA|Normal",
                     "60|0|0|67|00001 - ZZ VIACAO|-|NÃO|ESTADUAL|IDA|Normal",
                     "0|0|0|0|00001 - ZZ VIACAO|-|NÃO|ESTADUAL|IDA|Normal",
                     "100|0|0|100|00001 - ZZ VIACAO|-|NÃO|ESTADUAL|IDA|Normal",
                     "100|10|9,09|110|00001 - ZZ VIACAO|-|NÃO|MUNICIPAL|IDA|Normal",
                 }));
    lista.First();
    lista.Next();
    // The second row is the ticket from the voucher. Its sale date is that of the voucher, 20
    // February, not its own of 1 March, while the operating company remains the one that issued
    // the ticket.
    EXPECT_EQ(lista.FieldByName("OrigemVenda").AsDateTime().datePart(), TDateTime::fromDate(2025, 2, 20));
    EXPECT_EQ(lista.FieldByName("Operadora").AsString(), QStringLiteral("00001 - ZZ VIACAO"));
    EXPECT_EQ(lista.FieldByName("IntermediacaoPercentagem").DisplayLabel(), QStringLiteral("Intermediação %"));
}

} // namespace
} // namespace operacional
