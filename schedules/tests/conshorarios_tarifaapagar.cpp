// The fare to pay per departure over the sales engines' fare fixture (line 00010 São Paulo 0001 -
// Ponta Grossa 0004 - Curitiba 0002, vehicle types 01 and 02, validity of 2024), as a table of
// money cases exact to the cent; the sale date by a rule by date; the connection sum; the memo.

#include "../../sales/engines/tests/engines_support.h"
#include "KyTestDescontos.h"

#include "KyQuery.h"
#include "TarifaAPagar.h"

#include <QAction>

namespace {

// The travel date of every case: the 2024 validity prices it once the sale-by-travel-date rule
// makes it the sale date.
const TDateTime kViagem = TDateTime::fromDate(2024, 3, 1);

// Prices departures directly through TTarifaAPagar, with no dialog involved. The helpers build the
// three inputs a test varies: discount rules in the database, the search parameters and the
// departure row.
class TarifaAPagarTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        exec(redeTarifas());
        QStringList sql;
        // Schedules 1 and 2 have trips with the same ids, which linha() relies on. The rule by
        // date and its validity both use 901, each in its own table, and the link row joins them;
        // a test that deletes that link turns the rule off.
        sql << QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (1, 'MISTO')")
            // Seats 1 to 19 of type 01, from 20 of type 02.
            << QStringLiteral("INSERT INTO VizoPoltronaTipoVeiculo (VizoPoltrona_Id, TipoVeiculo_Id, PoltronaInicial)"
                              " VALUES (1, 1, 1), (1, 2, 20)")
            << QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id,"
                              " Confirmado) VALUES (1, 1, 'Ida', '08:00', 1, 1, 1), (2, 1, 'Ida', '14:00', 1, 1, 1)")
            << QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida, TipoVeiculo_Id,"
                              " VizoPoltrona_Id, Confirmado) VALUES (1, 1, '2024-03-01', '08:00', 1, 1, 1),"
                              " (2, 2, '2024-03-01', '14:00', 1, 1, 1)")
            << QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, DataFinal, ObsInicial) VALUES"
                              " (901, '2024-01-01', '2024-12-31', 'X')")
            << QStringLiteral("INSERT INTO RegrasPorData (Id, Descricao, Tipo, TipoBloqueio) VALUES"
                              " (901, 'VENDA PELA DATA DA VIAGEM', 2, 3)")
            << QStringLiteral("INSERT INTO RegrasPorDataVigencia (RegrasPorData_Id, Vigencia_Id) VALUES (901, 901)");
        exec(sql);
        // Every test starts without the right, so an agency restriction applies until the test
        // grants it.
        direito(false);
    }

    static void direito(bool tem)
    {
        // The action belongs to the shared DM and keeps its state between tests, which is why
        // SetUp sets it each time. Only the enabled flag stands for the right here; visible stays
        // true in both cases.
        QAction* a = DM->ActionList.Action(QStringLiteral("actConsultarTarifaHorarioRestrito"));
        ASSERT_NE(a, nullptr);
        a->setVisible(true);
        a->setEnabled(tem);
    }

    // An effective confirmed rule; its id.
    static int regra(const char* percentagem, const char* tipoTarifa = "Líquida", int progressivo = 0, int poltrona = 0,
                     int exclusivoConexao = 0)
    {
        // The defaults give a net percentage rule for every seat. With poltrona set to 1 the
        // percentages come from DescontoPoltrona rows, which the caller adds with the returned id.
        KyExecSQL(DM->Connection,
                  QStringLiteral("INSERT INTO Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa,"
                                 " Progressivo, PermitirDesctoPoltrona, ExclusivoConexao) VALUES ('R', :P, 'Efetivo',"
                                 " 1, :T, :G, :S, :X)"),
                  {{"P", QString::fromLatin1(percentagem)},
                   {"T", QString::fromUtf8(tipoTarifa)},
                   {"G", progressivo},
                   {"S", poltrona},
                   {"X", exclusivoConexao}});
        // The id is read straight after the insert, before the next call runs further statements
        // on the same connection.
        const int id = int(DM->Connection.LastInsertId());
        KyFrequenciaVendaDescontos(DM->Connection);
        return id;
    }

    static TTarifaAPagarParametros parametros(const char* origem = "0001", const char* destino = "0002")
    {
        TTarifaAPagarParametros p;
        // Boarding and landing equal origin and destination, so no case here prices a stretch on
        // which they differ.
        p.Origem = p.Embarque = QString::fromLatin1(origem);
        p.Destino = p.Desembarque = QString::fromLatin1(destino);
        p.Agencia = QStringLiteral("0002");
        p.DataViagem = kViagem;
        return p;
    }

    static TTarifaAPagarLinha linha(int horario = 1)
    {
        TTarifaAPagarLinha l;
        // Only 1 and 2 are valid arguments: the number serves as both the schedule and the trip
        // id, and the fixture has no others.
        l.Horario_Id = horario;
        l.Viagem_Id = horario;
        l.Linha_Codigo = QStringLiteral("00010");
        l.Sentido = QStringLiteral("Ida");
        // A time is a fraction of a day, so 08:00 adds 8/24 to the travel date. The hours repeat
        // those of the inserted trips, 08:00 for 1 and 14:00 for 2.
        l.DataHoraSaida = kViagem.addDays(TDateTime::fromTime(horario == 1 ? 8 : 14, 0).value());
        l.Categoria_Codigo = QStringLiteral("01");
        l.Categoria_DescricaoReduzida = QStringLiteral("CONV");
        l.CategoriaZVD_Lista = QStringLiteral("01");
        return l;
    }
};

// One row of the money table. The amounts with a dot are compared as money and those with a comma
// as shown text; lista holds the discounted seats as seat=fare&percentage, separated by
// semicolons.
struct CasoTarifa {
    const char* nome;
    std::function<void()> preparo;
    const char *origem, *destino;
    const char *tarifa, *tarifaMax;
    int promocional;
    const char *visualizar, *categoria, *lista;
};

// 0001-0002 type 01: fare 45.00 + insurance 3.20 + add-ons and toll 19.90 + boarding fee 7.00 =
// 75.10 (type 02: 57.05, 87.15); the resource sells 0001-0004 as 0001-0002 with 12.50 off and its
// own fees: 47.50.
TEST_F(TarifaAPagarTest, CasosDeDinheiro)
{
    // Discounts come off the 45.00 alone, never off the 30.10 of fees: 10 % is 4.50 and leaves
    // 70.60, 15 % is 6.75 and leaves 68.35. In the progressive case 45.00 falls to 40.50 and then
    // 32.40, which is 12.60 or 28 % off, leaving 62.50. Seat 27 lies in the range of type 02, so a
    // row of type 01 keeps its full fare and lists no seat, not even seat 3.
    const std::vector<CasoTarifa> casos = {
        {"full fare, no rule", {}, "0001", "0002", "75.10", "75.10", 0, "75,10", "CONV", ""},
        {"effective 10 % net rule below the full fare", [] { regra("10"); }, "0001", "0002", "70.60", "75.10", 1,
         "70,60", "CONV", ""},
        {"per-seat discounts: the cheapest seat is of the row's category",
         [] {
             const int r = regra("0", "Líquida", 0, 1);
             exec(
                 {QStringLiteral("INSERT INTO DescontoPoltrona (Desconto_Id, Poltrona, Percentagem) VALUES (%1, 3, 10),"
                                 " (%1, 7, 15)")
                      .arg(r)});
         },
         "0001", "0002", "68.35", "75.10", 1, "68,35", "CONV", "03=70,60&10,00;07=68,35&15,00"},
        {"per-seat discounts: the cheapest seat is of another category",
         [] {
             const int r = regra("0", "Líquida", 0, 1);
             exec(
                 {QStringLiteral("INSERT INTO DescontoPoltrona (Desconto_Id, Poltrona, Percentagem) VALUES (%1, 3, 10),"
                                 " (%1, 27, 15)")
                      .arg(r)});
         },
         "0001", "0002", "75.10", "75.10", 0, "75,10", "CONV", ""},
        {"progressive rule: 10 % then 20 % of the rest is 28 % off the seat",
         [] {
             regra("10", "Líquida", 1);
             const int r = regra("0", "Líquida", 0, 1);
             exec(
                 {QStringLiteral("INSERT INTO DescontoPoltrona (Desconto_Id, Poltrona, Percentagem) VALUES (%1, 5, 20)")
                      .arg(r)});
         },
         "0001", "0002", "62.50", "75.10", 1, "62,50", "CONV", "05=62,50&28,00"},
        {"a resource replaces the stretch and no discount applies", [] { regra("10"); }, "0001", "0004", "47.50",
         "47.50", 0, "47,50", "CONV", ""},
    };
    for (const CasoTarifa& c : casos) {
        // Seat discounts are deleted before the rules they refer to, and both before the next case
        // adds its own.
        exec({QStringLiteral("DELETE FROM DescontoPoltrona"), QStringLiteral("DELETE FROM Desconto")});
        // An empty std::function throws when called, and the first case has none.
        if (c.preparo)
            c.preparo();
        TTarifaAPagar t(DM->ConnectionLeitura);
        const TTarifaAPagarParametros p = parametros(c.origem, c.destino);
        // Preparar comes before Calcular because it works out the sale date that selects the
        // validity of the fares.
        t.Preparar(p);
        TTrechoTarifa trecho = p.Trecho();
        // The check may rewrite trecho in place: 0001-0004 becomes the stretch the resource sells.
        // Calcular therefore needs both the changed stretch and the returned flag.
        const bool recurso = t.VerificarRecursoLinha(QStringLiteral("00010"), QStringLiteral("Ida"), trecho);
        const TTarifaAPagarResultado r = t.Calcular(linha(), trecho, recurso);
        EXPECT_EQ(r.Tarifa, reais(c.tarifa)) << c.nome;
        EXPECT_EQ(r.TarifaMax, reais(c.tarifaMax)) << c.nome;
        EXPECT_EQ(r.TarifaPromocional, c.promocional) << c.nome;
        EXPECT_EQ(r.TarifaVisualizar, QString::fromUtf8(c.visualizar)) << c.nome;
        EXPECT_EQ(r.CategVisualizar, QString::fromUtf8(c.categoria)) << c.nome;
        EXPECT_EQ(r.ListaDescontoPoltrona, QString::fromUtf8(c.lista)) << c.nome;
        EXPECT_FALSE(r.Restrito) << c.nome;
    }
}

// Without the rule by date the sale date is today, and today's validity has no coefficients:
// the fare is not found and stays 0.
TEST_F(TarifaAPagarTest, DataDeVendaPelaRegraPorData)
{
    TTarifaAPagar t(DM->ConnectionLeitura);
    t.Preparar(parametros());
    EXPECT_EQ(t.DataVenda(), kViagem);
    // Only the link to the validity goes; the rule itself stays, but without a date range it no
    // longer applies.
    exec({QStringLiteral("DELETE FROM RegrasPorDataVigencia")});
    // The object keeps the sale date it found, so it has to be prepared again to notice the
    // deletion.
    t.Preparar(parametros());
    EXPECT_EQ(t.DataVenda(), TDateTime::today());
    const TTarifaAPagarResultado r = t.Calcular(linha(), parametros().Trecho(), false);
    EXPECT_EQ(r.Tarifa, Currency());
    // A fare that was not found still reads 0,00, unlike a restricted row, whose text is blank.
    EXPECT_EQ(r.TarifaVisualizar, QStringLiteral("0,00"));
}

// An agency restriction on trip 1 blanks the row instead of raising an error: the flag is set, the
// fare is zero and both texts are empty. With the right to see restricted schedules the same row
// gets its normal fare again.
TEST_F(TarifaAPagarTest, RestricaoDaAgenciaEDireito)
{
    exec({QStringLiteral("INSERT INTO ViagemRestricao (Viagem_Id, Tipo, Ativa) VALUES (1, 'Agência', 1)")});
    TTarifaAPagar t(DM->ConnectionLeitura);
    t.Preparar(parametros());
    TTarifaAPagarResultado r = t.Calcular(linha(), parametros().Trecho(), false);
    EXPECT_TRUE(r.Restrito);
    EXPECT_EQ(r.Tarifa, Currency());
    EXPECT_TRUE(r.TarifaVisualizar.isEmpty());
    EXPECT_TRUE(r.CategVisualizar.isEmpty());
    // Another schedule has no restriction.
    EXPECT_EQ(t.Calcular(linha(2), parametros().Trecho(), false).Tarifa, reais("75.10"));
    // Grants the right and prepares the object again; the restriction row stays in the table, so
    // the right alone makes the difference.
    direito(true);
    t.Preparar(parametros());
    r = t.Calcular(linha(), parametros().Trecho(), false);
    EXPECT_FALSE(r.Restrito);
    EXPECT_EQ(r.Tarifa, reais("75.10"));
}

// Several fares: only when the schedule sells them and the list holds more than one category.
TEST_F(TarifaAPagarTest, VariasCategorias)
{
    TTarifaAPagarLinha l = linha();
    // The blanks and quotes are deliberate: both categories must be recognised in spite of them.
    l.CategoriaZVD_Lista = QStringLiteral(" 01 ,\"02\"");
    l.Categoria_DescricaoReduzida_Lista = QStringLiteral("CONV, EXEC");
    TTarifaAPagar t(DM->ConnectionLeitura);
    t.Preparar(parametros());
    TTarifaAPagarResultado r = t.Calcular(l, parametros().Trecho(), false);
    EXPECT_EQ(r.TarifaVisualizar, QStringLiteral("75,10")) << "the schedule sells one fare";
    // The object is not prepared again, so Calcular itself has to pick up the schedule's new
    // setting.
    exec({QStringLiteral("UPDATE Horario SET VendaMultiplasTarifas = 1")});
    r = t.Calcular(l, parametros().Trecho(), false);
    EXPECT_EQ(r.TarifaVisualizar, QStringLiteral("75,10 / 87,15"));
    EXPECT_EQ(r.CategVisualizar, QStringLiteral("CONV, EXEC"));
    // The text shows both fares, but the single amount is that of type 02: 57.05 + 30.10 = 87.15.
    EXPECT_EQ(r.Tarifa, reais("87.15"));
    EXPECT_EQ(r.TarifaMax, reais("87.15"));
    l.Categoria_DescricaoReduzida_Lista.clear();
    // Without short descriptions the category text falls back to the code list exactly as it was
    // given, blanks and quotes included.
    EXPECT_EQ(t.Calcular(l, parametros().Trecho(), false).CategVisualizar, l.CategoriaZVD_Lista);
    // A comma inside quotes belongs to the category, so "0,2" stays one entry while the unquoted
    // commas separate.
    EXPECT_EQ(TTarifaAPagar::Categorias(QStringLiteral("01, \"0,2\" ,03")),
              QStringList({QStringLiteral("01"), QStringLiteral("0,2"), QStringLiteral("03")}));
    // An empty list gives no category at all, rather than one empty category.
    EXPECT_TRUE(TTarifaAPagar::Categorias(QString()).isEmpty());
}

// A connection 0001-0004 on trip 1 and 0004-0002 on trip 2, the first leg issuing the receipt. The
// first leg is sold through the line's resource as 0001-0002: 45.00 + 2.50 + 5.00 + 7.50 and its
// 12.50 off once = 47.50; the second is priced on the state line: 20.00 + 1.10 + 12.40 = 33.50.
TEST_F(TarifaAPagarTest, SomaDaConexao)
{
    exec({QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado) VALUES (1, 0, 1)"),
          QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial,"
                         " Seccionamento_Id_Final, EmitirDescto) VALUES (1, 1, 1, 4, 1), (1, 2, 4, 2, 0)")});
    TTarifaAPagarLinha l = linha();
    // The connection id is what makes Calcular add up the legs instead of pricing the row's own
    // trip.
    l.Conexao_Id = 1;
    // Prices the row with a new object each time, so that rules added between the calls are seen.
    // The flag passed is false even though the first leg sells through a resource: the legs find
    // theirs on their own. A connection row leaves both texts empty and gives only the sum.
    const auto soma = [&] {
        TTarifaAPagar t(DM->ConnectionLeitura);
        t.Preparar(parametros());
        const TTarifaAPagarResultado r = t.Calcular(l, parametros().Trecho(), false);
        EXPECT_TRUE(r.TarifaVisualizar.isEmpty());
        EXPECT_TRUE(r.CategVisualizar.isEmpty());
        return r.Tarifa;
    };
    // 47.50 + 33.50.
    EXPECT_EQ(soma(), reais("81.00"));
    // The connection's own 10 % on the issuing leg: 45.00 - 4.50 + 15.00 - 12.50 = 43.00.
    regra("10", "Cheia", 0, 0, 1);
    // Only the issuing leg changes: 43.00 + 33.50.
    EXPECT_EQ(soma(), reais("76.50"));
    // A net rule of 100 % on the other leg leaves only its fees: 1.10 + 12.40.
    regra("100");
    // The ordinary rule leaves the issuing leg at 43.00, because the connection's own rule already
    // governs it, and brings the other down to 13.50.
    EXPECT_EQ(soma(), reais("56.50"));
}

// A list is worked out as its rows one by one: each row gets its own fare, rule, seats and legs
// (two departures of several and of one category, a restricted one, a resource's stretch and a
// connection, under an effective rule and seat discounts).
TEST_F(TarifaAPagarTest, ListaComoLinhaALinha)
{
    // The restriction starts at section 4, so on the same trip 2 a stretch from 0004 is restricted
    // while one from 0001 is still sold. Only schedule 1 sells several fares, which keeps the two
    // departures different.
    exec({QStringLiteral("UPDATE Horario SET VendaMultiplasTarifas = 1 WHERE Id = 1"),
          QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado) VALUES (1, 0, 1)"),
          QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial,"
                         " Seccionamento_Id_Final, EmitirDescto) VALUES (1, 1, 1, 4, 1), (1, 2, 4, 2, 0)"),
          QStringLiteral("INSERT INTO ViagemRestricao (Viagem_Id, Tipo, Ativa, Seccionamento_Id_Inicial) VALUES"
                         " (2, 'Agência', 1, 4)")});
    regra("10", "Cheia");
    const int r = regra("0", "Líquida", 0, 1);
    exec({QStringLiteral("INSERT INTO DescontoPoltrona (Desconto_Id, Poltrona, Percentagem) VALUES (%1, 3, 20),"
                         " (%1, 27, 25)")
              .arg(r)});
    TTarifaAPagarLinha varias = linha(1);
    varias.CategoriaZVD_Lista = QStringLiteral("01,02");
    varias.Categoria_DescricaoReduzida_Lista = QStringLiteral("CONV,EXEC");
    TTarifaAPagarLinha conexao = linha(1);
    conexao.Conexao_Id = 1;
    TTarifaAPagarLinha restrita = linha(2);
    TTrechoTarifa restrito = parametros("0004", "0002").Trecho();
    // This object serves only to turn 0001-0004 into the resource's stretch before the requests
    // are built.
    TTarifaAPagar recursos(DM->ConnectionLeitura);
    TTrechoTarifa viaRecurso = parametros("0001", "0004").Trecho();
    ASSERT_TRUE(recursos.VerificarRecursoLinha(QStringLiteral("00010"), QStringLiteral("Ida"), viaRecurso));
    // The order matters, as the amounts at the end are checked by position. Neighbouring rows
    // differ in trip, stretch or kind, so a value carried over from one row to the next would show
    // up.
    const std::vector<TTarifaAPagarPedido> pedidos = {{varias, parametros().Trecho(), false},
                                                      {linha(2), parametros().Trecho(), false},
                                                      {restrita, restrito, false},
                                                      {linha(1), viaRecurso, true},
                                                      {conexao, parametros().Trecho(), false},
                                                      {linha(2), parametros("0001", "0004").Trecho(), false}};
    TTarifaAPagar lista(DM->ConnectionLeitura);
    // Prepared once, for 0001-0002, although some requests bring another stretch; each request's
    // own stretch has to prevail.
    lista.Preparar(parametros());
    const std::vector<TTarifaAPagarResultado> juntas = lista.CalcularLista(pedidos);
    // The loop indexes both vectors together, so their sizes must match before it starts.
    ASSERT_EQ(juntas.size(), pedidos.size());
    for (std::size_t i = 0; i < pedidos.size(); ++i) {
        // A new object for each row gives a reference result that cannot depend on the rows priced
        // before it.
        TTarifaAPagar sozinha(DM->ConnectionLeitura);
        sozinha.Preparar(parametros());
        const TTarifaAPagarResultado s =
            sozinha.Calcular(pedidos[i].Linha, pedidos[i].Trecho, pedidos[i].RecursoEncontrado);
        const TTarifaAPagarResultado& j = juntas[i];
        EXPECT_EQ(j.Tarifa, s.Tarifa) << i;
        EXPECT_EQ(j.TarifaMax, s.TarifaMax) << i;
        EXPECT_EQ(j.TarifaPromocional, s.TarifaPromocional) << i;
        EXPECT_EQ(j.TarifaPromocionalMsgVigencia, s.TarifaPromocionalMsgVigencia) << i;
        EXPECT_EQ(j.ListaDescontoPoltrona, s.ListaDescontoPoltrona) << i;
        EXPECT_EQ(j.TarifaVisualizar, s.TarifaVisualizar) << i;
        EXPECT_EQ(j.CategVisualizar, s.CategVisualizar) << i;
        EXPECT_EQ(j.Restrito, s.Restrito) << i;
    }
    // What the rows come to: the 10 % receipt discount on both categories (75.10 - 4.50, 87.15 -
    // 5.71), seat 27 of type 02 cheaper still there (57.05 - 14.26 + 30.10); the resource's stretch
    // without discounts; each leg of the connection 10 % off its fare less the resource's discount.
    EXPECT_EQ(juntas[0].TarifaVisualizar, QStringLiteral("70,60 / 72,89"));
    // Each category lists both seats at its own fare: seat 3 at 20 % is 75.10 - 9.00 = 66.10 under
    // type 01 and 87.15 - 11.41 = 75.74 under type 02. The categories follow each other without a
    // mark between them.
    EXPECT_EQ(juntas[0].ListaDescontoPoltrona,
              QStringLiteral("03=66,10&20,00;27=63,85&25,00;03=75,74&20,00;27=72,89&25,00"));
    EXPECT_EQ(juntas[1].Tarifa, reais("70.60"));
    EXPECT_TRUE(juntas[2].Restrito);
    EXPECT_EQ(juntas[3].Tarifa, reais("47.50"));
    // The first leg is 45.00 - 12.50 = 32.50, less 10 % = 29.25, plus 15.00 of fees = 44.25; the
    // second is 18.00 + 13.50 = 31.50. The ordinary rule thus works on the fare after the
    // resource's discount, unlike the connection's own rule, which takes its 10 % off the full
    // 45.00.
    EXPECT_EQ(juntas[4].Tarifa, reais("75.75"));
}

// The message is built from the result alone, without a database read. Equal fares give one amount
// and a higher TarifaMax adds the upper limit; the validity note and the list of seats appear only
// when filled.
TEST_F(TarifaAPagarTest, MensagemPromocional)
{
    TTarifaAPagarResultado r;
    r.Tarifa = reais("68.35");
    r.TarifaMax = reais("68.35");
    r.TarifaPromocionalMsgVigencia = QStringLiteral("Vigência até 31/03/2024");
    EXPECT_EQ(TTarifaAPagar::MensagemPromocional(r),
              QStringLiteral("Tarifa promocional R$ 68,35.\r\r\r\n\r\nVigência até 31/03/2024"));
    r.TarifaMax = reais("75.10");
    r.TarifaPromocionalMsgVigencia.clear();
    r.ListaDescontoPoltrona = QStringLiteral("03=70,60&10,00;07=68,35&15,00");
    EXPECT_EQ(TTarifaAPagar::MensagemPromocional(r),
              QStringLiteral("Tarifa promocional R$ 68,35 até 75,10.\r\rPoltronas com desconto:\r\n"
                             "03 = R$ 70,60 (10,00%)\r\n07 = R$ 68,35 (15,00%)"));
}

} // namespace
