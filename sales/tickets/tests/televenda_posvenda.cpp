// A tele-sale's after-sale on the private server and from its screen offscreen: the counter-entry
// with its balance of tickets per stretch and its deletion, the support toggle both ways, the
// validity extension in the tele-sale's words and the corrections of its pages.

#include "televenda_posvenda_apoio.h"

#include "Formats.h"
#include "KyStdCtrls.h"

#include <QAction>

namespace televendaTeste {
namespace {

// Compared whole with the error raised on deletion, so the carriage return and the spelling must
// stay exactly as the screen writes them.
const QString SNoCaixaExcluir = QStringLiteral("Essa contra partida possui data caixa.\rNão pode ser excluida.");

// The balance is kept per stretch: the quantities of the tele-sale's lines on a stretch against
// the tickets linked to the tele-sale for that same stretch. The tele-sale is pending while any
// quantity is left over.
TEST_F(PosVendaTelevendaTest, AStretchWaitsWhileItsLinesHoldMoreTicketsThanWereLinkedToTheTeleSale)
{
    // montar receives the tele-sale's id and the id of its first line, and changes the rows before
    // the balance is asked for.
    struct Caso {
        const char* nome;
        std::function<void(int alp, int linha)> montar;
        bool pendente;
    };
    // Each case starts from a confirmed tele-sale with one line of one ticket São Paulo - Curitiba.
    int proximo = 700;
    // Issues a ticket and returns its id for vinculado. The ids run on from 701 across the cases,
    // because the loop does not remove the tickets of earlier cases and a repeated id would mix
    // them.
    const auto ticket = [&](const char* destino = "0002", const char* situacao = "N") {
        const int id = ++proximo;
        emitido(id, QByteArray::number(id).constData());
        // emitido takes just the id and the number, so the destination and the status a case
        // depends on are set afterwards.
        exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET CodDes = '%1', SitBilh = '%2' WHERE Id = %3")
                  .arg(QLatin1String(destino), QLatin1String(situacao))
                  .arg(id)});
        return id;
    };
    // A cancelled ticket still counts as linked, since the second and third cases give the same
    // result. A ticket to 0003 leaves the line to 0002 uncovered.
    const Caso casos[] = {
        {"nothing linked", [](int, int) {}, true},
        {"its ticket linked", [&](int, int l) { vinculado(l, ticket()); }, false},
        {"its ticket linked and cancelled since", [&](int, int l) { vinculado(l, ticket("0002", "C")); }, false},
        {"a ticket of another stretch linked", [&](int, int l) { vinculado(l, ticket("0003")); }, true},
        {"two tickets, one linked",
         [&](int, int l) {
             // Two tickets sold less one linked leaves one, so the stretch waits.
             exec({QStringLiteral("UPDATE AlpPassagem SET Quantidade = 2 WHERE Id = %1").arg(l)});
             vinculado(l, ticket());
         },
         true},
        {"two lines of the stretch, both tickets linked to the first",
         [&](int a, int l) {
             // The second line adds one ticket to the same stretch. Two sold less two linked is
             // zero, although both links hang on the first line: the count is not made line by
             // line.
             recurso(linha(a));
             vinculado(l, ticket());
             vinculado(l, ticket());
         },
         false},
        {"a line without its boarding row, by its own stretch",
         [&](int, int l) {
             // With no boarding row to read the stretch from, the line's own origin and
             // destination must still match the ticket.
             exec({QStringLiteral("DELETE FROM AlpPassagemRecurso WHERE AlpPassagem_Id = %1").arg(l)});
             vinculado(l, ticket());
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // vendida must run before linhaDe is read: it records the line there, and the map would
        // otherwise hand back a line id of 0.
        const int id = vendida();
        c.montar(id, linhaDe[id]);
        EXPECT_EQ(televenda::ItinerarioPendente(dm.Connection, id), c.pendente);
    }
}

TEST_F(PosVendaTelevendaTest, TheCounterEntryIsRefusedInTheTeleSalesWordsThenAskedWrittenAndDeleted)
{
    kyforms::Mensagens mensagens;
    const int pendente = televenda();
    const int devolvida = this->devolvida();
    const int aguardando = vendida();
    struct Caso {
        int alp;
        QString erro;
    };
    // The third one is confirmed and not refunded, but has no ticket linked, so it gets past the
    // first two refusals and stops at the balance.
    for (const Caso& c :
         {Caso{pendente, televenda::SContraPartidaNaoConfirmada}, Caso{devolvida, alpModelo::STelevendaDevolvida},
          Caso{aguardando, televenda::SItinerariosPendentes}})
        EXPECT_EQ(Erro([&] { televenda::GerarContraPartida(c.alp); }), c.erro);

    const int id = vendida();
    // One linked ticket covers the single line of one ticket, which brings the balance to zero and
    // lets the entry be asked for.
    emitido(801, "801");
    vinculado(linhaDe[id], 801);
    TFAlpTeleVenda* f = tela(id);
    f->Assistente->setActivePage(f->pagContraPartida);
    kyforms::Processar();
    mensagens.respostas = {mrNo};
    f->btnContraPartidaGerar->click();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartida")), 0);

    // Yes answers the question and OK closes the success box, in that order.
    mensagens.respostas = {mrYes, mrOk};
    f->btnContraPartidaGerar->click();
    kyforms::Processar();
    // Read as: computerised, agent 31, agency 2, both dates equal to today (MySQL gives 1 for a
    // true comparison) and no cash date. IFNULL is needed because CONCAT_WS skips nulls and the
    // last place would vanish.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('/', Informatizada, Pessoa_Id_AgenteEmitente,"
                                   " Seccionamento_Id_AgenciaEmitente, DataOperacao = CURRENT_DATE, DataRegistro ="
                                   " CURRENT_DATE, IFNULL(DataCaixa, '-')) FROM AlpContraPartida WHERE ALP_Id = :Id"),
                    {{"Id", id}}),
              QStringLiteral("1/31/2/1/1/-"));
    EXPECT_GT(numero(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'AlpContraPartida'")),
              0);
    EXPECT_EQ(f->dsContraPartida->FieldByName("Informatizada").AsString(), QStringLiteral("SIM"));
    EXPECT_EQ(f->dsContraPartida->FieldByName("AgenciaEmitente_Codigo").AsString(), QStringLiteral("0002"));
    EXPECT_EQ(Erro([&] { televenda::GerarContraPartida(id); }), televenda::SContraPartidaEmitida);

    // Deleting: the cash date first, a No keeps it, a Yes deletes it.
    exec({QStringLiteral("UPDATE AlpContraPartida SET DataCaixa = CURRENT_DATE")});
    // The handler is called directly so that Erro can catch what it throws. The refusal comes
    // before the question, which is why the list of boxes below holds two deletion questions and
    // not three.
    EXPECT_EQ(Erro([&] { f->btnContraPartidaExcluirClick(); }), SNoCaixaExcluir);
    exec({QStringLiteral("UPDATE AlpContraPartida SET DataCaixa = NULL")});
    mensagens.respostas = {mrNo};
    f->btnContraPartidaExcluirClick();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartida")), 1);
    mensagens.respostas = {mrYes};
    f->btnContraPartidaExcluirClick();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM AlpContraPartida")), 0);
    EXPECT_TRUE(f->dsContraPartida->IsEmpty());
    // The whole sequence of boxes: No and Yes to the entry, its success, then No and Yes to the
    // deletion. The refused calls added none.
    EXPECT_EQ(mensagens.textos,
              (QStringList{televenda::SDesejaContraPartida, televenda::SDesejaContraPartida, SContraPartidaEfetuada,
                           televenda::SDesejaExcluirContraPartida, televenda::SDesejaExcluirContraPartida}));
    EXPECT_EQ(mensagens.erros, QStringList());

    // A refunded tele-sale keeps its counter-entry, refused in its own words.
    exec({QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id, DataOperacao) VALUES (%1, CURRENT_DATE)")
              .arg(devolvida)});
    EXPECT_EQ(Erro([&] { televenda::ExcluirContraPartida(devolvida); }), alpModelo::STelevendaDevolvida);
}

TEST_F(PosVendaTelevendaTest, TheCorrectionsOfTheCounterEntryAndTheRefundWriteTheirDates)
{
    kyforms::Mensagens mensagens;
    const int id = vendida(3);
    exec({QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id, Pessoa_Id_AgenteEmitente,"
                         " Seccionamento_Id_AgenciaEmitente, DataOperacao) VALUES (%1, 31, 2, CURRENT_DATE)")
              .arg(id),
          QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, Pessoa_Id_AgenteEmitente, Seccionamento_Id_AgenciaEmitente,"
                         " Usuario_Id, DataOperacao) VALUES (%1, 31, 2, 57, CURRENT_DATE)")
              .arg(id)});
    TFAlpTeleVenda* f = tela(id);
    Janelas janelas;
    // Days of March 2031 as text in the format a user would type.
    const auto data = [](int dia) { return DateToStr(TDateTime::fromDate(2031, 3, dia)); };
    // The answers are used up in the order of the three clicks below. The empty one leaves the
    // counter-entry's cash date null, shown as "-" in the result.
    janelas.valor(data(1)).valor(QString()).valor(data(2));
    f->btnContraPartidaDataOperacaoClick();
    f->btnContraPartidaDataCaixaClick();
    f->btnDevolucaoDataCaixaClick();
    kyforms::Processar();
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('/', Cp.DataOperacao, IFNULL(Cp.DataCaixa, '-'), D.DataCaixa) FROM"
                                   " AlpContraPartida AS Cp JOIN AlpDevolucao AS D ON D.ALP_Id = Cp.ALP_Id")),
              QStringLiteral("2031-03-01/-/2031-03-02"));
    EXPECT_EQ(janelas.titulos, (QStringList{SAlterarDataOperacao, SAlterarDataCaixa, SAlterarDataCaixa}));
    EXPECT_TRUE(janelas.vazio());
    // The refunded tele-sale's counter-entry keeps its agency, in the tele-sale's words.
    EXPECT_EQ(Erro([&] { f->btnContraPartidaAgenciaEmitenteClick(); }), alpModelo::STelevendaDevolvida);
    // This refusal depends on the cash date written to the refund by the third click above, so it
    // has to come after it.
    EXPECT_EQ(Erro([&] { f->btnDevolucaoAgenciaEmitenteClick(); }), SDevolucaoNoCaixa);
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(PosVendaTelevendaTest, TheSupportTogglesAConfirmedTeleSaleBackToPendingAndAPaidOneBackToConfirmed)
{
    kyforms::Mensagens mensagens;
    const int id = vendida();
    exec({QStringLiteral("UPDATE Alp SET DataCaixa = CURRENT_DATE WHERE Id = %1").arg(id)});
    // The cash date blocks the toggle before any question; it is cleared next so that the same
    // tele-sale can go through.
    EXPECT_EQ(Erro([&] { televenda::VoltarPendenteConfirmar(id); }), SNoCaixa);
    exec({QStringLiteral("UPDATE Alp SET DataCaixa = NULL WHERE Id = %1").arg(id)});

    TFAlpTeleVenda* f = tela(id);
    mensagens.respostas = {mrYes, mrOk};
    f->mniVoltarPendente->trigger();
    kyforms::Processar();
    EXPECT_EQ(coluna(id, "Confirmada"), QStringLiteral("0"));
    EXPECT_EQ(f->dsMestre->FieldByName("Confirmada").DisplayText(), QStringLiteral("NÃO"));
    EXPECT_GT(numero(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'Alp'"
                                    " AND Atributo = 'Confirmada'")),
              0);

    // Back to confirmed: a card settlement and a total are needed; the number and validity stay.
    const int semAcerto = televenda();
    // A fare gives this one a total but no card settlement; the next has a settlement but no line,
    // so its total is zero. Each meets a different refusal.
    linha(semAcerto, {{"Tarifa", "50"}});
    EXPECT_EQ(Erro([&] { televenda::VoltarPendenteConfirmar(semAcerto); }), televenda::SSemRecebimento);
    const int zerada = televenda();
    acerto(zerada, "1");
    EXPECT_EQ(Erro([&] { televenda::VoltarPendenteConfirmar(zerada); }), televenda::SConfirmarEmFechamento);
    // Read while the tele-sale is pending, to be compared once it is confirmed again.
    const QString validade = coluna(id, "DataValidade");
    mensagens.respostas = {mrYes, mrOk};
    f->mniVoltarPendente->trigger();
    kyforms::Processar();
    // vendida numbered it 7. The toggle must restore the confirmation without taking a new number.
    EXPECT_EQ(coluna(id, "CONCAT_WS('/', Confirmada, Numero)"), QStringLiteral("1/7"));
    EXPECT_EQ(coluna(id, "DataValidade"), validade);
    EXPECT_EQ(mensagens.textos, (QStringList{televenda::SSuportePendente, SOperacaoConcluida,
                                             televenda::SSuporteConfirmada, SOperacaoConcluida}));
    EXPECT_EQ(mensagens.erros, QStringList());
}

TEST_F(PosVendaTelevendaTest, TheValidityIsExtendedOnlyOnceExpiredInTheTeleSalesWords)
{
    kyforms::Mensagens mensagens;
    // The same expression sets the validity and checks the result, so the test does not rely on
    // section 2's date being the server's CURRENT_DATE.
    const QString hojeSecao = QStringLiteral("DATE(Func_HoraLocalSecc(2, CURRENT_TIMESTAMP))");
    const int id = vendida(40);
    // A validity that ends today has not expired yet. The question is asked first and the refusal
    // follows the Yes.
    exec({QStringLiteral("UPDATE Alp SET DataValidade = %1 WHERE Id = %2").arg(hojeSecao).arg(id)});
    mensagens.respostas = {mrYes};
    EXPECT_EQ(Erro([&] { televenda::ProrrogarValidade(id); }), televenda::SNaoVencida);
    EXPECT_EQ(mensagens.textos, QStringList{televenda::SConfirmarProrrogacao});

    // One day earlier is the first expired date, the nearest case on the other side of the limit.
    exec({QStringLiteral("UPDATE Alp SET DataValidade = DATE_SUB(%1, INTERVAL 1 DAY) WHERE Id = %2")
              .arg(hojeSecao)
              .arg(id)});
    TFAlpTeleVenda* f = tela(id);
    f->Assistente->setActivePage(f->pagValidade);
    kyforms::Processar();
    mensagens.respostas = {mrYes, mrOk};
    f->btnProrrogarValidade->click();
    kyforms::Processar();
    // User 57 is recorded, the new validity is tomorrow by the section's date, and the tele-sale
    // carries the same date as its extension row.
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('/', V.Usuario_Id, V.DataValidade = DATE_ADD(%1, INTERVAL 1 DAY),"
                                   " A.DataValidade = V.DataValidade) FROM AlpValidade AS V JOIN Alp AS A ON A.Id ="
                                   " V.ALP_Id")
                        .arg(hojeSecao)),
              QStringLiteral("57/1/1"));
    // A single row also shows that the refused attempt above recorded nothing.
    EXPECT_EQ(f->dsValidade->RecordCount(), 1);
    // Stops the test here if no box was shown, since last() must not be called on an empty list.
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), SValidadeProrrogada);

    // With a counter-entry nothing is asked.
    exec({QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id) VALUES (%1)").arg(id)});
    mensagens.textos.clear();
    // The false result, with no box and no error, is how the caller learns that nothing was
    // extended.
    EXPECT_FALSE(televenda::ProrrogarValidade(id));
    EXPECT_EQ(mensagens.textos, QStringList());
    EXPECT_EQ(mensagens.erros, QStringList());
}

} // namespace
} // namespace televendaTeste
