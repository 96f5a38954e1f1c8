// The voucher screen's lines page offscreen: its navigators and their rights, an open line added
// through the schedule dialog, the quantity and the mixed bus's type, the delete's question about
// linked reservations, the limit discount typed in the grid with its row, the fare change, the web
// credit's details and the reservation's cancel through ticket management's dialog.

#include "telaalp_linhas_apoio.h"

#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uConsHorarioDlg.h"
#include "uMsgDadosDlg.h"
#include "uServicosBilhetes.h"

#include <QAction>
#include <QLabel>
#include <QLayout>

#include <algorithm>

namespace telaAlpTeste {
namespace {

using namespace linhasAlp;

using kyforms::Processar;

// Fixture for the voucher screen's lines page, built on the lines support fixture. A test seeds
// the voucher, its line and any ticket by SQL, opens the screen through itinerarios(), then calls
// the screen's click handlers directly and compares database rows, labels and recorded messages.
// Rows written by SQL after the screen is open are not seen until it reads them again, so seeding
// comes first or is followed by a reload.
class TelaLinhasTest : public LinhasAlpTest {
protected:
    // The screen on the voucher's lines page.
    TFAlpAgencia* itinerarios(int Alp_Id)
    {
        TFAlpAgencia* f = tela(Alp_Id);
        f->Assistente->setActivePage(f->pagItinerarios);
        Processar();
        return f;
    }

    // The shown buttons of the navigator, in the order the bar lays them out.
    static QStringList botoes(const char* navegador, TFAlpAgencia* f)
    {
        // findChild matches the Qt object name and the class, and gives null when neither fits.
        // The result is used unchecked, so the name passed must be that of a navigator on this
        // screen.
        auto* nav = f->findChild<TKywwDBNavigator*>(QLatin1String(navegador));
        std::vector<std::pair<int, QString>> vistos;
        // isHidden() asks whether the button itself was hidden, not whether it is on screen, so
        // the answer does not depend on its page or window being shown.
        for (int i = 0; i < nav->ButtonCount(); ++i)
            if (!nav->Buttons(i)->isHidden())
                vistos.emplace_back(nav->layout()->indexOf(nav->Buttons(i)), nav->Buttons(i)->Caption());
        // Pairs sort by layout index first, which turns the creation order of the buttons into the
        // order seen on the bar. The caption only decides between equal indexes.
        std::sort(vistos.begin(), vistos.end());
        QStringList r;
        for (const auto& v : vistos)
            r << v.second;
        return r;
    }

    int reservaDaLinha(int Linha_Id, const char* situacao = "N")
    {
        // The order matters: the ticket has to exist before its situation is updated and before
        // the link row refers to it. The id 901 is fixed, so this serves one reservation per test,
        // and callers change that ticket later through the same id.
        exec({bilhete(901, 3, "0001", "0002", "RESERVA", "04"),
              QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = '%1' WHERE Id = 901").arg(QLatin1String(situacao)),
              QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, 901)")
                  .arg(Linha_Id)});
        return 901;
    }
};

// Checks two states of the same open screen. In the first the rights are off and no dialog service
// is registered by the test; in the second both services are registered and the rights are
// exchanged, so a command can be seen as absent, shown but disabled, or usable.
TEST_F(TelaLinhasTest, TheNavigatorsOfferTheirCommandsByTheRightsAndTheRegisteredDialogs)
{
    const int alpId = alp();
    const int id = linha(alpId, {{QStringLiteral("Tarifa"), QStringLiteral("57.35")}});
    reservaDaLinha(id);
    // Set before the screen opens, so its first drawing already reflects them. Rights changed
    // later on the open screen need AtualizarRotulos().
    direito("actTelevendaFazerReserva", false);
    direito("actPermirirAlterarTarifaItinerario", false);
    TFAlpAgencia* f = itinerarios(alpId);
    EXPECT_EQ(botoes("navAlpPassagem", f),
              (QStringList{QStringLiteral("Novo"), QStringLiteral("Excluir"), QStringLiteral("Cancelar"),
                           QStringLiteral("Salvar"), QStringLiteral("Atualizar"), QStringLiteral("Descontos"),
                           QStringLiteral("Adicional"), QStringLiteral("&Detalhes")}));
    // The reservation's cancel and transfer only while ticket management offers them.
    EXPECT_EQ(botoes("navAlpPassagemReserva", f), QStringList{QStringLiteral("Atualizar")});
    EXPECT_TRUE(f->navLinhaNovo->isEnabled());
    EXPECT_TRUE(f->navLinhaExcluir->isEnabled());
    EXPECT_FALSE(f->navLinhaDetalhes->isEnabled()) << "no web credit";
    EXPECT_FALSE(f->mniAlterarTarifa->isVisible());
    // One line with a fare of 57.35 and no discount gives a total equal to the fare, written with
    // the decimal comma.
    EXPECT_EQ(f->lblTotalLinhas->text(), QStringLiteral("Total: 57,35"));
    EXPECT_EQ(f->lblCreditoSite->text(), QStringLiteral("Crédito realizado no site para este itinerário"));

    QStringList chamadas;
    // Registering the two services is what makes "Cancelar" and "Transferir" appear in the second
    // list; the rights alone decide whether they are enabled.
    TServico<ICancelarReserva>::Registrar(std::make_unique<CancelamentoTeste>(true, chamadas));
    TServico<ITransferenciaPassagem>::Registrar(std::make_unique<TransferenciaTeste>());
    direito("actTelevendaFazerReserva", true);
    direito("actPermirirAlterarTarifaItinerario", true);
    // These two denials do not act like the one on actTelevendaFazerReserva, which removes its
    // button from the bar. "Transferir" without its right is still listed below, but disabled.
    direito("actIncluirItinerarioALP", false);
    direito("actTransferirReservaTelevenda", false);
    f->AtualizarRotulos();
    EXPECT_EQ(botoes("navAlpPassagemReserva", f),
              (QStringList{QStringLiteral("Atualizar"), QStringLiteral("Fazer reservas"), QStringLiteral("Cancelar"),
                           QStringLiteral("Transferir")}));
    EXPECT_FALSE(f->navLinhaNovo->isEnabled());
    EXPECT_TRUE(f->navReservaCancelar->isEnabled());
    EXPECT_FALSE(f->navReservaTransferir->isEnabled());
    EXPECT_TRUE(f->mniAlterarTarifa->isVisible() && f->mniAlterarTarifa->isEnabled());
    EXPECT_TRUE(f->ConsHorario()->windowTitle().startsWith(QStringLiteral("ALP :: Novo itinerário :: ")));
}

// The departure, the quantity and the bus type are answered by callbacks, each handed over before
// the window it serves opens. The values they collect are compared after the click has returned,
// where a failed check cannot leave a dialog waiting.
TEST_F(TelaLinhasTest, AnOpenLineComesFromTheScheduleDialogTheCategoryAndTheQuantity)
{
    // The No to the seat question is what makes this an open line: it is written with a quantity
    // and a trip, without going on to a seat.
    kyforms::Mensagens mensagens(mrNo); // "Deseja reservar poltrona?"
    // The lookup shows the road lines' departures; the mixed bus's second type has its own fare.
    exec({QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'"),
          QStringLiteral("INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda,"
                         " ValorIdaReferencial) VALUES (4, 2, 1, 80, 90)")});
    const int alpId = alp();
    TFAlpAgencia* f = itinerarios(alpId);
    QString titulo;
    // The starting values are the opposite of what is expected (true against false, -1 against 1),
    // so the checks fail if the schedule callback never runs.
    bool agencia = true;
    int partidas = -1;
    QStringList categorias;
    // The mixed bus's types priced, the second one chosen, asked last.
    const auto categoria = [&](QWidget* w) {
        // For any other window the callback leaves without reading prices, and the comparison of
        // categorias then fails on an empty list.
        auto* d = janelaEsperada<TFMsgDadosDlg>(w);
        if (!d)
            return;
        DataSet* t = d->Grid->dataSet();
        for (t->First(); !t->Eof(); t->Next())
            categorias << t->FieldByName(QStringLiteral("Categoria_Codigo")).AsString() + QLatin1Char('=')
                              + t->FieldByName(QStringLiteral("Total")).AsString();
        // The loop ends past the last record. Last() puts the cursor back on a real one, the
        // second type, and OK takes the type under the cursor.
        t->Last();
        d->btnOk->click();
    };
    // The quantity, then the type.
    escolherPartida(
        f,
        [&](TFConsHorarioDlg& d) {
            titulo = d.windowTitle();
            agencia = !d.edtAgencia_Codigo->ReadOnly();
            // A closed dataset is reported as -1, which keeps it apart from an open one that found
            // no departures.
            partidas = d.cdsHorario->Active() ? d.cdsHorario->RecordCount() : -1;
        },
        [&](QWidget* q) { responderQuantidade(q, "2", f, categoria); });
    // Erro gives the message of a raised error, or nullopt when the handler ends normally.
    // Comparing with nullopt therefore requires the whole chain of dialogs to pass without a
    // refusal.
    EXPECT_EQ(Erro([&] { f->navLinhaNovoClick(); }), std::nullopt);
    Processar();
    EXPECT_EQ(partidas, 1);
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Deseja reservar poltrona?")});
    EXPECT_TRUE(titulo.startsWith(QStringLiteral("ALP :: Novo itinerário :: ")));
    EXPECT_FALSE(agencia) << "the agency is read-only";
    // For the second type 80 + 3.20 + 7.70 = 90.90, and AsString drops the last zero. For the
    // first, 68.25 less the same 10.90 leaves a fare of 57.35.
    EXPECT_EQ(categorias, (QStringList{QStringLiteral("01=68,25"), QStringLiteral("02=90,9")}))
        << "fare, insurance 3.20 and boarding fee 7.70";
    // The fare is stored per ticket: 80.00 stands beside a quantity of 2 and is not multiplied. It
    // also shows that the second type's fare was taken, not the first's.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('|', Quantidade, Viagem_Id,"
                                   " CAST(Tarifa AS DECIMAL(12,2))) FROM AlpPassagem")),
              QStringLiteral("2|1|80.00"));
    EXPECT_EQ(f->dsAlpPassagem->RecordCount(), 1);
    // One ticket comes to 98.65, and two to 197.30. The 7.75 is part of the line's total but not
    // of the 90.90 the type dialog showed.
    EXPECT_EQ(f->lblTotalLinhas->text(), QStringLiteral("Total: 197,30")) << "(80 + 3.20 + 7.70 + 7.75) x 2";
    EXPECT_EQ(mensagens.erros, QStringList());
}

// Three attempts on the same line: refused while the reservation is live, asked and declined,
// asked and accepted. The row counts after the last two show that the line and its link stay or go
// together.
TEST_F(TelaLinhasTest, ALinkedReservationIsAskedAboutBeforeTheLineGoes)
{
    kyforms::Mensagens mensagens;
    const int alpId = alp();
    const int id = linha(alpId);
    reservaDaLinha(id);
    TFAlpAgencia* f = itinerarios(alpId);
    // The reservation is still in situation N, so the delete ends in an error. Nothing is changed
    // here, which lets the next attempts use the same rows.
    EXPECT_EQ(Erro([&] { f->navLinhaExcluirClick(); }), SCancelarReservaAntes);

    // With the ticket in situation C the hard refusal gives way to a question. The link row still
    // exists, and that is why there is something to ask.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C'")});
    mensagens.respostas = {mrNo};
    EXPECT_EQ(Erro([&] { f->navLinhaExcluirClick(); }), std::nullopt);
    EXPECT_EQ(mensagens.textos.value(0), SReservaVinculada);
    // The sum is 2 with one line and one link. If only the line had been deleted it would be 1.
    EXPECT_EQ(contar("AlpPassagem") + contar("AlpPassagemReserva"), 2) << "No leaves both";

    mensagens.respostas = {mrYes};
    EXPECT_EQ(Erro([&] { f->navLinhaExcluirClick(); }), std::nullopt);
    EXPECT_EQ(contar("AlpPassagem") + contar("AlpPassagemReserva"), 0);
    EXPECT_TRUE(f->dsAlpPassagem->IsEmpty());
    // The total is worked out again after the delete and falls to zero, rather than keeping the
    // deleted line's value.
    EXPECT_EQ(f->lblTotalLinhas->text(), QStringLiteral("Total: 0,00"));
}

// Takes one discount through its life on the same line: typed over the limit, typed at the limit,
// filled in by the grid's button and cleared. The value is edited on the line, but each post is
// checked in the discount's own row.
TEST_F(TelaLinhasTest, TheLimitDiscountTypedIsCheckedAndWrittenWithTheLine)
{
    kyforms::Mensagens mensagens;
    // The rule allows 10 percent. Of a fare of 57.35 that is 5.735, rounded to 5.74, so 5,74 is
    // the highest accepted value and 5,75 the first refused.
    regra("Limite", "10");
    const int alpId = alp();
    const int id = linha(alpId, {{QStringLiteral("Tarifa"), QStringLiteral("57.35")}});
    TFAlpAgencia* f = itinerarios(alpId);
    // The lines are read again after each post: the field is looked up each time.
    const auto limite = [f]() -> Field& { return f->dsAlpPassagem->FieldByName("DescontoLimite"); };
    f->dsAlpPassagem->Edit();
    EXPECT_EQ(Erro([&] { limite().setText(QStringLiteral("5,75")); }), SLimiteExcedido);
    // A refused value must not stay in the field. The dataset is still being edited after the
    // error, so the next setText needs no new Edit().
    EXPECT_EQ(limite().AsCurrency(), Currency());
    limite().setText(QStringLiteral("5,74"));
    f->dsAlpPassagem->Post();
    Processar();
    EXPECT_EQ(descontos(id), QStringLiteral("Limite/Cheia/5.74"));
    // 57.35 - 5.74 = 51.61: the voucher's total follows the discount once the line is posted.
    EXPECT_EQ(campo(f, "TotalPassagens"), QStringLiteral("51,61"));

    // The button's percentage of the fare, to cents.
    f->dsAlpPassagem->Edit();
    Janelas janelas;
    janelas.valor(QStringLiteral("5"));
    // The button's handler receives no column, so the discount's column has to be selected in the
    // grid before it is called.
    f->grdPassagem->setSelectedIndex(f->grdPassagem->FindColumn(QStringLiteral("DescontoLimite"))->Index());
    f->grdPassagemEditButtonClick();
    // The 5 typed in the window is a percentage: 57.35 x 5 / 100 = 2.8675, rounded up to 2.87.
    // Unlike text typed in the cell, it is not taken as an amount.
    EXPECT_EQ(limite().AsCurrency(), reais("2.87")); // 2.8675
    f->dsAlpPassagem->Post();
    Processar();
    // One row is expected, with the new amount, so the second post replaces the 5.74 instead of
    // adding to it.
    EXPECT_EQ(descontos(id), QStringLiteral("Limite/Cheia/2.87"));

    // Cleared, the row goes.
    f->dsAlpPassagem->Edit();
    // Empty text clears the field. Posting then deletes the discount row, and descontos() returns
    // an empty string rather than a row with zero.
    limite().setText(QString());
    f->dsAlpPassagem->Post();
    Processar();
    EXPECT_EQ(descontos(id), QString());
}

// The command runs twice, declined and then accepted. Both questions are recorded, but there is
// one value window and one audit row, so the No stopped before either.
TEST_F(TelaLinhasTest, TheFareIsChangedOnlyWhenAskedAndAudited)
{
    kyforms::Mensagens mensagens;
    direito("actPermirirAlterarTarifaItinerario", true);
    const int alpId = alp();
    const int id = linha(alpId, {{QStringLiteral("Tarifa"), QStringLiteral("57.35")}});
    TFAlpAgencia* f = itinerarios(alpId);
    mensagens.respostas = {mrNo};
    f->mniAlterarTarifaClick();
    // Created after the declined attempt, which must open no window since nothing is there to
    // answer one.
    Janelas janelas;
    janelas.valor(QStringLiteral("70,10"));
    mensagens.respostas = {mrYes};
    f->mniAlterarTarifaClick();
    Processar();
    EXPECT_EQ(mensagens.textos, (QStringList{SAlterarTarifa, SAlterarTarifa}));
    EXPECT_EQ(janelas.titulos, QStringList{SInformeTarifa});
    // The value window opens with the line's current fare, 57,35, and not empty.
    EXPECT_EQ(janelas.valores, QStringList{QStringLiteral("57,35")});
    EXPECT_EQ(linhaGravada(id), QStringLiteral("1|1|2|1|70.10|0.00|0.00"));
    // The audit row names the table, the line, the column and the new value. The number is written
    // without its trailing zero, 70,1, whereas the line is read back as 70.10.
    EXPECT_EQ(auditoria(), QStringLiteral("Alteracao/AlpPassagem/%1/Tarifa/70,1").arg(id));
}

TEST_F(TelaLinhasTest, AWebCreditShowsItsDetailsAndKeepsTheLine)
{
    kyforms::Mensagens mensagens;
    const int alpId = alp();
    const int id = linha(alpId);
    // Two credits hang on the line. A payment row refers to credit 71 alone, so it must show as
    // used and 72 as unused. The home page set on Pessoa 10 has to come back in the dialog's
    // message.
    exec({QStringLiteral("INSERT INTO PessoaCredito (Id, AlpPassagem_Id, TipoOperacao, Valor, DataHoraRegistro,"
                         " DataValidade, Mensagem) VALUES (71, %1, 'Estorno', 40, '2031-01-05 10:00:00', '2031-07-05',"
                         " 'Crédito A'), (72, %1, 'Estorno', 15.5, '2031-02-01 09:30:00', '2031-08-01', 'Crédito B')")
              .arg(id),
          QStringLiteral("INSERT INTO AlpPagamento (PessoaCredito_Id, ALP_Id, Valor) VALUES (71, %1, 40)").arg(alpId),
          QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('CodigoEmpresaDORVALE', '00001')"),
          QStringLiteral("UPDATE Pessoa SET HomePage = 'www.viacao-teste.com.br' WHERE Id = 10")});
    TFAlpAgencia* f = itinerarios(alpId);
    EXPECT_TRUE(f->navLinhaDetalhes->isEnabled());
    QString visto;
    // Set up before the click, because the details open as a modal window and the handler does not
    // return until that window closes.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFMsgDadosDlg*>(w);
        // An unexpected window is closed so the test can go on. visto then stays empty and the
        // comparison below reports the failure.
        if (!d) {
            closeIfOpen(*qobject_cast<QDialog*>(w));
            return;
        }
        QStringList linhas{d->windowTitle(), d->Msg()};
        DataSet* ds = d->Grid->dataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            linhas << ds->FieldByName(QStringLiteral("Valor")).DisplayText() + QLatin1Char('/')
                          + ds->FieldByName(QStringLiteral("Utilizado")).AsString();
        visto = linhas.join(QLatin1Char('|'));
        d->btnCancelar->click();
    });
    f->navLinhaDetalhesClick();
    Processar();
    // Credit 72, the later one, is listed before 71. Amounts are compared as displayed, with two
    // decimals, so 15.5 reads 15,50.
    EXPECT_EQ(visto, QStringLiteral("Informações do crédito gerado para o cliente|Evento realizado através do site"
                                    " www.viacao-teste.com.br|15,50/NÃO|40,00/SIM"));
    EXPECT_EQ(Erro([&] { f->navLinhaExcluirClick(); }), SCreditoAlterar);
    // The right is given first, so that the refusal that follows is the credit's and not one for
    // lacking the right.
    direito("actTelevendaFazerReserva", true);
    EXPECT_EQ(Erro([&] { f->navReservaFazerClick(); }), SCreditoReservas);
}

// Covers both ends of the same command: a voucher with no line to reserve for, and a line whose
// reservations are complete.
TEST_F(TelaLinhasTest, MoreReservationsAreRefusedForALineWithoutRoomOrWithoutALine)
{
    kyforms::Mensagens mensagens;
    direito("actTelevendaFazerReserva", true);
    const int alpId = alp();
    TFAlpAgencia* f = itinerarios(alpId);
    EXPECT_EQ(Erro([&] { f->navReservaFazerClick(); }), SDefinirItinerario);
    const int id = linha(alpId);
    reservaDaLinha(id);
    // Gives the ticket a line code, dates and times, so that the reservation stands for a definite
    // trip when the screen counts what the line still lacks.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET CodLin = '00010', Saida = '2031-03-10', HorInic = '08:30',"
                         " Viagem = '2031-03-10', HorPart = '08:30'")});
    // The line and its reservation were written by SQL after the screen opened. Without this
    // reload the click would still find no line and give the first refusal again.
    f->RecarregarLinhas(id);
    EXPECT_EQ(Erro([&] { f->navReservaFazerClick(); }), STodasReservas);
}

// Runs the cancel four times on one reservation: question declined, dialog closed without
// cancelling, dialog cancelling, and BP-e already authorised. chamadas records when the dialog's
// service was really reached.
TEST_F(TelaLinhasTest, AReservationsCancelAsksAboutItsDiscountAndKeepsTheBPeUntilItIsCancelled)
{
    kyforms::Mensagens mensagens;
    QStringList chamadas;
    const int alpId = alp();
    const int id = linha(alpId);
    reservaDaLinha(id);
    // The discount item carries the ticket's full key, with the number padded to ten digits, and
    // is what raises the question. BPeEmitirAutorizacao starts at 0, the value that lets the
    // cancel go ahead.
    exec({QStringLiteral("INSERT INTO AlpPassagemBPe (ALPPassagem_Id, BPeEmitirAutorizacao) VALUES (%1, 0)").arg(id),
          QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                         " ValorDesconto) VALUES (1, '00001', 'RESERVA', '1', '0000000901', 'Limite', 2)")});
    TServico<ICancelarReserva>::Registrar(std::make_unique<CancelamentoTeste>(false, chamadas));
    TFAlpAgencia* f = itinerarios(alpId);
    ASSERT_TRUE(f->navReservaCancelar->isEnabled());

    mensagens.respostas = {mrNo};
    f->navReservaCancelarClick();
    EXPECT_EQ(mensagens.textos, QStringList{SDescontoReserva});
    // Declining the discount question ends the command before the service is called.
    EXPECT_EQ(chamadas, QStringList());

    // The dialog closed without cancelling: the line keeps its BP-e row.
    mensagens.respostas = {mrYes};
    f->navReservaCancelarClick();
    EXPECT_EQ(chamadas, QStringList{QStringLiteral("00001/RESERVA/1/0000000901")});
    EXPECT_EQ(contar("AlpPassagemBPe"), 1);

    // Registering again replaces the service, so the same screen now meets a dialog that reports
    // the cancel as done.
    TServico<ICancelarReserva>::Registrar(std::make_unique<CancelamentoTeste>(true, chamadas));
    mensagens.respostas = {mrYes};
    f->navReservaCancelarClick();
    // The BP-e row goes only after a completed cancel. The reservation list is read again as well,
    // hence "Cancelada" without reopening the screen.
    EXPECT_EQ(contar("AlpPassagemBPe"), 0);
    EXPECT_EQ(f->dsAlpPassagemReserva->FieldByName("Situacao").AsString(), QStringLiteral("Cancelada"));

    exec({QStringLiteral("INSERT INTO AlpPassagemBPe (ALPPassagem_Id, BPeEmitirAutorizacao) VALUES (%1, 1)").arg(id)});
    mensagens.respostas = {mrYes};
    EXPECT_EQ(Erro([&] { f->navReservaCancelarClick(); }), SBPeEmitido);
    // Still the two earlier calls, one closed and one completed: with the BP-e authorised, the
    // refusal comes before the dialog.
    EXPECT_EQ(chamadas.size(), 2);
}

} // namespace
} // namespace telaAlpTeste
