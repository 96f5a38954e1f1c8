// The tele-sale's itinerary page offscreen: the lines' total and the limit warning, an open line
// through the schedule dialog and the passengers' dialog, a reserved seat made a line with its
// reservation shown, the delete told about a live reservation, the limit discount, the refusals of
// more reservations, the reservation buttons of ticket management and the issued tickets linked to
// the first line still waiting for them.

#include "televenda_apoio.h"

#include "AgenciaAlp.h"
#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "LinhasAlp.h"
#include "uALPPassagemDlg.h"
#include "uAlpTelevendaPassageiroDlg.h"
#include "uConsHorarioDlg.h"
#include "uDetalhePassagem.h"
#include "uMsgDadosDlg.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace televendaTeste {
namespace {

using kyforms::Processar;

// Adds nothing to the tele-sale fixture but a suite name. itinerarios() opens the page on the rows
// stored by then; tests that write lines by SQL afterwards call RecarregarItinerarios() before
// looking at the datasets.
class ItinerariosTest : public TeleVendaTest {};

TEST_F(ItinerariosTest, TheLinesTotalIsShownWithTheWarningOfALimitExceeded)
{
    kyforms::Mensagens mensagens;
    const int id = televenda();
    // Two tickets at 250 make exactly the limit of 500, which is still allowed; the cent added
    // below is what brings the warning.
    linha(id, valores({{"Quantidade", "2"}, {"Tarifa", "250"}}));
    TFAlpTeleVenda* f = itinerarios(id);
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total: 500,00"));
    EXPECT_EQ(f->lblLimite->text(), QString()) << "at the limit";
    linha(id, valores({{"Tarifa", "0.01"}}));
    f->RecarregarItinerarios();
    EXPECT_EQ(f->dsItinerario->RecordCount(), 2);
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total: 500,01"));
    EXPECT_EQ(f->lblLimite->text(), QStringLiteral("Valor limite de televenda excedido. Limite: R$ 500,00"));
    // The parameter is read each time.
    exec({QStringLiteral("UPDATE Parametro SET Valor = '1000' WHERE Nome = 'ValorLimiteTelevenda'")});
    // Coming back to the page must refresh the warning: the total of 500,01 is unchanged but now
    // lies under the limit of 1000, so the old text has to be cleared.
    f->Assistente->setActivePage(f->pagMestre);
    f->Assistente->setActivePage(f->pagItinerario);
    EXPECT_EQ(f->lblLimite->text(), QString());
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(ItinerariosTest, AnOpenLineComesFromTheScheduleDialogAndItsPassengersAreAskedAfter)
{
    kyforms::Mensagens mensagens(mrNo); // "Deseja reservar poltrona?"
    // The lookup shows the road lines' departures; the mixed bus's second type has its own fare.
    exec({QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'"),
          QStringLiteral("INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda,"
                         " ValorIdaReferencial) VALUES (4, 2, 1, 80, 90)")});
    const int id = televenda();
    TFAlpTeleVenda* f = itinerarios(id);
    QString titulo;
    QString passageiros;
    QString categorias;
    const QList<QPointer<QWidget>> tela{QPointer<QWidget>(f)};
    // The passengers' dialog comes up on the new line: closed, the line stays.
    const auto dialogoPassageiros = [&](QWidget* w) {
        // The class name is noted before the dialog closes and is checked at the end of the test.
        // Without the close, the modal loop would go on waiting for a user.
        passageiros = QString::fromLatin1(w->metaObject()->className());
        if (auto* d = qobject_cast<QDialog*>(w))
            closeIfOpen(*d);
    };
    // The second type chosen, then the passengers.
    const auto categoria = [&](QWidget* w) {
        auto* d = telaAlpTeste::janelaEsperada<TFMsgDadosDlg>(w);
        if (!d)
            return;
        // The second type is the last record of the choice, code 02. Its fare of 80 was added
        // above, so the stored line tells which type was taken.
        DataSet* t = d->Grid->dataSet();
        t->Last();
        categorias = t->FieldByName(QStringLiteral("Categoria_Codigo")).AsString();
        whenModal(dialogoPassageiros, tela);
        d->btnOk->click();
    };
    // Only prepares the answers; the dialogs open at navItinerariosNovoClick() below. Each step
    // arms the next: the departure, the quantity of 2, the bus's type and at last the passengers.
    telaAlpTeste::escolherPartida(
        f, [&](TFConsHorarioDlg& d) { titulo = d.windowTitle(); },
        [&](QWidget* q) { telaAlpTeste::responderQuantidade(q, "2", f, categoria); });
    EXPECT_EQ(Erro([&] { f->navItinerariosNovoClick(); }), std::nullopt);
    Processar();
    EXPECT_EQ(mensagens.textos, QStringList{linhasAlp::SReservarPoltrona});
    EXPECT_TRUE(titulo.startsWith(televenda::STituloConsHorario)) << titulo.toStdString();
    EXPECT_EQ(passageiros, QStringLiteral("TFAlpTelevendaPassageiroDlg"));
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('|', ALP_Id, Quantidade, Viagem_Id, CAST(Tarifa AS DECIMAL(12,2)))"
                                   " FROM AlpPassagem")),
              QStringLiteral("%1|2|1|80.00").arg(id));
    EXPECT_EQ(categorias, QStringLiteral("02"));
    EXPECT_EQ(f->dsItinerario->RecordCount(), 1);
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total: 197,30")) << "(80 + 3.20 + 7.70 + 7.75) x 2";
    EXPECT_EQ(mensagens.erros, QStringList());

    // A closed tele-sale takes no line.
    exec({QStringLiteral("UPDATE Alp SET Confirmada = 1 WHERE Id = %1").arg(id)});
    // The screen was opened while the tele-sale was still pending, so the refusal shows that the
    // click goes by the stored state.
    EXPECT_EQ(Erro([&] { f->navItinerariosNovoClick(); }), alpModelo::STelevendaConfirmada);
}

TEST_F(ItinerariosTest, AReservedSeatBecomesALineAndKeepsItUntilTheReservationIsCancelled)
{
    kyforms::Mensagens mensagens;
    const int id = televenda();
    reservar(3);
    linhasAlp::TReservaLinhasAlp linhas(id);
    ASSERT_EQ(gravarReservas(id, false, vincular(linhas)), QString());
    ASSERT_EQ(linhas.Linhas().size(), 1);
    const int linha = linhas.Linhas()[0];
    TFAlpTeleVenda* f = itinerarios(id);
    ASSERT_EQ(f->dsItinerario->RecordCount(), 1);
    EXPECT_EQ(f->dsItinerario->FieldByName("Embarque_Codigo").AsString(), QStringLiteral("0001"));
    ASSERT_EQ(f->dsReserva->RecordCount(), 1);
    EXPECT_EQ(f->dsReserva->FieldByName("Passageiro_Nome").AsString() + QLatin1Char('/')
                  + f->dsReserva->FieldByName("Situacao").AsString(),
              QStringLiteral("ANA SOUZA/Normal"));
    EXPECT_EQ(f->ContarReservasAtivas(linha), 1);

    // The delete only tells about the live reservation.
    f->navItinerariosExcluirClick();
    // One box and no row removed: a line with a live reservation stays until that reservation is
    // cancelled.
    EXPECT_EQ(mensagens.textos, QStringList{televenda::SReservaVinculada});
    EXPECT_EQ(contar("AlpPassagem"), 1);

    // Cancelled through ticket management, the line and its link go.
    QStringList chamadas;
    // Takes the place of ticket management's cancel dialog and notes each call in chamadas. It is
    // registered before the reload, after which the cancel button is expected to be enabled.
    TServico<ICancelarReserva>::Registrar(std::make_unique<telaAlpTeste::CancelamentoTeste>(true, chamadas));
    f->RecarregarItinerarios(linha);
    ASSERT_TRUE(f->navReservaCancelar->isEnabled());
    f->navReservaCancelarClick();
    EXPECT_EQ(chamadas.size(), 1);
    // Read with no reload in between, so the cancel button's own click must refresh the
    // reservation's state.
    EXPECT_EQ(f->dsReserva->FieldByName("Situacao").AsString(), QStringLiteral("Cancelada"));
    f->navItinerariosExcluirClick();
    EXPECT_EQ(contar("AlpPassagem") + contar("AlpPassagemReserva"), 0);
    EXPECT_TRUE(f->dsItinerario->IsEmpty());
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total: 0,00"));
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(ItinerariosTest, TheNavigatorsFollowTheRightsAndTicketManagementsDialogs)
{
    const int id = televenda();
    const int l = linha(id, valores({{"Tarifa", "57.35"}}));
    reservaDaLinha(l);
    direito("actTelevendaFazerReserva", false);
    TFAlpTeleVenda* f = itinerarios(id);
    EXPECT_TRUE(f->navItinerariosNovo->isEnabled());
    EXPECT_TRUE(f->navItinerariosExcluir->isEnabled());
    // isHidden() tells the button's own flag, which isVisible() would mix with the state of its
    // parents. This button lacks its right; the three below are hidden while no ticket management
    // dialog is registered for them.
    EXPECT_TRUE(f->navReservaFazer->isHidden());
    for (TKywwNavButton* b : {f->navReservaDetalhes, f->navReservaCancelar, f->navReservaTransferir})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();

    QStringList abertas;
    QStringList chamadas;
    // With the services registered the same three buttons must appear, and a missing right then
    // only disables its button, as with the transfer. Rights and services are set before the
    // reload, which makes the page look at them again.
    TServico<IDetalhePassagem>::Registrar(std::make_unique<telaAlpTeste::DetalheTeste>(abertas));
    TServico<ICancelarReserva>::Registrar(std::make_unique<telaAlpTeste::CancelamentoTeste>(true, chamadas));
    TServico<ITransferenciaPassagem>::Registrar(std::make_unique<telaAlpTeste::TransferenciaTeste>());
    direito("actTelevendaFazerReserva", true);
    direito("actExcluirItinerarioTelevenda", false);
    direito("actTransferirReservaTelevenda", false);
    f->RecarregarItinerarios(l);
    EXPECT_FALSE(f->navReservaFazer->isHidden());
    EXPECT_TRUE(f->navReservaFazer->isEnabled());
    EXPECT_FALSE(f->navItinerariosExcluir->isEnabled());
    for (TKywwNavButton* b : {f->navReservaDetalhes, f->navReservaCancelar, f->navReservaTransferir})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_TRUE(f->navReservaDetalhes->isEnabled());
    EXPECT_FALSE(f->navReservaTransferir->isEnabled());
    f->navReservaDetalhesClick();
    // 901 is the id reservaDaLinha() uses by default. The detail dialog gets the ticket by code,
    // model, series and ten-digit number, without padding blanks.
    EXPECT_EQ(abertas, QStringList{QStringLiteral("00001|RESERVA|1|0000000901")});

    direito("actIncluirItinerarioTelevenda", false);
    f->AplicarPermissoes();
    EXPECT_FALSE(f->navItinerariosNovo->isEnabled());
}

TEST_F(ItinerariosTest, MoreReservationsNeedALineWithRoomAndCancelledOnesLeaveRoom)
{
    kyforms::Mensagens mensagens;
    direito("actTelevendaFazerReserva", true);
    const int id = televenda();
    TFAlpTeleVenda* f = itinerarios(id);
    EXPECT_EQ(Erro([&] { f->navReservaFazerClick(); }), linhasAlp::SDefinirItinerario);
    const int l = linha(id);
    reservaDaLinha(l);
    // No WHERE clause, so all the rows of the ticket table take this line, date and time; other
    // tickets added before this point would be changed too.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET CodLin = '00010', Saida = '2031-03-10', HorInic = '08:30',"
                         " Viagem = '2031-03-10', HorPart = '08:30'")});
    f->RecarregarItinerarios(l);
    // The line is for one ticket and its one reservation is live, so no seat is left to reserve.
    EXPECT_EQ(Erro([&] { f->navReservaFazerClick(); }), linhasAlp::STodasReservas);

    // Cancelled, the seat may be reserved again: the reservation window opens on the line's stretch.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C'")});
    QString aberta;
    // Armed before the click because the reservation window is modal; the callback notes its title
    // and closes it so that the click can return.
    whenModal([&](QWidget* w) {
        aberta = w->windowTitle();
        if (auto* d = qobject_cast<QDialog*>(w))
            closeIfOpen(*d);
    });
    // There is no reload after the cancel, so the click has to find the freed place from the
    // stored situation of the ticket.
    EXPECT_EQ(Erro([&] { f->navReservaFazerClick(); }), std::nullopt);
    Processar();
    EXPECT_TRUE(aberta.startsWith(QStringLiteral("Reservar poltronas"))) << aberta.toStdString();
    EXPECT_EQ(lista(QStringLiteral("SELECT Id FROM AlpPassagem")), QString::number(l)) << "nothing saved";
}

TEST_F(ItinerariosTest, TheLimitDiscountTypedIsCheckedAndWrittenWithTheLine)
{
    kyforms::Mensagens mensagens;
    // The rule allows 10 percent: of 57,35 that is 5,735, rounded to 5,74. So 5,74 passes and
    // 5,75, one cent more, is refused.
    regra("Limite", "10");
    const int id = televenda();
    const int l = linha(id, valores({{"Tarifa", "57.35"}}));
    recurso(l);
    TFAlpTeleVenda* f = itinerarios(id);
    const auto limite = [f]() -> Field& { return f->dsItinerario->FieldByName("DescontoLimite"); };
    f->dsItinerario->Edit();
    EXPECT_EQ(Erro([&] { limite().setText(QStringLiteral("5,75")); }), linhasAlp::SLimiteExcedido);
    // The refused text must not stay in the field, or a later Post could store it.
    EXPECT_EQ(limite().AsCurrency(), Currency());
    limite().setText(QStringLiteral("5,74"));
    // The Post stores the discount as a row beside the line and brings the total up to date: 57,35
    // - 5,74 = 51,61.
    f->dsItinerario->Post();
    Processar();
    EXPECT_EQ(descontos(l), QStringLiteral("Limite/Cheia/5.74"));
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total: 51,61"));

    // A closed tele-sale's line is not changed.
    exec({QStringLiteral("UPDATE Alp SET Confirmada = 1 WHERE Id = %1").arg(id)});
    EXPECT_EQ(Erro([&] { f->dsItinerario->Edit(); }), alpModelo::STelevendaConfirmada);
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(ItinerariosTest, IssuedTicketsGoToTheFirstLineStillWaitingAndAFullTeleSaleTakesNone)
{
    kyforms::Mensagens mensagens;
    const int id = televenda();
    const int primeira = linha(id);
    const int segunda = linha(id);
    recurso(primeira);
    recurso(segunda);
    // Ids 701 to 703 with numbers 123 to 125: one ticket for each of the two lines and a third
    // that finds no room.
    for (int i = 0; i < 3; ++i)
        emitido(701 + i, QByteArray::number(123 + i).constData());
    QStringList abertas;
    TServico<IDetalhePassagem>::Registrar(std::make_unique<telaAlpTeste::DetalheTeste>(abertas));
    TFAlpTeleVenda* f = tela(id);
    f->Assistente->setActivePage(f->pagPassagem);
    EXPECT_TRUE(f->navPassagemNovo->isEnabled());
    // A refusal inside the dialog does not come back as the result but lands in mensagens.erros,
    // which is why the third call below also expects nullopt.
    const auto vincular = [f](const char* numero) {
        return telaAlpTeste::vincularPassagem([f] { f->navPassagemNovoClick(); }, numero);
    };
    EXPECT_EQ(vincular("123"), std::nullopt);
    EXPECT_EQ(vincular("124"), std::nullopt);
    // The first line is full after one ticket, so the second ticket goes to the next line without
    // the user choosing it.
    EXPECT_EQ(
        lista(QStringLiteral("SELECT CONCAT(AlpPassagem_Id, ':', MVDQA50_Id) FROM AlpPassagemEmitida ORDER BY Id")),
        QStringLiteral("%1:701|%2:702").arg(primeira).arg(segunda));
    // Every line has its tickets: the dialog refuses and stays until closed.
    EXPECT_EQ(vincular("125"), std::nullopt);
    Processar();
    EXPECT_EQ(mensagens.erros, QStringList{agenciaAlp::STodasEmitidas});
    EXPECT_EQ(contar("AlpPassagemEmitida"), 2);
    EXPECT_EQ(f->dsPassagem->RecordCount(), 2);
    // The cursor may stand on either ticket after the linking, so it is moved before number 123 is
    // read and its details are opened.
    f->dsPassagem->First();
    EXPECT_EQ(f->dsPassagem->FieldByName("Detalhes").AsString(), QStringLiteral("00001   BPE   1   0000000123"));
    f->navPassagemDetalhesClick();
    EXPECT_EQ(abertas, QStringList{QStringLiteral("00001|BPE|1|0000000123")});

    // Linked tickets are never edited; unlinking needs the right.
    EXPECT_EQ(Erro([&] { f->dsPassagem->Edit(); }), QStringLiteral("(abort)"));
    direito("actExcluirPassagemTelevenda", false);
    f->AplicarPermissoes();
    EXPECT_FALSE(f->navPassagemExcluir->isEnabled());
    // The disabled button is not the only barrier: the dataset's own Delete aborts too, for calls
    // that do not go through the button.
    EXPECT_EQ(Erro([&] { f->dsPassagem->Delete(); }), QStringLiteral("(abort)"));
    direito("actExcluirPassagemTelevenda", true);
    // The right is given back without AplicarPermissoes(), so the delete must look it up at the
    // time of the call.
    EXPECT_EQ(Erro([&] { f->dsPassagem->Delete(); }), std::nullopt);
    EXPECT_EQ(contar("AlpPassagemEmitida"), 1);
}

} // namespace
} // namespace televendaTeste
