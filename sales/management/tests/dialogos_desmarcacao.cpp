// The unmarking: the time windows and rights as one table (open and not boarded, interstate and
// intrastate, the minute before and after each parameter), the year of validity by the section's
// date, a rebooked ticket, the golden texts with and without the elderly reason, the linked gratuity
// unmarked with its principal (and left alone by a refusal), a row changed between the questions and
// the write, and no row lock held while a question is open.

#include "dialogos_apoio.h"

#include "DesmarcacaoPassagem.h"
#include "KyStdCtrls.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uConsHorarioAlvos.h"
#include "uDesmarcarPassagem.h"
#include "uDialogosPassagem.h"

namespace dialogosTeste {
namespace {

using dialogosPassagem::TDesmarcacaoPassagem;
using dialogosPassagem::TDireitosDesmarcacao;
using kyforms::Erro;

// Tests the unmarking engine TDesmarcacaoPassagem through its replaceable callbacks for clock,
// questions and reason, and then the wizard TFDesmarcarPassagem. The departure is fixed at this
// moment and Engine sets the clock relative to it, so the minute limits are exact whatever the
// real date. A test inserts its tickets, calls Desmarcar with a request from Pedido, and compares
// the error, the questions asked, the row as read by Estado and the history. The question callback
// also plays another workstation that acts while the user is deciding. The limits are the
// parameters of 60, 30 and 30 minutes inserted by the base fixture.
const TDateTime SPartida = TDateTime::fromQDateTime(QDateTime(QDate(2030, 6, 10), QTime(12, 0)));

class DesmarcacaoTeste : public DialogosTeste {
protected:
    static void SetUpTestSuite() { RegistrarDialogosPassagem(); }

    // The ticket 123 boarding at Ponta Grossa on 10/06/2030 at 12:00, to Joinville (another state)
    // unless told, sold on 01/06/2030.
    static void Bilhete(const char* Desemb = "0904", const char* TipoBilh = "01", const char* Tarifa = "100")
    {
        // The departure text must stay equal to SPartida: moving only one of them would shift each
        // minute count in the tests. The sale nine days earlier keeps the ticket well inside its
        // year of validity.
        Passagem({.Id = 9921,
                  .TipoBilh = TipoBilh,
                  .Tarifa = Tarifa,
                  .Desemb = Desemb,
                  .Embarque = "'2030-06-10 12:00:00'",
                  .Venda = "'2030-06-01'"});
    }
    // The engine with its clock at the minutes before (negative: after) the departure, its
    // questions answered Yes and recorded.
    TDesmarcacaoPassagem Engine(int MinutosAntes, const char* Motivo = nullptr)
    {
        TDesmarcacaoPassagem e;
        // The sign is turned round: 61 gives 10:59, one hour and one minute before noon, and -31
        // gives 12:31.
        const TDateTime agora = TDateTime::fromQDateTime(SPartida.toQDateTime().addSecs(-qint64(MinutosAntes) * 60));
        // The argument is ignored, so the same time is returned whichever section is asked about.
        // The moment is captured by value because the engine outlives this call.
        e.Agora = [agora](const QString&) { return agora; };
        // Stores into the fixture, so questions from several engines of one test add up in the
        // same list until it is cleared.
        e.Perguntar = [this](const QString& t) {
            perguntas << t;
            return true;
        };
        // A null Motivo stands for the user cancelling the reason prompt, which is not the same as
        // giving an empty text. Only the pointer is kept, so the text must live as long as the
        // engine; the tests pass literals.
        e.Motivo = [Motivo]() -> std::optional<QString> {
            return Motivo ? std::optional<QString>(QString::fromUtf8(Motivo)) : std::nullopt;
        };
        return e;
    }
    static dialogosPassagem::TPedidoDesmarcacao Pedido(bool NaoEmbarcada, TDireitosDesmarcacao Direitos = {})
    {
        // Short values on purpose: the row holds "       BPR", "    1" and "0000000123", and the
        // engine must find it from these.
        const TChavePassagem c{QStringLiteral("09911"), QStringLiteral("BPR"), QStringLiteral("1"),
                               QStringLiteral("123")};
        return {.Chave = c, .Digitada = c, .NaoEmbarcada = NaoEmbarcada, .Direitos = Direitos};
    }
    // CONCAT gives NULL as soon as one argument is NULL, so each column falls back to '-'. A
    // ticket with trip and company but no seat reads "2030-06-10|09911|-".
    static QString Estado(int Id)
    {
        return kyforms::Texto(QStringLiteral("SELECT CONCAT(IFNULL(Viagem, '-'), '|', IFNULL(Empresa, '-'), '|',"
                                             " IFNULL(Poltrona, '-')) FROM RoDaz.MVDQA50 WHERE Id = :Id"),
                              {{"Id", Id}});
    }

    // Questions in the order asked. It starts empty in each test, as GoogleTest builds a new
    // fixture object for each one.
    QStringList perguntas;
};

// The three outcomes told apart by Estado: an open ticket loses trip, company and seat; one
// unmarked as not boarded loses only the seat; a marked one is as Bilhete inserted it.
const QString SAberto = QStringLiteral("-|-|-");
const QString SNaoEmbarcado = QStringLiteral("2030-06-10|09911|-");
const QString SMarcado = QStringLiteral("2030-06-10|09911|12");

TEST_F(DesmarcacaoTeste, JanelasEDireitos)
{
    const QString configurado =
        QStringLiteral("Essa passagem não pode ser desmarcada em aberto, pois foi configurado o embarque.");
    const QString naoConfigurado = QStringLiteral(
        "Esta passagem não pode ser desmarcada como não embarcada!\r*** O embarque ainda não esta configurado.");
    const QString aposEmbarque =
        QStringLiteral("Não é permitido desmarcar uma passagem como não embarcada após o horário do embarque.");
    const QString estadual =
        QStringLiteral("Não é permitido desmarcar ou transferir passagem estadual após o horário do embarque.");
    // The right does not remove the limit silently: it turns the refusal into one question, which
    // the perguntas column counts.
    const TDireitosDesmarcacao limite{.LimiteTempoExcedido = true};
    // Each row sits one minute to either side of a limit. At 61 minutes before departure the
    // ticket may go open but not as not boarded; at 59 it is the other way round. At 12:29 a
    // passenger may still be marked as not boarded, at 12:31 only with the right. Stop 0904 lies
    // in another state than the boarding stop and 0903 in the same one, where the intrastate right
    // is needed as well.
    const struct {
        const char* desemb;
        int minutosAntes;
        bool naoEmbarcada;
        TDireitosDesmarcacao direitos;
        std::optional<QString> erro;
        int perguntas;
        QString estado;
    } casos[] = {
        {"0904", 61, false, {}, std::nullopt, 0, SAberto},
        {"0904", 61, true, {}, naoConfigurado, 0, SMarcado},
        {"0904", 59, false, {}, configurado, 0, SMarcado},
        {"0904", 59, false, limite, std::nullopt, 1, SAberto},
        {"0904", 59, true, {}, std::nullopt, 0, SNaoEmbarcado},
        {"0904", -29, true, {}, std::nullopt, 0, SNaoEmbarcado},
        {"0904", -31, true, {}, aposEmbarque, 0, SMarcado},
        {"0904", -31, true, limite, std::nullopt, 1, SNaoEmbarcado},
        // Inside one state the limit after boarding holds even when not boarded, unless lifted.
        {"0903", -29, true, {}, std::nullopt, 0, SNaoEmbarcado},
        {"0903", -31, true, limite, estadual, 0, SMarcado},
        {"0903", -31, false, {.LimiteTempoExcedido = true, .EstadualAposEmbarque = true}, std::nullopt, 1, SAberto},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(c.desemb))
                         .arg(c.minutosAntes)
                         .arg(c.naoEmbarcada)
                         .toStdString());
        // Each case inserts Id 9921 again under the same key, so the old ticket would collide, and
        // old history texts would be found by that key and counted.
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50"), QStringLiteral("DELETE FROM RoDaz.MZVDA63")});
        Bilhete(c.desemb);
        perguntas.clear();
        TDesmarcacaoPassagem e = Engine(c.minutosAntes);
        EXPECT_EQ(Erro([&] { e.Desmarcar(Pedido(c.naoEmbarcada, c.direitos)); }), c.erro);
        EXPECT_EQ(perguntas.size(), c.perguntas);
        EXPECT_EQ(Estado(9921), c.estado);
        // A refusal leaves no text and a success exactly one, so the row and its history are shown
        // to change together.
        EXPECT_EQ(Historicos(9921).size(), c.erro ? 0 : 1);
    }
}

TEST_F(DesmarcacaoTeste, ValidadeDeUmAnoPelaDataDoSeccionamento)
{
    Bilhete();
    // The clock stands at 10/06/2030 10:00, so this sale is exactly one year old and already
    // expired, while the sale of 11/06/2029 set further down is still valid.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET Venda = '2029-06-10' WHERE Id = 9921")});
    // Two hours before departure is outside the 60-minute limit, so only the validity can refuse
    // here.
    TDesmarcacaoPassagem e = Engine(120);
    EXPECT_EQ(Erro([&] { e.Desmarcar(Pedido(false)); }),
              QStringLiteral("Desmarcação de passagem não permitida!\rA passagem 0000000123 emitida em 10/06/2029 "
                             "encontra-se vencida.\rValidade de um ano."));
    EXPECT_EQ(Erro([&] { e.Desmarcar(Pedido(false, {.Vencida = true})); }), std::nullopt);
    // The call above left the ticket open, so trip, time and seat are put back before it can be
    // unmarked once more.
    exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET Venda = '2029-06-11', Viagem = '2030-06-10',"
                         " HorPart = '12:00', Poltrona = 12 WHERE Id = 9921")});
    EXPECT_EQ(Erro([&] { e.Desmarcar(Pedido(false)); }), std::nullopt);
}

TEST_F(DesmarcacaoTeste, PassagemRemarcada)
{
    Bilhete();
    // This row alone makes the ticket count as rebooked; the ticket itself is not touched.
    exec({QStringLiteral("INSERT INTO VendaRemarcacao (Mvdqa50_Id) VALUES (9921)")});
    TDesmarcacaoPassagem e = Engine(120);
    EXPECT_EQ(Erro([&] { e.Desmarcar(Pedido(false)); }),
              QStringLiteral("Não é permitido desmarcar uma passagem que já tenha sido remarcada antes!\r\r*** Use a "
                             "remarcação de passagem no Tramela PDV."));
    // Answers No from here on, replacing the callback that Engine installed.
    e.Perguntar = [this](const QString& t) {
        perguntas << t;
        return false;
    };
    // The right turns the refusal into a question, and answering No ends the operation without a
    // message, which Erro reports as "(abort)".
    EXPECT_EQ(Erro([&] { e.Desmarcar(Pedido(false, {.JaRemarcada = true})); }), QStringLiteral("(abort)"));
    // One entry in all: the refusal without the right came without asking anything.
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Não é permitido desmarcar uma passagem que já tenha sido "
                                                    "remarcada antes!\rDeseja mesmo assim continuar a desmarcar esta "
                                                    "passagem?")});
    EXPECT_EQ(Estado(9921), SMarcado);
    // Not boarded, the rebooking is not asked about.
    EXPECT_EQ(Erro([&] { Engine(30).Desmarcar(Pedido(true)); }), std::nullopt);
}

TEST_F(DesmarcacaoTeste, VinculadaComOPrincipalEMotivoDoIdoso)
{
    // The principal is an elderly full gratuity travelling with a child's ticket.
    Bilhete("0904", "11", "0");
    // A ticket of its own in seat 13, so the two rows and their history texts can be told apart.
    Passagem({.Id = 9922,
              .Bilhete = "0000000124",
              .TipoBilh = "08",
              .Tarifa = "0",
              .Desemb = "0904",
              .Embarque = "'2030-06-10 12:00:00'",
              .Poltrona = "13",
              .Venda = "'2030-06-01'"});
    // Only the key of 9921 is ever passed to the engine; 9922 is reached through this link.
    exec({QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
                         " VALUES (9921, 9922, 2)")});
    // A refusal of the principal leaves both.
    EXPECT_EQ(Erro([&] { Engine(59, "ACOMPANHANTE DESISTIU").Desmarcar(Pedido(false)); }),
              QStringLiteral("Essa passagem não pode ser desmarcada em aberto, pois foi configurado o embarque."));
    // Cancelling the reason leaves both too.
    EXPECT_EQ(Erro([&] { Engine(120).Desmarcar(Pedido(false)); }), QStringLiteral("(abort)"));
    // Checked after both failures: neither the refusal nor the missing reason may leave one ticket
    // of the pair changed.
    EXPECT_EQ(Estado(9921), SMarcado);
    EXPECT_EQ(Estado(9922), QStringLiteral("2030-06-10|09911|13"));

    // The blanks around the reason are deliberate: the history below expects the text without
    // them.
    Engine(120, "  ACOMPANHANTE DESISTIU ").Desmarcar(Pedido(false));
    // The elderly gratuity keeps its trip; the child's ticket is open.
    EXPECT_EQ(Estado(9921), SNaoEmbarcado);
    EXPECT_EQ(Estado(9922), SAberto);
    // The values as they were before the unmarking. Only the seat differs between the two tickets,
    // so it is the one placeholder.
    const QString dados = QStringLiteral("\r\n\r\nDADOS ANTERIORES\r\n\r\nLinha........: 09901\r\nSentido......: Ida"
                                         "\r\nData saída...: 10/06/2030\r\nHora saída...: 12:00:00\r\nData viagem..: "
                                         "10/06/2030\r\nHora viagem..: 12:00:00\r\nPoltrona.....: %1");
    const QString abertura = Abertura("Desmarcação (Em aberto)");
    // The reason goes after the first line, between the operation and the section. The insert
    // works on a copy because QString::insert changes its object and the plain opening is needed
    // again for the linked ticket, whose text carries no reason.
    EXPECT_EQ(Historicos(9921), QStringList{QString(abertura).insert(abertura.indexOf(QStringLiteral("\r\n")),
                                                                     QStringLiteral("\r\nMotivo.......: ACOMPANHANTE "
                                                                                    "DESISTIU"))
                                            + dados.arg(12)});
    EXPECT_EQ(Historicos(9922), QStringList{abertura + dados.arg(13)});
}

TEST_F(DesmarcacaoTeste, LinhaAlteradaEntreAsPerguntasEAGravacao)
{
    Bilhete();
    exec({QStringLiteral("INSERT INTO VendaRemarcacao (Mvdqa50_Id) VALUES (9921)")});
    // Thirty minutes before departure is inside the 60-minute limit, so an open unmarking has to
    // ask the limit question, and that is the moment the change below slips in.
    TDesmarcacaoPassagem e = Engine(30);
    // While the limit question is open another workstation rebooks the ticket: the rebooking question
    // the user never saw now stands, so nothing is written.
    exec({QStringLiteral("DELETE FROM VendaRemarcacao")});
    e.Perguntar = [this](const QString& t) {
        perguntas << t;
        exec({QStringLiteral("INSERT INTO VendaRemarcacao (Mvdqa50_Id) VALUES (9921)")});
        return true;
    };
    // Both rights are granted, so neither the limit nor the rebooking could refuse by itself; what
    // stops the write is that the row's situation changed after the question.
    EXPECT_EQ(
        Erro([&] { e.Desmarcar(Pedido(false, {.LimiteTempoExcedido = true, .JaRemarcada = true})); }),
        QStringLiteral("A passagem foi alterada por outra operação enquanto a desmarcação era confirmada.\rConfira"
                       " os dados e desmarque-a novamente."));
    // The engine gives up and does not start over: the rebooking question never appears.
    EXPECT_EQ(perguntas.size(), 1);
    EXPECT_EQ(Estado(9921), SMarcado);
    EXPECT_TRUE(Historicos(9921).isEmpty());
}

TEST_F(DesmarcacaoTeste, NenhumaTravaEnquantoAPerguntaEstaAberta)
{
    Bilhete();
    Passagem({.Id = 9923,
              .Bilhete = "0000000125",
              .Desemb = "0904",
              .Embarque = "'2030-06-10 12:00:00'",
              .Poltrona = "14",
              .Venda = "'2030-06-01'"});
    TDesmarcacaoPassagem e = Engine(30);
    // Set only after the other connection has committed, so the test fails if the question is
    // never asked or the second session stops halfway.
    bool outraConcluida = false;
    e.Perguntar = [&](const QString&) {
        // Another workstation locks this very ticket and unmarks another one of the departure at once.
        SqlConnection outra;
        // It has to be a separate connection: a session does not wait for its own row locks, so
        // using the engine's would prove nothing.
        outra.setParams(KyTestDb::instance().tcpParams());
        outra.Connect();
        SqlTransaction tx(outra);
        // A lock held by the engine then shows up as an error after one second instead of a long
        // wait. The setting belongs to this session alone.
        KyExecSQL(outra, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        // The rows read are not used; the point is to obtain the locks, on the very ticket in
        // question and on its neighbour.
        KyOpenQuery(outra, QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Id IN (9921, 9923) FOR UPDATE"));
        KyExecSQL(outra, QStringLiteral("UPDATE RoDaz.MVDQA50 SET Poltrona = NULL WHERE Id = 9923"));
        // Releases the locks before Yes is returned; otherwise the engine's own write to 9921
        // would wait for a transaction that cannot end until the engine goes on.
        tx.commit();
        outraConcluida = true;
        return true;
    };
    EXPECT_EQ(Erro([&] { e.Desmarcar(Pedido(false, {.LimiteTempoExcedido = true})); }), std::nullopt);
    EXPECT_TRUE(outraConcluida);
    // Being locked and released by someone else does not count as a change, so the unmarking still
    // goes through.
    EXPECT_EQ(Estado(9921), SAberto);
}

TEST_F(DesmarcacaoTeste, TelaDoMapaDeConexao)
{
    Bilhete();
    // Both rights are withdrawn before the form is created, and the checkbox for not boarded
    // tickets is then expected to be disabled.
    kyforms::Direito("actDesmarcarPassagemNaoEmbarcada", false);
    kyforms::Direito("actDesmarcarPassagemLimiteTempoExcedido", false);
    // Refusals of the parameters page, before any query of the ticket.
    const struct {
        // The models are typed in mixed case. The last message shows the key completed: 9911
        // became 09911, conexao became CONEXAO and 123 became 0000000123.
        const char *modelo, *erro;
    } modelos[] = {
        {"reserva", "Operação não disponível para esse tipo de modelo (reserva)."},
        {"Turismo", "Operação não disponível para esse tipo de modelo (viagem de turismo)."},
        {"CON12", "Não é possível desmarcar essa passagem pelo TS.\rPassagem do tipo BP-e, Voucher ou Contingência!"},
        {"conexao", "Passagem não encontrada ou indisponível no sistema.\rEmpresa: 09911\rModelo: CONEXAO\rSérie: 1\r"
                    "Bilhete: 0000000123"},
    };
    auto* f = ExibirDesmarcarPassagem();
    EXPECT_FALSE(f->ckbPassagemNaoEmbarcada->isEnabled());
    f->edtEmpresa_Codigo->setText(QStringLiteral("9911"));
    f->edtSerie->setText(QStringLiteral("1"));
    f->edtBilhete->setText(QStringLiteral("123"));
    // A refusal leaves the wizard on its first page, so one form serves all the cases and only the
    // model is typed again.
    for (const auto& m : modelos) {
        f->edtModelo->setText(QLatin1String(m.modelo));
        EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QString::fromUtf8(m.erro)) << m.modelo;
    }
    f->edtModelo->setText(QStringLiteral("BPR"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagPassagem);
    // The text names the ends of the line, not of the ticket, which goes on to Joinville.
    EXPECT_EQ(f->Desmarcacao().QPassagem()->FieldByName("Linha").AsString(),
              QStringLiteral("09901 - PONTA GROSSA x CURITIBA"));
    EXPECT_EQ(f->Desmarcacao().QPassagem()->FieldByName("HoraViagem").AsString(), QStringLiteral("12:00"));
    kyforms::LiberarForms();

    // The modal wizard of the connection dialog: on the ticket page at once; Finish unmarks it open.
    QString pagina;
    QStringList mensagens;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFDesmarcarPassagem*>(w);
        ASSERT_NE(d, nullptr);
        kyforms::Processar();
        pagina = d->Assistente->activePage()->objectName();
        kyforms::Mensagens m;
        // Yes answers the confirmation and Ok the success notice, the two messages compared after
        // the dialog closes.
        m.respostas = {mrYes, mrOk};
        d->Assistente->button(TKyJvWizardButtonKind::Finish)->click();
        kyforms::Processar();
        mensagens = m.textos + m.erros;
        d->Assistente->button(TKyJvWizardButtonKind::Cancel)->click();
        kyforms::Processar();
        closeIfOpen(*d);
    });
    // No callback is replaced here, so the dialog works with its own clock. The key is given
    // padded, as stored.
    TServico<TAbrirDialogoPassagem>::Obter(QStringLiteral("TFDesmarcarPassagem"))
        .Abrir({.Codigo = QStringLiteral("09911"),
                .Modelo = QStringLiteral("       BPR"),
                .Serie = QStringLiteral("    1"),
                .Bilhete = QStringLiteral("0000000123")});
    EXPECT_EQ(pagina, QStringLiteral("pagPassagem"));
    // The departure is far off by the server's clock (2030), so it goes open.
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("Deseja confirmar esta operação?"),
                                      QStringLiteral("Operação concluída com sucesso.")}));
    EXPECT_EQ(Estado(9921), SAberto);
}

} // namespace
} // namespace dialogosTeste
