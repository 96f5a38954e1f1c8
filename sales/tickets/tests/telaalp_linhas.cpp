// The voucher's lines on the database: the open line priced by the fare search and written with its
// rows in one transaction (and nothing of it after a failure half-way), the departure's checks, the
// reserved seats made lines inside the reservation's save and the line they replace, the limit
// discount to cents, and the line's delete with its refusals and audit rows.

#include "telaalp_linhas_apoio.h"

#include "AgenciaAlp.h"

namespace telaAlpTeste {
namespace telaalpLinhas {

using namespace linhasAlp;

// ---- The open line

TEST_F(LinhasAlpTest, AnOpenLineStoresTheSearchedFareWithItsRowsAndTheElderlyOneTheRealFareAlone)
{
    // The rule takes 10 % of the full fare: 57.35 gives 5.735, stored as 5.74. The discount goes
    // to a row of its own, so the line's Tarifa stays at 57.35.
    regra("Efetivo", "10");
    struct Caso {
        bool idoso;
        // Expected text of linhaGravada: quantity, origin and destination stops, trip, fare,
        // insurance and boarding fee. "2|1|2|1|57.35|3.20|7.70" is two tickets from stop 1 to stop
        // 2 on trip 1.
        const char* linha;
        const char* descontos;
    } casos[] = {
        {false, "2|1|2|1|57.35|3.20|7.70", "Efetivo/Cheia/5.74"},
        // The elderly-partial voucher keeps the reference fare and no discount rows.
        {true, "2|1|2|1|60.00|3.20|7.70", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idoso);
        // Each case gets a voucher of its own, and the rows are read by the new line's id, so the
        // lines of the first case can't satisfy the second.
        const int alpId = alp({{QStringLiteral("Idoso"), c.idoso ? QStringLiteral("1") : QStringLiteral("0")}});
        const int id = CriarLinhaAberta(dm.Connection, alpId, 2, partida(), QStringLiteral("01"));
        EXPECT_EQ(linhaGravada(id), QString::fromLatin1(c.linha));
        EXPECT_EQ(recurso(id), QStringLiteral("1/2"));
        EXPECT_EQ(descontos(id), QString::fromLatin1(c.descontos));
        // The add-ons are the two that SetUp adds to the fare's validity. They don't depend on the
        // elderly flag, so both cases expect the same text.
        EXPECT_EQ(adicionais(id), QStringLiteral("1/6.25|2/1.50"));
    }
    // The line's fields audited as the lines dataset audits them.
    EXPECT_TRUE(auditoria().startsWith(QStringLiteral("Inclusao/AlpPassagem/")));
    // The audit writes amounts with a decimal comma, while linhaGravada reads them from the
    // database with a point.
    EXPECT_TRUE(auditoria().contains(QStringLiteral("/Tarifa/57,35")));
}

// Each departure is partida() with one thing changed, so a refusal can be traced to that change.
// The one of another company also repeats the existing line's stops, and getting the company
// message for it shows that this check comes before the one for a repeated itinerary.
TEST_F(LinhasAlpTest, TheDeparturesChecksRefuseInTheirOrder)
{
    const int alpId = alp();
    const int existente = linha(alpId, {{QStringLiteral("Seccionamento_Id_Origem"), QStringLiteral("1")},
                                        {QStringLiteral("Seccionamento_Id_Destino"), QStringLiteral("2")}});
    linhasAlp::TPartidaLinha outraEmpresa = partida();
    outraEmpresa.Empresa_Nome = QStringLiteral("Outra");
    linhasAlp::TPartidaLinha repetida = partida();
    repetida.Embarque_Codigo = QStringLiteral("0004"); // whatever its boarding stops
    linhasAlp::TPartidaLinha semViagem = partida();
    // Trip 1 leaves at 8:30 in the fixture. Only the time is moved here and the trip id stays 1,
    // so the id alone must not be enough to accept the departure.
    semViagem.DataHoraSaida = TDateTime::fromDateTime(2031, 3, 10, 9, 45);
    linhasAlp::TPartidaLinha outroTrecho = partida();
    // Destination and landing move together, so both pairs read 0001-0004. The expected message
    // accepts that ride only when it is sold as 0001-0002, with 0004 kept as the landing stop.
    outroTrecho.Destino_Codigo = outroTrecho.Desembarque_Codigo = QStringLiteral("0004");

    EXPECT_EQ(erroDe([&] { VerificarPartidaLinha(dm.Connection, alpId, existente, outraEmpresa); }),
              SMultiEmpresa + QStringLiteral("Teste"));
    EXPECT_EQ(erroDe([&] { VerificarPartidaLinha(dm.Connection, alpId, existente, repetida); }), SItinerarioExiste);
    // The wording belongs to the schedule's own checks, so the test asks only for some message
    // other than the repeated itinerary's.
    const QString horario = erroDe([&] { VerificarPartidaLinha(dm.Connection, alpId, 0, semViagem); });
    EXPECT_FALSE(horario.isEmpty()) << "the schedule's sale checks";
    EXPECT_NE(horario, SItinerarioExiste);
    // The line's resource sells 0001-0004 only as 0001-0002.
    EXPECT_EQ(erroDe([&] { VerificarPartidaLinha(dm.Connection, alpId, existente, outroTrecho); }),
              QStringLiteral("Informe 0001 x 0002 para origem x destino e\r0001 x 0004 para embarque x desembarque."));
    // With the former line gone the unchanged departure passes, which shows that the refusals
    // above came from the changes and from that line, not from the departure itself.
    KyExecSQL(dm.Connection, QStringLiteral("DELETE FROM AlpPassagem WHERE Id = :Id"), {{"Id", existente}});
    EXPECT_EQ(erroDe([&] { VerificarPartidaLinha(dm.Connection, alpId, 0, partida()); }), QString());
}

TEST_F(LinhasAlpTest, ARefundedOrConfirmedVoucherTakesNoLineWhateverTheRights)
{
    direito("actTelevendaFazerReserva", true); // skips the shared guard, not these tests
    const int confirmada = alp({{QStringLiteral("Confirmada"), QStringLiteral("1")}});
    const int devolvida = alp();
    // A refund is a row in AlpDevolucao that points to the voucher. The voucher's own row is left
    // as alp() made it.
    exec({QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataOperacao) VALUES (%1, CURRENT_DATE)").arg(devolvida)});
    EXPECT_EQ(erroDe([&] { CriarLinhaAberta(dm.Connection, confirmada, 1, partida(), QStringLiteral("01")); }),
              SConfirmado);
    EXPECT_EQ(erroDe([&] { CriarLinhaAberta(dm.Connection, devolvida, 1, partida(), QStringLiteral("01")); }),
              SDevolvido);
    // An id of 0 matches no voucher and must give the message for a missing record, not go on to
    // price a line.
    EXPECT_EQ(erroDe([&] { CriarLinhaAberta(dm.Connection, 0, 1, partida(), QStringLiteral("01")); }),
              alpModelo::SNenhumRegistro);
    linhasAlp::TPartidaLinha conexao = partida();
    conexao.Conexao_Id = 5;
    // A fresh voucher is used, so the connection id is the only reason left to refuse.
    EXPECT_EQ(erroDe([&] { CriarLinhaAberta(dm.Connection, alp(), 1, conexao, QStringLiteral("01")); }),
              SConexaoAberta);
    // Without the right to add lines nothing is written, silently.
    direito("actIncluirItinerarioALP", false);
    EXPECT_EQ(erroDe([&] { CriarLinhaAberta(dm.Connection, alp(), 1, partida(), QStringLiteral("01")); }),
              QStringLiteral("<abort>"));
    // The table is counted as a whole, so this covers every refused attempt of the test and not
    // just the last one.
    EXPECT_EQ(contar("AlpPassagem"), 0);
}

TEST_F(LinhasAlpTest, AFailureHalfWayThroughALineLeavesNoPartOfIt)
{
    // The rule makes the line produce a discount row. Without it the zero count of
    // AlpPassagemDesconto below would hold even if nothing were rolled back.
    regra("Efetivo", "10");
    // The trigger makes the insert of an add-on fail inside the database, after pricing has
    // succeeded. TearDown drops it as well, so a test that stops early doesn't leave it behind for
    // the next ones.
    exec({QStringLiteral("CREATE OR REPLACE TRIGGER TR_TesteLinhaAlp BEFORE INSERT ON AlpPassagemAdicional FOR EACH ROW"
                         " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'")});
    const int alpId = alp();
    EXPECT_TRUE(erroDe([&] {
                    CriarLinhaAberta(dm.Connection, alpId, 1, partida(), QStringLiteral("01"));
                }).contains(QStringLiteral("falha de teste")));
    for (const char* t : {"AlpPassagem", "AlpPassagemRecurso", "AlpPassagemDesconto", "AlpPassagemAdicional"})
        EXPECT_EQ(contar(t), 0) << t;
    // The audit must be empty too: an entry that outlived the rollback would tell of a line that
    // doesn't exist.
    EXPECT_EQ(auditoria(), QString());
    exec({QStringLiteral("DROP TRIGGER TR_TesteLinhaAlp")});
    // The same call on the same voucher and connection now works, so the trigger was the only
    // obstacle and the failed attempt left no open transaction in the way.
    EXPECT_GT(CriarLinhaAberta(dm.Connection, alpId, 1, partida(), QStringLiteral("01")), 0);
}

// CategoriasPartida picks between three sources. A list of several categories wins over the seat
// map's category, a list of one gives way to it, and with no seat map category the departure's own
// remains.
TEST_F(LinhasAlpTest, TheCategoriesOfADepartureAreItsListOrTheSeatMapsOrItsOwn)
{
    linhasAlp::TPartidaLinha p = partida();
    // The entries are split at the comma and trimmed: "01, 02" must give "02" and not " 02".
    p.CategoriaZVD_Lista = QStringLiteral("01, 02");
    EXPECT_EQ(CategoriasPartida(p, QStringLiteral("02")), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    p.CategoriaZVD_Lista = QStringLiteral("01");
    EXPECT_EQ(CategoriasPartida(p, QStringLiteral("02")), QStringList{QStringLiteral("02")});
    EXPECT_EQ(CategoriasPartida(p, QString()), QStringList{QStringLiteral("01")});

    // The choice's table: one row per category with its fare parts.
    TKyClientDataSet tabela;
    // The table is handed over without fields, and PreencherCategorias both defines and fills it.
    PreencherCategorias(tabela, alpModelo::LerAlp(dm.Connection, alp()), p, {QStringLiteral("01")});
    ASSERT_EQ(tabela.RecordCount(), 1);
    EXPECT_EQ(tabela.FieldByName("TipoVeiculo").AsString(), QStringLiteral("01 CONV"));
    EXPECT_EQ(tabela.FieldByName("Tarifa").AsCurrency(), reais("57.35"));
    EXPECT_EQ(tabela.FieldByName("Total").AsCurrency(), tabela.FieldByName("SubTotal").AsCurrency());
    // The fixed parts add up to 57.35 + 3.20 + 7.70 = 68.25. Pedagio and Balsa are read back from
    // the row, so the sum is checked whatever they are.
    EXPECT_EQ(tabela.FieldByName("SubTotal").AsCurrency(), reais("57.35") + reais("3.20") + reais("7.70")
                                                               + tabela.FieldByName("Pedagio").AsCurrency()
                                                               + tabela.FieldByName("Balsa").AsCurrency());
}

// ---- Reserved seats

TEST_F(LinhasAlpTest, ReservedSeatsBecomeLinesOfOneTicketInsideTheReservationsSave)
{
    regra("Efetivo", "10");
    struct Caso {
        bool idoso;
        // Quantity is 1 because each seat becomes a line of its own. In the elderly case half of
        // 57.35 is 28.675, held as 28.68, whereas an open line of such a voucher stores the
        // reference fare of 60.00.
        const char* linha;
        const char* descontos;
    } casos[] = {
        {false, "1|1|2|1|57.35|3.20|7.70", "Efetivo/Cheia/5.74"},
        // Half the fare as the reservation stores it, no effective discount.
        {true, "1|1|2|1|28.68|3.20|7.70", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idoso);
        // Both cases reserve seats 3 and 4 of the same trip, so what the first one left in these
        // tables has to go before the seats can be taken again.
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA90"), QStringLiteral("DELETE FROM RoDaz.MVDQA50")});
        // The dataset belongs to the fixture and outlives the pass. Its two rows would otherwise
        // be saved again with the next two and give four lines.
        reservas.EmptyDataSet();
        const int alpId = alp({{QStringLiteral("Idoso"), c.idoso ? QStringLiteral("1") : QStringLiteral("0")}});
        reservar(3);
        reservar(4);
        TReservaLinhasAlp linhas(alpId);
        // vincular keeps a reference to linhas, which must therefore live until the save returns.
        // The elderly flag goes in twice, on the voucher's row and in the reservation's state, and
        // the two have to agree.
        ASSERT_EQ(gravarReservas(alpId, c.idoso, vincular(linhas)), QString());
        // The sizes are asserted, not just expected, because the loop below indexes both lists.
        ASSERT_EQ(linhas.Linhas().size(), 2);
        ASSERT_EQ(gravadas.Reservas.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const int id = linhas.Linhas()[i];
            EXPECT_EQ(linhaGravada(id), QString::fromLatin1(c.linha));
            EXPECT_EQ(recurso(id), QStringLiteral("1/2"));
            EXPECT_EQ(descontos(id), QString::fromLatin1(c.descontos));
            EXPECT_EQ(adicionais(id), QStringLiteral("1/6.25|2/1.50"));
            // Line i must point to reservation i: the two lists follow the same order of saving,
            // and a swapped link would tie a line to the other seat.
            EXPECT_EQ(lista(QStringLiteral("SELECT MVDQA50_Id FROM AlpPassagemReserva WHERE AlpPassagem_Id = :Id"),
                            {{"Id", id}}),
                      QString::number(gravadas.Reservas[std::size_t(i)].Id));
        }
        const TLinhaAlp l = LerLinha(dm.Connection, linhas.Linhas()[0]);
        // The count is per line: the voucher has two reserved seats, but each line is linked to
        // one.
        EXPECT_EQ(l.ReservasVivas, 1);
        EXPECT_EQ(l.CategoriaReserva, QStringLiteral("01"));
    }
}

// The callback writes its line first and raises afterwards. At the second seat both lines are
// therefore already written when the error comes, and the rollback has real rows to undo.
TEST_F(LinhasAlpTest, AFailedReservationSaveLeavesNeitherItsReservationsNorTheirLines)
{
    const int alpId = alp();
    reservar(3);
    reservar(4);
    TReservaLinhasAlp linhas(alpId);
    int chamadas = 0;
    EXPECT_EQ(gravarReservas(alpId, false,
                             [&](int id, int viagem, const QString& e, const QString& d) {
                                 linhas.Gravar(id, viagem, e, d);
                                 if (++chamadas == 2)
                                     RaiseError(QStringLiteral("recusa"));
                             }),
              QStringLiteral("recusa"));
    for (const char* t : {"AlpPassagem", "AlpPassagemReserva", "AlpPassagemRecurso", "RoDaz.MVDQA50"})
        EXPECT_EQ(contar(t), 0) << t;
    // Saved again, the lines are those of the second save only.
    ASSERT_EQ(gravarReservas(alpId, false, vincular(linhas)), QString());
    // The same object was handed two lines during the failed save. Ids kept from then would make
    // four here, two of them of lines that were rolled back.
    EXPECT_EQ(linhas.Linhas().size(), 2);
    EXPECT_EQ(contar("AlpPassagem"), 2);
}

TEST_F(LinhasAlpTest, MoreReservationsReplaceTheFormerLineInTheSaveItselfOrNotAtAll)
{
    const int alpId = alp({{QStringLiteral("Tipo"), QStringLiteral("'Televenda'")}});
    // The former line is one row for three tickets. It is given rows in its dependent tables, so
    // the test can tell what is kept, carried over or removed.
    const int antiga = linha(alpId, {{QStringLiteral("Quantidade"), QStringLiteral("3")},
                                     {QStringLiteral("Tarifa"), QStringLiteral("57.35")}});
    desconto(antiga, "Recurso", "2.00");
    adicional(antiga, "6.25");
    exec({QStringLiteral("INSERT INTO AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque,"
                         " Seccionamento_Id_Desembarque) VALUES (%1, 1, 2)")
              .arg(antiga),
          QStringLiteral("INSERT INTO AlpPassagemPassageiro (ALPPassagem_Id, Nome) VALUES (%1, 'JOAO')").arg(antiga),
          QStringLiteral("INSERT INTO AlpPassagemCheckin (AlpPassagem_Id, DataHoraCheckIn, Status) VALUES"
                         " (%1, '2031-03-01 10:00:00', 1), (%1, '2031-03-02 11:00:00', 0)")
              .arg(antiga),
          QStringLiteral("INSERT INTO AlpPassagemBPe (ALPPassagem_Id, BPeEmitirAutorizacao) VALUES (%1, 0)")
              .arg(antiga)});
    reservar(3);
    reservar(4);
    // The second argument names the line to be replaced; the other tests leave it out and only add
    // lines.
    TReservaLinhasAlp linhas(alpId, antiga);

    // A failure at the second seat keeps the former line with all it had.
    int chamadas = 0;
    // The replacement has to share the reservation's transaction. If the former line were removed
    // in one of its own, this failure would leave the voucher with neither the old line nor the
    // new ones.
    EXPECT_EQ(gravarReservas(alpId, false,
                             [&](int id, int viagem, const QString& e, const QString& d) {
                                 linhas.Gravar(id, viagem, e, d);
                                 if (++chamadas == 2)
                                     RaiseError(QStringLiteral("recusa"));
                             }),
              QStringLiteral("recusa"));
    EXPECT_EQ(lista(QStringLiteral("SELECT Id FROM AlpPassagem")), QString::number(antiga));
    for (const char* t : {"AlpPassagemRecurso", "AlpPassagemDesconto", "AlpPassagemAdicional", "AlpPassagemPassageiro",
                          "AlpPassagemBPe"})
        EXPECT_EQ(contar(t), 1) << t;
    EXPECT_EQ(contar("AlpPassagemCheckin"), 2);
    // No deletion may be audited for a replacement that was undone.
    EXPECT_EQ(auditoria(), QString());

    // The object is used again after the failure, so it must still know that the former line is to
    // be replaced.
    ASSERT_EQ(gravarReservas(alpId, false, vincular(linhas)), QString());
    ASSERT_EQ(linhas.Linhas().size(), 2);
    const QString primeira = QString::number(linhas.Linhas()[0]);
    const QString ultima = QString::number(linhas.Linhas()[1]);
    EXPECT_EQ(lista(QStringLiteral("SELECT Id FROM AlpPassagem ORDER BY Id")), primeira + QLatin1Char('|') + ultima);
    // The open check-in and the BP-e row are carried to the newest line; the rest is gone.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('/', AlpPassagem_Id, DataHoraCheckIn, Status) FROM"
                                   " AlpPassagemCheckin")),
              ultima + QStringLiteral("/2031-03-02 11:00:00/0"));
    EXPECT_EQ(lista(QStringLiteral("SELECT ALPPassagem_Id FROM AlpPassagemBPe")), ultima);
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM AlpPassagemPassageiro WHERE ALPPassagem_Id = %1").arg(antiga)), 0);
    // The two rows are those of the new lines, one for each; a third would be the former line's.
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM AlpPassagemRecurso")), QStringLiteral("2"));
    // Each deletion with its audit rows, the line last.
    const QString a = QStringLiteral("Exclusão/ALP/%1/").arg(alpId);
    const QString auditado = auditoria();
    // The check-in and the BP-e row are listed although they live on with the newest line: the
    // audit records them as deleted from the former one.
    for (const char* t : {"AlpPassagemCheckin.Id", "AlpPassagemBPe.Id", "AlpPassagemPassageiro.Id",
                          "AlpPassagemRecurso.Id", "AlpPassagemDesconto.Id", "AlpPassagemAdicional.Id"})
        EXPECT_TRUE(auditado.contains(a + QLatin1String(t))) << t;
    EXPECT_TRUE(auditado.contains(a + QStringLiteral("AlpPassagem.Id/") + QString::number(antiga)));
    // Both check-ins are counted, the one with status 1 that was dropped and the one with status 0
    // that was carried over.
    EXPECT_EQ(auditado.count(a + QStringLiteral("AlpPassagemCheckin.Id")), 2);
}

// ---- The limit discount

TEST_F(LinhasAlpTest, TheLimitDiscountIsToCentsAndAcceptedUpToTheRulesValue)
{
    EXPECT_EQ(agenciaAlp::PercentualEmCentavos(reais("57.35"), reais("10")), reais("5.74")); // 5.735
    EXPECT_EQ(agenciaAlp::PercentualEmCentavos(reais("0.05"), reais("50")), reais("0.03"));  // 0.025
    EXPECT_EQ(agenciaAlp::PercentualEmCentavos(reais("100.00"), reais("12.3456")), reais("12.35"));
    // Halves go away from zero on both sides: -0.025 becomes -0.03. Adding half a cent and
    // rounding down would give -0.02 here while still passing the positive cases.
    EXPECT_EQ(agenciaAlp::PercentualEmCentavos(reais("-0.05"), reais("50")), reais("-0.03"));

    const int alpId = alp();
    TConsultaLimite c;
    c.Alp_Id = alpId;
    c.Viagem_Id = 1;
    c.Tarifa = reais("57.35");
    c.Origem_Codigo = c.Embarque_Codigo = QStringLiteral("0001");
    c.Destino_Codigo = c.Desembarque_Codigo = QStringLiteral("0002");
    // This is exactly what a 10 % rule would allow, yet it is refused first because no limit rule
    // exists. That case has a message of its own, apart from the one for a limit exceeded.
    c.Valor = reais("5.74");
    TLimiteLinha r = VerificarDescontoLimite(dm.Connection, c);
    EXPECT_EQ(r.Recusa, SSemRegraLimite);
    EXPECT_EQ(r.Valor, Currency());

    regra("Limite", "10");
    struct Caso {
        const char* pedido;
        const char* valor;
        const QString recusa;
    } casos[] = {
        {"5.74", "5.74", QString()},
        {"5.744", "5.74", QString()}, // compared to cents
        {"5.745", "0", SLimiteExcedido},
        {"5.75", "0", SLimiteExcedido},
    };
    // The limit is 10 % of 57.35, rounded to 5.74, and the request is rounded the same way before
    // the comparison. 5.744 becomes 5.74 and passes, while 5.745 becomes 5.75 and is refused with
    // a value of zero.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.pedido);
        c.Valor = reais(k.pedido);
        r = VerificarDescontoLimite(dm.Connection, c);
        EXPECT_EQ(r.Valor, reais(k.valor));
        EXPECT_EQ(r.Recusa, k.recusa);
        // The fare type comes from the rule that was found, so it is filled in on a refusal too.
        EXPECT_EQ(r.TipoTarifa, QStringLiteral("Cheia"));
    }

    const int id = linha(alpId);
    GravarDescontoLimite(dm.Connection, id, reais("5.74"), QStringLiteral("Cheia"));
    // A line holds one limit discount: writing again replaces both the amount and the fare type. A
    // second row would show in descontos after a "|".
    GravarDescontoLimite(dm.Connection, id, reais("4.10"), QStringLiteral("Líquida"));
    EXPECT_EQ(descontos(id), QStringLiteral("Limite/Líquida/4.10"));
    // An amount of zero removes the row and doesn't store a discount of 0.00.
    GravarDescontoLimite(dm.Connection, id, Currency(), QString());
    EXPECT_EQ(descontos(id), QString());
}

// ---- Deleting a line

TEST_F(LinhasAlpTest, ALinesDeleteRefusesWhatMustStay)
{
    struct Caso {
        const char* nome;
        // Puts a single obstacle in the way of a line that could otherwise be deleted. It receives
        // the voucher and the line, since some obstacles sit on the voucher itself.
        std::function<void(int alpId, int linhaId)> preparar;
        QString recusa;
    } casos[] = {
        {"web credit",
         [this](int, int l) {
             exec({QStringLiteral("INSERT INTO PessoaCredito (AlpPassagem_Id, Valor) VALUES (%1, 10)").arg(l)});
         },
         SCreditoAlterar},
        {"check-in",
         [this](int, int l) {
             exec({QStringLiteral("INSERT INTO AlpPassagemCheckin (AlpPassagem_Id, Status) VALUES (%1, 1)").arg(l)});
         },
         SCheckin},
        {"live reservation",
         [this](int, int l) {
             // The ticket is live because its SitBilh isn't 'C'. The same link to a cancelled
             // ticket doesn't stop the delete, as the next test shows.
             exec({bilhete(901, 3, "0001", "0002", "RESERVA", "04"),
                   QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, 901)")
                       .arg(l)});
         },
         SCancelarReservaAntes},
        {"TotalBus",
         [this](int, int l) {
             exec({QStringLiteral("INSERT INTO ALPPassagemTotalBus (ALPPassagem_Id) VALUES (%1)").arg(l)});
         },
         STotalBus},
        {"issued BP-e",
         [this](int, int l) {
             // The flag decides, not the row: with BPeEmitirAutorizacao at 0 the row is simply
             // deleted along with the line.
             exec({QStringLiteral("INSERT INTO AlpPassagemBPe (ALPPassagem_Id, BPeEmitirAutorizacao) VALUES (%1, 1)")
                       .arg(l)});
         },
         SBPeEmitido},
        {"confirmed",
         [this](int a, int) { exec({QStringLiteral("UPDATE Alp SET Confirmada = 1 WHERE Id = %1").arg(a)}); },
         alpModelo::SConfirmada},
        {"requisitioned",
         [this](int a, int) { exec({QStringLiteral("UPDATE Alp SET Tipo = 'Requisitada' WHERE Id = %1").arg(a)}); },
         alpModelo::SRequisitada},
        {"without the right", [this](int, int) { direito("actExcluirItinerarioALP", false); },
         QStringLiteral("<abort>")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Granted anew in each pass, so a case added after the one that withdraws the right would
        // still reach its own refusal.
        direito("actExcluirItinerarioALP", true);
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50")});
        // A new voucher is needed for each case, because some of them change the voucher and would
        // make the following ones fail for the wrong reason.
        const int alpId = alp();
        const int id = linha(alpId);
        c.preparar(alpId, id);
        EXPECT_EQ(erroDe([&] { ExcluirLinhaAlp(dm.Connection, id); }), c.recusa);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM AlpPassagem WHERE Id = %1").arg(id)), 1);
    }
    // Read once after the loop: none of the refused deletes may leave an audit entry.
    EXPECT_EQ(auditoria(), QString());
}

TEST_F(LinhasAlpTest, ALinesDeleteTakesItsRowsAndCancelledReservationsWithTheirAuditRows)
{
    const int alpId = alp();
    const int id = linha(alpId);
    desconto(id, "Limite", "1.00");
    adicional(id, "6.25");
    // The order of the statements matters: the UPDATE has no condition and cancels the tickets
    // present, so it has to come after both were inserted.
    exec({QStringLiteral("INSERT INTO AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque,"
                         " Seccionamento_Id_Desembarque) VALUES (%1, 1, 2)")
              .arg(id),
          QStringLiteral("INSERT INTO AlpPassagemPassageiro (ALPPassagem_Id, Nome) VALUES (%1, 'JOAO')").arg(id),
          QStringLiteral("INSERT INTO AlpPassagemBPe (ALPPassagem_Id, BPeEmitirAutorizacao) VALUES (%1, 0)").arg(id),
          bilhete(901, 3, "0001", "0002", "RESERVA", "04"), bilhete(902, 4, "0001", "0002", "RESERVA", "04"),
          QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C'"),
          QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, 901), (%1, 902)")
              .arg(id)});
    // A second line on the same voucher shows that the delete is confined to one line and doesn't
    // reach its siblings.
    const int outra = linha(alpId);
    // The user is asked about the reservations linked to it, then it goes.
    EXPECT_TRUE(VerificarExclusaoLinha(dm.Connection, id));
    // True means that the user has to be asked first. A line with no linked reservation can go
    // without the question.
    EXPECT_FALSE(VerificarExclusaoLinha(dm.Connection, outra));
    ExcluirLinhaAlp(dm.Connection, id);
    EXPECT_EQ(lista(QStringLiteral("SELECT Id FROM AlpPassagem")), QString::number(outra));
    for (const char* t : {"AlpPassagemRecurso", "AlpPassagemDesconto", "AlpPassagemAdicional", "AlpPassagemPassageiro",
                          "AlpPassagemBPe", "AlpPassagemReserva"})
        EXPECT_EQ(contar(t), 0) << t;
    EXPECT_EQ(contar("RoDaz.MVDQA50"), 2) << "the cancelled reservations themselves stay";
    const QString a = QStringLiteral("Exclusão/ALP/%1/").arg(alpId);
    EXPECT_EQ(auditoria().count(a + QStringLiteral("AlpPassagemReserva.Id")), 2);
    // The line's own entry closes the audit, after those of its dependent rows.
    EXPECT_TRUE(auditoria().endsWith(a + QStringLiteral("AlpPassagem.Id/") + QString::number(id)));
}

// Cancelling takes two steps around the reservation's own cancel: VerificarCancelamentoReserva may
// refuse beforehand, and ConcluirCancelamentoReserva removes the BP-e and check-in rows
// afterwards. Unlike the line's delete, the first step accepts a reservation that is still live.
TEST_F(LinhasAlpTest, AReservationsCancelKeepsTheLinesRowsUntilItIsDone)
{
    const int alpId = alp();
    const int id = linha(alpId);
    exec({bilhete(901, 3, "0001", "0002", "RESERVA", "04"),
          QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, 901)").arg(id),
          QStringLiteral("INSERT INTO AlpPassagemBPe (ALPPassagem_Id, BPeEmitirAutorizacao) VALUES (%1, 0)").arg(id),
          QStringLiteral("INSERT INTO AlpPassagemCheckin (AlpPassagem_Id, Status) VALUES (%1, 0)").arg(id)});
    EXPECT_FALSE(ReservaComDesconto(dm.Connection, 901));
    // The discount is found by the ticket's full key, with the number padded to ten digits: 901 is
    // stored as '0000000901'.
    exec({QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                         " ValorDesconto) VALUES (1, '00001', 'RESERVA', '1', '0000000901', 'Limite', 2)")});
    EXPECT_TRUE(ReservaComDesconto(dm.Connection, 901));
    EXPECT_EQ(erroDe([&] { VerificarCancelamentoReserva(dm.Connection, id); }), QString());
    ConcluirCancelamentoReserva(dm.Connection, id);
    // Counts can't be negative, so a sum of zero means that both tables are empty.
    EXPECT_EQ(contar("AlpPassagemBPe") + contar("AlpPassagemCheckin"), 0);
    EXPECT_TRUE(auditoria().contains(QStringLiteral("AlpPassagemBPe.Id")));
    // The same row with the flag at 1 now refuses the cancel, with the message that the line's
    // delete gives for an issued BP-e.
    exec({QStringLiteral("INSERT INTO AlpPassagemBPe (ALPPassagem_Id, BPeEmitirAutorizacao) VALUES (%1, 1)").arg(id)});
    EXPECT_EQ(erroDe([&] { VerificarCancelamentoReserva(dm.Connection, id); }), SBPeEmitido);
}

} // namespace telaalpLinhas
} // namespace telaAlpTeste
