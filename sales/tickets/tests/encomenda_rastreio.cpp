// Parcel tracking on the database: the "Histórico" of every fixture parcel, one row per parcel in
// registration order, the filters, the delivery columns, and the parcel report's parameters.

#include "encomenda_movimento_apoio.h"

#include "Field.h"
#include "KyDBClient.h"
#include "KyFormTest.h"
#include "RastreioEncomenda.h"
#include "uRSClientZeos.h"

namespace encomendaMovimentoTeste {
namespace {

using kyforms::Erro;

// Rastrear turns a search into one text, either the parcel numbers or the error message, so a test
// can compare a success and a failure in the same way.
class RastreioTest : public EncomendaTest {
protected:
    // The parcels found, in result order, joined by ","; the error when none.
    static QString Rastrear(const TFiltroRastreio& f, TKyClientDataSet* Resultado = nullptr)
    {
        TKyClientDataSet proprio;
        // A dataset passed by the caller must already be prepared, because only the local one is
        // prepared here, and without the delivery columns. Passing one lets the test read the
        // other fields after the search.
        TKyClientDataSet& r = Resultado ? *Resultado : proprio;
        if (!Resultado)
            PrepararRastreioEncomendas(r, false);
        if (auto e = Erro([&] { RastrearEncomendas(Conexao(), f, r); }))
            return *e;
        QStringList ids;
        // The loop leaves the dataset past its last row, so callers use Locate before they read a
        // field.
        for (r.First(); !r.Eof(); r.Next())
            ids << r.FieldByName("Encomenda").AsString();
        return ids.join(QLatin1Char(','));
    }
};

TEST_F(RastreioTest, HistoricoDeCadaEncomenda)
{
    // A received parcel returned afterwards, and an unconfirmed one that was returned.
    exec({"INSERT INTO EncomendaDevolucao (Encomenda_Id) VALUES (9807), (9803)"});
    TKyClientDataSet r;
    PrepararRastreioEncomendas(r, false);
    // Oldest registration first, then by number; the two legs of 9805 give one row.
    ASSERT_EQ(Rastrear({}, &r), QStringLiteral("9801,9802,9803,9804,9805,9806,9807,9808"));
    // The order of precedence shows in two rows changed above: 9807 was received and then
    // returned, and the return wins; 9803 was returned without being confirmed, and the lack of
    // confirmation wins. Parcel 9805 is left for the separate checks below.
    const std::pair<int, const char*> casos[] = {
        {9801, "AGÊNCIA ORIGEM"},           {9802, "AGÊNCIA ORIGEM"}, {9803, "ENCOMENDA NÃO CONFIRMADA"},
        {9804, "CANCELADA / DEVOLVIDA"},    {9806, "EM TRANSITO"},    {9807, "CANCELADA / DEVOLVIDA"},
        {9808, "ENTREGUE AO DESTINATÁRIO"},
    };
    for (const auto& [id, historico] : casos) {
        ASSERT_TRUE(r.Locate("Encomenda", id, {})) << id;
        EXPECT_EQ(r.FieldByName("Movimento").AsString(), QString::fromUtf8(historico)) << id;
    }
    ASSERT_TRUE(r.Locate("Encomenda", 9805, {}));
    // The itinerary runs from the start of the first leg to the end of the last; the section
    // between the two legs is not shown.
    EXPECT_EQ(r.FieldByName("Itinerario").AsString(), QStringLiteral("CURITIBA X JOINVILLE"));
    EXPECT_EQ(r.FieldByName("Remetente").AsString(), QStringLiteral("ANA REMETENTE"));
    EXPECT_EQ(r.FieldByName("Destinatario").AsString(), QStringLiteral("FABI"));
    EXPECT_EQ(r.FieldByName("DataSaida").DisplayText(), QStringLiteral("03/03/2030"));
    EXPECT_EQ(r.FieldByName("Cortesia").AsString(), QStringLiteral("NÃO"));
    ASSERT_TRUE(r.Locate("Encomenda", 9802, {}));
    EXPECT_EQ(r.FieldByName("Cortesia").AsString(), QStringLiteral("SIM"));
    EXPECT_EQ(r.FindField("Agente"), nullptr) << "no delivery columns without the right";
}

TEST(HistoricoEncomenda, CombinacoesSemTexto)
{
    // A delivery without movements, and a reception without dispatch.
    EXPECT_EQ(HistoricoEncomenda(false, false, true, false, true), QString());
    // A reception flag alone gives an empty text; with the dispatch flag also set, as in the next
    // line, the parcel is available for delivery.
    EXPECT_EQ(HistoricoEncomenda(false, true, false, false, true), QString());
    EXPECT_EQ(HistoricoEncomenda(true, true, false, false, true), QStringLiteral("DISPONIVEL PARA ENTREGA"));
}

TEST_F(RastreioTest, Filtros)
{
    // Starts from a default filter and sets only the fields under test; a field left at its
    // default does not restrict the search.
    const auto filtro = [](auto&& ajuste) {
        TFiltroRastreio f;
        ajuste(f);
        return f;
    };
    struct Caso {
        TFiltroRastreio filtro;
        QString esperado;
    };
    // Code 0003 finds parcel 9805 both as origin and as destination, because it ends one leg and
    // starts the other: the filters look at each leg, not just at the ends of the journey. The
    // text with quotes finds nothing, as it is compared and not run as part of the SQL.
    const Caso casos[] = {
        {filtro([](TFiltroRastreio& f) { f.Encomenda = QStringLiteral("9805"); }), QStringLiteral("9805")},
        // The number keeps LIKE's wildcards, bound as a value.
        {filtro([](TFiltroRastreio& f) { f.Encomenda = QStringLiteral("980_"); }),
         QStringLiteral("9801,9802,9803,9804,9805,9806,9807,9808")},
        {filtro([](TFiltroRastreio& f) { f.Encomenda = QStringLiteral("98%' OR '1'='1"); }),
         QStringLiteral("Nenhuma encomenda encontrada!")},
        {filtro([](TFiltroRastreio& f) { f.DataRegistro = TDateTime::fromDate(2030, 3, 2); }), QStringLiteral("9802")},
        {filtro([](TFiltroRastreio& f) { f.Origem_Codigo = QStringLiteral("0003"); }), QStringLiteral("9805")},
        {filtro([](TFiltroRastreio& f) { f.Destino_Codigo = QStringLiteral("0003"); }), QStringLiteral("9805")},
        {filtro([](TFiltroRastreio& f) { f.Remetente_Id = 9802; }), QStringLiteral("9802")},
        {filtro([](TFiltroRastreio& f) {
             // Filters add up: origin, destination and date together leave only 9801, the one
             // parcel registered on 1 March.
             f.Origem_Codigo = QStringLiteral("0001");
             f.Destino_Codigo = QStringLiteral("0002");
             f.DataRegistro = TDateTime::fromDate(2030, 3, 1);
         }),
         QStringLiteral("9801")},
        {filtro([](TFiltroRastreio& f) { f.Origem_Codigo = QStringLiteral("0002"); }),
         QStringLiteral("Nenhuma encomenda encontrada!")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Rastrear(c.filtro), c.esperado) << c.filtro.Encomenda.toStdString();
}

// A parcel without a sender or without legs is never found.
TEST_F(RastreioTest, SemRemetenteOuSemTrechoNaoAparece)
{
    exec({"UPDATE Encomenda SET Pessoa_Id_Remetente = NULL WHERE Id = 9801",
          "DELETE FROM EncomendaExpedicao WHERE Encomenda_Id = 9802"});
    TFiltroRastreio f;
    // In the fixture 1 March holds only parcel 9801 and 2 March only 9802, so each date isolates
    // one of the two damaged parcels, and the error proves that it was left out.
    f.DataRegistro = TDateTime::fromDate(2030, 3, 1);
    EXPECT_EQ(Rastrear(f), QStringLiteral("Nenhuma encomenda encontrada!"));
    f.DataRegistro = TDateTime::fromDate(2030, 3, 2);
    EXPECT_EQ(Rastrear(f), QStringLiteral("Nenhuma encomenda encontrada!"));
}

TEST_F(RastreioTest, QuemEntregouEQuando)
{
    TKyClientDataSet r;
    // The second argument adds the delivery columns; they have to be in the dataset before the
    // search fills it.
    PrepararRastreioEncomendas(r, true);
    TFiltroRastreio f;
    f.DataRegistro = TDateTime::fromDate(2030, 3, 3);
    ASSERT_EQ(Rastrear(f, &r), QStringLiteral("9803,9804,9805,9806,9807,9808"));
    ASSERT_TRUE(r.Locate("Encomenda", 9808, {}));
    EXPECT_EQ(r.FieldByName("Agente").AsString(), QStringLiteral("ANA AGENTE"));
    EXPECT_EQ(r.FieldByName("DataEntrega").DisplayText(), QStringLiteral("04/03/2030"));
    // The delivery moment is split over two fields, the date in DataEntrega and the time in
    // HoraEntrega, so each is checked by itself.
    EXPECT_EQ(r.FieldByName("HoraEntrega").AsDateTime().toQDateTime().time(), QTime(16, 20));
    EXPECT_EQ(r.FieldByName("DataEntrega").DisplayLabel(), QStringLiteral("Data da entrega"));
    // Parcel 9807 has been received but not delivered: its row must still be in the result, with
    // the delivery columns empty.
    ASSERT_TRUE(r.Locate("Encomenda", 9807, {}));
    EXPECT_TRUE(r.FieldByName("Agente").IsNull() || r.FieldByName("Agente").AsString().isEmpty());
    EXPECT_TRUE(r.FieldByName("DataEntrega").IsNull());
}

TEST(RelEncomendasExpress, ParametrosDoRelatorio)
{
    struct Caso {
        bool todos;
        const char* agente;
        QString esperado;
    };
    // The expected text also fixes the order of the parameters. Choosing every section removes
    // AgEmitente but keeps Emitente; an agent code is trimmed, so " 0031 " is sent as 0031, and an
    // empty one adds no parameter.
    const Caso casos[] = {
        {false, "", QStringLiteral("DataIni=2030-03-01|DataFim=2030-03-31|Usuario=9801|Emitente=0001|AgEmitente=9801")},
        {true, "", QStringLiteral("DataIni=2030-03-01|DataFim=2030-03-31|Usuario=9801|Emitente=0001")},
        {false, " 0031 ",
         QStringLiteral(
             "DataIni=2030-03-01|DataFim=2030-03-31|Usuario=9801|Emitente=0001|AgEmitente=9801|Agente=0031")},
    };
    for (const Caso& c : casos) {
        TParametrosRelEncomendas p;
        p.DataInicial = TDateTime::fromDate(2030, 3, 1);
        p.DataFinal = TDateTime::fromDate(2030, 3, 31);
        p.Usuario_Id = 9801;
        p.Emitente_Codigo = QStringLiteral("0001");
        p.Emitente_Id = 9801;
        p.TodosSeccionamentos = c.todos;
        p.Agente_Codigo = QLatin1String(c.agente);
        TRSClientZeos rs;
        DefinirRelEncomendasExpress(rs, p);
        EXPECT_EQ(rs.Relatorio(), 166);
        QStringList vistos;
        for (int i = 0; i < rs.Params().Count(); ++i) {
            const Param& x = rs.Params()[i];
            // Dates are written in ISO form so that the comparison does not depend on the
            // machine's regional settings; the other types use their own text.
            vistos << x.Name() + QLatin1Char('=')
                          + (x.DataType() == ftDate ? x.AsDateTime().toQDateTime().date().toString(Qt::ISODate)
                                                    : x.AsString());
        }
        EXPECT_EQ(vistos.join(QLatin1Char('|')), c.esperado);
    }
}

} // namespace
} // namespace encomendaMovimentoTeste
