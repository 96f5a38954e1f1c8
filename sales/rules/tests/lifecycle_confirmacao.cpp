// The rule life cycle on the discount registry: the confirmation's checks in their order, its
// question and password, the confirmation written whole or not at all, the return to pending with
// the rule's cache rows and its error shown, and the freeze of a confirmed rule on the master and on
// every list, its periods still cancelled.

#include "CicloRegra.h"
#include "KyDBGrid.h"
#include "KywwDBNavigator.h"
#include "uCicloRegra.h"
#include "uListaVigencias.h"

#include "regras_apoio.h"

#include <functional>

namespace {

using namespace regrasApoio;

class Ciclo : public RegrasTeste {
protected:
    // Confirmar answered Yes and with the password; its error, if any.
    static std::optional<QString> Confirmar(TFCadDesconto* form, Mensagens& m)
    {
        // Both answers are set before the click because the question and the password dialog are
        // modal: they open and close inside mniConfirmarClick.
        m.respostas = {mrYes};
        ResponderSenha(kSenha);
        return Erro([&] { form->Ciclo()->mniConfirmarClick(); });
    }
};

// Each case builds its own rule, opens it in a fresh form and tries to confirm it, then checks the
// flag, the situation rows and the messages shown, so a refusal is also proved to write nothing.
TEST_F(Ciclo, ChecagensDaConfirmacaoEmOrdem)
{
    const QString semFrequencia = QStringLiteral("Falta informar a frequência do desconto e respectiva vigência.");
    const QString poltrona =
        QStringLiteral("Para o desconto por poltrona, é obrigatório informar apenas uma categoria.");
    // The rule is given as a function so that its rows are created when the case's turn comes. An
    // empty erro means that the confirmation must succeed.
    struct Caso {
        const char* nome;
        std::function<int()> regra;
        QString erro;
    };
    const Caso casos[] = {
        {"sem frequência", [] { return Regra(); }, semFrequencia},
        {"frequência sem vigência",
         [] {
             const int r = Regra();
             Frequencia(r);
             return r;
         },
         semFrequencia},
        {"só uma vigência cancelada",
         [] {
             // A cancelled period still counts as a period: the check asks that the frequency has
             // one, not that it is in force, so this rule is confirmed.
             const int r = Regra();
             Periodo(Frequencia(r), "'2030-01-01'", "'2030-01-31'", true);
             return r;
         },
         QString()},
        {"frequência de viagem sem vigência",
         [] {
             // The sale frequency of RegraValida is complete, so the refusal comes from the travel
             // frequency alone, which has its own message.
             const int r = RegraValida();
             Frequencia(r, true);
             return r;
         },
         SMsgFrequenciaViagem},
        {"frequência de viagem com vigência",
         [] {
             const int r = RegraValida();
             Periodo(Frequencia(r, true));
             return r;
         },
         QString()},
        {"poltrona sem categoria", [] { return RegraValida({.PermitirDesctoPoltrona = 1}); }, poltrona},
        {"poltrona com duas categorias",
         [] {
             // A seat rule needs exactly one category: none and two are refused with the same
             // message, and one passes.
             const int r = RegraValida({.PermitirDesctoPoltrona = 1});
             Exec(QStringLiteral("INSERT INTO DescontoCategoria (Desconto_Id, TipoVeiculo_Id) VALUES (:R, 9731),"
                                 " (:R, 9732)"),
                  {{"R", r}});
             return r;
         },
         poltrona},
        {"poltrona com uma categoria",
         [] {
             const int r = RegraValida({.PermitirDesctoPoltrona = 1});
             Exec(QStringLiteral("INSERT INTO DescontoCategoria (Desconto_Id, TipoVeiculo_Id) VALUES (:R, 9731)"),
                  {{"R", r}});
             return r;
         },
         QString()},
        {"já confirmada", [] { return RegraValida({.Confirmado = 1}); }, SMsgRegraConfirmada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int r = c.regra();
        // The already confirmed case starts at 1, so a refusal is compared with the value before
        // the attempt and not with 0.
        const int antes = Confirmado(r);
        TFCadDesconto* form = Abrir(r);
        Mensagens m;
        if (c.erro.isEmpty()) {
            EXPECT_EQ(Confirmar(form, m), std::nullopt);
            EXPECT_EQ(Confirmado(r), 1);
            // The creation's row stays and the confirmation adds a second one after it; the
            // history is extended, not rewritten.
            EXPECT_EQ(Situacoes(r), QStringLiteral("Normal/Sistema|Normal/Confirmou o registro"));
            EXPECT_EQ(form->edtConfirmado->Field()->DisplayText(), QStringLiteral("Sim"));
            EXPECT_EQ(m.textos.size(), 1) << "the question only";
        } else {
            // The check speaks before the question.
            EXPECT_EQ(Erro([&] { form->Ciclo()->mniConfirmarClick(); }), c.erro);
            EXPECT_TRUE(m.textos.isEmpty());
            EXPECT_EQ(Confirmado(r), antes);
            EXPECT_EQ(Situacoes(r), QStringLiteral("Normal/Sistema"));
        }
        kyforms::LiberarForms();
    }
}

// No to the question, or a cancelled password, ends silently with nothing written.
TEST_F(Ciclo, NaoOuSenhaCanceladaNaoMudamNada)
{
    const int r = RegraValida();
    TFCadDesconto* form = Abrir(r);
    Mensagens m;
    m.respostas = {mrNo};
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniConfirmarClick(); }), std::nullopt);
    ASSERT_EQ(m.textos.size(), 1);
    EXPECT_TRUE(m.textos[0].endsWith(QStringLiteral("Deseja confirmar este desconto agora?")));
    m.respostas = {mrYes};
    // The second attempt passes the question and stops at the password, so it covers the later way
    // out.
    ResponderSenha(QString());
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniConfirmarClick(); }), std::nullopt);
    // The texts were not cleared in between, so 2 means one question for each attempt and no
    // message about the cancelled password.
    EXPECT_EQ(m.textos.size(), 2);
    EXPECT_EQ(Confirmado(r), 0);
    EXPECT_EQ(Situacoes(r), QStringLiteral("Normal/Sistema"));
}

// The flag and the situation row go together: an update refused after the situation step leaves
// neither; a confirmation made elsewhere between the question and the write is refused.
TEST_F(Ciclo, ConfirmacaoInteiraOuNada)
{
    const int r = RegraValida();
    TFCadDesconto* form = Abrir(r);
    // Refuses any update of Desconto, which makes the write of the flag fail while the situation
    // row can still be inserted; that row must then be rolled back.
    Exec(QStringLiteral("CREATE TRIGGER TesteFalhaDesconto BEFORE UPDATE ON Desconto FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    Mensagens m;
    EXPECT_EQ(Confirmar(form, m), QStringLiteral("SQL Error: falha de teste"));
    EXPECT_EQ(Confirmado(r), 0);
    EXPECT_EQ(Situacoes(r), QStringLiteral("Normal/Sistema"));
    // Dropped before the next part, whose own UPDATE of Desconto the trigger would refuse too.
    Exec(QStringLiteral("DROP TRIGGER TesteFalhaDesconto"));

    // Confirmed at another workstation while the question was up.
    m.respostas = {mrYes};
    // Runs while the password dialog is open, after the first checks have already seen a pending
    // rule. The password given is the right one, so the refusal can only come from looking at the
    // flag again when writing.
    whenModal([r](QWidget* w) {
        KyTestDb::instance().exec({QStringLiteral("UPDATE Desconto SET Confirmado = 1 WHERE Id = %1").arg(r)});
        auto* d = qobject_cast<TFConfSenhaDlg*>(w);
        d->edtSenha->setText(kSenha);
        d->setModalResult(mrOk);
        Processar();
        closeIfOpen(*d);
    });
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniConfirmarClick(); }), SMsgRegraConfirmada);
    EXPECT_EQ(Situacoes(r), QStringLiteral("Normal/Sistema"));
    // Though refused, the form has reloaded the flag and no longer shows the rule as pending.
    EXPECT_EQ(form->edtConfirmado->Field()->DisplayText(), QStringLiteral("Sim"));
}

// Goes from a refusal on a pending rule to a return that fails in the middle, then to one that
// succeeds on the same rule and form.
TEST_F(Ciclo, VoltarPendente)
{
    const int pendente = RegraValida();
    TFCadDesconto* form = Abrir(pendente);
    Mensagens m;
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniVoltarPendenteClick(); }), SMsgRegraNaoConfirmada);
    kyforms::LiberarForms();

    const int r = RegraValida({.Confirmado = 1});
    // A second confirmed rule with cache rows of its own, to show that the return clears by rule
    // and not the whole tables.
    const int outra = RegraValida({.Confirmado = 1});
    for (int regra : {r, outra})
        Exec(QStringLiteral("INSERT INTO DescontoCache (Desconto_Id, Chave) VALUES (:R, 'A')"), {{"R", regra}});
    Exec(QStringLiteral("INSERT INTO DescontoPoltronaCache (Desconto_Id, Poltrona) VALUES (:R, 3), (:O, 4)"),
         {{"R", r}, {"O", outra}});
    // Gives the rule ids of both caches as one text, with ORDER BY to keep it stable. GROUP_CONCAT
    // over no rows is NULL and would make the whole CONCAT NULL; the second rule's rows keep both
    // halves filled.
    const auto caches = [] {
        return Lista(QStringLiteral("SELECT CONCAT((SELECT GROUP_CONCAT(Desconto_Id ORDER BY Desconto_Id)"
                                    " FROM DescontoCache), '/', (SELECT GROUP_CONCAT(Desconto_Id ORDER BY Desconto_Id)"
                                    " FROM DescontoPoltronaCache))"));
    };
    // Each arg replaces both places with its number, so rules 5 and 6 would give "5,6/5,6".
    const QString ambas = QStringLiteral("%1,%2/%1,%2").arg(r).arg(outra);
    ASSERT_EQ(caches(), ambas);

    // A statement that fails rolls everything back and the error is shown.
    form = Abrir(r);
    // Blocks only the seat cache, so a return that had already cleared DescontoCache must bring
    // those rows back.
    Exec(QStringLiteral("CREATE TRIGGER TesteFalhaCache BEFORE DELETE ON DescontoPoltronaCache FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    m.respostas = {mrYes};
    ResponderSenha(kSenha);
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniVoltarPendenteClick(); }), QStringLiteral("SQL Error: falha de teste"));
    EXPECT_EQ(Confirmado(r), 1);
    EXPECT_EQ(caches(), ambas);
    EXPECT_EQ(Situacoes(r), QStringLiteral("Normal/Sistema"));
    Exec(QStringLiteral("DROP TRIGGER TesteFalhaCache"));

    // Drops the question of the failed attempt, so the comparison below also proves that success
    // shows nothing beyond its question.
    m.textos.clear();
    m.respostas = {mrYes};
    ResponderSenha(kSenha);
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniVoltarPendenteClick(); }), std::nullopt);
    EXPECT_EQ(m.textos, QStringList{SPerguntaVoltarPendente});
    EXPECT_EQ(Confirmado(r), 0);
    EXPECT_EQ(caches(), QStringLiteral("%1/%1").arg(outra)) << "only the rule's own cache rows go";
    EXPECT_EQ(Situacoes(r), QStringLiteral("Normal/Sistema|Normal/Voltou pendente o registro"));
    EXPECT_EQ(form->edtConfirmado->Field()->DisplayText(), QStringLiteral("Não"));
}

// A confirmed rule refuses every change of its master and of every list; its periods are still
// cancelled. A rule confirmed elsewhere after it was loaded is refused as well, and then shows
// confirmed.
TEST_F(Ciclo, CongelamentoDaRegraConfirmada)
{
    const int r = RegraValida({.Confirmado = 1});
    // The line and seat rows give the edit and delete cases a current row to act on, so a refusal
    // can't be confused with an empty list.
    Exec(QStringLiteral("INSERT INTO DescontoLinha (Desconto_Id, Linha_Id) VALUES (:R, 9731)"), {{"R", r}});
    Exec(QStringLiteral("INSERT INTO DescontoPoltrona (Desconto_Id, Poltrona, Percentagem) VALUES (:R, 3, 10)"),
         {{"R", r}});
    TFCadDesconto* form = Abrir(r);
    TCicloRegra::TFrequencias& venda = *form->Ciclo()->FrequenciasVenda();
    // Opened beforehand so that each step meets the freeze itself and not a closed dataset.
    for (TKyZDataSet* ds : {form->Linha.DS, form->Poltrona.DS, form->Agencia.DS, venda.DS, venda.DSVigencia})
        ds->Open();
    struct Caso {
        const char* nome;
        std::function<void()> passo;
    };
    // The steps call the datasets directly, without the form's buttons, so the refusal has to come
    // from the datasets and not from a disabled control.
    const Caso casos[] = {
        {"editar a regra", [&] { form->dsMestre->Edit(); }},
        {"excluir a regra", [&] { form->dsMestre->Delete(); }},
        {"nova linha", [&] { form->Linha.DS->Append(); }},
        {"alterar linha", [&] { form->Linha.DS->Edit(); }},
        {"excluir linha", [&] { form->Linha.DS->Delete(); }},
        {"excluir poltrona", [&] { form->Poltrona.DS->Delete(); }},
        {"nova agência", [&] { form->Agencia.DS->Append(); }},
        {"nova frequência", [&] { venda.DS->Append(); }},
        {"alterar frequência", [&] { venda.DS->Edit(); }},
        {"excluir frequência", [&] { venda.DS->Delete(); }},
        {"nova vigência", [&] { venda.DSVigencia->Append(); }},
        {"excluir vigência", [&] { venda.DSVigencia->Delete(); }},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Erro(c.passo), SMsgRegraConfirmada) << c.nome;
        // Should a step fail to be refused, its edit is cancelled here and doesn't spoil the cases
        // after it. The seat list is absent because its one step is a delete.
        for (TKyZDataSet* ds : {form->dsMestre, form->Linha.DS, form->Agencia.DS, venda.DS, venda.DSVigencia})
            if (ds->IsEditing())
                ds->Cancel();
    }
    // One line, one seat, one frequency and the rule itself: 4 means that no refused step added or
    // removed a row.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM DescontoLinha) + (SELECT COUNT(*) FROM DescontoPoltrona)"
                              " + (SELECT COUNT(*) FROM DescontoFrequencia) + (SELECT COUNT(*) FROM Desconto)")),
        4);

    // Cancelling the period is how a confirmed rule's validity ends.
    Mensagens m;
    m.respostas = {mrYes};
    // Set up before the click, as the dialog that asks for the reason is modal and the click
    // doesn't return until it closes.
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        d->findChild<QLineEdit*>()->setText(QStringLiteral("FIM DA PROMOÇÃO"));
        d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        Processar();
    });
    venda.Vigencias->navCancelar->Click();
    EXPECT_EQ(Texto(QStringLiteral("SELECT Obs FROM VigenciaCancel")), QStringLiteral("FIM DA PROMOÇÃO"));
    // The open list must show the cancellation as well, not just the table.
    EXPECT_FALSE(venda.DSVigencia->FieldByName(QStringLiteral("DataCancel")).IsNull());

    // Loaded pending, confirmed at another workstation: the change is refused and the rule shows it;
    // a list row begun before the confirmation is refused by its own write.
    const int p = RegraValida();
    // From here on venda refers to a list of the released form and must not be used.
    kyforms::LiberarForms();
    form = Abrir(p);
    form->Linha.DS->Open();
    // Accepted because the rule is still pending; the confirmation arrives between this Append and
    // its Post, so the check made at the start of the row can't catch it.
    form->Linha.DS->Append();
    form->Linha.DS->FieldByName(QStringLiteral("Linha_Codigo")).setText(QStringLiteral("9731"));
    KyTestDb::instance().exec({QStringLiteral("UPDATE Desconto SET Confirmado = 1 WHERE Id = %1").arg(p)});
    EXPECT_EQ(Erro([&] { form->Linha.DS->Post(); }), SMsgRegraConfirmada);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM DescontoLinha WHERE Desconto_Id = :R"), {{"R", p}}), 0);
    // The refused row is still being edited; it is dropped before the master is tried.
    form->Linha.DS->Cancel();
    EXPECT_EQ(Erro([&] { form->dsMestre->Edit(); }), SMsgRegraConfirmada);
    EXPECT_EQ(form->edtConfirmado->Field()->DisplayText(), QStringLiteral("Sim"));
}

// The situation page: the newest 15 situations, oldest first, the cursor on the newest.
TEST_F(Ciclo, SituacoesRecentes)
{
    // The rule brings one situation of its own, so with the 20 below there are 21 rows and the
    // limit of 15 really cuts.
    const int r = Regra();
    // The rows are written in quick succession and may share date and time, so those two columns
    // alone can't tell which is newest.
    for (int i = 1; i <= 20; ++i)
        Exec(QStringLiteral("INSERT INTO DescontoSituacao (Desconto_Id, Situacao, Obs, DataSituacao, HoraSituacao,"
                            " Usuario_Id) VALUES (:R, 'Normal', :O, CURRENT_DATE, CURRENT_TIME, :U)"),
             {{"R", r}, {"O", QStringLiteral("S%1").arg(i)}, {"U", kUsuario}});
    TFCadDesconto* form = Abrir(r);
    form->Assistente->setActivePage(form->Ciclo()->pagSituacao);
    TKyZDataSet* ds = form->Ciclo()->dsSituacao;
    EXPECT_EQ(ds->RecordCount(), 15);
    // Read before any move, so it checks where the cursor was left after loading.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Obs")).AsString(), QStringLiteral("S20"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Usuario")).AsString(), QStringLiteral("ZZ Regras"));
    // The newest 15 of S1 to S20 start at 20 - 15 + 1 = 6, so the first row is S6.
    ds->First();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Obs")).AsString(), QStringLiteral("S6"));
}

} // namespace
