// A tele-sale's refunds: their checks in order, the refund through the card-terminal simulator with
// its operation text, the program that leaves no refund, and the later refund through the
// database routine (the receipt code of the settlement or of the receipt, a code shared with
// another tele-sale, the sale's own day refused, a failure half-way leaving nothing).

#include "televenda_posvenda_apoio.h"

#include "KyMysqlTestProxy.h"

#include <chrono>
#include <thread>

#include "Formats.h"

#include <QAction>

namespace televendaTeste {
namespace {

// Written out here instead of being taken from a constant of the program, so that a change in the
// wording shows up as a failed case.
const QString SModuloNaoHabilitado = QStringLiteral("Módulo não habilitado para este seccionamento!");

// Each case builds one tele-sale and asks VerificarDevolucao for its verdict. The order shows
// where a tele-sale has two reasons to be refused: the last case is refunded and also sits at a
// card-product partner, and the module's refusal must win over "already refunded".
TEST_F(PosVendaTelevendaTest, TheRefundChecksRefuseInTheirOrder)
{
    struct Caso {
        const char* nome;
        // Runs when the loop reaches the case, not when the table is filled, so a case's rows are
        // not yet in the database while the earlier cases are checked. It returns the id of the
        // tele-sale to check.
        std::function<int()> montar;
        // A null string means that the refund is allowed; anything else is the exact text of the
        // refusal.
        QString erro;
    };
    const Caso casos[] = {
        {"pending", [&] { return televenda(); }, televenda::SDevolucaoNaoConfirmada},
        {"refunded", [&] { return devolvida(); }, televenda::SJaDevolvida},
        {"a linked ticket still valid",
         [&] {
             const int id = vendida(1);
             emitido(811, "811");
             vinculado(linhaDe[id], 811);
             return id;
         },
         televenda::SPassagensVinculadas},
        {"a linked ticket cancelled",
         [&] {
             const int id = vendida(1);
             emitido(812, "812");
             // The link row is still written below; just the ticket's situation differs from the
             // case before. With 'C' the ticket no longer holds the refund back, so the check must
             // look at the ticket and not merely at the link.
             exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id = 812")});
             vinculado(linhaDe[id], 812);
             return id;
         },
         QString()},
        {"a counter-entry",
         [&] {
             const int id = vendida(1);
             exec({QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id) VALUES (%1)").arg(id)});
             return id;
         },
         televenda::SDevolucaoComContraPartida},
        {"at a card-product partner",
         [&] {
             exec({QStringLiteral("INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (2, 1)")});
             return devolvida();
         },
         SModuloNaoHabilitado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = c.montar();
        // Erro gives nullopt when nothing was thrown, so the null text of an allowed case has to
        // become nullopt before comparing; a plain QString would be taken as an expected message.
        EXPECT_EQ(Erro([&] { televenda::VerificarDevolucao(id); }),
                  c.erro.isNull() ? std::optional<QString>() : c.erro);
        // The partner's row belongs to the unit and not to one tele-sale: left behind, it would
        // turn the result of a case added after this one into the module's refusal.
        exec({QStringLiteral("DELETE FROM SeccionamentoCartaoKycard")});
    }
}

// Follows the menu command from end to end: question, reason, password, one run of the simulator,
// the row it leaves in AlpDevolucao, the printed receipt and the refreshed screen.
TEST_F(PosVendaTelevendaTest, TheCardProgramRefundsWithTheSafeOperationTextAndTheReceiptIsPrinted)
{
    kyforms::Mensagens mensagens;
    const int id = vendida();
    TFAlpTeleVenda* f = tela(id);
    ASSERT_TRUE(f->mniDevolver->isEnabled());

    // A No asks nothing more and runs nothing.
    mensagens.respostas = {mrNo};
    f->mniDevolver->trigger();
    kyforms::Processar();
    EXPECT_TRUE(tef.Chamadas().isEmpty());

    // The reason cannot add fields: separators and quotes become "_", line breaks go, blanks are "_".
    Janelas janelas;
    janelas.depois(motivo(QStringLiteral("Cliente desistiu; \"sem\"\r\nviagem"))).depois(&senha).imprimir();
    mensagens.respostas = {mrYes, mrOk};
    f->mniDevolver->trigger();
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
    EXPECT_TRUE(janelas.vazio());
    ASSERT_EQ(tef.Chamadas().size(), 1);
    // The date and time are those of the run and cannot be known beforehand, so they are read back
    // from the refund's row and put into the expected operation text. The day is compared by the
    // database itself, on the local clock of unit 2.
    const auto q = KyOpenQuery(dm.Connection, QStringLiteral(R"(
        SELECT DATE_FORMAT(DataOperacao, '%d/%m/%Y') AS Data, DATE_FORMAT(HoraRegistro, '%H:%i:%s') AS Hora,
               DataOperacao = DATE(Func_HoraLocalSecc(2, CURRENT_TIMESTAMP)) AS DiaDaAgencia
          FROM AlpDevolucao
         WHERE ALP_Id = :Id)"),
                               {{"Id", id}});
    ASSERT_FALSE(q->IsEmpty());
    const QString data = q->FieldByName("Data").AsString();
    // The operation text is the last argument of the call. The date fills two fields because %2
    // stands twice. In the reason, the semicolon, the blank and the opening quote give the three
    // underscores before "sem", the closing quote gives the one after it, and the line break
    // leaves nothing.
    EXPECT_EQ(tef.Chamadas().first().last(),
              QStringLiteral("Televenda;Cancelamento;%1;57;31;2;%2;%2;%3;Cliente_desistiu___sem_viagem")
                  .arg(id)
                  .arg(data, q->FieldByName("Hora").AsString()));
    EXPECT_EQ(q->FieldByName("DiaDaAgencia").AsInteger(), 1);
    // The stored reason has blanks where the operation text had underscores, hence the three
    // blanks before "sem".
    EXPECT_EQ(devolucaoDe(id), QStringLiteral("2/31/57/Cliente desistiu   sem viagem/1/-"));
    EXPECT_EQ(janelas.impressoes, QStringList{QStringLiteral("151|Alp_Id=%1").arg(id)});
    // The first question is the one answered No, the second the one answered Yes; the closing
    // message belongs to the second run.
    EXPECT_EQ(mensagens.textos,
              (QStringList{televenda::SChamarProgramaCartao, televenda::SChamarProgramaCartao, SDevolucaoEfetuada}));
    // The screen shows the refund and its page.
    EXPECT_FALSE(f->dsMestre->FieldByName("Devolucao_DataOperacao").IsNull());
    EXPECT_TRUE(f->pagDevolucao->isPageEnabled());
}

// The program runs but writes no refund row, so its having run is not enough: DevolverCartao must
// find the row before it prints or reports success.
TEST_F(PosVendaTelevendaTest, AProgramThatLeavesNoRefundIsReportedAndNothingIsPrinted)
{
    kyforms::Mensagens mensagens;
    programa(QStringLiteral("--acao=omitir"));
    const int id = vendida();
    Janelas janelas;
    janelas.depois(motivo(QStringLiteral("Desistencia"))).depois(&senha);
    mensagens.respostas = {mrYes};
    EXPECT_EQ(Erro([&] { televenda::DevolverCartao(id); }), PagamentoTEF::SProblemaDevolverTelevenda);
    kyforms::Processar();
    EXPECT_EQ(tef.Chamadas().size(), 1);
    EXPECT_TRUE(janelas.vazio());
    EXPECT_TRUE(janelas.impressoes.isEmpty());
    EXPECT_EQ(devolucaoDe(id), QString());
    // A cancelled password leaves the program alone.
    janelas.depois(motivo(QStringLiteral("Desistencia"))).depois([](QDialog* w) { w->reject(); });
    mensagens.respostas = {mrYes};
    // Giving up at the password is no failure: the call returns false and throws nothing, unlike
    // the run above. The count of one below is still that first run.
    EXPECT_EQ(Erro([&] { EXPECT_FALSE(televenda::DevolverCartao(id)); }), std::nullopt);
    EXPECT_EQ(tef.Chamadas().size(), 1);
}

TEST_F(PosVendaTelevendaTest, TheLaterRefundGoesThroughTheRoutineFromTheDayAfterTheSale)
{
    kyforms::Mensagens mensagens;
    // Sold on the current day, the tele-sale is refused before any question or window; the
    // argument 1 used below puts the sale one day back.
    EXPECT_EQ(Erro([&] { televenda::DevolverPosterior(vendida(0)); }), televenda::SDevolucaoPosteriorRecusada);

    const int id = vendida(1);
    reservaDaLinha(linhaDe[id]);
    EXPECT_EQ(televenda::CodigoRecebimento(dm.Connection, id), 778899);
    // The right is taken away before the screen opens and given back while it is open, so the
    // command must follow AplicarPermissoes and not just the state found at opening.
    direito("actDevolucaoPosteriorTelevenda", false);
    TFAlpTeleVenda* f = tela(id);
    EXPECT_FALSE(f->mniDevolucaoPosterior->isVisible());
    direito("actDevolucaoPosteriorTelevenda", true);
    f->AplicarPermissoes();
    ASSERT_TRUE(f->mniDevolucaoPosterior->isVisible());
    Janelas janelas;
    janelas.depois(motivo(QStringLiteral("Viagem cancelada pelo cliente"))).depois(&senha);
    mensagens.respostas = {mrYes, mrOk};
    f->mniDevolucaoPosterior->trigger();
    kyforms::Processar();
    EXPECT_EQ(mensagens.erros, QStringList());
    EXPECT_TRUE(janelas.vazio());
    EXPECT_EQ(devolucaoDe(id), QStringLiteral("2/31/57/Viagem cancelada pelo cliente/1/-"));
    // The refund carries the current day at unit 2, not the day of the sale.
    EXPECT_EQ(numero(QStringLiteral("SELECT DataOperacao = DATE(Func_HoraLocalSecc(2, CURRENT_TIMESTAMP)) FROM"
                                    " AlpDevolucao WHERE ALP_Id = %1")
                         .arg(id)),
              1);
    // The routine cancels the line's reservation together with the refund, and neither the card
    // program nor the printer takes part.
    EXPECT_EQ(situacaoBilhete(901), QStringLiteral("C"));
    EXPECT_TRUE(tef.Chamadas().isEmpty());
    EXPECT_TRUE(janelas.impressoes.isEmpty());
    EXPECT_EQ(mensagens.textos, (QStringList{televenda::SDesejaDevolucaoPosterior, SDevolucaoEfetuada}));
    EXPECT_FALSE(f->dsMestre->FieldByName("Devolucao_DataOperacao").IsNull());
}

TEST_F(PosVendaTelevendaTest, TheLaterRefundFindsTheTeleSaleByItsReceiptAndNeverAnotherOne)
{
    // Without a settlement the receipt's code; the same number as another tele-sale's settlement
    // refunds this one only.
    const int outra = vendida(1, "4455");
    const int id = vendida(1, nullptr);
    exec({QStringLiteral("INSERT INTO AlpRecebimento (ALP_Id, CodigoRecebimento) VALUES (%1, '4455')").arg(id)});
    EXPECT_EQ(televenda::CodigoRecebimento(dm.Connection, id), 4455);
    EXPECT_EQ(Erro([&] { televenda::GravarDevolucaoPosterior(id, QStringLiteral("Motivo")); }), std::nullopt);
    EXPECT_EQ(devolucaoDe(id), QStringLiteral("2/31/57/Motivo/1/-"));
    EXPECT_EQ(devolucaoDe(outra), QString());

    // No receipt at all: the routine finds nothing and nothing is written.
    const int semRecebimento = vendida(1, nullptr);
    EXPECT_EQ(televenda::CodigoRecebimento(dm.Connection, semRecebimento), 0);
    // With code 0 the routine has nothing to match, and the call must report the problem instead
    // of returning as if the refund had been made.
    EXPECT_EQ(Erro([&] { televenda::GravarDevolucaoPosterior(semRecebimento, QStringLiteral("Motivo")); }),
              PagamentoTEF::SProblemaDevolverTelevenda);
    EXPECT_EQ(devolucaoDe(semRecebimento), QString());
}

// A refund that stands on the server though the screen's connection went: the card program's,
// with the connection killed while it runs, and the routine's, whose COMMIT lost only its answer.
// Each is read back on a new connection and told done, the card refund's receipt printed.
TEST_F(PosVendaTelevendaTest, ARefundThatStandsAfterTheConnectionWentIsToldDone)
{
    kyforms::Mensagens mensagens;
    // A second connection is needed for the KILL, because the one to be killed is in use by the
    // main thread while the program runs.
    auto raiz = KyTestDb::instance().connect();
    programa(QStringLiteral("--atraso=500"));
    const int cartao = vendida();
    Janelas janelas;
    janelas.depois(motivo(QStringLiteral("Desistencia"))).depois(&senha).imprimir();
    mensagens.respostas = {mrYes, mrOk};
    // Waits for the simulator's call, at most 1000 x 10 ms, about ten seconds, and then kills the
    // connection. The delay of 500 set above keeps the program busy meanwhile. The bound lets the
    // thread end even if no call comes, so that join cannot hang.
    std::thread matador([&] {
        for (int i = 0; i < 1000 && tef.Chamadas().isEmpty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        KyExecSQL(*raiz, QStringLiteral("KILL CONNECTION ") + QString::number(dm.Connection.ThreadId()));
    });
    // Erro catches what the refund throws, so join is reached in either case; a std::thread
    // destroyed while still joinable would end the whole test program.
    const auto erro = Erro([&] { EXPECT_TRUE(televenda::DevolverCartao(cartao)); });
    matador.join();
    kyforms::Processar();
    EXPECT_EQ(erro, std::nullopt);
    EXPECT_EQ(devolucaoDe(cartao), QStringLiteral("2/31/57/Desistencia/1/-"));
    EXPECT_EQ(janelas.impressoes, QStringList{QStringLiteral("151|Alp_Id=%1").arg(cartao)});
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), SDevolucaoEfetuada);

    KyMysqlTestProxy proxy;
    const SqlConnectionParams servidor = dm.Connection.params();
    dm.Connection.setParams(proxy.params());
    dm.Connection.Reconnect();
    const int posterior = vendida(1);
    // Armed after the sale is built, so that the lost answer is the one to the refund's own COMMIT
    // and not to one made while preparing the data.
    proxy.PerderRespostaDoProximoCommit();
    EXPECT_EQ(Erro([&] { televenda::GravarDevolucaoPosterior(posterior, QStringLiteral("Motivo")); }), std::nullopt);
    // Proves that an answer really was lost; without it the test could pass on an ordinary commit.
    EXPECT_EQ(proxy.CommitsPerdidos(), 1);
    EXPECT_EQ(devolucaoDe(posterior), QStringLiteral("2/31/57/Motivo/1/-"));
    // The shared connection goes back to the real server before the proxy is destroyed at the end
    // of the test, or whatever uses it next would dial a proxy that is gone.
    dm.Connection.setParams(servidor);
    dm.Connection.Reconnect();
}

TEST_F(PosVendaTelevendaTest, ALaterRefundThatFailsHalfWayLeavesTheReservationsAndNoRefund)
{
    const int id = vendida(2);
    reservaDaLinha(linhaDe[id]);
    // The trigger makes the insert of the refund row fail inside the routine, which gives a
    // failure in the middle of its work at a known place.
    exec({QStringLiteral("CREATE TRIGGER TelevendaFalhaDevolucao BEFORE INSERT ON AlpDevolucao FOR EACH ROW"
                         " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'")});
    const std::optional<QString> erro =
        Erro([&] { televenda::GravarDevolucaoPosterior(id, QStringLiteral("Motivo")); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->contains(QStringLiteral("falha de teste"))) << erro->toStdString();
    EXPECT_EQ(situacaoBilhete(901), QStringLiteral("N"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM AlpDevolucao")), 0);
    // A transaction left open would keep its locks and take in whatever the connection runs next.
    EXPECT_FALSE(dm.Connection.InTransaction());
}

} // namespace
} // namespace televendaTeste
