// The voucher's refund on the private server: its checks in their order (the validity day on the
// section's own clock), the dialogue with the refund dialog, the password, the expense question
// and the receipt, the reservations cancelled and the refund row written together or not at all,
// and the receipt's refusals.

#include "alppos_apoio.h"

#include "uAlpAgenciaDevolucao.h"

namespace alpPosTeste {
namespace devolucao {

using namespace alpModelo;

// Expected texts for the refund's refusals, matched whole, so accents, spelling and \r breaks have
// to agree exactly with what the calls raise.
const QString SAgenciaCartao = QStringLiteral("Agência não permitida em devolver ALP via TS. Use o Tramela PDV.");
const QString SNaoConfirmada = QStringLiteral("Para efetuar uma devolução é necessário que a ALP esteja confirmada.");
const QString SJaDevolvida = QStringLiteral("Esta ALP ja foi devolvida.");
const QString SVinculadas =
    QStringLiteral("Para efetuar a devolução é necessário que\rnão exista passagens vinculadas a esta ALP.");
const QString SComContraPartida =
    QStringLiteral("Não é possivel efetuar a devolução desta ALP.\rA contra paritda ja foi emitida.");
const QString SVencida = QStringLiteral("Não é permitido devolver uma alp vencida.");
const QString SEstornoSite =
    QStringLiteral("Devolução não permitida pois existe estorno de passagem no site para esta ALP.");
const QString SNaoDevolvida = QStringLiteral("Esta ALP não esta devolvida.");

// Vouchers here start with a line but no ticket, unlike the counter-entry tests, because an issued
// ticket blocks the refund. Tests add reservations, tickets or credits through the line id kept in
// linhas.
class DevolucaoTest : public PosVendaTest {
protected:
    // A confirmed voucher of kind "Agência" valid for another ten days at the section, with one line.
    int confirmada(const alpTeste::Colunas& valores = {})
    {
        // The validity comes from the section's clock through diaSecao(), which gives SQL text
        // like the other values; ten days leave room so that only cases about validity run into
        // it.
        alpTeste::Colunas c = {{QStringLiteral("Tipo"), QStringLiteral("'Agência'")},
                               {QStringLiteral("Confirmada"), QStringLiteral("1")},
                               {QStringLiteral("Numero"), QStringLiteral("5")},
                               {QStringLiteral("DataValidade"), diaSecao(10)}};
        // A caller's value replaces the default with the same key, as with {"Confirmada", "0"}.
        for (auto it = valores.begin(); it != valores.end(); ++it)
            c.insert(it.key(), it.value());
        const int id = alp(c);
        linhas[id] = linha(id, {{"Tarifa", "80"}});
        return id;
    }

    // The refund dialog answered with the reason and the date.
    static Janelas::Passo motivo(const QString& texto)
    {
        // The reason is captured by value because the step runs later, when the dialog opens,
        // after this method has returned.
        return [texto](QDialog* w) {
            auto* d = qobject_cast<TFAlpAgenciaDevolucao*>(w);
            // A different window here fails the test and ends only this step, before the null
            // pointer is used.
            ASSERT_NE(d, nullptr);
            // The dataset has to be in edit mode before its fields can be given values.
            d->cdsDevolucao->EnsureEditing();
            d->cdsDevolucao->FieldByName("Motivo").setText(texto);
            // A fixed day far from today makes it visible in the stored row that the operation
            // date came from the dialog and not from a clock.
            d->cdsDevolucao->FieldByName("DataOperacao").setAsDateTime(TDateTime::fromDate(2031, 3, 1));
            d->setModalResult(mrOk);
        };
    }

    // Gives the refund as one text. CONCAT_WS drops nulls, so a missing cash date is turned into
    // '-' to keep its place at the end; the registration date is reduced to 1 when it is today.
    QString devolucao(int Alp_Id)
    {
        return lista(QStringLiteral(R"(
            SELECT CONCAT_WS('/', Seccionamento_Id_AgenciaEmitente, DataOperacao, Obs, CobrarValorDespesa, Usuario_Id,
                             Pessoa_Id_AgenteEmitente, DataRegistro = CURRENT_DATE, IFNULL(DataCaixa, '-'))
              FROM AlpDevolucao
             WHERE ALP_Id = :Id)"),
                     {{"Id", Alp_Id}});
    }

    QMap<int, int> linhas;
};

TEST_F(DevolucaoTest, TheChecksInTheirOrderOnTheSectionsOwnDay)
{
    // Two days ahead at the section: a validity the server's day would still allow is over there.
    adiantarSecao(2);
    // The cases run in table order and share the database. The first three also set up or clear
    // the card-partner rows, so moving them changes what the later ones see.
    struct Caso {
        const char* nome;
        std::function<int()> montar;
        QString erro;
    };
    // These helpers return the voucher id they receive, so states can be nested, as in
    // comContraPartida(emitidaNormal(confirmada())).
    const auto comContraPartida = [&](int a) {
        inserir(QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id, Informatizada) VALUES (%1, 1)").arg(a));
        return a;
    };
    const auto devolvida = [&](int a) {
        inserir(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id) VALUES (%1)").arg(a));
        return a;
    };
    int proximo = 800;
    // Ticket numbers are taken from 801 upwards, a new one per call, and the default situation 'N'
    // can be replaced, for example by "C" for a cancelled ticket.
    const auto emitidaNormal = [&](int a, const char* situacao = "N") {
        emitida(linhas[a], bilhete(++proximo, situacao));
        return a;
    };
    const Caso casos[] = {
        {"the session's section a card-product partner",
         [&] {
             exec({QStringLiteral("INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (2, 1)")});
             // The voucher is also unconfirmed and refunded, so this message shows that the
             // card-partner check comes before both.
             return devolvida(confirmada({{"Confirmada", "0"}}));
         },
         SAgenciaCartao},
        {"the issuing agency a card-product partner",
         [&] {
             // The rows are swapped: section 3 is now active and section 2 is present but
             // inactive. Only the issuing agency, 3, can cause the refusal, and an inactive row
             // does not count.
             exec({QStringLiteral("DELETE FROM SeccionamentoCartaoKycard"),
                   QStringLiteral(
                       "INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (3, 1), (2, 0)")});
             return confirmada({{"Seccionamento_Id_AgenciaEmitente", "3"}, {"Seccionamento_Id_AgenciaDestino", "1"}});
         },
         SAgenciaCartao},
        {"pending and refunded",
         [&] {
             // Clearing the table is needed for all the cases that follow; otherwise a leftover
             // partner row could answer before the check under test.
             exec({QStringLiteral("DELETE FROM SeccionamentoCartaoKycard")});
             return devolvida(confirmada({{"Confirmada", "0"}}));
         },
         SNaoConfirmada},
        {"refunded with an issued ticket", [&] { return emitidaNormal(devolvida(confirmada())); }, SJaDevolvida},
        {"an issued ticket with a counter-entry", [&] { return comContraPartida(emitidaNormal(confirmada())); },
         SVinculadas},
        {"a cancelled issued ticket does not count", [&] { return comContraPartida(emitidaNormal(confirmada(), "C")); },
         SComContraPartida},
        {"valid until the section's today",
         [&] {
             // The last day itself is already refused: the validity must be later than the
             // section's today.
             return confirmada({{"DataValidade", diaSecao(0)}});
         },
         SVencida},
        {"valid until the server's tomorrow only",
         [&] {
             // With the section two days ahead, the server's day D is D+2 there, so a validity of
             // D+1 is already past at the section although the server's day would still allow it.
             return confirmada({{"DataValidade", "DATE_ADD(CURRENT_DATE,"
                                                 " INTERVAL 1 DAY)"}});
         },
         SVencida},
        {"valid until the section's tomorrow",
         [&] {
             // One day after the section's today is the smallest accepted validity, D+3 by the
             // server's day.
             return confirmada({{"DataValidade", diaSecao(1)}});
         },
         QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = c.montar();
        EXPECT_EQ(erroDe([&] { VerificarDevolucaoAlp(id); }), c.erro);
        // The write runs them again under the voucher's lock and writes nothing when refused.
        const int antes = contar(QStringLiteral("SELECT COUNT(*) FROM AlpDevolucao"));
        EXPECT_EQ(erroDe([&] { GravarDevolucaoAlp(id, {QStringLiteral("X"), TDateTime::today(), false}); }), c.erro);
        // The count is compared only for refusals, because the accepted case does write its refund
        // row.
        if (!c.erro.isEmpty()) {
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpDevolucao")), antes);
        }
    }
    // No voucher has this id, so the check has to report a missing record instead of judging an
    // empty one.
    EXPECT_EQ(erroDe([] { VerificarDevolucaoAlp(999999); }), SNenhumRegistro);
}

TEST_F(DevolucaoTest, AWebCreditIsRefusedBeforeTheChecksAndAgainInTheWrite)
{
    // Not even confirmed: the web credit speaks first.
    const int id = confirmada({{"Confirmada", "0"}});
    // The credit is tied to the voucher's line, not to the voucher, so the check has to reach it
    // through the lines.
    inserir(QStringLiteral("INSERT INTO PessoaCredito (AlpPassagem_Id, Valor) VALUES (%1, 80)").arg(linhas[id]));
    Janelas janelas;
    EXPECT_EQ(erroDe([&] { DevolverAlp(id); }), SEstornoSite);
    // No window was opened: the user is not asked for a reason or a password when the credit
    // already rules the refund out.
    EXPECT_TRUE(janelas.titulos.isEmpty());
    // Once confirmed, the voucher has no other obstacle, so the refusal below can come only from
    // the write's own look at the credit.
    exec({QStringLiteral("UPDATE Alp SET Confirmada = 1 WHERE Id = %1").arg(id)});
    EXPECT_EQ(erroDe([&] { GravarDevolucaoAlp(id, {QStringLiteral("X"), TDateTime::today(), false}); }), SEstornoSite);
}

TEST_F(DevolucaoTest, TheRefundAsksWritesItsRowCancelsTheReservationsAndPrintsItsReceipt)
{
    const int id = confirmada();
    // This local hides the helper method of the same name for the rest of the test, so no further
    // line can be made here with linha(...).
    const int linha = linhas[id];
    reserva(linha, bilhete(901));
    reserva(linha, bilhete(902));
    // A reservation replaced by its ticket keeps its situation.
    reserva(linha, bilhete(903, "S"));
    Caixas caixas;
    Janelas janelas;
    // The steps follow the order of the windows: the refund dialog, the password, option 0 ("SIM")
    // for the expense, and the receipt's print window.
    janelas.depois(motivo(QStringLiteral("DESISTÊNCIA"))).senha().escolher(0).imprimir();
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(DevolverAlp(id)); }), QString());
    EXPECT_TRUE(janelas.vazio());
    // The fourth title is taken from the record itself, so its wording is left open, but the list
    // must still have exactly four windows: with only three the sizes would differ.
    EXPECT_EQ(janelas.titulos, (QStringList{QStringLiteral("Devolução de ALP"), QStringLiteral("Segurança do sistema"),
                                            SCobrarDespesa, janelas.titulos.value(3)}));
    // Both options padded to 65 characters, "NÃO" pre-selected.
    EXPECT_EQ(janelas.escolhas, QStringList{QStringLiteral("SIM") + QString(62, QLatin1Char(' '))
                                            + QStringLiteral("/*NÃO") + QString(62, QLatin1Char(' '))});
    EXPECT_EQ(caixas.textos, QStringList{SDevolucaoEfetuada});
    // The receipt is report 146 and receives the voucher's id, not the refund row's.
    EXPECT_EQ(janelas.impressoes, QStringList{QStringLiteral("146|Alp_Id=%1").arg(id)});
    // Read in order: agency 2, the dialog's date, the reason, expense charged 1, user 57, agent
    // 31, registered today 1, and no cash date.
    EXPECT_EQ(devolucao(id), QStringLiteral("2/2031-03-01/DESISTÊNCIA/1/57/31/1/-"));
    // Both open reservations went to 'C' while 903 kept its 'S', which gives "CCS".
    EXPECT_EQ(situacao(901) + situacao(902) + situacao(903), QStringLiteral("CCS"));
    // The refund's audit rows, one per column but its key and the voucher's id.
    EXPECT_EQ(lista(QStringLiteral("SELECT Atributo FROM Historico.Historico WHERE Entidade = 'AlpDevolucao'"
                                   " AND Operacao = 'Inclusao' ORDER BY Atributo")),
              QStringLiteral("CobrarValorDespesa|DataCaixa|DataOperacao|DataRegistro|HoraRegistro|Obs|"
                             "Pessoa_Id_AgenteEmitente|Seccionamento_Id_AgenciaEmitente|Usuario_Id"));
    EXPECT_EQ(LerAlp(dm.Connection, id).Situacao(), TSituacao::Devolvida);
}

TEST_F(DevolucaoTest, EachDialogueCancelledLeavesNothing)
{
    const int id = confirmada();
    reserva(linhas[id], bilhete(901));
    struct Caso {
        const char* nome;
        std::function<void(Janelas&)> roteiro;
    };
    // Each script goes one window further than the one before and stops there; for the expense
    // question, -1 stands for leaving without a choice.
    const Caso casos[] = {
        {"the refund dialog", [](Janelas& j) { j.depois([](QDialog* w) { w->reject(); }); }},
        {"the password", [](Janelas& j) { j.depois(motivo(QStringLiteral("X"))).senha(false); }},
        {"the expense question", [](Janelas& j) { j.depois(motivo(QStringLiteral("X"))).senha().escolher(-1); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Caixas caixas;
        Janelas janelas;
        c.roteiro(janelas);
        // Cancelling is not an error: the call returns false and raises nothing.
        EXPECT_EQ(erroDe([&] { EXPECT_FALSE(DevolverAlp(id)); }), QString());
        EXPECT_TRUE(janelas.vazio());
        EXPECT_TRUE(caixas.textos.isEmpty());
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpDevolucao")), 0);
    // One voucher serves all three cases, which works only because a cancelled refund leaves its
    // reservation and its row count untouched.
    EXPECT_EQ(situacao(901), QStringLiteral("N"));
}

TEST_F(DevolucaoTest, TheReservationsAndTheRefundRowAreWrittenTogetherOrNotAtAll)
{
    const int id = confirmada();
    reserva(linhas[id], bilhete(901));
    // The failure is placed on the insert of the refund row, so any reservation or audit change
    // made in the same write has to be rolled back with it.
    falhar("AlpPosFalhaDevolucao", "BEFORE INSERT", "AlpDevolucao");
    EXPECT_TRUE(erroDe([&] {
                    GravarDevolucaoAlp(id, {QStringLiteral("X"), TDateTime::today(), true});
                }).contains(QStringLiteral("falha de teste")));
    EXPECT_EQ(situacao(901), QStringLiteral("N"));
    // Audit rows belong to the same transaction, so none may survive the failed write.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico")), 0);
    exec({QStringLiteral("DROP TRIGGER AlpPosFalhaDevolucao")});
    // The same call with the same data succeeds once the trigger is gone, which shows that the
    // failed attempt left nothing in the way.
    GravarDevolucaoAlp(id, {QStringLiteral("X"), TDateTime::today(), true});
    EXPECT_EQ(situacao(901), QStringLiteral("C"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpDevolucao")), 1);
}

TEST_F(DevolucaoTest, AnInternetVouchersRefundBelongsToItsIssuingAgency)
{
    // Agency 99 differs from agency 2, which the refund of an "Agência" voucher records, so the
    // stored value tells which agency was used.
    const int id = confirmada({{"Tipo", "'Internet'"}, {"Seccionamento_Id_AgenciaEmitente", "99"}});
    GravarDevolucaoAlp(id, {QStringLiteral("SITE"), TDateTime::fromDate(2031, 3, 2), false});
    // Only the agency follows the voucher: user 57 and agent 31 are the same as in the other
    // refund. The 0 is the expense flag passed as false.
    EXPECT_EQ(devolucao(id), QStringLiteral("99/2031-03-02/SITE/0/57/31/1/-"));
}

TEST_F(DevolucaoTest, TheReceiptsRefusalsAndReport146)
{
    // This voucher exists but has no refund, which separates the "not refunded" answer from the
    // missing record reported for id 0.
    const int pendente = confirmada({{"Confirmada", "0"}});
    EXPECT_EQ(erroDe([] { ImprimirDevolucaoAlp(0); }), SNenhumRegistro);
    EXPECT_EQ(erroDe([&] { ImprimirDevolucaoAlp(pendente); }), SNaoDevolvida);
    const int devolvida = confirmada();
    // The refund is written directly, without its dialogue, so the one print recorded below comes
    // from the receipt call alone.
    GravarDevolucaoAlp(devolvida, {QStringLiteral("X"), TDateTime::today(), false});
    Janelas janelas;
    janelas.imprimir();
    EXPECT_EQ(erroDe([&] { ImprimirDevolucaoAlp(devolvida); }), QString());
    EXPECT_EQ(janelas.impressoes, QStringList{QStringLiteral("146|Alp_Id=%1").arg(devolvida)});
}

} // namespace devolucao
} // namespace alpPosTeste
