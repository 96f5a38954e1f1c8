// The tele-sale's rules on the database: the change guard in its own words and with a line's
// issued ticket, the delete of a pending tele-sale with its lines, the lines' rights, the credit
// limit, the contest, the client's e-mail, the line to which an issued ticket is linked and a
// line's delete.

#include "televenda_apoio.h"

#include "AgenciaAlp.h"
#include "LinhasAlp.h"
#include "PosVendaAlp.h"

namespace televendaTeste {
namespace televendaRegras {

using namespace televenda;

TEST_F(TeleVendaTest, TheChangeGuardSpeaksOfTheTeleSaleAndRefusesALineWithAnIssuedTicket)
{
    const int pendente = televenda();
    const int linhaEmitida = linha(pendente);
    const int linhaLivre = linha(pendente);
    emitido(701, "123");
    vinculado(linhaEmitida, 701);
    struct Caso {
        const char* nome;
        int alp;
        int linha;
        QString erro;
    } casos[] = {
        {"pending", pendente, 0, QString()},
        {"pending, free line", pendente, linhaLivre, QString()},
        {"pending, line with a ticket", pendente, linhaEmitida, SPassagemVinculada},
        {"confirmed", confirmada(), 0, alpModelo::STelevendaConfirmada},
        // Refunded comes first: a refunded tele-sale is confirmed as well.
        {"refunded", devolvida(), 0, alpModelo::STelevendaDevolvida},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Here an empty text stands for "no refusal", so the expected value can be compared
        // directly.
        EXPECT_EQ(erroDe([&] { VerificarAlteracao(dm.Connection, c.alp, c.linha); }), c.erro);
    }
    // The shared guard of the vouchers' engines speaks as the tele-sale too; an agency voucher keeps
    // its own words.
    EXPECT_EQ(erroDe([&] { alpModelo::VerificarAlteracao(dm.Connection, confirmada()); }),
              alpModelo::STelevendaConfirmada);
    // The same shared guard is called with the same state, confirmed; just the kind of voucher
    // differs, and that alone must choose the wording.
    EXPECT_EQ(erroDe([&] {
                  alpModelo::VerificarAlteracao(dm.Connection, alp(valores({{"Confirmada", "1"}})));
              }),
              alpModelo::SConfirmada);
}

TEST_F(TeleVendaTest, APendingTeleSaleGoesWithItsLinesUnlessAReservationStillHoldsItsSeat)
{
    EXPECT_EQ(erroDe([&] { televenda::VerificarExclusao(alpModelo::LerAlp(dm.Connection, confirmada())); }),
              alpModelo::STelevendaConfirmada);
    EXPECT_EQ(erroDe([&] { televenda::VerificarExclusao(alpModelo::LerAlp(dm.Connection, devolvida())); }),
              alpModelo::STelevendaDevolvida);

    const int id = televenda();
    const int aberta = linha(id);
    // This line gets a row in the discount, additional and resource tables, and the next one a
    // reservation, so that the zero counts further down prove that each table was emptied.
    desconto(aberta, "Recurso", "2.00");
    adicional(aberta, "6.25");
    recurso(aberta);
    const int reservada = linha(id);
    reservaDaLinha(reservada);
    // The refusal is for the whole tele-sale: the open line has no reservation and could go, yet
    // both lines must still be there afterwards.
    EXPECT_EQ(erroDe([&] { ExcluirItinerarios(dm.Connection, id); }), SDesmarcarReservas);
    EXPECT_EQ(contar("AlpPassagem"), 2);

    // A cancelled reservation goes with its line.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id = 901")});
    EXPECT_EQ(erroDe([&] { ExcluirItinerarios(dm.Connection, id); }), QString());
    for (const char* t :
         {"AlpPassagem", "AlpPassagemReserva", "AlpPassagemRecurso", "AlpPassagemDesconto", "AlpPassagemAdicional"})
        EXPECT_EQ(contar(t), 0) << t;
    EXPECT_EQ(coluna(id, "COUNT(*)"), QStringLiteral("1")) << "the tele-sale's row is its dataset's";
    const QString auditado = auditoria();
    // Each line leaves its own audit entry with its id, under the tele-sale's id, so a deletion
    // can be traced line by line.
    for (int l : {aberta, reservada})
        EXPECT_TRUE(auditado.contains(QStringLiteral("Exclusão/ALP/%1/AlpPassagem.Id/%2").arg(id).arg(l))) << l;
    EXPECT_TRUE(auditado.contains(QStringLiteral("Exclusão/ALP/%1/AlpPassagemReserva.Id").arg(id)));
}

// The two rights are set to opposite values each time, so a check that asks for the wrong one lets
// the refused case through or blocks the allowed one. A missing right shows as "<abort>" and not
// as a message.
TEST_F(TeleVendaTest, ATeleSalesLinesAskForTheTeleSalesRightsAndAnAgencyVouchersForItsOwn)
{
    direito("actIncluirItinerarioTelevenda", false);
    direito("actIncluirItinerarioALP", true);
    EXPECT_EQ(
        erroDe([&] { linhasAlp::CriarLinhaAberta(dm.Connection, televenda(), 1, partida(), QStringLiteral("01")); }),
        QStringLiteral("<abort>"));
    EXPECT_EQ(contar("AlpPassagem"), 0);
    EXPECT_GT(linhasAlp::CriarLinhaAberta(dm.Connection, alp(), 1, partida(), QStringLiteral("01")), 0);

    direito("actIncluirItinerarioTelevenda", true);
    direito("actIncluirItinerarioALP", false);
    const int id = televenda();
    const int l = linhasAlp::CriarLinhaAberta(dm.Connection, id, 2, partida(), QStringLiteral("01"));
    EXPECT_EQ(linhaGravada(l), QStringLiteral("2|1|2|1|57.35|3.20|7.70"));

    // The delete likewise.
    direito("actExcluirItinerarioTelevenda", false);
    direito("actExcluirItinerarioALP", true);
    EXPECT_EQ(erroDe([&] { ExcluirItinerario(dm.Connection, l); }), QStringLiteral("<abort>"));
    // The general delete of a voucher's line must ask for the tele-sale's right as well when the
    // line belongs to a tele-sale; otherwise it would be a way round ExcluirItinerario.
    EXPECT_EQ(erroDe([&] { linhasAlp::ExcluirLinhaAlp(dm.Connection, l); }), QStringLiteral("<abort>"));
    direito("actExcluirItinerarioTelevenda", true);
    EXPECT_EQ(erroDe([&] { ExcluirItinerario(dm.Connection, l); }), QString());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM AlpPassagem WHERE ALP_Id = %1").arg(id)), 0);
}

TEST_F(TeleVendaTest, ALinesDeleteRefusesAClosedTeleSaleAndALineWithAnIssuedTicket)
{
    const int fechada = confirmada();
    const int daFechada = linha(fechada);
    const int id = televenda();
    const int comBilhete = linha(id);
    emitido(701, "123");
    vinculado(comBilhete, 701);
    const int livre = linha(id);
    recurso(livre);
    EXPECT_EQ(erroDe([&] { ExcluirItinerario(dm.Connection, daFechada); }), alpModelo::STelevendaConfirmada);
    EXPECT_EQ(erroDe([&] { ExcluirItinerario(dm.Connection, comBilhete); }), SPassagemVinculada);
    EXPECT_EQ(erroDe([&] { ExcluirItinerario(dm.Connection, livre); }), QString());
    // The two refused lines are what remains, in the order of their creation; the resource row of
    // the deleted line went with it.
    EXPECT_EQ(lista(QStringLiteral("SELECT Id FROM AlpPassagem ORDER BY Id")),
              QStringLiteral("%1|%2").arg(daFechada).arg(comBilhete));
    EXPECT_EQ(contar("AlpPassagemRecurso"), 0);
    EXPECT_TRUE(auditoria().contains(QStringLiteral("Exclusão/ALP/%1/AlpPassagem.Id/%2").arg(id).arg(livre)));

    // Only a reservation still in situation "N" keeps a line.
    const int reservada = linha(id);
    reservaDaLinha(reservada);
    EXPECT_TRUE(LinhaComReservaNormal(dm.Connection, reservada));
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id = 901")});
    EXPECT_FALSE(LinhaComReservaNormal(dm.Connection, reservada));
    EXPECT_FALSE(LinhaComReservaNormal(dm.Connection, 0));
}

TEST_F(TeleVendaTest, TheLimitWarnsOnlyAboveItsValueOverTheLinesTotals)
{
    EXPECT_EQ(ValorLimite(), reais("500"));
    // The limit itself is still allowed: 500.00 gives no warning and 500.01 does. A limit of zero
    // is a real limit and does not switch the check off, so 0.01 warns. The warning ends with the
    // limit, not the total, in Brazilian format: 1234.5 becomes 1.234,50.
    struct Caso {
        const char* total;
        const char* limite;
        QString aviso;
    } casos[] = {
        {"499.99", "500", QString()},
        {"500.00", "500", QString()},
        {"500.01", "500", SLimiteExcedido + QStringLiteral("500,00")},
        {"1500", "1234.5", SLimiteExcedido + QStringLiteral("1.234,50")},
        {"0.01", "0", SLimiteExcedido + QStringLiteral("0,00")},
        {"0", "0", QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AvisoLimite(reais(c.total), reais(c.limite)), c.aviso) << c.total << " / " << c.limite;

    const int id = televenda();
    // A tele-sale without lines and the id 0 both total zero, so the screen can ask before
    // anything is saved.
    EXPECT_EQ(TotalItinerarios(dm.Connection, id), Currency());
    EXPECT_EQ(TotalItinerarios(dm.Connection, 0), Currency());
    // (200 + 3.20 + 6.25 + 7.70 - 2) x 2 and 100 x 1, beside another tele-sale's line.
    const int l =
        linha(id, valores({{"Quantidade", "2"}, {"Tarifa", "200"}, {"Seguro", "3.20"}, {"TaxaEmbarque", "7.70"}}));
    desconto(l, "Recurso", "2.00");
    adicional(l, "6.25");
    linha(id, valores({{"Tarifa", "100"}}));
    linha(televenda(), {{"Tarifa", "900"}});
    // One seat of the first line costs 215.15, two make 430.30, and the second line's 100 brings
    // it to 530.30. The 900 of the other tele-sale must stay out.
    EXPECT_EQ(TotalItinerarios(dm.Connection, id), reais("530.30"));
}

TEST_F(TeleVendaTest, AContestIsWrittenOnceWithItsAuditAndAskedFirst)
{
    const int id = confirmada();
    GravarContestacao(id);
    EXPECT_EQ(coluna(id, "Contestada"), QStringLiteral("1"));
    // The whole audit trail is compared, so a second entry for the same contest would fail here.
    EXPECT_EQ(auditoria(), QStringLiteral("Alteração/ALP/%1/Contestada/SIM").arg(id));
    EXPECT_EQ(erroDe([&] { GravarContestacao(id); }), televenda::SJaContestada);
    EXPECT_EQ(erroDe([&] { GravarContestacao(0); }), alpModelo::SNenhumRegistro);

    // Asked: No writes nothing, Yes writes and says so; a contested one is only told.
    const int outra = confirmada();
    kyforms::Mensagens mensagens;
    mensagens.respostas = {mrNo};
    EXPECT_FALSE(Contestar(outra));
    EXPECT_EQ(coluna(outra, "Contestada"), QStringLiteral("0"));
    mensagens.respostas = {mrYes, mrOk};
    EXPECT_TRUE(Contestar(outra));
    EXPECT_EQ(coluna(outra, "Contestada"), QStringLiteral("1"));
    EXPECT_FALSE(Contestar(outra));
    // Four messages for three calls: the question answered No, the question answered Yes with its
    // confirmation, and the notice that it is already contested, given without asking again.
    EXPECT_EQ(mensagens.textos,
              (QStringList{SDesejaContestar, SDesejaContestar, SOperacaoConcluida, televenda::SJaContestada}));
}

TEST_F(TeleVendaTest, TheClientsEMailIsWrittenAsTypedAndTrimmedAndNeedsAClient)
{
    // The apostrophe would end an SQL text early if the address were pasted into the statement,
    // and the blanks at both ends must not be stored.
    AtualizarEmailCliente(dm.Connection, 41, QStringLiteral("  jose.o'brien@exemplo.com.br "));
    EXPECT_EQ(lista(QStringLiteral("SELECT Email FROM Pessoa WHERE Id = 41")),
              QStringLiteral("jose.o'brien@exemplo.com.br"));
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM Pessoa WHERE Email = 'jose.o''brien@exemplo.com.br'")),
              QStringLiteral("1"))
        << "nobody else changed";
    EXPECT_EQ(erroDe([&] { AtualizarEmailCliente(dm.Connection, 0, QStringLiteral("a@b.com")); }),
              SFaltaRegistroPrincipal);
}

// The dialog hands over the first line of the ticket's stretch; the tele-sale's ticket goes to its
// first line of that stretch still waiting for tickets, and never to one whose tickets are all issued.
TEST_F(TeleVendaTest, AnIssuedTicketGoesToTheFirstLineStillWaitingAndNeverToAFullOne)
{
    // The first three lines share a stretch and have 1, 2 and 1 places; the fourth goes to another
    // destination. Ticket 701 fills the first line, so three places of the stretch are left.
    const int id = televenda();
    const int cheia = linha(id);
    const int segunda = linha(id, valores({{"Quantidade", "2"}}));
    const int terceira = linha(id);
    const int outroTrecho = linha(id, valores({{"Seccionamento_Id_Destino", "3"}}));
    for (int l : {cheia, segunda, terceira})
        recurso(l);
    recurso(outroTrecho, 1, 3);
    for (int i = 0; i < 6; ++i)
        emitido(701 + i, QByteArray::number(123 + i).constData());
    vinculado(cheia, 701);
    // The full line is passed as the suggestion for every ticket, as the dialog would do; the line
    // that comes back is the one that gets the ticket. When the search throws, nothing is linked,
    // which is why the count stays at four after the refusal.
    const auto vincular = [&](int bilhete) {
        return erroDe([&] {
            const int l = agenciaAlp::LinhaDaPassagemEmitida(dm.Connection, id, bilhete, cheia,
                                                             agenciaAlp::TVinculoEmitida::PrimeiraLinhaTelevenda);
            vinculado(l, bilhete);
        });
    };
    for (int bilhete : {702, 703, 704})
        EXPECT_EQ(vincular(bilhete), QString()) << bilhete;
    EXPECT_EQ(
        lista(QStringLiteral("SELECT CONCAT(MVDQA50_Id, ':', AlpPassagem_Id) FROM AlpPassagemEmitida ORDER BY Id")),
        QStringLiteral("701:%1|702:%2|703:%2|704:%3").arg(cheia).arg(segunda).arg(terceira));
    // The line of the other destination is still waiting for its ticket, but it does not count for
    // this stretch, so the ticket is refused and not put there.
    EXPECT_EQ(vincular(705), agenciaAlp::STodasEmitidas);
    EXPECT_EQ(contar("AlpPassagemEmitida"), 4);

    // A cancelled ticket frees its place.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id = 703")});
    // Ticket 703's link row stays, but a cancelled ticket no longer takes a place. The second line
    // is therefore short of one again and is the first one waiting, so 705 goes there.
    EXPECT_EQ(vincular(705), QString());
    EXPECT_EQ(lista(QStringLiteral("SELECT AlpPassagem_Id FROM AlpPassagemEmitida WHERE MVDQA50_Id = 705")),
              QString::number(segunda));
}

} // namespace televendaRegras
} // namespace televendaTeste
