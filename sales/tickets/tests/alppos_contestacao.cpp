// The card operator's contest of a voucher on the private server: a contested voucher only told
// so, the reason required, the question of each case, the issued tickets listed for the user's OK,
// every issued ticket and reservation still valid cancelled with its history text, one contest row,
// the flag and its audit row, all in one transaction; and the cancellation's history text.

#include "alppos_apoio.h"

#include "Formats.h"
#include "uMsgDadosDlg.h"

namespace alpPosTeste {
namespace contestacao {

using namespace alpModelo;

// Drives the contest of a voucher end to end and then reads the tables back to see what was
// written or left alone. Each test seeds a voucher with its tickets, sets up the box answers and
// the window script, and only then calls ContestarAlp, which runs its dialogs against them.
// GravarContestacaoAlp is called directly where only the write matters, and
// CancelarPassagemComHistorico for a single ticket. The expected history text is built from the
// moment stored in the contest row, so that row has to be read after the operation.
class ContestacaoTest : public PosVendaTest {
protected:
    // A confirmed voucher with one line of three tickets: 901 and 902 issued, 903 issued and
    // cancelled since, 911 reserved, 912 a reservation replaced by its ticket.
    int comBilhetes()
    {
        // The values go in as SQL, so a text needs its own inner quotes and a number none.
        const int id = alp({{"Tipo", "'Agência'"}, {"Confirmada", "1"}, {"Numero", "3"}});
        const int l = linha(id, {{"Quantidade", "3"}, {"Tarifa", "50"}});
        for (int b : {901, 902})
            emitida(l, bilhete(b));
        // Already cancelled, so a contest must neither list it nor give it a second history entry.
        emitida(l, bilhete(903, "C"));
        reserva(l, bilhete(911));
        // Situation S marks the replaced reservation: it must keep its S and get no history.
        reserva(l, bilhete(912, "S"));
        return id;
    }

    // The listing window: its caption, text and rows recorded, then OK (or Cancel).
    Janelas::Passo listar(bool ok = true)
    {
        // The step runs later, when the window opens, so the rows are copied into the fixture's
        // list while the window's data set is still there to read.
        return [this, ok](QDialog* w) {
            auto* d = qobject_cast<TFMsgDadosDlg*>(w);
            ASSERT_NE(d, nullptr);
            listagem << d->windowTitle() << d->Msg();
            DataSet* ds = d->DataSource->DataSet();
            for (ds->First(); !ds->Eof(); ds->Next())
                listagem << ds->FieldByName("Id").AsString() + QLatin1Char('=')
                                + ds->FieldByName("Detalhes").AsString();
            (ok ? d->btnOk : d->btnCancelar)->click();
        };
    }

    // The rows come joined by "|", so comparing with a single "57/..." also proves that there is
    // exactly one contest row.
    QString contestacoes(int Alp_Id)
    {
        return lista(QStringLiteral("SELECT CONCAT_WS('/', Usuario_Id, Motivo) FROM ALPContestada"
                                    " WHERE ALP_Id = %1")
                         .arg(Alp_Id));
    }
    // The server's clock sets this moment, so the tests read it back instead of guessing it, in
    // the same format the history text uses.
    QString momento(int Alp_Id)
    {
        return DateTimeToStr(KyScalar(dm.Connection,
                                      QStringLiteral("SELECT DataHoraRegistro FROM ALPContestada WHERE ALP_Id = :Id"),
                                      {{"Id", Alp_Id}})
                                 .toDateTime());
    }
    // The section and the employee are the session's names from SetUp: "Maria" is the employee's
    // usual name, not the user's "Maria Souza". Every line, the last included, ends in CR LF.
    static QString textoEsperado(const QString& operacao, const QString& momento)
    {
        return QStringLiteral("Operação.....: ") + operacao
               + QStringLiteral("\r\nSeccionamento: 0002 - Rodoviária Curitiba"
                                "\r\nUsuário......: Z31 - Maria\r\n"
                                "Data e hora..: ")
               + momento + QStringLiteral(" (Servidor)\r\n");
    }

    QStringList listagem;
};

TEST_F(ContestacaoTest, AContestOfTwoIssuedTicketsCancelsBothWithHistoryAndRecordsItOnce)
{
    const int id = comBilhetes();
    // One answer is enough: Yes goes to the question, and the closing message, beyond the list,
    // gets OK.
    Caixas caixas({mrYes});
    Janelas janelas;
    // The blanks around the reason are there to be trimmed: the contest row below holds it without
    // them.
    janelas.valor(QStringLiteral("  CHARGEBACK DO CARTÃO  ")).depois(listar());
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(ContestarAlp(id)); }), QString());
    EXPECT_TRUE(janelas.vazio());
    EXPECT_EQ(janelas.titulos, (QStringList{SInformeMotivo, SPassagensEmitidas}));
    EXPECT_EQ(caixas.textos, (QStringList{SContestarComEmitidas, SOperacaoConcluida}));
    // value(0) gives false on an empty list, so a box that never came fails here instead of
    // crashing.
    EXPECT_EQ(caixas.padraoNao.value(0), true);
    // Caption and text come first, then the rows. The ticket's fields keep their stored padding
    // and are joined by three blanks: seven of padding before BPE make ten after 00001.
    EXPECT_EQ(listagem, (QStringList{SPassagensEmitidas, SPassagensCanceladas,
                                     QStringLiteral("901=00001          BPE       1   0000000901"),
                                     QStringLiteral("902=00001          BPE       1   0000000902")}));
    // In order 901, 902, 903, 911, 912: the first two and 911 go from N to C, 903 was C before,
    // and 912 stays S.
    EXPECT_EQ(situacao(901) + situacao(902) + situacao(903) + situacao(911) + situacao(912), QStringLiteral("CCCCS"));
    EXPECT_EQ(contestacoes(id), QStringLiteral("57/CHARGEBACK DO CARTÃO"));
    const QString quando = momento(id);
    for (int b : {901, 902})
        EXPECT_EQ(historico(b), QStringLiteral("01:") + textoEsperado(SCancelamentoPassagemContestacao, quando)) << b;
    EXPECT_EQ(historico(911), QStringLiteral("01:") + textoEsperado(SCancelamentoReservaContestacao, quando));
    // The situation alone cannot show that 903 was skipped, since it was C already; its empty
    // history does.
    EXPECT_EQ(historico(903) + historico(912), QString());
    EXPECT_EQ(auditoria(), QStringLiteral("Alteração/ALP/%1/Contestada/SIM").arg(id));
    EXPECT_TRUE(LerAlp(dm.Connection, id).Contestada);
}

TEST_F(ContestacaoTest, WithoutIssuedTicketsItAsksTheOtherQuestionAndCancelsTheReservations)
{
    const int id = alp({{"Confirmada", "1"}});
    reserva(linha(id), bilhete(921));
    Caixas caixas({mrYes});
    Janelas janelas;
    janelas.valor(QStringLiteral("FRAUDE"));
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(ContestarAlp(id)); }), QString());
    // With no issued ticket there is nothing to list, so the reason is the only window.
    EXPECT_EQ(janelas.titulos, QStringList{SInformeMotivo});
    EXPECT_EQ(caixas.textos, (QStringList{SContestarSemEmitidas, SOperacaoConcluida}));
    EXPECT_EQ(situacao(921), QStringLiteral("C"));
    EXPECT_EQ(historico(921), QStringLiteral("01:") + textoEsperado(SCancelamentoReservaContestacao, momento(id)));
    EXPECT_EQ(contestacoes(id), QStringLiteral("57/FRAUDE"));
}

TEST_F(ContestacaoTest, TheRefusalsAndEveryNoLeaveItAsItWas)
{
    const int contestada = alp({{"Confirmada", "1"}, {"Contestada", "1"}});
    const int id = comBilhetes();
    struct Caso {
        const char* nome;
        int alp;
        QList<int> respostas;
        std::function<void(Janelas&)> roteiro;
        QString erro;
        QStringList caixas;
    };
    // The last four cases share one voucher, so each must leave it untouched for the next.
    const Caso casos[] = {
        {"contested already: only told", contestada, {}, [](Janelas&) {}, QString(), {SJaContestada}},
        {"a blank reason", id, {}, [](Janelas& j) { j.valor(QStringLiteral("   ")); }, SInformarMotivoContestacao, {}},
        {"the reason cancelled", id, {}, [](Janelas& j) { j.valor(QString()); }, SInformarMotivoContestacao, {}},
        {"No to the question",
         id,
         {mrNo},
         [](Janelas& j) { j.valor(QStringLiteral("X")); },
         QString(),
         {SContestarComEmitidas}},
        {"the list cancelled",
         id,
         {mrYes},
         [this](Janelas& j) { j.valor(QStringLiteral("X")).depois(listar(false)); },
         QString(),
         {SContestarComEmitidas}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Caixas caixas(c.respostas);
        Janelas janelas;
        c.roteiro(janelas);
        // Starts as true so that only a returned false passes. When the call throws, the
        // assignment never happens and the check below is skipped.
        bool feita = true;
        EXPECT_EQ(erroDe([&] { feita = ContestarAlp(c.alp); }), c.erro);
        EXPECT_TRUE(c.erro.isEmpty() ? !feita : true);
        EXPECT_TRUE(janelas.vazio());
        EXPECT_EQ(caixas.textos, c.caixas);
    }
    EXPECT_EQ(situacao(901) + situacao(902) + situacao(911), QStringLiteral("NNN"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ALPContestada")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63")), 0);
    // Contested meanwhile by another workstation: the write refuses it under the voucher's lock.
    EXPECT_EQ(erroDe([&] { GravarContestacaoAlp(contestada, QStringLiteral("X")); }), SJaContestada);
}

TEST_F(ContestacaoTest, TheCancellationsAndTheContestAreWrittenTogetherOrNotAtAll)
{
    const int id = comBilhetes();
    // Refusing the contest row makes the write fail while three tickets are due to be cancelled,
    // so anything left behind would show below.
    falhar("AlpPosFalhaContestacao", "BEFORE INSERT", "ALPContestada");
    EXPECT_TRUE(
        erroDe([&] { GravarContestacaoAlp(id, QStringLiteral("X")); }).contains(QStringLiteral("falha de teste")));
    EXPECT_EQ(situacao(901) + situacao(902) + situacao(911), QStringLiteral("NNN"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA63")), 0);
    EXPECT_EQ(auditoria(), QString());
    EXPECT_FALSE(LerAlp(dm.Connection, id).Contestada);
    exec({QStringLiteral("DROP TRIGGER AlpPosFalhaContestacao")});
    // The same call passes once the trigger is gone, so the failed attempt left nothing in its
    // way. It returns the cancelled tickets: 901, 902 and 911, hence 3.
    EXPECT_EQ(GravarContestacaoAlp(id, QStringLiteral("X")), 3);
}

TEST_F(ContestacaoTest, ACancellationAppendsItsTextToTheTicketsHistory)
{
    bilhete(931);
    // The four key columns must match the ticket's padding exactly, as the history is joined to it
    // by them. With order 01 taken, the cancellation must come as 02.
    exec({QStringLiteral("INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp) VALUES"
                         " ('00001', '       BPE', '    1', '0000000931', '01', 'Venda')")});
    CancelarPassagemComHistorico(931, QStringLiteral("Cancelamento de teste"));
    EXPECT_EQ(situacao(931), QStringLiteral("C"));
    const QStringList entradas = historico(931).split(QLatin1Char('|'));
    ASSERT_EQ(entradas.size(), 2);
    EXPECT_EQ(entradas[0], QStringLiteral("01:Venda"));
    EXPECT_TRUE(entradas[1].startsWith(QStringLiteral("02:Operação.....: Cancelamento de teste\r\n")));
    EXPECT_TRUE(entradas[1].endsWith(QStringLiteral(" (Servidor)\r\n")));
    // A fixed moment lets the whole text be compared, where the entry above, stamped by the
    // server, is checked only at its start and end.
    EXPECT_EQ(TextoCancelamentoPassagem(QStringLiteral("Op"), TDateTime::fromDateTime(2031, 3, 10, 8, 30)),
              textoEsperado(QStringLiteral("Op"), DateTimeToStr(TDateTime::fromDateTime(2031, 3, 10, 8, 30))));
}

} // namespace contestacao
} // namespace alpPosTeste
