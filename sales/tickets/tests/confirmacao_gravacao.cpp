// The write-out of the ticket confirmation on the departure of the sale-engine tests: the new
// ticket and the marking of a stored one, the live reservation replaced, the minimum fare, a
// cancel half-way, two workstations finishing one seat, and the contingency sale.

#include "confirmacao_gravacao_apoio.h"

#include "KyMessages.h"
#include "KyTarifaTS.h"
#include "SqlTransaction.h"
#include "KyTravas.h"

#include <future>
#include <thread>

namespace gravacaoTeste {
namespace {

// Only the opening of a history text is fixed here. The tests compare it with startsWith() and
// look for the variable lines that follow with contains() or endsWith(), so a changed heading or
// line break fails every test that reads a history.
const QString SHistoricoConfirmacaoInicio =
    QStringLiteral("Operação.....: Confirmação de passagem (Tramela ZoriDiruvi)\r\n");

// Two lines go through one gravar() call, and every table it touches is then read back with SQL.
// The lines differ in seat, form number, hold and authorised discount, so what is shared (one
// sale) can be told from what is written per ticket (item, plan, history, log).
TEST_F(GravacaoTest, ANewTicketIsWrittenWithItsSaleDiscountsHistoryAndLogsAndReplacesTheLiveReservation)
{
    // Seat 3 is reserved on the same stretch until 2031 (live); seat 4 by an expired reservation.
    passagem(
        QStringLiteral("Id, Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Saida, HorInic, Sentido, CodEmb, Desemb,"
                       " Viagem, HorPart, Poltrona, TipoBilh, SitBilh"),
        QStringLiteral("900, '00001', '00001', '   RESERVA', '99999', '0000005701', '00010', '2031-03-10', '08:30',"
                       " '1', '0001', '0002', '2031-03-10', '08:00', '03', '04', 'N'"));
    // Apart from seat and number, this row differs from 900 only in Viagem, 2020-01-01 instead of
    // 2031-03-10. Saida is the same, so it is the Viagem date that makes the reservation expired.
    passagem(
        QStringLiteral("Id, Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Saida, HorInic, Sentido, CodEmb, Desemb,"
                       " Viagem, HorPart, Poltrona, TipoBilh, SitBilh"),
        QStringLiteral("901, '00001', '00001', '   RESERVA', '99999', '0000005702', '00010', '2031-03-10', '08:30',"
                       " '1', '0001', '0002', '2020-01-01', '08:00', '04', '04', 'N'"));
    Linha a;
    a.poltrona = 3;
    a.numero = 120;
    a.semaforo = segurar(3);
    // The copy also takes the hold of seat 3, so the semaforo has to be replaced below. Otherwise
    // both lines would carry one hold and the hold on seat 4 would not belong to any line.
    Linha b = a;
    b.poltrona = 4;
    b.numero = 121;
    b.autorizado = reais("0.00");
    b.semaforo = segurar(4);
    adicionar(a);
    adicionar(b);
    // Puts the cursor on row 1 after the two inserts. The RecNo() check further down relies on
    // this to show that gravar() walks the lines and comes back to where it began.
    linhas.First();

    // gravar() gives the message shown to the user, and an empty string means success. ASSERT is
    // used here and on the size because the next lines index resultado.Passagens.
    ASSERT_EQ(gravar(), QString());
    ASSERT_EQ(resultado.Passagens.size(), 2u);
    const int id = resultado.Passagens[0].Id;
    const int id2 = resultado.Passagens[1].Id;
    EXPECT_EQ(resultado.Passagens[0].Linha, 1);
    EXPECT_EQ(resultado.Passagens[1].Poltrona, 4);
    EXPECT_EQ(linhas.RecNo(), 1) << "the screen's line stays current";

    const QString t = QString::number(id);
    // CONCAT_WS skips NULL arguments, which would shift the columns unnoticed, so the nullable
    // Tipo is turned into 'nulo'. The leading blanks in the expected text matter: Modelo is stored
    // right-aligned in ten characters, Serie in five, and Bilhete as ten digits, 120 giving
    // 0000000120.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CONCAT_WS('|', Codigo, Modelo, Serie, Bilhete, Empresa, CodLin, Linha, Sentido,"
                             " Categ, Saida, HorInic, Viagem, HorPart, CodOrig, CodDes, CodEmb, Desemb, Poltrona,"
                             " Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, ExcBag, TipVenda, IFNULL(Tipo, 'nulo'),"
                             " CodAgExt, Agencia, MotViag, TipoBilh, SitBilh, NomePass, NumDoc, OrgExp, Fone,"
                             " CodOAg, Operador, OperConf, Class, TipLin) FROM RoDaz.MVDQA50 WHERE Id = ")
              + t),
        QStringLiteral("00001|        M1|    A|0000000120|00001|00010|00010|1|01|2031-03-10|08:30:00|2031-03-10|"
                       "08:30:00|0001|0002|0001|0002|03|80.00|1.20|4.00|0.50|0.00|0.00|1|nulo|0002|0002|1|07|N|"
                       "ANA SOUZA|12.345.678-9|RG|(41) 3333-4444|3|Z31|Z31|02|3"));
    // The comparison is made inside the server with its own local-time function, so the time zone
    // of the machine running the test has no part in it.
    EXPECT_EQ(valor(QStringLiteral("SELECT Venda = DATE(Func_HoraLocalSecc(2, CURRENT_TIMESTAMP)) FROM RoDaz.MVDQA50"
                                   " WHERE Id = ")
                    + t),
              QStringLiteral("1"))
        << "the agency's local date";
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), 0) << "both holds released";

    // One sale for both, an item with its printed form and a settlement plan per ticket.
    EXPECT_EQ(resultado.Venda_Id, numero(QStringLiteral("SELECT MAX(Id) FROM Venda")));
    // The sale has moved but is not confirmed: Confirmada stays 0 in the row below because the
    // answer to the closing question put the payment off.
    EXPECT_TRUE(resultado.VendaMovimentada);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', COUNT(*), MIN(Tipo), MAX(Confirmada)) FROM Venda")),
              QStringLiteral("1|Confirmação|0"));
    // The inner joins drop an item without its printed form, so a missing link shows as a shorter
    // list. Ordering by VendaItem.Id also fixes that items are written in the order of the lines.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(VendaItem.MVDQA50_Id, '/', ProdutoIndividual.Numero ORDER BY"
                                   " VendaItem.Id) FROM VendaItem JOIN ProdutoIndividual ON ProdutoIndividual.Id ="
                                   " VendaItem.ProdutoIndividual_Id")),
              QStringLiteral("%1/120,%2/121").arg(id).arg(id2));
    // The 79.20 agrees with the amounts expected elsewhere in this test: 80.00 + 1.20 + 4.00 +
    // 0.50 is 85.70, less the discounts 3.00 + 1.50 + 2.00 gives 79.20. Valor and ValorPago are
    // equal.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT GROUP_CONCAT(PlanoPagto_Id, '/', Valor, '/', ValorPago, '/', PessoaEmpresa_Id"
                             " ORDER BY PlanoAcerto.Id) FROM PlanoAcerto JOIN VendaPlanoAcerto ON"
                             " VendaPlanoAcerto.PlanoAcerto_Id = PlanoAcerto.Id")),
        QStringLiteral("10/79.2000/79.2000/10,10/79.2000/79.2000/10"));
    // Form 122 belongs to no line and serves as the control: its 0 shows that the update reaches
    // just the forms that were sold.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Utilizado ORDER BY Numero) FROM ProdutoIndividual WHERE Numero"
                                   " IN (120, 121, 122)")),
              QStringLiteral("1,1,0"));

    // The four discounts of the first ticket (the authorised one is 0, so none).
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Tipo, '=', ValorDesconto ORDER BY Tipo) FROM RoDaz.DescontoItem"
                                   " WHERE Bilhete = '0000000120'")),
              QStringLiteral("Efetivo=3.0000,Limite=1.5000,Recurso=2.0000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Agencia, UsuarioZVD, Nome, ReciboManual) FROM RoDaz.Desconto"
                                   " LIMIT 1")),
              QStringLiteral("0002|Z31|ANA SOUZA|1"));

    // The live reservation of seat 3 gave way; the expired one of seat 4 is left alone.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT GROUP_CONCAT(Id, SitBilh ORDER BY Id) FROM RoDaz.MVDQA50 WHERE Id IN (900, 901)")),
        QStringLiteral("900S,901N"));
    // There is no WHERE clause on purpose: a link written for the expired reservation 901 would
    // appear as a second entry and fail the comparison.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Passagem_Id_Principal, '/', Passagem_Id_Vinculada, '/', Tipo)"
                                   " FROM PassagemVinculo")),
              QStringLiteral("%1/900/6").arg(id));
    // The replaced reservation gets a history entry under its own number, 5701, which ends with
    // the key of the ticket that took its place. The two ends are checked and the lines between
    // them are left open.
    const QString reserva = valor(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cBilhet = '0000005701'"));
    EXPECT_TRUE(reserva.startsWith(QStringLiteral("Operação.....: Substituição de reserva (Tramela ZoriDiruvi)\r\n")));
    EXPECT_TRUE(reserva.endsWith(QStringLiteral("\r\nEmpresa......: 00001\r\nModelo.......: M1\r\nSérie........: A\r\n"
                                                "Bilhete......: 0000000120")))
        << reserva.toStdString();

    // Only the first ticket's history tells of the replacement.
    const QString h1 = valor(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cBilhet = '0000000120'"));
    const QString h2 = valor(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cBilhet = '0000000121'"));
    EXPECT_TRUE(h1.startsWith(SHistoricoConfirmacaoInicio));
    EXPECT_TRUE(h1.contains(QStringLiteral("\r\nLinha........: 00010\r\n")));
    EXPECT_TRUE(h1.contains(QStringLiteral("\r\nData saída...: 10/03/2031\r\nHora saída...: 08:30\r\n")));
    // The stored model is padded with blanks, while the history shows RESERVA trimmed. Being an
    // endsWith() check, it also fixes that the replacement is the last thing written.
    EXPECT_TRUE(
        h1.endsWith(QStringLiteral("\r\n--------------\r\nSubstituição.: De Reserva (00001/RESERVA/99999/0000005701)")))
        << h1.toStdString();
    EXPECT_TRUE(h2.startsWith(SHistoricoConfirmacaoInicio));
    // Ending at the departure time shows that the separator and the replacement line are absent
    // from the second ticket, not merely that their text differs.
    EXPECT_TRUE(h2.endsWith(QStringLiteral("Hora saída...: 08:30"))) << h2.toStdString();
    EXPECT_TRUE(h1.contains(QStringLiteral("\r\nUsuário......: Z31 - Maria\r\n")));

    // A "Confirmação" row per ticket and one "ConfPassagem" row, the agency being listed.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT GROUP_CONCAT(Operacao, '=', Texto ORDER BY Id SEPARATOR '|') FROM LogSistema")),
        QStringLiteral("Confirmação=%1|Confirmação=%2|ConfPassagem=Confirmação: 0002, Emissão: 0002, Empresa: 00001,"
                       " Modelo: M1, Série: A, Bilhetes: 121")
            .arg(id)
            .arg(id2));
    // caixas holds the message boxes that were shown. Comparing the whole list proves that the
    // question came once for the two tickets and that no other box appeared.
    EXPECT_EQ(caixas, QStringList{QStringLiteral("Deseja continuar confirmando?")}) << "Yes: no payment yet";
}

// The stored type comes from the kind of sale together with the benefit. In the confirmation rows
// the benefit arrives as the list text, in the sale rows as the kind of service: "Militar" in a
// confirmation gives 16, ctJovem in a sale gives 10.
TEST_F(GravacaoTest, TheTicketTypeFollowsTheKindAndTheBenefitAndTheSaleKindWritesItsReservationItem)
{
    struct Caso {
        const char* nome;
        TConfirmarTipo tipo;
        TTipoAtendimento atendimento;
        const char* lista;
        const char* esperado;
    };
    const Caso casos[] = {
        {"confirmation", ctConfirmacao, ctNormal, "Normal", "07"},
        {"confirmation of a partial elderly", ctConfirmacao, ctNormal, "Idoso parcial", "11"},
        {"confirmation of a military", ctConfirmacao, ctNormal, "Militar", "16"},
        {"sale", ctVenda, ctNormal, "", "01"},
        {"sale to a customer with discount", ctVenda, ctClienteDesconto, "", "14"},
        {"young in a sale", ctVenda, ctJovem, "", "10"},
        {"promotional action", ctVenda, ctAcaoPromocional, "", "20"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each round reuses seat 2 and form 120, so the earlier ticket must go and the form must
        // be freed, or the next round would meet a sold seat. The queries below also read whole
        // tables and rely on a single ticket being there. Linking rows are deleted before Venda.
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50"), QStringLiteral("DELETE FROM VendaItemReserva"),
              QStringLiteral("DELETE FROM VendaItem"), QStringLiteral("DELETE FROM VendaPlanoAcerto"),
              QStringLiteral("DELETE FROM Venda"),
              QStringLiteral("UPDATE ProdutoIndividual SET Utilizado = 0"
                             " WHERE Numero = 120")});
        linhas.EmptyDataSet();
        estado.ConfirmarTipo = c.tipo;
        estado.TipoAtendimento = c.atendimento;
        estado.TipoBilhete = QString::fromUtf8(c.lista);
        // Set for all the cases, yet only the promotional action ends with 20. The other rows
        // thereby prove that this value is ignored outside that kind of service.
        estado.VendaBilhete_TipoBilhete = QStringLiteral("20");
        // A sale joins a Venda opened beforehand, while a confirmation starts from 0 and the
        // write-out opens one itself when it needs it.
        estado.Venda_Id = c.tipo == ctVenda ? dm.GravarVenda(QStringLiteral("Passagem"), 2, 31) : 0;
        Linha l;
        l.poltrona = 2;
        adicionar(l);
        // Every message box is answered with Yes, so a question asked in one of the cases cannot
        // stop the loop.
        ASSERT_EQ(gravar({}, [](KyMessage&) { return mrYes; }), QString());
        EXPECT_EQ(valor(QStringLiteral("SELECT TipoBilh FROM RoDaz.MVDQA50")), QString::fromLatin1(c.esperado));
        // The two kinds write to different tables: a sale leaves one VendaItemReserva row on its
        // Venda, a confirmation leaves none there and uses VendaItem instead.
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM VendaItemReserva WHERE Venda_Id = ")
                         + QString::number(estado.Venda_Id)),
                  c.tipo == ctVenda ? 1 : 0);
        // A military ticket takes no number of the sequence: it opens no sale.
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM VendaItem")),
                  c.tipo == ctConfirmacao && QByteArray(c.lista) != "Militar" ? 1 : 0);
    }
}

// A sale of another company's trip shows the company's next reservation number when its lines are
// built; another workstation stores a reservation at that number before this one finishes. The
// write-out takes its number in its own transaction and leaves the other's reservation as it was.
TEST_F(GravacaoTest, ASaleTakesItsReservationNumberInItsTransactionPastOneTakenMeanwhile)
{
    estado.ConfirmarTipo = ctVenda;
    estado.Venda_Id = dm.GravarVenda(QStringLiteral("Passagem"), 2, 31);
    // This call only shows the next number and does not take it, which is why the other
    // workstation can be given the same one below.
    const int mostrado = dm.GerarNumBilheteReserva(QStringLiteral("00001"));
    Linha l;
    l.poltrona = 2;
    l.modelo = QStringLiteral("RESERVA");
    l.serie = QStringLiteral("99999");
    l.numero = mostrado;
    adicionar(l);
    // A connection of its own makes the other workstation's transaction independent of the one
    // that gravar() opens on this side.
    auto outra = KyTestDb::instance().connect();
    // This overload hands the number to the callback, which stores the reservation with it, so
    // drawing the number and using it belong to one step.
    const int daOutra =
        TDM::GerarNumBilheteReserva(*outra, QStringLiteral("00001"), QStringLiteral("Z31"), 57, [&](int n) {
            KyExecSQL(*outra, QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, Operador, Poltrona, NomePass, SitBilh)
            VALUES ('00001', '00001', LPAD('RESERVA', 10, ' '), LPAD('99999', 5, ' '), LPAD(:Bilhete, 10, '0'), 'Z31',
                    '07', 'OUTRA ESTAÇÃO', 'N'))"),
                      {{"Bilhete", n}});
        });
    // The collision is the precondition of the whole test. If the two numbers differed, the +1
    // expected below would prove nothing.
    ASSERT_EQ(daOutra, mostrado);

    ASSERT_EQ(gravar(), QString());
    ASSERT_EQ(resultado.Passagens.size(), 1u);
    // The arguments after the value are width 10, base 10 and fill '0'. If 41 had been shown, the
    // ticket must be stored as 0000000042.
    EXPECT_EQ(resultado.Passagens[0].Bilhete, QStringLiteral("%1").arg(mostrado + 1, 10, 10, QLatin1Char('0')));
    // Seat and name are read along with the number, so overwriting the other's row would show even
    // if two rows were still there: 07 must stay with the first number and 02 with the next.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Bilhete, ' ', Poltrona, ' ', NomePass) ORDER BY Bilhete)"
                                   " FROM RoDaz.MVDQA50")),
              QStringLiteral("%1 07 OUTRA ESTAÇÃO,%2 02 ANA SOUZA")
                  .arg(mostrado, 10, 10, QLatin1Char('0'))
                  .arg(mostrado + 1, 10, 10, QLatin1Char('0')));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.DescontoItem WHERE Bilhete = '%1'")
                         .arg(mostrado + 1, 10, 10, QLatin1Char('0'))),
              3)
        << "the discounts under the number stored (none authorised)";
}

// A manual ticket stored with its form already used: the seat is marked on it.
class MarcacaoTest : public GravacaoTest {
protected:
    void SetUp() override
    {
        GravacaoTest::SetUp();
        // The minimum fare has a test of its own.
        direito("actMarcarPassagemTarifaMaior", true);
    }
    // Builds ticket 700 afresh together with the one screen line that refers to it, form 130
    // matching Bilhete 0000000130. The basic row was sold 30 days ago and has no seat or travel
    // date, so it can be marked. Each call also takes a new hold on seat 6, so after a refusal,
    // which keeps the hold, callers clear RoDaz.MVDQA90 first.
    void armazenada(const QString& ajustes = QString())
    {
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50 WHERE Id = 700"),
              QStringLiteral(
                  "INSERT INTO RoDaz.MVDQA50 (Id, Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Sentido,"
                  " CodOrig, CodDes, CodEmb, Desemb, Venda, TipoBilh, SitBilh, Tarifa, Operador, CodAgExt,"
                  " Categ, NomePass) VALUES (700, '00001', '00001', '        M1', '    A', '0000000130', '00010',"
                  " '1', '0001', '0002', '0001', '0002', DATE_SUB(CURRENT_DATE, INTERVAL 30 DAY), '07', 'N',"
                  " 90, 'Z31', '0002', '01', 'JOSE')")});
        // The text goes into the SET clause as it stands, so one case may change several columns,
        // separated by commas, as in "Viagem = '2031-01-01', HorPart = '10:00'".
        if (!ajustes.isEmpty())
            exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET ") + ajustes + QStringLiteral(" WHERE Id = 700")});
        // The line of an earlier call is dropped, or a second call would try to mark the same
        // ticket twice in one run.
        linhas.EmptyDataSet();
        Linha l;
        l.numero = 130;
        l.poltrona = 6;
        l.semaforo = segurar(6);
        adicionar(l);
    }
};

// Marking updates the stored row instead of inserting one, hence the returned Id 700. Seat, trip
// and passenger (JOSE becomes ANA SOUZA) come from the screen, while the fare stays at the stored
// 90.00 and no discount, item or sale is created.
TEST_F(MarcacaoTest, AStoredTicketWithAUsedFormIsMarkedWithItsEventAndHistory)
{
    armazenada();
    ASSERT_EQ(gravar(), QString());
    ASSERT_EQ(resultado.Passagens.size(), 1u);
    EXPECT_EQ(resultado.Passagens[0].Id, 700);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CONCAT_WS('|', Poltrona, Saida, HorInic, Viagem, HorPart, NomePass, OperConf,"
                             " Agencia, SitBilh, TipoBilh, Tarifa, Operador, MotViag) FROM RoDaz.MVDQA50")),
        QStringLiteral("06|2031-03-10|08:30:00|2031-03-10|08:30:00|ANA SOUZA|Z31|0002|N|07|90.00|Z31|1"))
        << "the stored type, fare and agent stay";
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CONCAT_WS('|', MVDQA50_Id, Usuario_Id, Agencia_Id, Tipo) FROM PassagemEvento")),
        QStringLiteral("700|57|2|2"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Venda")), 0) << "a marking opens no sale";
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.DescontoItem")), 0);
    EXPECT_TRUE(valor(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cBilhet = '0000000130'"))
                    .startsWith(SHistoricoConfirmacaoInicio));
    EXPECT_TRUE(caixas.isEmpty()) << "no sale moved: no question";
}

// The screen line asks for M1 and the row holds m1. A history entry written with the screen's key
// would show here as M1, separated from the entries the ticket already has.
TEST_F(MarcacaoTest, TheHistoryFollowsTheStoredTicketsOwnKeyAndOrder)
{
    // The key lookup ignores case; the history takes the key as the row holds it, after its rows.
    armazenada(QStringLiteral("Modelo = '        m1'"));
    // An entry with cOrdem 01 already exists, so the new one has to take 02. Without it the test
    // could not tell counting on from always starting at 01.
    exec({QStringLiteral("INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp) VALUES ('00001',"
                         " '        m1', '    A', '0000000130', '01', 'Venda')")});
    ASSERT_EQ(gravar(), QString());
    // The filter is the ticket number alone, so that an entry filed under a differently written
    // model would still be found and listed.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CAST(cMod AS BINARY), '/', cOrdem) ORDER BY cOrdem)"
                                   " FROM RoDaz.MZVDA63 WHERE cBilhet = '0000000130'")),
              QStringLiteral("        m1/01,        m1/02"));
}

// Each case changes one aspect of the basic row. An empty mensagem means that the marking must go
// through, so the limits are tested from both sides: refused without the right and accepted with
// it, or refused on one day and accepted on the next.
TEST_F(MarcacaoTest, TheStoredTicketsRefusalsComeBeforeAnythingIsWritten)
{
    struct Caso {
        const char* nome;
        QString ajustes;
        const char* direito;
        QString mensagem;
    };
    // The message quotes the sale date. It is worked out here with addYears(-1) and in the row
    // with DATE_SUB, which agree on 29 February too, since both fall back to the 28th in a common
    // year.
    const QString vencida =
        QStringLiteral("Marcação não permitida!\rA passagem 130 emitida em %1 encontra-se vencida.\r"
                       "Validade de um ano.")
            .arg(QDate::currentDate().addYears(-1).toString(QStringLiteral("dd/MM/yyyy")));
    // The year's limit itself is already expired. On 10 March 2031 a ticket sold on 10 March 2030
    // is refused, while one sold on 11 March 2030 can still be marked.
    const Caso casos[] = {
        {"excess baggage", QStringLiteral("TipoBilh = '13'"), nullptr,
         QStringLiteral("A passagem 130 não pode ser confirmada porque é de excesso de bagagem.")},
        {"already marked", QStringLiteral("Poltrona = '09'"), nullptr,
         QStringLiteral("A passagem 130 não pode ser confirmada porque já está marcada.")},
        {"sold a whole year ago", QStringLiteral("Venda = DATE_SUB(CURRENT_DATE, INTERVAL 1 YEAR)"), nullptr, vencida},
        {"a year less a day",
         QStringLiteral("Venda = DATE_ADD(DATE_SUB(CURRENT_DATE, INTERVAL 1 YEAR), INTERVAL 1 DAY)"), nullptr,
         QString()},
        {"a year ago with the right", QStringLiteral("Venda = DATE_SUB(CURRENT_DATE, INTERVAL 1 YEAR)"),
         "actMarcarPassagemVencida", QString()},
        {"not boarded", QStringLiteral("Viagem = '2031-01-01', HorPart = '10:00'"), nullptr,
         QStringLiteral("A passagem 130 não pode ser confirmada porque é uma passagem não embarcada.")},
        {"not boarded with the right", QStringLiteral("Viagem = '2031-01-01', HorPart = '10:00'"),
         "actMarcarPassagemNaoEmbarcada", QString()},
        {"another boarding", QStringLiteral("CodEmb = '0005'"), nullptr,
         QStringLiteral("Não é permitido alterar o embarque da passagem 130.")},
        {"another alighting", QStringLiteral("Desemb = '0004'"), nullptr,
         QStringLiteral("Não é permitido alterar o desembarque da passagem 130.")},
        {"cancelled", QStringLiteral("SitBilh = 'C'"), nullptr, QStringLiteral("Passagem cancelada ou devolvida.")},
        {"returned", QStringLiteral("SitBilh = 'D'"), nullptr, QStringLiteral("Passagem cancelada ou devolvida.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The counts at the end of a round cover whole tables, and a refused case leaves its hold
        // on seat 6, so the traces of the previous case must go first.
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA90"), QStringLiteral("DELETE FROM PassagemEvento"),
              QStringLiteral("DELETE FROM RoDaz.MZVDA63")});
        // Both rights are set in every round, not just the one the case names, so a right granted
        // to one case is withdrawn before the next. With a null direito neither is granted.
        for (const char* a : {"actMarcarPassagemVencida", "actMarcarPassagemNaoEmbarcada"})
            direito(a, c.direito && QByteArray(a) == c.direito);
        estado.Impresso.Utilizado = false;
        armazenada(c.ajustes);
        EXPECT_EQ(gravar(), c.mensagem);
        // Together the two counts describe the outcome: a marking leaves one event and no hold, a
        // refusal no event and the hold still in place, so the user can correct the line and try
        // again.
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM PassagemEvento")), c.mensagem.isEmpty() ? 1 : 0);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), c.mensagem.isEmpty() ? 0 : 1)
            << "a refusal keeps the hold";
    }
}

// The limit is taken from the fare class at run time, not written as a number, so the cases stay a
// cent either side of it when the fare data changes. Single-change cases come first, then the two
// ways in which discounts move the comparison.
TEST_F(MarcacaoTest, TheMinimumFareRefusesAStoredFareBelowTheStretchsFareLessItsDiscounts)
{
    QStringList tarifas;
    // The blank after each table name keeps the match to the whole name: "INTO Rota " does not
    // catch a table whose name merely begins with Rota. Statements that call a procedure are left
    // out as well.
    for (const QString& sql : redeTarifas())
        if (!sql.contains(QStringLiteral("INTO Rota ")) && !sql.contains(QStringLiteral("INTO ComplementoRota "))
            && !sql.contains(QStringLiteral("INTO ItinerarioLinhaRota ")) && !sql.contains(QStringLiteral("CALL ")))
            tarifas << sql;
    exec(tarifas);
    // The stretch's fare on the sale date of the page; no discount rule applies.
    TKyTarifaTS t;
    // Line, stretch and category repeat those of the row built by armazenada(). If one side
    // changes, the other must follow, or the limit would be worked out for a different ticket.
    ASSERT_TRUE(t.Busca({.Connection = &dm.ConnectionLeitura,
                         .Linha = QStringLiteral("00010"),
                         .Origem = QStringLiteral("0001"),
                         .Destino = QStringLiteral("0002"),
                         .Embarque = QStringLiteral("0001"),
                         .Desembarque = QStringLiteral("0002"),
                         .Categoria = QStringLiteral("01"),
                         .DataOperacao = estado.DataVenda}))
        << t.MsgErro().toStdString();
    const Currency minimo = t.Tarifa() - t.DescontoRecurso();
    // The cases with Tarifa = 0 need a minimum above zero. With a minimum of 0 they would pass
    // without meeting the exemption they are meant to show.
    ASSERT_GT(minimo, Currency());
    const QString abaixo = (minimo - reais("0.01")).toFixed(2);
    const QString refusal =
        QStringLiteral("A tarifa da passagem 130 está menor que o mínimo permitido para este horário.");

    struct Caso {
        const char* nome;
        QString ajustes;
        const char* modelosCortesia;
        bool direito;
        QString mensagem;
    };
    // Type 11 alone does not exempt a ticket: it passes with fare 0 and is refused a cent below
    // the minimum. The courtesy case adds M1 to the parameter's list, after a comma and a blank,
    // and must match the model that the row stores padded.
    const Caso casos[] = {
        {"the fare itself", QStringLiteral("Tarifa = ") + minimo.toFixed(2), "CORT1", false, QString()},
        {"a cent below", QStringLiteral("Tarifa = ") + abaixo, "CORT1", false, refusal},
        {"a free elderly ticket", QStringLiteral("Tarifa = 0, TipoBilh = '11'"), "CORT1", false, QString()},
        {"a partial elderly ticket", QStringLiteral("Tarifa = ") + abaixo + QStringLiteral(", TipoBilh = '11'"),
         "CORT1", false, refusal},
        {"a child ticket", QStringLiteral("Tarifa = 0, TipoBilh = '08'"), "CORT1", false, QString()},
        {"with the right", QStringLiteral("Tarifa = 0"), "CORT1", true, QString()},
        {"a courtesy model", QStringLiteral("Tarifa = 0"), "CORT1, M1", false, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA90"), QStringLiteral("DELETE FROM PassagemEvento"),
              QStringLiteral("DELETE FROM RoDaz.MZVDA63"), QStringLiteral("DELETE FROM RoDaz.DescontoItem"),
              QStringLiteral("UPDATE Parametro SET Valor = '%1' WHERE Nome = 'ModeloPassagemCortesia'")
                  .arg(QLatin1String(c.modelosCortesia))});
        // Replaces the right that SetUp() grants to the whole class. Left in place, it would let
        // every low fare through.
        direito("actMarcarPassagemTarifaMaior", c.direito);
        armazenada(c.ajustes);
        EXPECT_EQ(gravar(), c.mensagem);
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM PassagemEvento")), c.mensagem.isEmpty() ? 1 : 0);
    }

    // Discounts stored on the ticket (other than the authorised one) lower what it paid.
    exec({QStringLiteral("DELETE FROM RoDaz.MVDQA90"), QStringLiteral("DELETE FROM PassagemEvento"),
          QStringLiteral("UPDATE Parametro SET Valor = 'CORT1' WHERE Nome = 'ModeloPassagemCortesia'")});
    direito("actMarcarPassagemTarifaMaior", false);
    // The stored fare is exactly the minimum, which passed in the first case of the table, so a
    // refusal now can come only from the discount rows added next.
    armazenada(QStringLiteral("Tarifa = ") + minimo.toFixed(2));
    // The 0.01 of 'Efetivo' is enough to refuse: with a minimum of 100.00 the ticket counts as
    // 99.99. Model and series are written here without the padding used in RoDaz.MVDQA50, and the
    // rows must still be found for the ticket.
    exec({QStringLiteral(
        "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
        " VALUES (1, '00001', 'M1', 'A', '0000000130', 'Autorizado', 5),"
        " (1, '00001', 'M1', 'A', '0000000130', 'Efetivo', 0.01)")});
    EXPECT_EQ(gravar(), refusal);

    // A discount authorised beforehand for the printed form lowers the minimum by its value.
    exec({QStringLiteral("DELETE FROM RoDaz.MVDQA90"), QStringLiteral("DELETE FROM PassagemEvento"),
          QStringLiteral("DELETE FROM RoDaz.DescontoItem"),
          QStringLiteral("INSERT INTO DescontoAutorizado (ProdutoIndividual_Id, Seccionamento_Id_Origem,"
                         " Seccionamento_Id_Destino, Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque,"
                         " Seccionamento_Id_Solicitante, Confirmado, ValorDescontoAutorizado)"
                         " SELECT Id, 1, 2, 1, 2, 2, 1, 5 FROM ProdutoIndividual WHERE Numero = 130")});
    // The authorised 5.00 moves the limit to minimum - 5.00. A fare of minimum - 4.99 lies a cent
    // above it and passes, and minimum - 5.01 below lies a cent under it and is refused.
    armazenada(QStringLiteral("Tarifa = ") + (minimo - reais("4.99")).toFixed(2));
    EXPECT_EQ(gravar(), QString());
    // The marking just made gave ticket 700 a seat, so the row has to be rebuilt. The hold was
    // released by that success, which is why nothing needs clearing here.
    armazenada(QStringLiteral("Tarifa = ") + (minimo - reais("5.01")).toFixed(2));
    EXPECT_EQ(gravar(), refusal);
}

TEST_F(GravacaoTest, ACancelAfterTheFirstOfThreeLinesLeavesNothingStored)
{
    for (int i = 0; i < 3; ++i) {
        Linha l;
        l.poltrona = 2 + i;
        l.numero = 120 + i;
        l.semaforo = segurar(l.poltrona);
        adicionar(l);
    }
    std::vector<int> passos;
    // The callback receives the lines done and the total, and returning false cancels. It answers
    // false as soon as one line is done, and gravar() reports this as "<abort>" instead of a
    // message.
    EXPECT_EQ(gravar([&](int feitas, int total) {
                  passos.push_back(feitas * 10 + total);
                  return feitas < 1;
              }),
              QStringLiteral("<abort>"));
    // Each call is recorded as done * 10 + total, so 13 is one line of three. A single entry
    // proves that no further line was worked on after the cancel.
    EXPECT_EQ(passos, (std::vector<int>{13}));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), 3) << "the holds stay";
    for (const char* t :
         {"Venda", "VendaItem", "PlanoAcerto", "VendaPlanoAcerto", "RoDaz.DescontoItem", "RoDaz.MZVDA63", "LogSistema"})
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    // One form counts as used before any ticket is written; the contingency sale, which uses none,
    // finds the same 1. The count therefore means that form 120, taken by the first line, was
    // given back.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE Utilizado = 1")), 1);
    EXPECT_TRUE(caixas.isEmpty());
}

// The departure's checks run once per stretch: a second seat of the stretch already checked
// passes on it, while a seat of another stretch of the same departure meets its own restriction.
TEST_F(GravacaoTest, ARestrictionOfAnotherStretchOfTheDepartureRefusesItsSeatAndStoresNothing)
{
    // Only the starting point is given, so the restriction covers every destination from there,
    // and the message shows the open end as "0005 x *".
    exec({QStringLiteral("INSERT INTO ViagemRestricao (Viagem_Id, Seccionamento_Id_Inicial, TipoInicial, Tipo,"
                         " BloquearAproveitamento) VALUES (1, 5, 'Embarque', 'Agência', 1)")});
    // The restricted seat is the last of the three, so two lines that pass their checks stand
    // before it and must leave nothing stored either. The forms follow from the seat: 118 + 2 is
    // 120, 118 + 4 is 122.
    for (const auto& [poltrona, embarque] :
         std::vector<std::pair<int, const char*>>{{2, "0001"}, {3, "0001"}, {4, "0005"}}) {
        Linha l;
        l.poltrona = poltrona;
        l.numero = 118 + poltrona;
        l.embarque = QString::fromLatin1(embarque);
        l.semaforo = segurar(l.poltrona);
        adicionar(l);
    }
    EXPECT_EQ(gravar(), QStringLiteral("Venda restrita neste horário para o trecho 0005 x *."));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), 3) << "the holds stay";

    // Without the restriction the three seats are written.
    exec({QStringLiteral("DELETE FROM ViagemRestricao")});
    // The same lines and holds are used again without rebuilding them, which works only because
    // the refusal left both untouched.
    EXPECT_EQ(gravar(), QString());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50")), 3);
}

TEST_F(GravacaoTest, TwoWorkstationsFinishingOneSeatLeaveOneTicketAndTheOtherNothingOfItsSale)
{
    // The other workstation checks seat 5 through the routine and writes its ticket, then holds
    // its transaction open while this one finishes the same seat and stretch.
    OutraEstacao outra(OutraEstacao::Poltrona5(
        "0005", "0004",
        QStringLiteral(
            "INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Saida, HorInic,"
            " Sentido, CodEmb, Desemb, Poltrona, TipoBilh, SitBilh) VALUES ('00001', '00001', '       BPR',"
            " '    1', '0000000077', '00010', '2031-03-10', '08:30', '1', '0005', '0004', '05', '01', 'N')")));
    Linha l;
    l.poltrona = 5;
    adicionar(l);
    // This call blocks on the lock that the other workstation still holds, and it can judge the
    // seat only after that transaction has ended.
    const QString erro = gravar();
    // Read before Terminar(), so that it tells how far the other had come at the moment gravar()
    // returned. Asked afterwards, it could no longer show that this side had waited.
    const bool esperou = outra.Confirmou();
    EXPECT_EQ(outra.Terminar(), QString());
    EXPECT_TRUE(esperou) << "this workstation waited for the other's commit";
    EXPECT_EQ(erro, QStringLiteral("Poltrona 5 já vendida neste trecho."));
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Bilhete) FROM RoDaz.MVDQA50 WHERE Poltrona = '05'")),
              QStringLiteral("0000000077"));
    for (const char* t : {"Venda", "VendaItem", "PlanoAcerto", "RoDaz.DescontoItem", "RoDaz.MZVDA63", "LogSistema"})
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    // The form of the refused line must be free again, or the number would be lost for the next
    // sale.
    EXPECT_EQ(numero(QStringLiteral("SELECT Utilizado FROM ProdutoIndividual WHERE Numero = 120")), 0);
}

// Another workstation, heavier with its own writes, locks the second departure and then waits for
// the first, which this write-out holds after its first line: the server's deadlock makes this one
// the victim, and the write-out starts over once the other has committed, storing both tickets.
TEST_F(GravacaoTest, ADeadlockWithAnotherWorkstationStartsTheWriteOutOverInsteadOfShowingTheServersText)
{
    // A second departure one day later, on the same line and hour. Two departures are needed
    // because the lock is taken per departure, and a deadlock needs two locks requested in
    // opposite order.
    exec({QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                         " VALUES (2, 1, 'Normal', '2031-03-11', '08:30', 1, 1)"),
          QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (2, 11, 0),"
                         " (2, 12, 100), (2, 13, 240), (2, 14, 330)")});
    Linha a;
    a.poltrona = 2;
    adicionar(a);
    Linha b;
    b.poltrona = 2;
    b.numero = 121;
    adicionar(b);
    // The line is first added like the others and then moved to the second departure by editing
    // its row. Trip Id and both dates must change together. Both lines may use seat 2, since they
    // are different departures.
    linhas.Last();
    linhas.Edit();
    linhas.FieldByName("Viagem_Id").setAsInteger(2);
    linhas.FieldByName("DataHoraSaida").setAsDateTime(TDateTime::fromDateTime(2031, 3, 11, 8, 30));
    linhas.FieldByName("DataHoraViagem").setAsDateTime(TDateTime::fromDateTime(2031, 3, 11, 8, 30));
    linhas.Post();

    // The two promises fix the order: this side locks 10 March, the other locks 11 March and asks
    // for 10 March, and then this side asks for 11 March. Without them either side could finish
    // first and no deadlock would arise.
    std::promise<void> primeiraLinha;
    std::promise<void> segundaTravada;
    QString erroOutra;
    // The thread opens its own connection and keeps its error as text in erroOutra, since an
    // exception leaving a std::thread would end the whole program.
    std::thread outra([&] {
        erroOutra = erroDe([&] {
            SqlConnection c;
            c.setParams(KyTestDb::instance().tcpParams());
            c.Connect();
            primeiraLinha.get_future().wait();
            SqlTransaction tx(c);
            // InnoDB tends to roll back the transaction that changed fewer rows. The 200 inserts
            // outweigh the single line written on this side, so the choice of victim is
            // predictable.
            for (int i = 0; i < 200; ++i)
                KyExecSQL(c, QStringLiteral("INSERT INTO PassagemEvento (MVDQA50_Id, Usuario_Id, Agencia_Id, Tipo)"
                                            " VALUES (0, 57, 2, '9')"));
            KyExecSQL(c,
                      QStringLiteral("CALL Proc_TravarPartidaPoltrona('00001', '00010', '2031-03-11', '08:30', '1')"));
            // Signalled after the lock on 11 March is held and before the request that will block.
            // Any later and both threads would wait for each other outside the database.
            segundaTravada.set_value();
            KyExecSQL(c,
                      QStringLiteral("CALL Proc_TravarPartidaPoltrona('00001', '00010', '2031-03-10', '08:30', '1')"));
            tx.commit();
        });
    });
    int rodadas = 0;
    const QString erro = gravar([&](int feitas, int) {
        // The first run alone takes part in the handshake, because a promise can be fulfilled only
        // once and a second set_value() would throw. ++rodadas still counts the second run, as the
        // left side of the condition is true again.
        if (feitas == 1 && ++rodadas == 1) {
            primeiraLinha.set_value();
            segundaTravada.get_future().wait();
            // The other's request for this departure waits on this one's lock.
            EXPECT_TRUE(KyEsperarTravas());
        }
        return true;
    });
    // The join comes before erroOutra is read, as the other thread writes to that string.
    outra.join();
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(erroOutra, QString());
    EXPECT_EQ(rodadas, 2) << "started over once";
    EXPECT_EQ(resultado.Passagens.size(), 2u);
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Saida, ' ', Poltrona) ORDER BY Saida)"
                                   " FROM RoDaz.MVDQA50")),
              QStringLiteral("2031-03-10 02,2031-03-11 02"));
    // All 200 rows are there, so the other transaction was committed and was not the one rolled
    // back.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM PassagemEvento WHERE Tipo = '9'")), 200);
    // One plan per ticket. The first line's plan from the abandoned run would make it three.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM PlanoAcerto")), 2) << "nothing of the first run is left";
}

// The contingency sale: the issuing agency 0003 chosen in the menu, BP-e numbers in the keys.
class ContingenciaTest : public GravacaoTest {
protected:
    // The model, series, company and agent of the screen are emptied and the lines carry their own
    // keys, so what the tests find stored cannot have come from those screen fields.
    void SetUp() override
    {
        GravacaoTest::SetUp();
        estado.ConfirmarTipo = ctBPeContingencia;
        estado.AgenciaEmitente = QStringLiteral("0003");
        estado.Modelo.clear();
        estado.Serie.clear();
        estado.Empresa_Codigo.clear();
        estado.Agente_CodigoZVD.clear();
        estado.AgenteEditavel = false;
        // Seat 4 is added before seat 2, so the order of the lines differs from the order of the
        // seats and the tests can tell which one is followed. The numbers become 2344 and 2342.
        for (int poltrona : {4, 2}) {
            Linha l;
            l.poltrona = poltrona;
            l.modelo = QStringLiteral("CON0003SP");
            l.serie = QStringLiteral("001");
            l.numero = 2340 + poltrona;
            l.semaforo = segurar(poltrona);
            adicionar(l);
        }
    }
};

TEST_F(ContingenciaTest, EveryTicketGetsItsOwnItemAndTheSaleIsPaidAfterTheCommit)
{
    // Starts at -1 so that a callback that never ran cannot be mistaken for one that found no
    // tickets.
    int vistas = -1;
    // The callback counts through a second connection while the payment is being asked. Rows of an
    // open transaction are not visible there at the server's usual isolation level, so finding
    // both tickets proves that the commit came first.
    FormaPagamento forma({0}, [&] {
        // The card program's connection must see the sale and its tickets.
        auto c = KyTestDb::instance().connect();
        vistas = KyScalar(*c, QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE Tipo = '4'")).toInt();
    });
    ASSERT_EQ(gravar(), QString());
    EXPECT_EQ(forma.janelas(), 1);
    EXPECT_EQ(vistas, 2);
    EXPECT_TRUE(resultado.VendaConfirmada);
    ASSERT_EQ(resultado.Passagens.size(), 2u);
    EXPECT_EQ(resultado.Passagens[0].Poltrona, 4) << "in the order of the lines";
    EXPECT_EQ(resultado.Passagens[0].Modelo, QStringLiteral(" CON0003SP"));
    EXPECT_EQ(resultado.Passagens[0].Serie, QStringLiteral("  001"));
    EXPECT_EQ(estado.Venda_Id, resultado.Venda_Id);
    // CONCAT_WS would drop an empty OperConf and shorten the text, so it is shown as '-'. Both
    // agency columns hold the issuing agency 0003 chosen in the state, and no confirming operator
    // is recorded.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', Poltrona, Tipo, TipoBilh, CodAgExt, Agencia,"
                                   " IFNULL(OperConf, '-')) ORDER BY Id) FROM RoDaz.MVDQA50")),
              QStringLiteral("04/4/01/0003/0003/-,02/4/01/0003/0003/-"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', COUNT(*), MIN(Confirmada), MIN(Tipo)) FROM Venda")),
              QStringLiteral("1|1|Confirmação"));
    // Each ticket has its own item on the same sale, with the contingency time set and BPe_Id
    // still null. The third argument fills both places of %3, the sale's Id.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', MVDQA50_Id, Venda_Id, IFNULL(BPe_Id, 'nulo'),"
                                   " DataHoraContingencia IS NOT NULL) ORDER BY Id) FROM VendaItemBPe")),
              QStringLiteral("%1/%3/nulo/1,%2/%3/nulo/1")
                  .arg(resultado.Passagens[0].Id)
                  .arg(resultado.Passagens[1].Id)
                  .arg(resultado.Venda_Id));
    // Here the tickets are tied to the sale through VendaItemBPe, so the tables that an ordinary
    // confirmation fills must stay empty.
    for (const char* t : {"RoDaz.MZVDA63", "VendaItem", "PlanoAcerto"})
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LogSistema WHERE Operacao = 'Confirmação'")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM ProdutoIndividual WHERE Utilizado = 1")), 1)
        << "no printed form is used";
}

TEST_F(ContingenciaTest, AVoucherLineReusesTheSaleOfItsVouchersTicketsAndLinksEachTicket)
{
    exec({QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id) VALUES (51, 5), (52, 5)"),
          QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada) VALUES (77, 'Confirmação', 1)"),
          QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, SitBilh) VALUES"
                         " (600, '00001', ' CON0003SP', '  001', '0000002000', 'N')"),
          QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (51, 600)"),
          QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (77, 600)")});
    estado.TipoAtendimento = ctALP;
    estado.AlpPassagem_Id = 52;
    // No payment answer is prepared, in keeping with the zero windows expected below. Sale 77 is
    // already stored as confirmed.
    FormaPagamento forma({});
    ASSERT_EQ(gravar(), QString());
    EXPECT_EQ(forma.janelas(), 0) << "no payment is asked";
    EXPECT_EQ(resultado.Venda_Id, 77);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1);
    // Ticket 600 is left out because it was inserted by hand without a type. DISTINCT folds the
    // two new tickets into the single value 03.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT TipoBilh) FROM RoDaz.MVDQA50 WHERE Id <> 600")),
              QStringLiteral("03"));
    // Three items on sale 77: the one of ticket 600 and one for each new ticket. Together with the
    // unchanged count of Venda this shows that the sale was reused and not copied.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Venda_Id ORDER BY Id) FROM VendaItemBPe")),
              QStringLiteral("77,77,77"));
    ASSERT_GE(resultado.Passagens.size(), 2u);
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(AlpPassagem_Id, '/', MVDQA50_Id ORDER BY Id) FROM"
                                   " AlpPassagemEmitida WHERE MVDQA50_Id <> 600")),
              QStringLiteral("52/%1,52/%2").arg(resultado.Passagens[0].Id).arg(resultado.Passagens[1].Id));
}

} // namespace
} // namespace gravacaoTeste
