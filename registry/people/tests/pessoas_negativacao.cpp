// The negative listing over the real tables: the negative rule as a table, the check a
// confirmation makes under the client's lock, "Confirmar" and the cancellation page with the
// password re-check answered and refused, the frozen listing, a new listing's client field, and
// report 154 of the demo written to a text file.

#include "NegativacaoRegra.h"
#include "SqlTransaction.h"
#include "uNegativacao.h"

#include "negativacao_apoio.h"
#include "KyTravas.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>

#include <chrono>
#include <future>
#include <thread>

namespace negativacaoTestes {

namespace {

// The refusal text is compared whole, including the \r between its two sentences, so the wording
// of the message and this helper have to change together.
QString MsgExistente(int id)
{
    return QStringLiteral("Ja existe uma negativação para este cliente.\rVerifique a negativação, Id %1.").arg(id);
}

class Negativacoes : public ListasClientes {
protected:
    // Shows the form and narrows its master dataset to one listing, since the commands under test
    // act on the current record. The count is a non-fatal check: a wrong id is reported here, yet
    // the form is still returned and the case goes on.
    static TFNegativacao* Abrir(int negativacao)
    {
        TFNegativacao* form = ExibirNegativacao();
        form->Filtrar(form->dsMestre, QStringLiteral("Negativacao.Id = ") + QString::number(negativacao));
        EXPECT_EQ(form->dsMestre->RecordCount(), 1);
        return form;
    }
};

} // namespace

// Each case writes the client's listings in order (date, time, confirmed, cancelled) and names the
// one that makes the client negative (-1: none).
TEST_F(Negativacoes, RegraNegativa)
{
    struct Linha {
        const char* data;
        const char* hora;
        int confirmada;
        bool cancelada;
    };
    // vigente is a position in linhas, not a database id, because the ids exist only after the
    // rows are inserted.
    struct Caso {
        const char* nome;
        std::vector<Linha> linhas;
        int vigente;
    };
    // The cases pin one order of decisions: take the newest confirmed listing by date and then
    // time, and look at its cancellation only afterwards. With 2024-01-10 confirmed and 2024-03-01
    // confirmed but cancelled, the March row is chosen, its cancellation ends the matter, and the
    // January row is not fallen back on.
    const Caso casos[] = {
        {"sem negativação", {}, -1},
        {"só não confirmadas", {{"2024-01-10", "10:00", 0, false}, {"2024-02-10", "10:00", 0, false}}, -1},
        {"uma confirmada", {{"2024-01-10", "10:00", 1, false}}, 0},
        {"confirmada e cancelada", {{"2024-01-10", "10:00", 1, true}}, -1},
        {"a mais nova cancelada limpa uma antiga sem cancelamento",
         {{"2024-01-10", "10:00", 1, false}, {"2024-03-01", "10:00", 1, true}},
         -1},
        {"uma nova confirmada depois de uma cancelada",
         {{"2024-01-10", "10:00", 1, true}, {"2024-03-01", "10:00", 1, false}},
         1},
        {"a mais nova pela data, não pela ordem de inclusão",
         {{"2024-05-01", "10:00", 1, false}, {"2024-03-01", "10:00", 1, true}},
         0},
        {"no mesmo dia decide a hora", {{"2024-05-01", "18:00", 1, true}, {"2024-05-01", "08:00", 1, false}}, -1},
        {"uma não confirmada mais nova não conta",
         {{"2024-01-10", "10:00", 1, false}, {"2024-06-01", "10:00", 0, false}},
         0},
    };
    SqlConnection& c = lugares::Dm().Connection;
    for (const Caso& caso : casos) {
        // Cases share one client, so rows left by the previous case would change the result of the
        // next. Cancellations go first because they point at listings through Negativacao_Id.
        KyTestDb::instance().exec({QStringLiteral("DELETE FROM NegativacaoCancel"),
                                   QStringLiteral("DELETE FROM Negativacao WHERE Pessoa_Id = 9971")});
        // Ids are kept in insertion order so that vigente can index them, even where the dates run
        // the other way.
        std::vector<int> ids;
        for (const Linha& l : caso.linhas)
            ids.push_back(Listagem(kCliente, l.data, l.hora, l.confirmada, l.cancelada));
        // Zero is the rule's answer for no listing in force. For the case with vigente 1 the
        // expected value is the id of the second row inserted.
        const int esperado = caso.vigente < 0 ? 0 : ids[std::size_t(caso.vigente)];
        // The id, the yes/no answer and the throwing check are compared with the same expectation,
        // so the three cannot drift apart: an id of 0 must go with false and with no error.
        EXPECT_EQ(NegativacaoVigente(c, kCliente), esperado) << caso.nome;
        EXPECT_EQ(PessoaNegativada(c, kCliente), esperado != 0) << caso.nome;
        EXPECT_EQ(lugares::Erro([&] { VerificarNegativacaoExistente(c, kCliente); }),
                  esperado ? std::optional<QString>(MsgExistente(esperado)) : std::nullopt)
            << caso.nome;
    }
    // The last case leaves kCliente negative, which gives this check its meaning: a rule that
    // ignored the client would answer true here.
    EXPECT_FALSE(PessoaNegativada(c, kEmpresa)) << "another client's listings do not count";
}

// Another workstation holds the client while it confirms a listing: the check waits for it and then
// sees that listing, instead of passing on what was committed before.
TEST_F(Negativacoes, TheCheckWaitsForAnotherWorkstationsConfirmation)
{
    const int outra = Listagem(kCliente, "2024-02-01", "09:00", 0);
    // Tells the main thread that the other session holds its locks and has an uncommitted
    // confirmation. Without it the main check could run first and find nothing to wait for.
    std::promise<void> confirmando;
    bool esperou = false;
    std::thread estacao([&confirmando, &esperou, outra] {
        // A connection of its own is needed because locks belong to a session; on the shared
        // connection the two transactions would not block each other.
        SqlConnection c;
        SqlConnectionParams p = KyTestDb::instance().params();
        p.characterSet = QStringLiteral("utf8mb4");
        c.setParams(p);
        c.Connect();
        SqlTransaction tx(c);
        // Passes, as the listing is still unconfirmed, and leaves this transaction holding the
        // client until the commit below.
        VerificarNegativacaoExistente(c, kCliente);
        KyExecSQL(c, QStringLiteral("UPDATE Negativacao SET Confirmada = 1 WHERE Id = :Id"), {{"Id", outra}});
        // Signalled after the update and before the commit, so the main check starts exactly while
        // the change exists but is not yet visible to others.
        confirmando.set_value();
        // Keeps the transaction open while looking for a blocked session; the result is what later
        // shows that the main check really waited. Committing earlier would let that check succeed
        // without any contention.
        esperou = KyEsperarTravas();
        tx.commit();
    });
    confirmando.get_future().wait();
    SqlConnection& c = lugares::Dm().Connection;
    // Declared outside the block so the message outlives the transaction in which the check ran.
    std::optional<QString> erro;
    {
        SqlTransaction tx(c);
        erro = lugares::Erro([&] { VerificarNegativacaoExistente(c, kCliente); });
    }
    // Joining comes before reading esperou, a plain bool written by the other thread; the join is
    // what makes that read well defined.
    estacao.join();
    EXPECT_TRUE(esperou) << "the check waits for the other workstation's confirmation";
    // The message names the listing confirmed by the other session, so the check read the data
    // after its wait and not a snapshot taken before it.
    EXPECT_EQ(erro, MsgExistente(outra));
}

// No to the question asks no password; a refused password changes nothing; the right one
// confirms, tells so and freezes the command.
TEST_F(Negativacoes, ConfirmarPerguntaPedeASenhaEConfirma)
{
    const int id = Listagem(kCliente, "2024-04-01", "11:00", 0);
    TFNegativacao* form = Abrir(id);
    EXPECT_TRUE(form->mniConfirmar->isEnabled());
    EXPECT_EQ(form->mniConfirmar->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Confirmada")).DisplayText(), QStringLiteral("Não"));

    // senhaPedida says whether the password dialog should open at all, and confirmada is the value
    // expected in the table after the attempt.
    struct Caso {
        const char* nome;
        int resposta;
        QString senha;
        bool senhaPedida;
        int confirmada;
    };
    // The cases run on the same listing, so their order matters: the two that leave it at 0 come
    // first, and the one that confirms it must be last because a confirmed listing disables the
    // command.
    const Caso casos[] = {
        {"não", mrNo, kSenha, false, 0},
        {"senha recusada", mrYes, QString(), true, 0},
        {"senha certa", mrYes, kSenha, true, 1},
    };
    for (const Caso& c : casos) {
        // Answers are used in turn: the first goes to the question, and mrOk closes the success
        // message, which appears only when the confirmation goes through.
        KyMessageResponder respostas{c.resposta, mrOk};
        const TRespostaSenha senha = ComSenha(c.senha, [&] { form->mniConfirmarClick(); });
        EXPECT_EQ(senha.Aberta, c.senhaPedida) << c.nome;
        EXPECT_EQ(Confirmada(id), c.confirmada) << c.nome;
        // Fatal, because first() on an empty list below would be invalid.
        ASSERT_GE(respostas.shown().size(), 1) << c.nome;
        const KyMessage& pergunta = respostas.shown().first();
        EXPECT_EQ(pergunta.text, QStringLiteral("Deseja realmente confirmar esta negativação?"));
        // With No as the default button, pressing Enter by habit does not confirm the listing.
        EXPECT_EQ(pergunta.defaultButton, std::optional<TMsgDlgBtn>(mbNo));
        if (c.confirmada) {
            EXPECT_EQ(senha.Subtitulo, QStringLiteral("Confirmando sua senha, esta Negativação será confirmada."));
            ASSERT_EQ(respostas.shown().size(), 2);
            EXPECT_EQ(respostas.shown().last().text, QStringLiteral("Negativação confirmada com sucesso."));
        } else {
            // A declined or refused attempt ends without a further message: the question is the
            // only one shown.
            EXPECT_EQ(respostas.shown().size(), 1) << c.nome;
        }
    }
    // The dataset is neither refreshed nor filtered again here, so the command itself has to leave
    // it in browse state showing the stored value.
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Confirmada")).DisplayText(), QStringLiteral("Sim"));
    EXPECT_FALSE(form->mniConfirmar->isEnabled());
    // GROUP_CONCAT would join a second entry with a comma, so equality with a single 'Alteracao:1'
    // also proves that the two failed attempts left no history.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Operacao, ':', Valor)) FROM Historico.Historico"
                                            " WHERE Entidade = 'Negativacao' AND Atributo = 'Confirmada' AND Chave = ")
                             + QString::number(id)),
              QStringLiteral("Alteracao:1"));
}

// A client negative already is refused before any question, naming the listing; once that
// listing is cancelled the confirmation passes. A listing confirmed at another workstation while
// the user answers is caught again in the confirmation's own transaction.
TEST_F(Negativacoes, ConfirmarRecusaClienteJaNegativado)
{
    const int antiga = Listagem(kCliente, "2024-01-05", "08:00", 1);
    const int nova = Listagem(kCliente, "2024-04-01", "11:00", 0);
    TFNegativacao* form = Abrir(nova);
    {
        // A Yes is ready but must stay unused: the empty list of shown messages proves that the
        // check ran before the question.
        KyMessageResponder respostas{mrYes};
        EXPECT_EQ(lugares::Erro([&] { form->mniConfirmarClick(); }), MsgExistente(antiga));
        EXPECT_TRUE(respostas.shown().isEmpty());
    }
    // The cancellation is written directly to the tables while the form stays on the new listing,
    // so the command must consult the database again and not remember its earlier refusal.
    Cancelar(antiga);
    {
        KyMessageResponder respostas{mrYes, mrOk};
        EXPECT_TRUE(ComSenha(kSenha, [&] { form->mniConfirmarClick(); }).Aberta);
    }
    EXPECT_EQ(Confirmada(nova), 1);

    // Both listings start unconfirmed, so the check before the question passes and only the later
    // one can refuse. The other listing is a month older than this one but still counts, since it
    // will be the client's only confirmed one.
    const int terceira = Listagem(kEmpresa, "2024-06-01", "10:00", 0);
    const int outraEstacao = Listagem(kEmpresa, "2024-05-01", "10:00", 0);
    form->Filtrar(form->dsMestre, QStringLiteral("Negativacao.Id = ") + QString::number(terceira));
    // The callback confirms the other listing while the question is on screen, which places the
    // change after the first check and before the password. Matching the text keeps the update
    // from running for any other message.
    KyMessageResponder respostas([&](KyMessage& m) {
        if (m.text == QStringLiteral("Deseja realmente confirmar esta negativação?"))
            KyTestDb::instance().exec(
                {QStringLiteral("UPDATE Negativacao SET Confirmada = 1 WHERE Id = %1").arg(outraEstacao)});
        return mrYes;
    });
    std::optional<QString> erro;
    // Erro sits inside ComSenha so that the exception is caught before it leaves the password
    // helper, which can then still report that the dialog was opened.
    EXPECT_TRUE(ComSenha(kSenha, [&] { erro = lugares::Erro([&] { form->mniConfirmarClick(); }); }).Aberta);
    EXPECT_EQ(erro, MsgExistente(outraEstacao));
    EXPECT_EQ(Confirmada(terceira), 0);
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse);
}

// Entering "Cancelamento": an unconfirmed listing neither asks nor inserts; a confirmed one asks,
// re-checks the password and starts the cancellation under the user, which Salvar writes and
// nothing changes afterwards.
TEST_F(Negativacoes, PaginaDeCancelamento)
{
    const int aberta = Listagem(kCliente, "2024-04-01", "11:00", 0);
    TFNegativacao* form = Abrir(aberta);
    {
        // Yes and a valid password are both on offer, so the page stays without an insert because
        // the listing is unconfirmed and not because an answer was missing.
        KyMessageResponder respostas{mrYes};
        EXPECT_FALSE(ComSenha(kSenha, [&] { form->Assistente->setActivePage(form->pagCancel); }).Aberta);
        EXPECT_TRUE(respostas.shown().isEmpty());
    }
    EXPECT_EQ(form->Assistente->activePage(), form->pagCancel);
    EXPECT_EQ(form->dsCancel->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(form->dsCancel->IsEmpty());
    // Going back to the master page makes the next setActivePage a real page change, which is what
    // triggers the entry checks.
    form->Assistente->setActivePage(form->pagMestre);

    const int id = Listagem(kEmpresa, "2024-03-01", "09:30", 1);
    form->Filtrar(form->dsMestre, QStringLiteral("Negativacao.Id = ") + QString::number(id));
    struct Caso {
        const char* nome;
        int resposta;
        QString senha;
        bool entra;
    };
    // An attempt that is turned down leaves the master page active, so the next case can try to
    // enter again. The accepted case has to be last because it leaves the page open with the
    // insert started.
    for (const Caso& c : {Caso{"não", mrNo, kSenha, false}, Caso{"senha recusada", mrYes, QString(), false},
                          Caso{"senha certa", mrYes, kSenha, true}}) {
        KyMessageResponder respostas{c.resposta};
        const TRespostaSenha senha = ComSenha(c.senha, [&] { form->Assistente->setActivePage(form->pagCancel); });
        ASSERT_EQ(respostas.shown().size(), 1) << c.nome;
        EXPECT_EQ(respostas.shown().first().text, QStringLiteral("Deseja realmente cancelar esta negativação?"));
        EXPECT_EQ(senha.Aberta, c.resposta == mrYes) << c.nome;
        EXPECT_EQ(form->Assistente->activePage() == form->pagCancel, c.entra) << c.nome;
        if (senha.Aberta) {
            EXPECT_EQ(senha.Subtitulo, QStringLiteral("Confirmando sua senha, esta Negativação será cancelada."));
        }
    }
    // Fatal, because the field writes and the save below need a record being inserted.
    ASSERT_EQ(form->dsCancel->State(), TDataSetState::dsInsert);
    EXPECT_EQ(form->dsCancel->FieldByName(QStringLiteral("Usuario_Login")).AsString(), QStringLiteral("ZZNEG"));
    form->dsCancel->FieldByName(QStringLiteral("Obs")).setAsString(QStringLiteral("Débito pago."));
    form->findChild<TKywwNavButton*>(QStringLiteral("navCancelSalvar"))->click();
    lugares::Processar();
    // The save runs through the button's click, so its failures are looked for in erros, and their
    // text is printed to show the cause.
    ASSERT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // One string covers user, note and date. Here 9971 is the user's id, and the final 1 is the
    // server's own comparison with CURDATE(), so the workstation's clock plays no part.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT_WS('|', Usuario_Id, Obs, DataOperacao = CURDATE())"
                                            " FROM NegativacaoCancel WHERE Negativacao_Id = ")
                             + QString::number(id)),
              QStringLiteral("9971|Débito pago.|1"));
    // One history entry is expected for each of the two attributes. The count has no key filter,
    // so it relies on no other cancellation having been logged for them.
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade ="
                                             " 'NegativacaoCancel' AND Atributo IN ('Usuario_Id', 'Obs')")),
              2);
    // The client's one confirmed listing is now cancelled, so saving on the page is enough to lift
    // the negative status.
    EXPECT_FALSE(PessoaNegativada(lugares::Dm().Connection, kEmpresa));

    // Cancelled: coming back only shows the page, and the saved cancellation stays as it is.
    form->Assistente->setActivePage(form->pagMestre);
    KyMessageResponder respostas{mrYes};
    form->Assistente->setActivePage(form->pagCancel);
    EXPECT_TRUE(respostas.shown().isEmpty());
    EXPECT_EQ(form->dsCancel->RecordCount(), 1);
    // The edit is stopped with the abort marker and not with a worded refusal such as the one a
    // confirmed listing gives.
    EXPECT_EQ(lugares::Erro([&] { form->dsCancel->Edit(); }), QStringLiteral("(abort)"));
}

// A cancellation another workstation saved after the page was entered refuses this one, and the
// listing keeps one.
TEST_F(Negativacoes, CancelamentoDeOutraEstacaoRecusaOSegundo)
{
    const int id = Listagem(kCliente, "2024-03-01", "09:30", 1);
    TFNegativacao* form = Abrir(id);
    {
        KyMessageResponder respostas{mrYes};
        ComSenha(kSenha, [&] { form->Assistente->setActivePage(form->pagCancel); });
    }
    ASSERT_EQ(form->dsCancel->State(), TDataSetState::dsInsert);
    // Written after the insert has started, so the checks on entering the page could not have seen
    // it; only the one made by Post can.
    Cancelar(id);
    EXPECT_EQ(lugares::Erro([&] { form->dsCancel->Post(); }), QStringLiteral("Esta Negativação já foi cancelada."));
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM NegativacaoCancel WHERE Negativacao_Id = ")
                              + QString::number(id)),
              1);
}

// A confirmed listing is neither changed nor deleted, also when it was confirmed at another
// workstation after this screen read it; an unconfirmed one is changed and deleted freely.
TEST_F(Negativacoes, ListagemConfirmadaFicaCongelada)
{
    const QString alterar = QStringLiteral("Esta Negativação já foi confirmada, não é possível ser alterada.");
    const QString excluir = QStringLiteral("Esta Negativação já foi confirmada, não é possível ser excluida.");
    const int confirmada = Listagem(kCliente, "2024-03-01", "09:30", 1);
    TFNegativacao* form = Abrir(confirmada);
    // The dataset is driven directly, without menu or buttons, which shows that the freeze belongs
    // to the data layer and holds whatever control starts the change.
    TKyZDataSet& ds = *form->dsMestre;
    EXPECT_EQ(lugares::Erro([&] { ds.Edit(); }), alterar);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(lugares::Erro([&] { ds.Delete(); }), excluir);
    EXPECT_EQ(Confirmada(confirmada), 1);

    const int aberta = Listagem(kCliente, "2024-04-01", "10:00", 0);
    form->Filtrar(&ds, QStringLiteral("Negativacao.Id = ") + QString::number(aberta));
    // Confirmed meanwhile elsewhere: the stored row decides, before and during the edit.
    KyTestDb::instance().exec({QStringLiteral("UPDATE Negativacao SET Confirmada = 1 WHERE Id = %1").arg(aberta)});
    // The screen still holds Confirmada = 0 from its own read, so a check on the loaded field
    // would let this edit start.
    EXPECT_EQ(lugares::Erro([&] { ds.Edit(); }), alterar);
    KyTestDb::instance().exec({QStringLiteral("UPDATE Negativacao SET Confirmada = 0 WHERE Id = %1").arg(aberta)});
    ds.Edit();
    ds.FieldByName(QStringLiteral("Motivo")).setAsString(QStringLiteral("ZZ OUTRO MOTIVO"));
    // Confirmed once more with the edit already open: passing the check in Edit is not enough, and
    // Post has to look at the stored row again before writing.
    KyTestDb::instance().exec({QStringLiteral("UPDATE Negativacao SET Confirmada = 1 WHERE Id = %1").arg(aberta)});
    EXPECT_EQ(lugares::Erro([&] { ds.Post(); }), alterar);
    // Drops the pending change, then the stored flag is put back and the row read again, so the
    // edit below starts from a clean, unconfirmed record.
    ds.Cancel();
    KyTestDb::instance().exec({QStringLiteral("UPDATE Negativacao SET Confirmada = 0 WHERE Id = %1").arg(aberta)});
    ds.Refresh();

    ds.Edit();
    ds.FieldByName(QStringLiteral("Motivo")).setAsString(QStringLiteral("ZZ OUTRO MOTIVO"));
    ds.Post();
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT Motivo FROM Negativacao WHERE Id = ") + QString::number(aberta)),
              QStringLiteral("ZZ OUTRO MOTIVO"));
    // The same record that refused changes while confirmed is now deleted, so the refusal depends
    // on the stored flag alone and leaves no lasting state in the form.
    ds.Delete();
    EXPECT_EQ(lugares::Contar(QStringLiteral("SELECT COUNT(*) FROM Negativacao WHERE Id = ") + QString::number(aberta)),
              0);
}

// A new listing: the server's date and time, the logged-in user, unconfirmed; the client typed among
// clients only (name and document filled), any person picked through the search; motive and
// note required.
TEST_F(Negativacoes, NovaListagemEOCampoDoCliente)
{
    // Named and kept at the top so that the temporary search settings last until the case ends; an
    // unnamed object would be destroyed at once.
    const lugares::AjustesBuscaTemporarios ajustesBusca;
    TFNegativacao* form = ExibirNegativacao();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Negativação"));
    EXPECT_EQ(form->dsMestre->RecordCount(), 0) << "opens empty";
    TKyZDataSet& ds = *form->dsMestre;
    form->navMestreNovo->click();
    ASSERT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Usuario_Login")).AsString(), QStringLiteral("ZZNEG"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Confirmada")).AsInteger(), 0);
    // Compared with the server's CURDATE() and by date only, since a workstation's clock may
    // differ from the server's.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataOperacao")).AsDateTime().toQDate(),
              KyScalar(lugares::Dm().Connection, QStringLiteral("SELECT CURDATE()")).toDateTime().toQDate());

    struct Caso {
        const char* texto;
        const char* erro; // nullptr: accepted
        const char* nome;
        const char* documento;
    };
    // The entries are typed one after another into the same new record, so each accepted one must
    // replace the name and document left by the one before, as 9971 does after 9972.
    for (const Caso& c : {Caso{"9973", "Pessoa não cadastrada ou indisponível: 9973", "", ""},
                          Caso{"9972", nullptr, "ZZNEG EMPRESA CLIENTE LTDA", "47.382.165/0001-39"},
                          Caso{"", nullptr, "", ""}, Caso{"9971", nullptr, "ZZNEG CLIENTE UM", "197.304.615-62"}}) {
        // setText is used here, unlike the setAsString calls elsewhere, because it takes the text
        // as typed and so passes through the field's client check.
        const auto erro =
            lugares::Erro([&] { ds.FieldByName(QStringLiteral("Pessoa_Id")).setText(QString::fromLatin1(c.texto)); });
        EXPECT_EQ(erro, c.erro ? std::optional<QString>(QString::fromUtf8(c.erro)) : std::nullopt) << c.texto;
        if (c.erro)
            continue;
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Pessoa_Nome")).AsString(), QString::fromUtf8(c.nome)) << c.texto;
        EXPECT_EQ(ds.FieldByName(QStringLiteral("CPF_CNPJ")).AsString(), QString::fromLatin1(c.documento)) << c.texto;
    }

    // The search offers every person: the one who is not a client is taken from it.
    lugares::EscolherNaBusca(QStringLiteral("ZZNEG SO"));
    form->findChild<TKyDBComboEdit*>(QStringLiteral("edtPessoa_Id"))->ButtonClick();
    lugares::Processar();
    // This is person 9973, refused above when typed. The two ways in follow different rules, so
    // tightening the search to clients would break this.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Pessoa_Id")).AsInteger(), kNaoCliente);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CPF_CNPJ")).AsString(), QStringLiteral("408.261.937-22"));

    // Both fields are filled and then one is emptied, so each round can fail for that field alone.
    // The refused Post must keep the insert open, since the next round reuses the same record.
    for (const char* vazio : {"Motivo", "Obs"}) {
        ds.FieldByName(QStringLiteral("Motivo")).setAsString(QStringLiteral("ZZ DÍVIDA"));
        ds.FieldByName(QStringLiteral("Obs")).setAsString(QStringLiteral("ZZ DETALHE"));
        ds.FieldByName(QString::fromLatin1(vazio)).setValue(Variant::null());
        const auto erro = lugares::Erro([&] { ds.Post(); });
        ASSERT_TRUE(erro.has_value()) << vazio;
        EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    }
    // The last round emptied Obs and had refilled Motivo, so restoring Obs is enough for the
    // record to be accepted.
    ds.FieldByName(QStringLiteral("Obs")).setAsString(QStringLiteral("ZZ DETALHE"));
    ds.Post();
    // Expected 9973|9971|0|1: person, user, unconfirmed, dated today by the server. The id is read
    // from the dataset after Post, so the dataset must hold the new row's key by then.
    EXPECT_EQ(lugares::Texto(QStringLiteral("SELECT CONCAT_WS('|', Pessoa_Id, Usuario_Id, Confirmada,"
                                            " DataOperacao = CURDATE()) FROM Negativacao WHERE Id = ")
                             + QString::number(ds.FieldByName(QStringLiteral("Id")).AsInteger())),
              QStringLiteral("9973|9971|0|1"));
}

// "Relatórios" > "Clientes negativados" prints the demo's report 154: the clients negative under
// the rule, and not a pending listing nor a cancelled one.
TEST_F(Negativacoes, RelatorioDosClientesNegativados)
{
    // The demo's layout of report 154, as db/demo writes it.
    QFile demo(KyTestDb::sourceDir() + QStringLiteral("/db/demo/04-reports.sql"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(demo.readAll());
    // The block for report 154 runs from this statement to the next line that starts with an SQL
    // comment. Rewording the statement in the demo file makes the search return -1 and stops the
    // case at the assertion below.
    const qsizetype inicio =
        texto.indexOf(QStringLiteral("SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 154)"));
    ASSERT_GE(inicio, 0);
    const qsizetype fim = texto.indexOf(QStringLiteral("\n-- "), inicio);
    QStringList comandos;
    // Commands are split at a semicolon that ends a line, so one inside a line does not cut a
    // statement in two.
    for (const QString& c : texto.mid(inicio, fim - inicio).split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty())
            comandos << c;
    // The commands are handed over in a single call because @novo is a session variable: later
    // statements that read it need the connection that set it.
    KyTestDb::instance().exec(comandos);

    // One client is negative, and the other has a cancelled listing plus a pending one. Neither of
    // those counts, so that second client must be missing from the printout.
    Listagem(kCliente, "2024-02-01", "09:00", 1);
    Listagem(kEmpresa, "2024-02-01", "09:00", 1, true);
    Listagem(kEmpresa, "2024-03-01", "09:00", 0);
    KyExecSQL(lugares::Dm().Connection, QStringLiteral("UPDATE Negativacao SET Motivo = 'ZZ CHEQUE SEM FUNDOS'"
                                                       " WHERE Pessoa_Id = 9971"));

    qputenv("ClientName", "Console");
    // The folder and the printed file are removed when this object goes out of scope, so the file
    // has to be read within the case.
    QTemporaryDir pasta;
    TFNegativacao* form = ExibirNegativacao();
    // Registered before the menu command is triggered, because the modal dialog holds up trigger()
    // until it closes. A failed assertion in here leaves the lambda, not the whole case.
    whenModal([&pasta](QWidget* w) {
        auto* impressao = qobject_cast<TFBase*>(w);
        ASSERT_NE(impressao, nullptr);
        EXPECT_EQ(impressao->windowTitle(), QStringLiteral("Relatório"));
        impressao->findChild<QCheckBox*>(QStringLiteral("chkSalvarArquivo"))->setChecked(true);
        // The answers for file name and folder are set up before the print click, which is what
        // asks for them.
        answerNameAndFolder(QStringLiteral("negativados"), pasta.path(), w);
        impressao->findChild<QPushButton*>(QStringLiteral("btnImprimir"))->click();
        closeIfOpen(*impressao);
    });
    form->mniClientesNegativados->trigger();
    lugares::Processar();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    // Only "negativados" was given as the name, so the .txt extension has to come from the
    // printing code.
    QFile arquivo(pasta.filePath(QStringLiteral("negativados.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString impresso = QString::fromLatin1(arquivo.readAll());
    EXPECT_TRUE(impresso.contains(QStringLiteral("Clientes negativados"))) << impresso.toStdString();
    // The listing of 2024-02-01 must be printed day first, as 01/02/2024. The motive was set above
    // to a text that can be recognised in the output.
    for (const char* linha : {"ZZNEG CLIENTE UM", "197.304.615-62", "ZZ CHEQUE SEM FUNDOS", "01/02/2024"})
        EXPECT_TRUE(impresso.contains(QString::fromLatin1(linha))) << linha << "\n" << impresso.toStdString();
    EXPECT_FALSE(impresso.contains(QStringLiteral("ZZNEG EMPRESA"))) << impresso.toStdString();
}

} // namespace negativacaoTestes
