// The parcel movements on the database: the three lists over the fixture, what a dispatch or a
// reception hides from a second one, the movement's moment at the section, the messages, and a
// delivery whose receipt fails leaving nothing behind.

#include "encomenda_movimento_apoio.h"

#include "EncomendaMovimento.h"
#include "Exception.h"
#include "Field.h"
#include "ImpressaoEncomenda.h"
#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyMessages.h"

#include <barrier>
#include <thread>

namespace encomendaMovimentoTeste {
namespace {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using K = TOperacaoEncomenda;

// The fixture is reset before each test, so a test may write movements freely; both helpers work
// over the fixture's own connection.
class MovimentoTest : public EncomendaTest {
protected:
    // The parcels of the list loaded for the agency, joined by ","; the error when it is empty.
    static QString Carregar(K Operacao, const char* Agencia, TFiltroListaEncomendas f = {})
    {
        // The filter is taken by value, so the agency and section filled in here never reach the
        // caller's copy.
        f.Agencia_Codigo = QLatin1String(Agencia);
        // Zero stands for a section not given and becomes Curitiba's 9801; tests that move parcels
        // at another section pass it themselves.
        if (f.SecaoSessao_Id == 0)
            f.SecaoSessao_Id = 9801;
        TKyClientDataSet lista;
        PrepararListaEncomendas(lista, Operacao);
        // An empty list is reported by an error, so its message is returned in place of the ids
        // and one string comparison covers both outcomes.
        if (auto e = Erro([&] { CarregarListaEncomendas(Conexao(), Operacao, f, lista); }))
            return *e;
        QStringList ids;
        // The ids keep the order of the list, so the expected strings check the sorting too: 9805,
        // leaving on 10 March, comes before 9802, leaving on 11 March.
        for (lista.First(); !lista.Eof(); lista.Next())
            ids << lista.FieldByName("Encomenda").AsString();
        return ids.join(QLatin1Char(','));
    }
    // The moment is read once from the database for the section, so a test can compare the stored
    // rows with it exactly. The typed reception date is fixed and independent of the clock.
    static TAutoriaMovimento Autoria(int Secao)
    {
        TAutoriaMovimento a;
        a.Seccionamento_Id = Secao;
        a.Usuario_Id = 9801;
        a.Momento = AgoraNoSeccionamento(Conexao(), Secao);
        a.DataRecebimento = TDateTime::fromDate(2030, 3, 11);
        return a;
    }
};

TEST_F(MovimentoTest, ListasPorOperacaoEAgencia)
{
    TFiltroListaEncomendas dia11;
    dia11.DataSaida = TDateTime::fromDate(2030, 3, 11);
    TFiltroListaEncomendas dia12;
    dia12.DataSaida = TDateTime::fromDate(2030, 3, 12);
    // 08:00 is the hour of trip 9801, which carries parcel 9801 and the first leg of 9805; parcel
    // 9802 leaves at 09:30 and drops out.
    TFiltroListaEncomendas as8;
    as8.ComHoraSaida = true;
    as8.HoraSaida = TDateTime::fromTime(8, 0);
    // The reception case for agency 0003 expects this same text, so dispatch and reception must
    // share it, while delivery has a message of its own.
    const QString vazia = MensagemListaVazia(K::Saida);
    struct Caso {
        K operacao;
        const char* agencia;
        TFiltroListaEncomendas filtro;
        QString esperado;
    };
    // Agency 0003 lists 9805 because its second leg starts there. Reception at 0002 shows 9806 but
    // not 9807, already received; delivery shows 9807 but not 9808, already handed over.
    const Caso casos[] = {
        // Unconfirmed, returned and already dispatched parcels are left out; by the own trip.
        {K::Saida, "0001", {}, QStringLiteral("9801,9805,9802")},
        // The filter takes the leg's own trip, not the transfer trip the list shows.
        {K::Saida, "0001", dia11, QStringLiteral("9802")},
        {K::Saida, "0001", dia12, vazia},
        {K::Saida, "0001", as8, QStringLiteral("9801,9805")},
        {K::Saida, "0003", {}, QStringLiteral("9805")},
        {K::Saida, "0002", {}, vazia},
        {K::Entrada, "0002", {}, QStringLiteral("9806")},
        {K::Entrada, "0003", {}, vazia},
        {K::Entrega, "0002", {}, QStringLiteral("9807")},
        {K::Entrega, "0001", {}, QStringLiteral("Não existe encomendas para este seccionamento.")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Carregar(c.operacao, c.agencia, c.filtro), c.esperado) << int(c.operacao) << " " << c.agencia;
}

TEST_F(MovimentoTest, ColunasDasListas)
{
    TKyClientDataSet lista;
    PrepararListaEncomendas(lista, K::Saida);
    TFiltroListaEncomendas f;
    f.Agencia_Codigo = QStringLiteral("0001");
    f.SecaoSessao_Id = 9801;
    CarregarListaEncomendas(Conexao(), K::Saida, f, lista);
    // 9802 is the one parcel with a transfer, so its row can tell the two trips apart. The
    // assertion stops the test because the reads below depend on the current record.
    ASSERT_TRUE(lista.Locate("Encomenda", 9802, {}));
    EXPECT_EQ(lista.FieldByName("Itinerario").AsString(), QStringLiteral("0001 - CURITIBA X 0002 - JOINVILLE"));
    EXPECT_EQ(lista.FieldByName("DataSaida").DisplayText(), QStringLiteral("12/03/2030")) << "the transfer's trip";
    // 07:15 belongs to the transfer trip 9803; the leg's own trip would give 09:30.
    EXPECT_EQ(lista.FieldByName("HoraSaida").AsDateTime().toQDateTime().time(), QTime(7, 15));
    EXPECT_FALSE(lista.FieldByName("Selecao").AsBoolean());
    EXPECT_TRUE(lista.FieldByName("Encomenda").ReadOnly());
    EXPECT_FALSE(lista.FieldByName("Selecao").ReadOnly());
    EXPECT_EQ(lista.FieldByName("Itinerario").DisplayLabel(), QStringLiteral("Itinerário"));

    TKyClientDataSet entrega;
    PrepararListaEncomendas(entrega, K::Entrega);
    f.Agencia_Codigo = QStringLiteral("0002");
    // Parcel 9807 is the only one awaiting delivery at 0002, so no Locate is needed. Here the
    // itinerary column carries just the destination's name, under another label.
    CarregarListaEncomendas(Conexao(), K::Entrega, f, entrega);
    EXPECT_EQ(entrega.FieldByName("Destinatario").AsString(), QStringLiteral("HELO"));
    EXPECT_EQ(entrega.FieldByName("Destinatario_Docto").AsString(), QStringLiteral("111"));
    EXPECT_EQ(entrega.FieldByName("Itinerario").AsString(), QStringLiteral("JOINVILLE"));
    EXPECT_EQ(entrega.FieldByName("Itinerario").DisplayLabel(), QStringLiteral("Agência destino"));
    EXPECT_EQ(entrega.FieldByName("DataSaida").DisplayLabel(), QStringLiteral("Data Saída"));
}

// Moved at the session's section (Florianópolis) from Curitiba's list: the list of Curitiba hides
// the parcel, a second dispatch of it is refused whole, and its moment is the section's.
TEST_F(MovimentoTest, DespachoNaoSeRepete)
{
    // Section 9803 differs from the agency whose list is loaded, which shows that the movement is
    // recorded and looked up by the session's section.
    const TAutoriaMovimento a = Autoria(9803);
    EXPECT_EQ(GravarMovimentoEncomendas(Conexao(), K::Saida, {9801}, a), 1);
    TFiltroListaEncomendas f;
    f.SecaoSessao_Id = 9803;
    EXPECT_EQ(Carregar(K::Saida, "0001", f), QStringLiteral("9805,9802"));

    // The parcel still free goes first and the one already dispatched second, so the refusal comes
    // with 9802 already accepted in the batch.
    EXPECT_EQ(Erro([&] {
                  GravarMovimentoEncomendas(Conexao(), K::Saida, {9802, 9801}, a);
              }),
              QStringLiteral("Encomenda 9801 já despachada ou indisponível."));
    // The one row is the earlier dispatch of 9801; a row left behind for 9802 would make it 2.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EncomendaMovimento WHERE Encomenda_Id IN (9801, 9802)"), 1)
        << "the batch went back whole";
    // Returned and unconfirmed parcels are refused as well.
    for (int id : {9803, 9804})
        EXPECT_TRUE(Erro([&] { GravarMovimentoEncomendas(Conexao(), K::Saida, {id}, a); }).has_value()) << id;

    EXPECT_EQ(Lista("SELECT CONCAT(Seccionamento_Id, ' ', Usuario_Id, ' ', Tipo, ' ', DataRegistro, ' ', HoraRegistro)"
                    " FROM EncomendaMovimento WHERE Encomenda_Id = 9801"),
              QStringLiteral("9803 9801 Saída %1 %2")
                  .arg(a.Momento.toQDateTime().date().toString(Qt::ISODate),
                       a.Momento.toQDateTime().time().toString(QStringLiteral("HH:mm:ss"))));
}

// Joinville runs ten hours behind the server: its moment is its own clock's.
TEST_F(MovimentoTest, MomentoDoSeccionamento)
{
    // Joinville's offset is -600 minutes, or 36000 seconds: with the server at 15:00 the section's
    // moment is 05:00. The two clocks are read by separate calls, hence the tolerance of 120
    // seconds.
    const TDateTime local = AgoraNoSeccionamento(Conexao(), 9802);
    const QDateTime servidor = KyScalar(Conexao(), QStringLiteral("SELECT NOW()")).toDateTime().toQDateTime();
    EXPECT_LE(std::abs(local.toQDateTime().secsTo(servidor.addSecs(-600 * 60))), 120);
}

// Reception writes the typed date with the moment's time; a parcel dispatched at two sections
// shows once on its reception list, and one never dispatched is refused.
TEST_F(MovimentoTest, RecebimentoUmaVezPorEncomenda)
{
    // 9805 has a dispatch for each of its legs, at Curitiba and at Florianópolis, so a list built
    // one row per dispatch would show it twice.
    exec({"INSERT INTO EncomendaMovimento (Encomenda_Id, Seccionamento_Id, Tipo) VALUES"
          " (9805, 9801, 'Saída'), (9805, 9803, 'Saída')"});
    // 9806 arrives by the trip of 10 March and 9805 by its second leg on 11 March, which gives
    // this order.
    EXPECT_EQ(Carregar(K::Entrada, "0002"), QStringLiteral("9806,9805")) << "by the own trip";
    TAutoriaMovimento a = Autoria(9802);
    EXPECT_EQ(GravarMovimentoEncomendas(Conexao(), K::Entrada, {9805, 9806}, a), 2);
    // DISTINCT folds equal rows together, so a single value proves that both parcels got the same
    // section, date and time.
    EXPECT_EQ(
        Lista("SELECT DISTINCT CONCAT(Seccionamento_Id, ' ', DataRegistro, ' ', HoraRegistro) FROM EncomendaMovimento"
              " WHERE Tipo = 'Entrada' AND Encomenda_Id IN (9805, 9806)"),
        QStringLiteral("9802 2030-03-11 %1").arg(a.Momento.toQDateTime().time().toString(QStringLiteral("HH:mm:ss"))));
    TFiltroListaEncomendas f;
    f.SecaoSessao_Id = 9802;
    EXPECT_EQ(Carregar(K::Entrada, "0002", f), MensagemListaVazia(K::Entrada));
    // 9801 has no dispatch in the fixture, yet it gets the same wording as a parcel already
    // received.
    EXPECT_EQ(Erro([&] { GravarMovimentoEncomendas(Conexao(), K::Entrada, {9801}, a); }),
              QStringLiteral("Encomenda 9801 já recebida ou indisponível."));
}

// Four workstations dispatching, then receiving, the same parcels at once, each in its own order:
// one moves them all in each round and the others get the refusal, never a server's message.
TEST_F(MovimentoTest, WorkstationsMovingTheSameParcelsAtOnceGetOneMoveOrTheRefusal)
{
    constexpr int Rodadas = 15;
    constexpr int Estacoes = 4;
    // The orders conflict on purpose: if rows were locked in the order given, one station could
    // hold 9801 and wait for 9805 while another held 9805 and waited for 9801, a deadlock the
    // server would report.
    const QList<int> ordens[Estacoes] = {
        {9801, 9802, 9805}, {9805, 9802, 9801}, {9802, 9801, 9805}, {9805, 9801, 9802}};
    TAutoriaMovimento a = Autoria(9801);
    // The extra place in both barriers is the test's own thread. It prepares a round before the
    // start and counts after the finish, while the stations are not moving anything.
    std::barrier largada(Estacoes + 1);
    std::barrier chegada(Estacoes + 1);
    std::atomic<int> gravadas{0};
    std::atomic<bool> entrada{false};
    // Each station writes only to its own list, and the lists are read after the threads are
    // joined, so no lock is needed.
    QStringList erros[Estacoes];
    auto estacao = [&](int n) {
        // Each thread opens its own connection, so that the movements run as separate, truly
        // concurrent transactions.
        SqlConnection c;
        c.setParams(KyTestDb::instance().tcpParams());
        c.Connect();
        for (int r = 0; r < 2 * Rodadas; ++r) {
            largada.arrive_and_wait();
            const K operacao = entrada ? K::Entrada : K::Saida;
            TAutoriaMovimento autoria = a;
            autoria.Seccionamento_Id = entrada ? 9802 : 9801;
            if (auto e = Erro([&] { GravarMovimentoEncomendas(c, operacao, ordens[n], autoria); })) {
                // Only the ending is compared, because the number in front depends on which parcel
                // was refused. Any other message is kept and fails the test at the end.
                if (!e->endsWith(operacao == K::Saida ? QStringLiteral(" já despachada ou indisponível.")
                                                      : QStringLiteral(" já recebida ou indisponível.")))
                    erros[n] << *e;
            } else {
                ++gravadas;
            }
            chegada.arrive_and_wait();
        }
    };
    std::vector<std::thread> estacoes;
    for (int n = 0; n < Estacoes; ++n)
        estacoes.emplace_back(estacao, n);
    for (int r = 0; r < 2 * Rodadas; ++r) {
        // Even rounds dispatch and odd ones receive: round 0 dispatches at 9801, round 1 receives
        // at 9802, and so on for 30 rounds.
        entrada = r % 2 == 1;
        // Rows are cleared only before a dispatch, since the reception that follows needs the
        // dispatches of the previous round.
        if (!entrada)
            exec({"DELETE FROM EncomendaMovimento WHERE Encomenda_Id IN (9801, 9802, 9805)"});
        gravadas = 0;
        largada.arrive_and_wait();
        chegada.arrive_and_wait();
        // These checks must not leave the function: returning early would destroy threads not yet
        // joined, which ends the process, and leave stations waiting at a barrier.
        EXPECT_EQ(gravadas.load(), 1) << "round " << r;
        // Three rows mean one per parcel from the single winner; a partial batch would give fewer
        // and a second winner more.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EncomendaMovimento WHERE Tipo = :Tipo"
                                        " AND Encomenda_Id IN (9801, 9802, 9805)"),
                         {{"Tipo", entrada ? QStringLiteral("Entrada") : QStringLiteral("Saída")}}),
                  3)
            << "round " << r;
    }
    for (std::thread& t : estacoes)
        t.join();
    for (const QStringList& e : erros)
        EXPECT_TRUE(e.isEmpty()) << e.join('/').toStdString();
}

TEST_F(MovimentoTest, MensagensNoSingularENoPlural)
{
    // The quantity alone picks the wording: 1 takes the singular, and 2, 3 and 12 the plural.
    const std::tuple<K, int, const char*> casos[] = {
        {K::Saida, 1, "Encomenda liberada com sucesso.\r\rQuantidade: 1"},
        {K::Saida, 3, "Encomendas liberadas com sucesso.\r\rQuantidade: 3"},
        {K::Entrada, 1, "Encomenda recebida com sucesso.\r\rQuantidade: 1"},
        {K::Entrada, 2, "Encomendas recebidas com sucesso.\r\rQuantidade: 2"},
        {K::Entrega, 1, "Encomenda entregue com sucesso.\r\rQuantidade: 1"},
        {K::Entrega, 12, "Encomendas entregues com sucesso.\r\rQuantidade: 12"},
    };
    for (const auto& [operacao, quantidade, texto] : casos)
        EXPECT_EQ(MensagemSucessoEncomendas(operacao, quantidade), QString::fromUtf8(texto));
}

// The receipt is printed inside the delivery: a failing printer leaves no delivery, a working one
// gets the receipts read in the same transaction, and a second delivery is refused.
TEST_F(MovimentoTest, EntregaSoComComprovante)
{
    // This gives 9801 a reception without a dispatch, which is enough for it to be delivered
    // together with 9807.
    exec({"INSERT INTO EncomendaMovimento (Encomenda_Id, Seccionamento_Id, Tipo) VALUES (9801, 9802, 'Entrada')"});
    const TAutoriaMovimento a = Autoria(9802);
    // Raised from inside the delivery, this error must reach the caller with its text unchanged
    // and undo both parcels.
    const auto falha = [](const QList<int>&) { RaiseError(QStringLiteral("Impressora desligada.")); };
    EXPECT_EQ(Erro([&] {
                  GravarEntregaEncomendas(Conexao(), {9807, 9801}, a, falha);
              }),
              QStringLiteral("Impressora desligada."));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EncomendaRetirada WHERE Encomenda_Id IN (9801, 9807)"), 0);

    QList<TReciboEncomenda> lidos;
    // The callback reads through the delivery's own connection, so it works inside the transaction
    // still open.
    EXPECT_EQ(GravarEntregaEncomendas(Conexao(), {9807, 9801}, a,
                                      [&](const QList<int>& ids) { lidos = LerRecibosEncomenda(Conexao(), ids); }),
              2);
    ASSERT_EQ(lidos.size(), 2);
    // The receipts follow the order of the ids passed, so 9807 comes before 9801.
    EXPECT_EQ(lidos[0].Encomenda, 9807);
    // The handover takes its date from the section's moment, not from the typed reception date.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EncomendaRetirada WHERE Encomenda_Id IN (9801, 9807) AND Usuario_Id = 9801"
                     " AND DataRegistro = :D",
                     {{"D", a.Momento.datePart(), ftDate}}),
              2);
    // With no printing callback given, the refusal can only come from the parcel's own state.
    EXPECT_EQ(Erro([&] { GravarEntregaEncomendas(Conexao(), {9807}, a, {}); }),
              QStringLiteral("Encomenda 9807 já entregue ou indisponível."));
    // Never received: refused.
    EXPECT_TRUE(Erro([&] { GravarEntregaEncomendas(Conexao(), {9802}, a, {}); }).has_value());
}

TEST_F(MovimentoTest, DadosDoComprovante)
{
    // The freight prints as money, with the thousands point and the decimal comma.
    exec({"UPDATE Encomenda SET ValorTarifa = 1234.5 WHERE Id = 9801"});
    // The ids go in descending order to show that the result keeps the order asked; the cases
    // below are matched to it by index.
    const QList<TReciboEncomenda> r = LerRecibosEncomenda(Conexao(), {9805, 9802, 9801});
    ASSERT_EQ(r.size(), 3);
    struct Caso {
        int encomenda;
        const char *frete, *remetente, *docto, *origem, *destino;
    };
    // A courtesy prints the word instead of its zero freight. The document is the CPF for a person
    // and the CNPJ for a company. 9805 shows Curitiba to Joinville, its whole route, without the
    // stop at Florianópolis.
    const Caso casos[] = {
        {9805, "30,00", "ANA REMETENTE", "846.205.173-80", "0001 - CURITIBA", "0002 - JOINVILLE"},
        {9802, "Cortesia", "EMPRESA REMETENTE LTDA", "11.222.333/0001-81", "0001 - CURITIBA", "0002 - JOINVILLE"},
        {9801, "1.234,50", "ANA REMETENTE", "846.205.173-80", "0001 - CURITIBA", "0002 - JOINVILLE"},
    };
    for (int i = 0; i < 3; ++i) {
        const Caso& c = casos[i];
        EXPECT_EQ(r[i].Encomenda, c.encomenda);
        EXPECT_EQ(r[i].Frete, QLatin1String(c.frete)) << c.encomenda;
        EXPECT_EQ(r[i].Remetente, QLatin1String(c.remetente)) << c.encomenda;
        EXPECT_EQ(r[i].RemetenteDocto, QLatin1String(c.docto)) << c.encomenda;
        EXPECT_EQ(r[i].AgenciaRemetente, QLatin1String(c.origem)) << c.encomenda;
        EXPECT_EQ(r[i].AgenciaDestino, QLatin1String(c.destino)) << c.encomenda;
    }
    // Index 2 is parcel 9801, whose recipient's phone is stored on the parcel itself; the sender's
    // phone below comes from the person's record.
    EXPECT_EQ(r[2].DestinatarioTelefone, QStringLiteral("(47) 3333-0001"));
    EXPECT_EQ(r[0].RemetenteTelefone, QStringLiteral("(41) 3333-0001"));
}

} // namespace
} // namespace encomendaMovimentoTeste
