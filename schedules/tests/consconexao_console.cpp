// The connection console over the real tables: the list with its parameters, marks kept over a
// reload, and its four operations over the marked rows, each behind its question and the
// password and all or nothing.

#include "consconexao_apoio.h"

#include "ConsultaConexao.h"

#include "KyDBClient.h"
#include "KyMessageBox.h"
#include "KySenhas.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyUserControl.h"
#include "uConfSenhaDlg.h"
#include "uConsConexaoDlg.h"
#include "uHorarioConexaoSituacaoDlg.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace horarios {
namespace {

// SetUp stores the hash of this text for user 7 and RespostasConexao types it, so both sides must
// use the same constant.
const QString kSenha = QStringLiteral("Conexao123");

// Answers the modal windows while it lives: the password (right, or cancelled when `senha` is
// false) and the situation dialog (given `situacao`, OK queued so its own checks run).
class RespostasConexao {
public:
    // The operations block inside a modal window, so the answers come from a timer that keeps
    // firing in that window's own event loop. The object must therefore be alive before the
    // operation starts and until it returns.
    RespostasConexao(bool senha, const QString& situacao)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, senha, situacao] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || m_vistas.contains(w))
                return;
            // Noted before it is answered, so a later tick neither fills in nor counts the same
            // window twice. QPointer turns null when a window is destroyed, so a new dialog at the
            // same address still counts as unseen.
            m_vistas << w;
            if (auto* d = qobject_cast<TFConfSenhaDlg*>(w)) {
                // Counts the windows shown and not the passwords accepted: a declined one adds to
                // it too.
                ++senhas;
                d->edtSenha->setText(kSenha);
                d->setModalResult(senha ? mrOk : mrCancel);
            } else if (auto* d = qobject_cast<TFHorarioConexaoSituacaoDlg*>(w)) {
                // The console opens this dialog for a batch of marked rows, so it carries no
                // single connection's id.
                EXPECT_EQ(d->HorarioConexao_Id, 0);
                d->cbxSituacao->setText(situacao);
                d->edtObs->setText(QStringLiteral("LOTE"));
                // The dialog is the context object of the queued call, so the call is dropped if
                // the dialog is destroyed first.
                QMetaObject::invokeMethod(
                    d, [d] { d->setModalResult(mrOk); }, Qt::QueuedConnection);
            }
        });
        m_timer.start(5);
    }
    int senhas = 0;

private:
    QTimer m_timer;
    QList<QPointer<QWidget>> m_vistas;
};

// Four connections cover the cases the operations tell apart: A pending with two trips, B
// confirmed and generated from A, C generated from A with a single trip, and E pending with two
// trips but blocked.
class ConsConexaoDlg : public ConexaoTeste {
protected:
    void SetUp() override
    {
        ConexaoTeste::SetUp();
        // User 7 is also the one the support header writes into the situation rows.
        Exec(QStringLiteral("UPDATE Usuarios SET Tipo = 'U', SenhaHash = :H WHERE IdUser = 7"),
             {{"H", GerarHashSenha(kSenha)}});
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZ"));
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &C();
        controle.CurrentUser =
            TUserDef{kUsuario, 0, QStringLiteral("ZZ Operador"), QStringLiteral("ZZ"), QString(), false};
        SetUserControl(&controle);
        const int h1 = Horario("08:00", true);
        const int h3 = Horario("14:00", true, kLinhaConexao);
        const int v1 = Viagem(h1, "2030-06-10", "08:00");
        const int v2 = Viagem(h3, "2030-06-10", "14:00");
        const int v3 = Viagem(h1, "2030-06-11", "08:00");
        const int v4 = Viagem(h3, "2030-06-11", "14:00");
        a = Conexao({v1, v2});
        b = Conexao({v3, v4}, true, a);
        c = Conexao({v3}, false, a);
        // E shares its first trip with A but takes its second from the next day, so it departs
        // with A although part of it runs on 11 June.
        e = Conexao({v1, v4});
        Situacao(e, "Bloqueada");
        nomes = {{a, "A"}, {b, "B"}, {c, "C"}, {e, "E"}};
    }
    // The user control is a member of this fixture, so the global pointer to it is cleared before
    // the fixture goes away, and only after the base teardown has run with it still set.
    void TearDown() override
    {
        ConexaoTeste::TearDown();
        SetUserControl(nullptr);
    }

    // The console with empty parameters on its list page.
    static TFConsConexaoDlg* Abrir()
    {
        // The dates are emptied before the page change because entering the list page loads the
        // list with the parameters as they stand.
        TFConsConexaoDlg* f = ExibirConsConexao();
        f->edtDataInicial->setText(QString());
        f->edtDataFinal->setText(QString());
        f->Assistente->setActivePage(f->pagConexao);
        EXPECT_EQ(f->Assistente->activePage(), f->pagConexao);
        return f;
    }
    // Each row: its mark, its name, confirmed ("+") and its situation.
    QString Linhas(TFConsConexaoDlg* f) const
    {
        QStringList r;
        TKyClientDataSet* d = f->cdsConexao;
        // Walks the console's own dataset and leaves it at the end, so a test that needs a certain
        // row calls First or Locate afterwards. A marked and confirmed B reads "*B+:Normal".
        for (d->First(); !d->Eof(); d->Next())
            r << QStringLiteral("%1%2%3:%4")
                     .arg(d->FieldByName("Marcada").AsBoolean() ? QStringLiteral("*") : QString(),
                          nomes.value(d->FieldByName("Id").AsInteger()),
                          d->FieldByName("Confirmada").AsBoolean() ? QStringLiteral("+") : QString(),
                          d->FieldByName("Situacao").AsString());
        return r.join(u' ');
    }
    // The same from the tables, with each connection's stretch and situation row counts.
    QString Tabelas() const
    {
        auto q = KyOpenQuery(C(), QStringLiteral("SELECT Id, Confirmado, (SELECT COUNT(*) FROM HorarioConexaoTrecho t"
                                                 " WHERE t.HorarioConexao_Id = HorarioConexao.Id),"
                                                 " (SELECT GROUP_CONCAT(Situacao ORDER BY Id) FROM"
                                                 " HorarioConexaoSituacao s WHERE s.HorarioConexao_Id ="
                                                 " HorarioConexao.Id) FROM HorarioConexao ORDER BY Id"));
        QStringList r;
        for (q->First(); !q->Eof(); q->Next())
            r << QStringLiteral("%1%2:%3:%4")
                     .arg(nomes.value(q->FieldAt(0).AsInteger()),
                          q->FieldAt(1).AsInteger() ? QStringLiteral("+") : QString())
                     .arg(q->FieldAt(2).AsInteger())
                     .arg(q->FieldAt(3).AsString());
        // The totals of both tables come last and do not depend on a parent row, so stretches or
        // situations left behind by a deleted connection would show up here.
        r << QString::number(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioConexaoTrecho")))
          << QString::number(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioConexaoSituacao")));
        return r.join(u' ');
    }
    void Marcar(TFConsConexaoDlg* f, std::initializer_list<int> ids)
    {
        for (int id : ids) {
            ASSERT_TRUE(f->cdsConexao->Locate(QStringLiteral("Id"), Variant(id)));
            // Entering edit state is what flips the mark, so an id given twice ends up as it
            // began.
            f->cdsConexao->Edit();
        }
    }

    TKyUserControl controle;
    int a = 0, b = 0, c = 0, e = 0;
    // Names the generated ids with letters, so the expected texts hold whatever ids the tables
    // hand out.
    QHash<int, QString> nomes;
};

// The steps build on each other: marks, parameters and the confirmation of A made halfway carry
// over to what follows, so moving a step changes the expected lists after it.
TEST_F(ConsConexaoDlg, ListaParametrosEMarcas)
{
    TFConsConexaoDlg* f = Abrir();
    // Ordered by departure: A and E leave on 10 June at 08:00, B and C on 11 June. Within the same
    // departure the lower id comes first here.
    EXPECT_EQ(Linhas(f), QStringLiteral("A:Normal E:Bloqueada B+:Normal C:Normal"));
    EXPECT_EQ(f->lblRodape->text(), QStringLiteral("4 conexões"));
    f->cdsConexao->First();
    EXPECT_EQ(f->cdsConexao->FieldByName("Descricao").AsString(), QStringLiteral("ORIGEM x GARAGEM"));
    EXPECT_EQ(f->cdsConexao->FieldByName("Linha").AsString(), QStringLiteral("00100"));
    EXPECT_TRUE(f->cdsConexao->FieldByName("HorarioConexao_Id_Matriz").IsNull());
    EXPECT_FALSE(f->btnDetalhes->isVisible()) << "the registry is not in the program";

    // Marks survive a reload for the rows still listed; the matrix parameter lists what was generated from it, not
    // itself.
    Marcar(f, {b, e, e, c});
    // E was given twice and is unmarked again.
    EXPECT_EQ(Linhas(f), QStringLiteral("A:Normal E:Bloqueada *B+:Normal *C:Normal"));
    f->btnTodas->click();
    EXPECT_EQ(Linhas(f), QStringLiteral("*A:Normal *E:Bloqueada *B+:Normal *C:Normal"));
    f->btnNenhuma->click();
    Marcar(f, {b, c});
    f->Assistente->setActivePage(f->pagMestre);
    f->edtConexao_Id->setText(QString::number(a));
    // A is still pending and is refused as a matrix; once the update below confirms it, the same
    // id is accepted and its first trip's date and hour are shown.
    EXPECT_EQ(Erro([&] { f->edtConexao_Id->Validate(); }),
              QStringLiteral("Conexão não cadastrada ou indisponível: %1").arg(a));
    Exec(QStringLiteral("UPDATE HorarioConexao SET Confirmado = 1 WHERE Id = :A"), {{"A", a}});
    f->edtConexao_Id->Validate();
    EXPECT_EQ(f->edtConexao_Descricao->Text(), QStringLiteral("ORIGEM x GARAGEM"));
    EXPECT_EQ(f->edtConexao_DataSaida->Text(), QStringLiteral("10/06/2030"));
    EXPECT_EQ(f->edtConexao_HoraSaida->Text(), QStringLiteral("08:00"));
    f->Assistente->setActivePage(f->pagConexao);
    EXPECT_EQ(Linhas(f), QStringLiteral("*B+:Normal *C:Normal"));
    // Linhas left the dataset on its last row, which is C.
    EXPECT_EQ(f->cdsConexao->FieldByName("HorarioConexao_Id_Matriz").AsInteger(), a);

    struct Caso {
        const char* nome;
        std::function<void()> ajuste;
        QString esperado;
    };
    // The order of the cases matters because marks last only while their row is listed. C loses
    // its mark in the first case, which leaves it out, and B loses its own when the 09:00 case
    // lists nothing, so the last case shows both unmarked. That case also leaves E out: its second
    // trip is on 11 June, but the connection departs on the 10th.
    const std::vector<Caso> casos = {
        {"confirmed", [&] { f->cbxConfirmada->setText(QStringLiteral("Sim")); },
         QStringLiteral("A+:Normal *B+:Normal")},
        {"not a matrix", [&] { f->cbxMatriz->setText(QStringLiteral("Não")); }, QStringLiteral("*B+:Normal C:Normal")},
        {"line typed short", [&] { f->edtLinha_Codigo->setText(QStringLiteral("100")); },
         QStringLiteral("A+:Normal E:Bloqueada *B+:Normal C:Normal")},
        {"schedule hour", [&] { f->edtHorario->setText(QStringLiteral("09:00")); }, QString()},
        {"dates", [&] { f->edtDataInicial->setText(QStringLiteral("11/06/2030")); },
         QStringLiteral("B+:Normal C:Normal")},
    };
    for (const Caso& k : casos) {
        f->Assistente->setActivePage(f->pagMestre);
        // Each case starts from empty parameters, so only its own adjustment filters the list. The
        // casts give the braced list a single element type.
        for (TKyEdit* ed : {static_cast<TKyEdit*>(f->edtConexao_Id), static_cast<TKyEdit*>(f->edtLinha_Codigo),
                            static_cast<TKyEdit*>(f->edtHorario), f->edtDataInicial})
            ed->setText(QString());
        f->cbxConfirmada->setText(QString());
        f->cbxMatriz->setText(QString());
        k.ajuste();
        f->Assistente->setActivePage(f->pagConexao);
        EXPECT_EQ(Linhas(f), k.esperado) << k.nome;
    }

    f->Assistente->setActivePage(f->pagMestre);
    f->edtLinha_Codigo->setText(QStringLiteral("999"));
    // Called directly, without changing page, so that Erro can catch the message.
    EXPECT_EQ(Erro([&] { f->CarregarConexoes(); }),
              QStringLiteral("Linha não cadastrada ou indisponível: Linha inicial"));
    f->edtLinha_Codigo->setText(QString());
    f->edtDataInicial->setText(QStringLiteral("12/06/2030"));
    f->edtDataFinal->setText(QStringLiteral("10/06/2030"));
    EXPECT_EQ(Erro([&] { f->CarregarConexoes(); }), QStringLiteral("Período inválido."));

    // The registry on the current row once it is in the program and its menu item a right.
    RegistrarCadastro();
    // The end date of 10 June still stands, so the list holds only A and E, and First lands on A.
    f->edtDataInicial->setText(QString());
    f->Assistente->setActivePage(f->pagConexao);
    EXPECT_TRUE(f->btnDetalhes->isVisible());
    // With its menu item disabled the button stays visible, but the click must not reach the
    // registry.
    mniCadHorarioConexao->setEnabled(false);
    f->btnDetalhesClick();
    EXPECT_TRUE(filtros.isEmpty());
    mniCadHorarioConexao->setEnabled(true);
    f->cdsConexao->First();
    f->btnDetalhesClick();
    EXPECT_EQ(filtros, QStringList{QStringLiteral("HorarioConexao.Id = %1").arg(a)});

    // Without dates, also a connection without stretches (no departure: first in order).
    Conexao({});
    f->edtDataFinal->setText(QString());
    f->CarregarConexoes();
    f->cdsConexao->First();
    EXPECT_EQ(f->cdsConexao->FieldByName("Descricao").AsString(), QStringLiteral("? x ?"));
    EXPECT_EQ(f->lblRodape->text(), QStringLiteral("5 conexões"));
}

// Each operation over the marked rows: its refusals before any question, the rows it reaches,
// and none changed when one of them cannot be.
TEST_F(ConsConexaoDlg, Operacoes)
{
    const QString nenhum = QStringLiteral("Nenhum registro disponível para esta operação.");
    // Reads as name, "+" when confirmed, number of stretches and situations in order. The totals
    // are 2 + 2 + 1 + 2 = 7 stretches and four "Normal" plus one "Bloqueada" = 5 situations.
    const QString inicial = QStringLiteral("A:2:Normal B+:2:Normal C:1:Normal E:2:Normal,Bloqueada 7 5");
    struct Caso {
        const char* nome;
        void (TFConsConexaoDlg::*operacao)();
        std::vector<char> marcadas;
        const char* situacao; // for the situation dialog
        std::optional<QString> erro;
        int perguntas; // questions asked (answered Yes) and passwords typed
        QString tabelas;
        QString lista;
        std::function<void()> antes = {};
    };
    // Built once, before the loop sets the data up again, so the texts use letters and the lambda
    // reads the id only when called. Deleting A and C takes 3 stretches and 2 situations, hence "4
    // 3". Confirming C alone fails only after the question and the password, so it counts 1, while
    // the refusals made up front count 0.
    const std::vector<Caso> casos = {
        {"confirm nothing marked",
         &TFConsConexaoDlg::btnConfirmarClick,
         {},
         "",
         QStringLiteral("Marque um ou mais itens."),
         0,
         inicial,
         QStringLiteral("A:Normal E:Bloqueada B+:Normal C:Normal")},
        {"confirm only the pending with two trips",
         &TFConsConexaoDlg::btnConfirmarClick,
         {'A', 'B', 'C'},
         "",
         std::nullopt,
         1,
         QStringLiteral("A+:2:Normal B+:2:Normal C:1:Normal E:2:Normal,Bloqueada 7 5"),
         QStringLiteral("*A+:Normal E:Bloqueada *B+:Normal *C:Normal")},
        {"confirm a one-stretch one",
         &TFConsConexaoDlg::btnConfirmarClick,
         {'C'},
         "",
         nenhum,
         1,
         inicial,
         QStringLiteral("A:Normal E:Bloqueada B+:Normal *C:Normal")},
        {"back to pending the confirmed",
         &TFConsConexaoDlg::mniVoltarPendenteClick,
         {'A', 'B'},
         "",
         std::nullopt,
         1,
         QStringLiteral("A:2:Normal B:2:Normal C:1:Normal E:2:Normal,Bloqueada 7 5"),
         QStringLiteral("*A:Normal E:Bloqueada *B:Normal C:Normal")},
        {"back to pending none confirmed",
         &TFConsConexaoDlg::mniVoltarPendenteClick,
         {'A'},
         "",
         nenhum,
         0,
         inicial,
         QStringLiteral("*A:Normal E:Bloqueada B+:Normal C:Normal")},
        {"delete only confirmed marked",
         &TFConsConexaoDlg::mniExcluirClick,
         {'B'},
         "",
         nenhum + QStringLiteral("\rOperação disponível somente para conexões de horários pendentes!"),
         0,
         inicial,
         QStringLiteral("A:Normal E:Bloqueada *B+:Normal C:Normal")},
        {"delete the pending whole",
         &TFConsConexaoDlg::mniExcluirClick,
         {'A', 'B', 'C'},
         "",
         std::nullopt,
         1,
         QStringLiteral("B+:2:Normal E:2:Normal,Bloqueada 4 3"),
         QStringLiteral("E:Bloqueada *B+:Normal")},
        {"a situation one row already has",
         &TFConsConexaoDlg::mniAlterarSituacaoClick,
         {'A', 'E', 'B'},
         "Bloqueada",
         QStringLiteral("Esta situação já está ativa."),
         1,
         inicial,
         QStringLiteral("*A:Normal *E:Bloqueada *B+:Normal C:Normal")},
        {"a situation, one deleted elsewhere",
         &TFConsConexaoDlg::mniAlterarSituacaoClick,
         {'A', 'B', 'C'},
         "Cancelada",
         std::nullopt,
         1,
         QStringLiteral("B+:2:Normal,Cancelada C:1:Normal,Cancelada E:2:Normal,Bloqueada 5 6"),
         QStringLiteral("E:Bloqueada *B+:Cancelada *C:Cancelada"),
         [this] {
             // Child rows go before their connection. A takes 2 stretches and 1 situation with it,
             // and B and C gain one situation each: 7 - 2 = 5 and 5 - 1 + 2 = 6.
             Exec(QStringLiteral("DELETE FROM HorarioConexaoSituacao WHERE HorarioConexao_Id = :A"), {{"A", a}});
             Exec(QStringLiteral("DELETE FROM HorarioConexaoTrecho WHERE HorarioConexao_Id = :A"), {{"A", a}});
             Exec(QStringLiteral("DELETE FROM HorarioConexao WHERE Id = :A"), {{"A", a}});
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Every case starts from fresh data, or the totals in the expected texts would not hold.
        // The test framework also calls SetUp and TearDown around the whole test, so both must
        // bear being run more than once.
        SetUp();
        TFConsConexaoDlg* f = Abrir();
        QList<int> ids;
        // Looked up after SetUp, which has just filled the names with this round's ids.
        for (char n : k.marcadas)
            ids << nomes.key(QString(QLatin1Char(n)));
        for (int id : ids)
            Marcar(f, {id});
        // Runs after the marking, so the console still lists and marks a connection that is
        // already gone from the tables.
        if (k.antes)
            k.antes();
        kyforms::Mensagens m(mrYes);
        RespostasConexao r(true, QString::fromLatin1(k.situacao));
        EXPECT_EQ(Erro([&] { (f->*k.operacao)(); }), k.erro);
        const bool situacao = k.operacao == &TFConsConexaoDlg::mniAlterarSituacaoClick;
        // For a change of situation the dialog takes the place of the question, so no message is
        // expected, though the password is still asked.
        EXPECT_EQ(m.textos.size(), situacao ? 0 : k.perguntas);
        EXPECT_EQ(r.senhas, k.perguntas);
        EXPECT_EQ(Tabelas(), k.tabelas);
        EXPECT_EQ(Linhas(f), k.lista);
        TearDown();
    }
}

// A question answered No or a password declined change nothing.
TEST_F(ConsConexaoDlg, PerguntaOuSenhaRecusada)
{
    TFConsConexaoDlg* f = Abrir();
    Marcar(f, {a, b});
    const QString antes = Tabelas();
    {
        kyforms::Mensagens m(mrNo);
        RespostasConexao r(true, QString());
        f->btnConfirmarClick();
        // The question comes before the password, so answering No means the password window never
        // opens.
        EXPECT_EQ(r.senhas, 0);
    }
    {
        kyforms::Mensagens m(mrYes);
        // Neither A nor B has this situation, so the declined password is the only thing that
        // stops the change.
        RespostasConexao r(false, QStringLiteral("Cancelada"));
        f->mniExcluirClick();
        f->mniAlterarSituacaoClick();
        EXPECT_EQ(r.senhas, 2);
    }
    EXPECT_EQ(Tabelas(), antes);
}

// Confirming reaches the marked pending connections of two or more stretch trips, whatever the
// marks' order or repeats: a stretch saved without its trip does not count, and a confirmed or
// one-stretch connection is left as it was.
TEST_F(ConsConexaoDlg, ConfirmarPelosTrechos)
{
    const int h = Horario("09:00", true);
    const int d = Conexao({Viagem(h, "2030-06-12", "09:00"), Viagem(h, "2030-06-12", "12:00")});
    // Takes the trip from the last stretch only, which leaves D with two stretches but one trip.
    Exec(QStringLiteral("UPDATE HorarioConexaoTrecho SET Viagem_Id = NULL WHERE HorarioConexao_Id = :C ORDER BY Id"
                        " DESC LIMIT 1"),
         {{"C", d}});
    // The result holds each confirmed id once and in ascending order, although E was passed twice
    // and ahead of A. E's blocked situation does not keep it from being confirmed.
    EXPECT_EQ(ConfirmarConexoes(C(), {e, d, c, b, a, e}), QList<int>({a, e}));
    // The flags come in id order and D was created last, so they read A, B, C, E, D: the fourth 1
    // is E and the final 0 is D.
    EXPECT_EQ(KyScalar(C(),
                       QStringLiteral("SELECT GROUP_CONCAT(Confirmado ORDER BY Id) FROM HorarioConexao WHERE Id IN"
                                      " (:A, :B, :C, :D, :E)"),
                       {{"A", a}, {"B", b}, {"C", c}, {"D", d}, {"E", e}})
                  .toString(),
              QStringLiteral("1,1,0,1,0"));
    // A second run finds nothing: A is confirmed by now, and C and D still have one trip each.
    EXPECT_TRUE(ConfirmarConexoes(C(), {a, c, d}).isEmpty());
}

} // namespace
} // namespace horarios
