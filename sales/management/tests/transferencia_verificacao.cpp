// The transfer wizard's checks without its widgets: the parameters page's models, the first ticket
// against the rights and time windows as one table (the minute before and after each parameter),
// the room left in the printed-form range, each seat marked (category, company, delay, the special
// seats and the gratuities' windows) and the pairing of the marked seats with consecutive tickets.

#include "dialogos_apoio.h"

#include "CargaTransferencia.h"
#include "TransferenciaPassagem.h"
#include "uTransferirPassagem.h"

namespace dialogosTeste {
namespace {

using kyforms::Erro;
using transferenciaPassagem::TCargaTransferencia;
using transferenciaPassagem::TDireitosCarga;
using transferenciaPassagem::TMarcacaoTransferencia;
using transferenciaPassagem::TPassagemCarregada;

// The departure the time checks refer to, noon on 10 June 2030. Together with the clock set by
// Carga it keeps the time cases independent of the day the tests run.
const TDateTime SSaidaTransferida = TDateTime::fromQDateTime(QDateTime(QDate(2030, 6, 10), QTime(12, 0)));

// Gives the moment the stated minutes after the departure: Minutos(-59) is 11:01 and Minutos(31)
// is 12:31 on the same day. The cast comes before the multiplication, so the seconds are computed
// in 64 bits.
TDateTime Minutos(int m)
{
    return TDateTime::fromQDateTime(SSaidaTransferida.toQDateTime().addSecs(qint64(m) * 60));
}

// The key as the user entered it. Refusals quote it unchanged, which is why the expected texts
// show the number with its zeros, "0000000123".
const TChavePassagem SDigitada{QStringLiteral("09911"), QStringLiteral("BPR"), QStringLiteral("1"),
                               QStringLiteral("0000000123")};

class TransferenciaTeste : public DialogosTeste {
protected:
    // The checks with the clock at the minutes after (negative: before) the departure, their
    // question answered as told and recorded.
    TCargaTransferencia Carga(int MinutosDepois, bool Sim = true)
    {
        TCargaTransferencia c;
        const TDateTime agora = Minutos(MinutosDepois);
        // The text argument is ignored and the same instant is returned at each call, so all
        // checks of one object see one time. The value is captured by copy because the local
        // variable ends with Carga.
        c.Agora = [agora](const QString&) { return agora; };
        // The handler writes into this fixture's list, so the object returned must not outlive the
        // test. The answer is copied into it as well.
        c.Perguntar = [this, Sim](const QString& t) {
            perguntas << t;
            return Sim;
        };
        return c;
    }
    // Three outcomes have to be told apart: a ticket, an empty optional when the question is
    // answered with no, and an exception when the ticket is refused. With the default argument the
    // user has no special right. The key goes in twice, once through De and once as typed.
    std::optional<TPassagemCarregada> Carregar(TCargaTransferencia& c, bool AlterarPoltrona, TDireitosCarga d = {})
    {
        return c.Carregar(TChavePassagem::De(SDigitada.Codigo, SDigitada.Modelo, SDigitada.Serie, SDigitada.Bilhete),
                          SDigitada, AlterarPoltrona, d);
    }
    // Grows with each question asked. A test that loads several tickets must clear it before
    // counting again.
    QStringList perguntas;
};

TEST_F(TransferenciaTeste, ModelosDaPaginaDeParametros)
{
    const QString especial =
        QStringLiteral("Não é possível transferir essa passagem.\rPassagem do tipo BP-e, Voucher ou Contingência!");
    // An empty "erro" means the model passes all three checks.
    const struct {
        const char *modelo, *serie;
        std::optional<QString> erro;
    } casos[] = {
        {"BPR", "1", std::nullopt},
        {" turismo ", "1", QStringLiteral("Operação não disponível para esse tipo de modelo (viagem de turismo).")},
        {"RESERVA", "99999", QStringLiteral("Não é permitido transferir este tipo de reserva.")},
        {"RESERVA", "A", std::nullopt},
        {"BPE01", "1", especial},
        {"CONT", "1", especial},
        {"voucher", "1", especial},
    };
    for (const auto& c : casos) {
        // The models are given with mixed case and spaces on purpose: " turismo " and "voucher"
        // must be recognised as well, and "BPE01" shows that a longer name starting with BPE
        // counts. For RESERVA the series decides: 99999 is refused, "A" is not.
        const QString m = QString::fromLatin1(c.modelo), s = QString::fromLatin1(c.serie);
        // The three checks run in one call, so the first that throws gives the message and the
        // later ones are not reached.
        EXPECT_EQ(Erro([&] {
                      TCargaTransferencia::VerificarModelo(m);
                      TCargaTransferencia::VerificarReserva(m, s);
                      TCargaTransferencia::VerificarModeloEspecial(m);
                  }),
                  c.erro)
            << c.modelo << "/" << c.serie;
    }
}

TEST_F(TransferenciaTeste, PrimeiraPassagemContraDireitosEJanelas)
{
    // The shorter text is what a free ticket gets; a paid one gets the longer text built from it,
    // with the hint to rebook.
    const QString configurado =
        QStringLiteral("Não é permitido transferir uma passagem que tenha configurado o embarque.");
    const QString pdv = configurado + QStringLiteral("\r\r*** Use a remarcação de passagem no Tramela PDV.");
    const QString estadual = QStringLiteral(
        "Usuário sem permissão para desmarcar ou transferir passagem estadual após o horário do embarque.");
    // Most fields have defaults, so a row names only what makes it special. In these cases stop
    // 0903 makes the ticket intrastate and 0904 interstate.
    const struct Caso {
        const char* nome;
        TPassagem passagem;
        // The limits are tried from both sides. An intrastate ticket passes at 30 minutes after
        // the departure and is refused at 31. An interstate one passes at -61 and is refused at
        // -59, so its limit lies about an hour before the departure.
        int minutos; // now, after the departure
        bool alterarPoltrona = false;
        // A case with a right repeats a refused one with only that right added, which shows which
        // right lifts which refusal. The right for open tickets is different: the load goes on to
        // another refusal, because such a ticket has no marked trip.
        TDireitosCarga direitos = {};
        std::optional<QString> erro = std::nullopt;
        // The number of questions expected. It is checked for refused cases too, so a question
        // asked before a refusal would fail the case.
        int perguntas = 0;
        bool remarcada = false;
        // The two recent sales need it to set the hour of sale. At -5 the clock shows 11:55, so a
        // sale at 11:45 is ten minutes old and passes, while one at 11:35 is twenty minutes old
        // and gets the usual refusal.
        const char* depois = nullptr; // SQL run after the ticket's insert
    } casos[] = {
        {"intrastate on time", {.Desemb = "0903"}, 30},
        {"intrastate past its window", {.Desemb = "0903"}, 31, false, {}, estadual},
        {"intrastate past it with the right", {.Desemb = "0903"}, 31, false, {.EstadualAposEmbarque = true}},
        {"interstate before the configured boarding", {.Desemb = "0904"}, -61},
        {"interstate inside it", {.Desemb = "0904"}, -59, false, {}, pdv},
        {"a free ticket is told less",
         {.TipoBilh = "11", .Tarifa = "0", .Desemb = "0904"},
         -59,
         false,
         {},
         configurado},
        {"only the seat changes", {.Desemb = "0904"}, -59, true},
        {"with the right the question", {.Desemb = "0904"}, -59, false, {.LimiteTempoExcedido = true}, std::nullopt, 1},
        {"a free ticket with the right is not asked",
         {.TipoBilh = "11", .Tarifa = "0", .Desemb = "0904"},
         -59,
         false,
         {.LimiteTempoExcedido = true}},
        {"sold ten minutes ago",
         {.Desemb = "0904", .Venda = "'2030-06-10'"},
         -5,
         false,
         {},
         std::nullopt,
         0,
         false,
         "UPDATE RoDaz.MVDQA50 SET Hora = '11:45'"},
        {"sold twenty minutes ago",
         {.Desemb = "0904", .Venda = "'2030-06-10'"},
         -5,
         false,
         {},
         pdv,
         0,
         false,
         "UPDATE RoDaz.MVDQA50 SET Hora = '11:35'"},
        {"sold a year ago",
         {.Desemb = "0903", .Venda = "'2029-06-10'"},
         0,
         false,
         {},
         QStringLiteral("Transferência não permitida!\rA passagem 123 emitida em 10/06/2029 encontra-se vencida.\r"
                        "Validade de um ano.")},
        {"a day short of a year", {.Desemb = "0903", .Venda = "'2029-06-11'"}, 0},
        {"a year with the right", {.Desemb = "0903", .Venda = "'2029-06-10'"}, 0, false, {.Vencida = true}},
        {"not boarded",
         {.Poltrona = "NULL"},
         -120,
         false,
         {},
         QStringLiteral("A passagem 123 não pode ser transferida porque é uma passagem não embarcada.")},
        {"not boarded with the right", {.Poltrona = "NULL"}, -120, false, {.NaoEmbarcada = true}},
        {"open",
         {.Embarque = "NULL", .Poltrona = "NULL"},
         -120,
         false,
         {},
         QStringLiteral("A passagem 123 não pode ser transferida. \rUse a \"substituição de passagem\".")},
        {"open with the right",
         {.Embarque = "NULL", .Poltrona = "NULL"},
         -120,
         false,
         {.EmAberto = true},
         QStringLiteral("A passagem informada não está marcada.")},
        {"excess baggage",
         {.TipoBilh = "13"},
         -120,
         false,
         {},
         QStringLiteral("A passagem 123 não pode ser transferida porque é de excesso de bagagem.")},
        {"a linked gratuity",
         {.TipoBilh = "08", .Tarifa = "0"},
         -120,
         false,
         {},
         QStringLiteral("A passagem informada não pode ser transferida porque é uma gratuidade.\rPara realizar esta "
                        "operação transfira a passagem a qual ela foi vinculada.")},
        {"free military",
         {.TipoBilh = "16", .Tarifa = "0"},
         -120,
         false,
         {},
         QStringLiteral("A passagem informada não pode ser transferida porque é de transporte militar gratuito.")},
        {"rebooked",
         {},
         -120,
         false,
         {},
         QStringLiteral("Não é permitido transferir uma passagem que já tenha sido remarcada antes!\r\r*** Use a "
                        "remarcação de passagem no Tramela PDV."),
         0,
         true},
        {"rebooked, only the seat", {}, -120, true, {}, std::nullopt, 0, true},
        {"cancelled",
         {.SitBilh = "C"},
         -120,
         false,
         {},
         QStringLiteral("Passagem não encontrada ou indisponível no sistema.\rEmpresa: 09911\rModelo: BPR\rSérie: "
                        "1\rBilhete: 0000000123")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All cases use ticket 9921, so the former one must go first. A rebooking row left behind
        // would make the next case look rebooked as well.
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50"), QStringLiteral("DELETE FROM VendaRemarcacao")});
        // The table is constant; the copy receives the Id and the dates adjusted below.
        TPassagem p = c.passagem;
        p.Id = 9921;
        // A boarding time still at the helper's default depends on today's date, so it is replaced
        // by the fixed departure. A case that gives its own value, such as NULL for an open
        // ticket, keeps it. The test is on the SQL text itself: if the helper's default changes,
        // this text must change too.
        if (QLatin1String(p.Embarque) == QLatin1String("TIMESTAMPADD(MINUTE, 120, NOW())"))
            p.Embarque = "'2030-06-10 12:00:00'";
        // The default sale date gets the same treatment. Nine days before the departure is neither
        // expired nor just sold, so the sale date plays no part unless a case sets it.
        if (QLatin1String(p.Venda) == QLatin1String("CURDATE()"))
            p.Venda = "'2030-06-01'";
        Passagem(p);
        // The rebooking refers to the ticket by its Id, so it is added after the ticket.
        if (c.remarcada)
            exec({QStringLiteral("INSERT INTO VendaRemarcacao (Mvdqa50_Id) VALUES (9921)")});
        // Also after the insert, because the statements are updates and would find no row earlier.
        if (c.depois)
            exec({QString::fromLatin1(c.depois)});
        // Questions from the case before would otherwise be counted in this one.
        perguntas.clear();
        TCargaTransferencia carga = Carga(c.minutos);
        std::optional<TPassagemCarregada> r;
        // The result is assigned inside the lambda, so it stays empty when the load throws.
        EXPECT_EQ(Erro([&] { r = Carregar(carga, c.alterarPoltrona, c.direitos); }), c.erro);
        EXPECT_EQ(perguntas.size(), c.perguntas);
        // No exception is not enough for success: a question answered with no also ends without an
        // error, but with no ticket.
        if (!c.erro) {
            EXPECT_TRUE(r.has_value());
        }
    }
}

TEST_F(TransferenciaTeste, PerguntaComNaoTerminaEmSilencioEAsMarcasDaPassagem)
{
    // Type 11 with fare 0 is the free elderly ticket, bound for another state. Two hours before
    // the departure no window stops it.
    Passagem({.Id = 9921,
              .TipoBilh = "11",
              .Tarifa = "0",
              .Desemb = "0904",
              .Embarque = "'2030-06-10 12:00:00'",
              .Venda = "'2030-06-01'"});
    // Despite its name, this object would answer yes, since the second argument keeps its default.
    // The answer no comes with the second object below.
    TCargaTransferencia nao = Carga(-120);
    const std::optional<TPassagemCarregada> p = Carregar(nao, false);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Id, 9921);
    // The marks are derived when the ticket is loaded: free and elderly from its type and fare,
    // federal from a route that crosses a state border.
    EXPECT_TRUE(p->Gratuito && p->Idoso && p->Federal);
    EXPECT_FALSE(p->Jovem || p->Deficiente);
    // Four fields are joined into one text for a single comparison; the names are not on the
    // ticket given above, only the alighting code is.
    EXPECT_EQ(p->Embarque_Codigo + p->Embarque_Nome + p->Desembarque_Codigo + p->Desembarque_Nome,
              QStringLiteral("0902PONTA GROSSA0904JOINVILLE"));
    EXPECT_EQ(p->Poltrona, QStringLiteral("12"));

    // The ticket must become a paid one first, because a free ticket with the right is not asked.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET TipoBilh = '01', Tarifa = 100")});
    TCargaTransferencia c = Carga(-59, false);
    // The right turns the refusal into a question, and the answer no ends the load without an
    // exception.
    EXPECT_FALSE(Carregar(c, false, {.LimiteTempoExcedido = true}).has_value());
    // ASSERT guards the index below: with an empty list, reading the first question would be out
    // of range.
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas[0],
              QStringLiteral("Não é permitido transferir uma passagem que tenha configurado o embarque.\r*** Use a "
                             "remarcação de passagem no QBX Novo.\r\rDeseja mesmo assim continuar a realizar a "
                             "transferência da passagem\rsem a cobrança da taxa de remarcação?"));
}

TEST_F(TransferenciaTeste, VendaPendenteEReservaDeVoucher)
{
    Passagem({.Id = 9921});
    // The number is given without its zeros here, and the key built by De still finds the ticket
    // once the voucher row exists.
    const TChavePassagem chave =
        TChavePassagem::De(QStringLiteral("09911"), QStringLiteral("BPR"), QStringLiteral("1"), QStringLiteral("123"));
    // First without the extra rows: the same two calls must report nothing, so the later results
    // come from the inserts.
    EXPECT_EQ(Erro([&] { TCargaTransferencia::VerificarVendaPendente(SDigitada); }), std::nullopt);
    EXPECT_FALSE(TCargaTransferencia::ReservaVoucher(chave));
    // The sale is stored as not confirmed and reaches the ticket through its item; the voucher
    // reservation points to the same ticket directly.
    exec({QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (9931, 'Passagem', 0)"),
          QStringLiteral("INSERT INTO VendaItemECF (Venda_Id, MVDQA50_Id) VALUES (9931, 9921)"),
          QStringLiteral("INSERT INTO AlpPassagemReserva (ALPPassagem_Id, MVDQA50_Id) VALUES (1, 9921)")});
    EXPECT_EQ(Erro([&] { TCargaTransferencia::VerificarVendaPendente(SDigitada); }),
              QStringLiteral("O bilhete informado para trasnferência esta sendo usado em uma venda!\rFavor confirmar "
                             "a venda antes de transferir o bilhete informado!"));
    EXPECT_TRUE(TCargaTransferencia::ReservaVoucher(chave));
    // Written into the wizard by its opener, the refusal reaches the caller and nothing shows.
    EXPECT_EQ(Erro([] {
                  AbrirTransferenciaPassagem(QStringLiteral("09911"), QStringLiteral("BPR"), QStringLiteral("1"),
                                             QStringLiteral("123"));
              }),
              QStringLiteral("O bilhete informado para trasnferência esta sendo usado em uma venda!\rFavor confirmar "
                             "a venda antes de transferir o bilhete informado!"));
}

TEST_F(TransferenciaTeste, QuantasPoltronasOIntervaloDoImpressoDeixa)
{
    // The printed forms of this company, model and series run from 1 to 1000, and the counts below
    // are measured against that end.
    exec({QStringLiteral("INSERT INTO Produto (Id, Codigo, Descricao, Pessoa_Id_Empresa) VALUES (9961, 'P9961',"
                         " 'BILHETE BPR', 9911)"),
          QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (9962, 'BPR')"),
          QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (9963, '1')"),
          QStringLiteral("INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial,"
                         " NumeroFinal, Tipo, SubTipo) VALUES (9961, 9962, 9963, 1, 1000, 'Passagem', 'Normal')")});
    // Both ends count: forms 995 to 1000 are 1000 - 995 + 1 = 6.
    EXPECT_EQ(TCargaTransferencia::MaxMarcacao(SDigitada, 995, false), 6);
    // From 100 there are 901 forms left, but the answer stops at 10.
    EXPECT_EQ(TCargaTransferencia::MaxMarcacao(SDigitada, 100, false), 10);
    // With the last argument true the answer is 1, however many forms are left.
    EXPECT_EQ(TCargaTransferencia::MaxMarcacao(SDigitada, 100, true), 1);
    // Past the range's end: no bound at all.
    EXPECT_LE(TCargaTransferencia::MaxMarcacao(SDigitada, 1001, false), 0);
    // No range is registered for model XYZ. Only "zero or less" is checked, so a caller must not
    // rely on an exact number in this case.
    EXPECT_LE(TCargaTransferencia::MaxMarcacao(
                  {QStringLiteral("09911"), QStringLiteral("XYZ"), QStringLiteral("1"), QStringLiteral("5")}, 5, false),
              0);
}

TEST_F(TransferenciaTeste, PoltronasMarcadasEmOrdemComAsPassagensConsecutivas)
{
    // Three tickets with consecutive numbers, each with a former seat that differs from the new
    // ones, so an old seat in the result would be noticed.
    Passagem({.Id = 9950, .Bilhete = "0000000500", .Poltrona = "20"});
    Passagem({.Id = 9951, .Bilhete = "0000000501", .Poltrona = "21"});
    Passagem({.Id = 9952, .Bilhete = "0000000502", .Poltrona = "22"});
    // The names carry the ticket's last three digits, which shows in the result whose name goes
    // with which ticket.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET NomePass = CONCAT('PASSAGEIRO ', RIGHT(Bilhete, 3))")});
    // Pairs the markings with the tickets from number 500 on and writes each pair as Id, ticket,
    // new seat, semaphore and passenger. The markings are taken by value and moved on, so each
    // call gets its own list.
    const auto parear = [](std::vector<transferenciaPassagem::TMarcacaoNova> m) {
        QStringList r;
        for (const auto& p : TCargaTransferencia::Parear(SDigitada, 500, std::move(m)))
            r << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(p.Id)
                     .arg(p.Bilhete)
                     .arg(p.Poltrona)
                     .arg(p.Semaforo_Id)
                     .arg(p.Passageiro_Nome);
        return r.join(QLatin1Char('|'));
    };
    // The marks arrive as 12, 3, 7 and are paired in the order 3, 7, 12, by number and not as
    // text, where "12" would come first. The semaphore stays with its seat: 72 was given with seat
    // 3 and remains there, now beside ticket 500.
    EXPECT_EQ(
        parear({{12, 71}, {3, 72}, {7, 73}}),
        QStringLiteral("9950:500:3:72:PASSAGEIRO 500|9951:501:7:73:PASSAGEIRO 501|9952:502:12:71:PASSAGEIRO 502"));

    // A fourth seat needs a fourth ticket.
    EXPECT_EQ(Erro([&] {
                  // There is no ticket 503, so the whole pairing is refused, including the three
                  // seats that had a ticket; the message names the missing number.
                  parear({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
              }),
              QStringLiteral("Passagem não encontrada ou indisponível no sistema.\rEmpresa: 09911\rModelo: BPR\rSérie: "
                             "1\rBilhete: 0000000503"));
    // Only the third ticket changes its boarding stop, so the refusal depends on whether that
    // ticket takes part.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET CodEmb = '0903' WHERE Id = 9952")});
    EXPECT_EQ(Erro([&] {
                  parear({{1, 1}, {2, 2}, {3, 3}});
              }),
              QStringLiteral("Não é permitido transferir passagens com embarque x desembarque diferentes em uma mesma "
                             "operação."));
    EXPECT_EQ(Erro([&] { parear({{1, 1}, {2, 2}}); }), std::nullopt) << "the third ticket is not paired";
    // Ticket 501 loses its trip date. Unlike the changed third ticket, it belongs to a pairing of
    // two seats, so this one is refused.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET Viagem = NULL WHERE Id = 9951")});
    EXPECT_EQ(Erro([&] { parear({{1, 1}, {2, 2}}); }), QStringLiteral("A passagem informada não está marcada."));
}

TEST_F(TransferenciaTeste, CadaPoltronaMarcadaAntesDeSerSegura)
{
    // The values are minutes. A paid ticket may be up to 10 minutes late. Elderly and disabled
    // passengers have from 2880 minutes (48 hours) to 60 minutes before the departure, that is
    // from 08/06 12:00 to 10/06 11:00. For youths the window opens 1440 minutes (24 hours) before
    // and has no minimum.
    exec({QStringLiteral("INSERT INTO qbx.Parametro (Nome, Valor, Descricao) VALUES"
                         " ('MaxAtrasoConfirmarPassagem', '10', ''), ('MinAntConfPasIdosoDeficiente', '60', ''),"
                         " ('MaxAntConfPasIdosoDeficiente', '2880', ''), ('MinAntConfPasJovem', '0', ''),"
                         " ('MaxAntConfPasJovem', '1440', '')")});
    // A free disabled ticket already holds its seat on the departure.
    Passagem(
        {.Id = 9960, .Bilhete = "0000000900", .TipoBilh = "06", .Tarifa = "0", .Embarque = "'2030-06-10 12:00:00'"});
    // The first text is for a departure that keeps no seat of the passenger's kind, even if it
    // keeps some of another kind; the second is for seats that are kept but already taken.
    const QString nenhuma = QStringLiteral("Não existem poltronas especiais disponíveis para este horário.");
    const QString todas = QStringLiteral("Já foram marcadas todas poltronas especiais disponíveis para este horário.");
    // A marking that a paid ticket passes as it stands. It sets no special seats, so a case for a
    // gratuity has to add them, and its company and category equal those of the tickets below.
    const TMarcacaoTransferencia base{.Empresa = QStringLiteral("09911"),
                                      .Empresa_Codigo = QStringLiteral("09911"),
                                      .Categoria_Codigo = QStringLiteral("01"),
                                      .Linha_Codigo = QStringLiteral("09901"),
                                      .Sentido = QStringLiteral("Ida"),
                                      .DataHoraSaida = SSaidaTransferida,
                                      .DataHoraViagem = SSaidaTransferida,
                                      .DataHoraInicial = SSaidaTransferida,
                                      .Embarque_Codigo = QStringLiteral("0902"),
                                      .Agencia_Codigo = QStringLiteral("0901"),
                                      .PoltronasLivres = 10,
                                      .MarcacoesNovas = 0};
    // These four tickets are built by hand instead of loaded, so the marks for free and for the
    // kind of passenger must be set here; type and marks have to agree.
    const TPassagemCarregada pago{.TipoBilh = QStringLiteral("01"), .Categ = QStringLiteral("01")};
    const TPassagemCarregada idoso{
        .TipoBilh = QStringLiteral("11"), .Categ = QStringLiteral("01"), .Gratuito = true, .Idoso = true};
    const TPassagemCarregada jovem{
        .TipoBilh = QStringLiteral("10"), .Categ = QStringLiteral("01"), .Gratuito = true, .Jovem = true};
    const TPassagemCarregada deficiente{
        .TipoBilh = QStringLiteral("06"), .Categ = QStringLiteral("01"), .Gratuito = true, .Deficiente = true};
    const struct Caso {
        const char* nome;
        TPassagemCarregada passagem;
        // Changes a copy of the base marking, so a case states only its difference from it.
        std::function<void(TMarcacaoTransferencia&)> mudar;
        int minutos; // now, after the departure
        TDireitosCarga direitos = {};
        // Left empty, the marking must be accepted.
        std::optional<QString> erro = std::nullopt;
    } casos[] = {
        {"a paid ticket, no special seats", pago, [](auto&) {}, -120},
        {"elderly to a better category",
         idoso,
         [](auto& m) { m.Categoria_Codigo = QStringLiteral("03"); },
         -120,
         {},
         QStringLiteral("Categoria 03 não permitida para este tipo de operação.")},
        {"a paid ticket to a better category", pago, [](auto& m) { m.Categoria_Codigo = QStringLiteral("03"); }, -120},
        {"another company",
         pago,
         [](auto& m) { m.Empresa_Codigo = QStringLiteral("09912"); },
         -120,
         {},
         QStringLiteral("Não é permitido transferir passagem para empresa diferente do impresso.")},
        {"another company with the right",
         pago,
         [](auto& m) { m.Empresa_Codigo = QStringLiteral("09912"); },
         -120,
         {.EmpresaDiferente = true}},
        {"ten minutes late", pago, [](auto&) {}, 10},
        {"eleven minutes late",
         pago,
         [](auto&) {},
         11,
         {.EmpresaDiferente = true},
         QStringLiteral("Usuário sem permissão para marcar passagem com atraso.")},
        {"a gratuity without special seats", idoso, [](auto&) {}, -120, {}, nenhuma},
        {"disabled: none kept", deficiente, [](auto& m) { m.PoltronaEspecialIdoso = 2; }, -120, {}, nenhuma},
        {"disabled: the one kept is taken",
         deficiente,
         [](auto& m) { m.PoltronaEspecialDeficiente = 1; },
         -120,
         {},
         todas},
        {"disabled: a second one kept", deficiente, [](auto& m) { m.PoltronaEspecialDeficiente = 2; }, -120},
        {"disabled: the second taken by a new marking",
         deficiente,
         [](auto& m) {
             // Of the two kept seats, ticket 9960 holds one and a marking of this operation takes
             // the other, so nothing is left for the seat being marked.
             m.PoltronaEspecialDeficiente = 2;
             m.MarcacoesNovas = 1;
         },
         -120,
         {},
         todas},
        {"paid: only the kept seats free",
         pago,
         [](auto& m) {
             // Four seats are free and four are kept for special passengers, so a paid ticket must
             // not take one two hours before the departure.
             m.PoltronaEspecialIdoso = 2;
             m.PoltronaEspecialDeficiente = 2;
             m.PoltronasLivres = 4;
             m.MarcacoesNovas = 1;
         },
         -120,
         {},
         QStringLiteral("As poltronas livres para este horário estão disponíveis somente para poltronas especiais.")},
        {"paid: close to the start the kept seats are free", pago,
         [](auto& m) {
             // The same figures as the case above; only the clock differs. At 59 minutes the
             // 60-minute minimum for elderly and disabled passengers has passed, and the kept
             // seats are open to paid tickets.
             m.PoltronaEspecialIdoso = 2;
             m.PoltronaEspecialDeficiente = 2;
             m.PoltronasLivres = 4;
             m.MarcacoesNovas = 1;
         },
         -59},
        {"elderly inside its window", idoso, [](auto& m) { m.PoltronaEspecialIdoso = 2; }, -120},
        {"elderly too late",
         idoso,
         [](auto& m) { m.PoltronaEspecialIdoso = 2; },
         -59,
         {},
         QStringLiteral("Passagem gratuita!\r\rO atendimento a este tipo de passagem não está mais disponível.\r*** A "
                        "disponibilidade para este horário era até 10/06/2030 11:00:00.")},
        {"elderly too early",
         idoso,
         [](auto& m) { m.PoltronaEspecialIdoso = 2; },
         -2881,
         {},
         QStringLiteral("Passagem gratuita! Esta passagem só poderá ser transferida\rno período entre 08/06/2030 "
                        "12:00:00 até 10/06/2030 11:00:00.")},
        {"elderly too late with the right",
         idoso,
         [](auto& m) { m.PoltronaEspecialIdoso = 2; },
         -59,
         {.ForaPrazo = true}},
        {"youth with no minimum up to the start", jovem, [](auto& m) { m.PoltronaEspecialJovem = 1; }, -1},
        {"youth too early",
         jovem,
         [](auto& m) { m.PoltronaEspecialJovem = 1; },
         -1441,
         {},
         QStringLiteral("Passagem gratuita! Esta passagem só poderá ser transferida\rno período entre 09/06/2030 "
                        "12:00:00 até 09/06/2030 11:59:00.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh copy for each case, so the special seats set by one do not reach the next.
        TMarcacaoTransferencia m = base;
        c.mudar(m);
        TCargaTransferencia carga = Carga(c.minutos);
        // The marking is checked directly, without loading a ticket first. The clock matters here,
        // because the delay and the gratuities' windows are measured from it.
        EXPECT_EQ(Erro([&] { carga.VerificarMarcacao(c.passagem, m, c.direitos); }), c.erro);
    }

    // On confirmation the new markings count with the seats taken.
    TMarcacaoTransferencia m = base;
    // The seat held by 9960 plus one new marking fill both kept seats, and that is accepted.
    // VerificarMarcacao refuses the same figures in the table above because there one more seat is
    // about to be added.
    m.PoltronaEspecialDeficiente = 2;
    m.MarcacoesNovas = 1;
    EXPECT_EQ(Erro([&] { TCargaTransferencia::VerificarQuota(deficiente, m); }), std::nullopt);
    // Now 1 held + 2 new = 3, more than the two seats kept.
    m.MarcacoesNovas = 2;
    EXPECT_EQ(Erro([&] { TCargaTransferencia::VerificarQuota(deficiente, m); }), todas);
    // The same marking with a paid ticket passes: the quota applies to gratuities only.
    EXPECT_EQ(Erro([&] { TCargaTransferencia::VerificarQuota(pago, m); }), std::nullopt);
}

TEST_F(TransferenciaTeste, QuandoATarifaMinimaSeAplica)
{
    // The list is split at the commas, and spaces and case do not matter: "cort2" in the table
    // matches its second entry.
    exec({QStringLiteral("INSERT INTO qbx.Parametro (Nome, Valor, Descricao) VALUES"
                         " ('ModeloPassagemCortesia', 'CORTESIA, CORT2', '')")});
    using transferenciaPassagem::TTransferenciaPassagem;
    // The last three fields are whether the trip is intrastate in RO, whether the user has the
    // right, and the answer expected. Outside RO an equal category, 03 to 03, is enough for the
    // minimum fare. In RO the order of categories is not that of their numbers: 07 to 03 counts as
    // better, while 01 to 02 does not. "CORT" begins both listed models but is not one of them, so
    // it does not apply.
    const struct {
        const char *tipo, *modelo, *categoria, *nova;
        bool ro, direito, aplica;
    } casos[] = {
        {"01", "BPR", "03", "03", false, false, true},
        {"01", "BPR", "03", "03", false, true, false}, // the right skips it
        {"06", "BPR", "03", "03", false, false, false},
        {"06", " conexao", "03", "03", false, false, true},
        {"14", "cort2", "03", "03", false, false, true}, // a courtesy model of the list
        {"13", "CORT", "03", "03", false, false, false},
        {"11", "BPR", "03", "03", false, false, true},
        // Inside RO only a better category.
        {"01", "BPR", "01", "03", true, false, true},
        {"01", "BPR", "01", "02", true, false, false},
        {"01", "BPR", "06", "07", true, false, true},
        {"01", "BPR", "07", "03", true, false, true},
        {"01", "BPR", "07", "07", true, false, false},
        {"01", "BPR", "03", "03", true, false, false},
    };
    // The rule is a static function of these values alone, so no ticket or clock is needed; the
    // user's right is passed as TarifaMaior. Each row's values are printed on failure to tell the
    // cases apart.
    for (const auto& c : casos)
        EXPECT_EQ(TTransferenciaPassagem::AplicaTarifaMinima({.TipoBilh = QLatin1String(c.tipo),
                                                              .Modelo = QLatin1String(c.modelo),
                                                              .Categoria = QLatin1String(c.categoria),
                                                              .CategoriaNova = QLatin1String(c.nova),
                                                              .EstadualRO = c.ro,
                                                              .TarifaMaior = c.direito}),
                  c.aplica)
            << c.tipo << " " << c.modelo << " " << c.categoria << ">" << c.nova << " ro " << c.ro;
}

} // namespace
} // namespace dialogosTeste
