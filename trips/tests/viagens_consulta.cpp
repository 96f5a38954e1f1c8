// The trip console over the real tables: the list with its parameters and newest situations, the
// marks kept over reloads, the refresh of the marked rows by id, and the bulk operations that reach
// only the marked confirmed trips behind the password.

#include "KyDBClient.h"
#include "KyMessageBox.h"
#include "KySenhas.h"
#include "KyUserControl.h"
#include "uAtualizarViagem.h"
#include "uConfSenhaDlg.h"
#include "uConsViagemDlg.h"
#include "uServicosViagem.h"
#include "uViagemSituacaoDlg.h"
#include "uViagens.h"

#include "viagens_apoio.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace viagens {
namespace {

using kyforms::Erro;

const QString kSenha = QStringLiteral("Viagem123");

// Answers every modal window that comes up while it lives: the password (right or cancelled) and
// the engine's list (its OK).
// The situation dialog, when it comes, gets `situacao` ("" cancels it) and its OK is queued, so that
// the password it asks for is answered too.
class Respostas {
public:
    explicit Respostas(bool senhaCerta = true, const QString& situacao = QString(), const QString& tipo = QString())
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, senhaCerta, situacao, tipo] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || m_vistas.contains(w))
                return;
            m_vistas << w;
            if (auto* d = qobject_cast<TFConfSenhaDlg*>(w)) {
                ++senhas;
                d->edtSenha->setText(kSenha);
                d->setModalResult(senhaCerta ? mrOk : mrCancel);
            } else if (auto* d = qobject_cast<TFViagemSituacaoDlg*>(w)) {
                ++dialogos;
                EXPECT_EQ(d->Viagem_Id, 0);
                d->cbxSituacao->setText(situacao);
                d->cbxTipo->setText(tipo);
                d->edtObs->setText(QStringLiteral("LOTE"));
                const int r = situacao.isEmpty() ? mrCancel : mrOk;
                QMetaObject::invokeMethod(
                    d, [d, r] { d->setModalResult(r); }, Qt::QueuedConnection);
            } else if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOk"))) {
                ++listas;
                ok->click();
            }
        });
        m_timer.start(5);
    }
    int senhas = 0;
    int listas = 0;
    int dialogos = 0;

private:
    QTimer m_timer;
    QList<QPointer<QWidget>> m_vistas;
};

class ConsViagem : public ViagemTeste {
protected:
    static void SetUpTestSuite() { RegistrarViagens(); }
    void SetUp() override
    {
        ViagemTeste::SetUp();
        Exec(QStringLiteral("UPDATE Usuarios SET Tipo = 'U', SenhaHash = :H WHERE IdUser = 7"),
             {{"H", GerarHashSenha(kSenha)}});
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZ"));
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &C();
        controle.CurrentUser =
            TUserDef{kUsuario, 0, QStringLiteral("ZZ Operador"), QStringLiteral("ZZ"), QString(), false};
        SetUserControl(&controle);
        horario = Horario("08:00");
        a = Viagem(horario, QStringLiteral("'2030-06-10'"));
        b = Viagem(horario, QStringLiteral("'2030-06-11'"));
        c = Viagem(horario, QStringLiteral("'2030-06-12'"), "09:30", "Extra");
        Exec(QStringLiteral("UPDATE Viagem SET Confirmado = 1 WHERE Id IN (:A, :C)"), {{"A", a}, {"C", c}});
        // The newest row by id, whatever its date.
        Exec(QStringLiteral(
                 "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES"
                 " (:A, 'Normal', '2030-01-02'), (:A, 'Bloqueada', '2030-01-01'), (:C, 'Cancelada', '2030-01-01')"),
             {{"A", a}, {"C", c}});
    }
    void TearDown() override
    {
        ViagemTeste::TearDown();
        SetUserControl(nullptr);
    }

    // The console with empty parameters on its list page.
    static TFConsViagemDlg* Lista()
    {
        TFConsViagemDlg* f = ExibirConsViagem(QString(), QString(), QString(), QString(), QString(), QString());
        f->Assistente->setActivePage(f->pagViagem);
        EXPECT_EQ(f->Assistente->activePage(), f->pagViagem);
        return f;
    }
    static QString Linhas(TFConsViagemDlg* f)
    {
        QStringList r;
        TKyClientDataSet* d = f->cdsViagem;
        for (d->First(); !d->Eof(); d->Next())
            r << QStringLiteral("%1%2:%3:%4")
                     .arg(d->FieldByName("Marcada").AsBoolean() ? QStringLiteral("*") : QString())
                     .arg(d->FieldByName("Id").AsInteger())
                     .arg(d->FieldByName("HoraSaida").DisplayText(), d->FieldByName("Situacao").AsString());
        return r.join(u' ');
    }
    static void Marcar(TFConsViagemDlg* f, std::initializer_list<int> ids)
    {
        for (int id : ids) {
            ASSERT_TRUE(f->cdsViagem->Locate(QStringLiteral("Id"), Variant(id)));
            f->cdsViagem->Edit();
        }
    }
    QString L(std::initializer_list<std::pair<int, const char*>> r) const
    {
        QStringList s;
        for (const auto& [id, resto] : r)
            s << (QString::fromLatin1(resto).startsWith(u'*') ? QStringLiteral("*") : QString()) + QString::number(id)
                     + QString::fromLatin1(resto).remove(u'*');
        return s.join(u' ');
    }

    TKyUserControl controle;
    int horario = 0, a = 0, b = 0, c = 0;
};

// Empty parameters list every trip in date order with its newest situation; each parameter
// narrows the list; the parameter errors keep the page.
TEST_F(ConsViagem, ListaEParametros)
{
    TFConsViagemDlg* f = Lista();
    EXPECT_EQ(Linhas(f), L({{a, ":08:00:Bloqueada"}, {b, ":08:00:"}, {c, ":09:30:Cancelada"}}));
    EXPECT_EQ(f->lblRodape->text(), QStringLiteral("3 viagen(s)"));
    EXPECT_EQ(f->cdsViagem->FieldByName("Descricao").AsString(), QStringLiteral("ORIGEM x DESTINO"));
    EXPECT_EQ(f->cdsViagem->FieldByName("Confirmada").DisplayText(), QStringLiteral("Sim"));
    EXPECT_FALSE(f->btnDetalhes->isVisible()) << "no main window: no trip registry item";

    struct Caso {
        const char* nome;
        std::function<void()> ajuste;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"period", [&] { f->edtDataInicial->setText(QStringLiteral("11/06/2030")); },
         L({{b, ":08:00:"}, {c, ":09:30:Cancelada"}})},
        {"type", [&] { f->cbxTipo->setText(QStringLiteral("Extra")); }, L({{c, ":09:30:Cancelada"}})},
        {"confirmed no", [&] { f->cbxConfirmada->setText(QStringLiteral("Não")); }, L({{b, ":08:00:"}})},
        {"line typed short", [&] { f->edtLinha_Codigo->setText(QStringLiteral("100")); },
         L({{a, ":08:00:Bloqueada"}, {b, ":08:00:"}, {c, ":09:30:Cancelada"}})},
        {"schedule's time", [&] { f->edtHorario->setText(QStringLiteral("09:00")); }, QString()},
        {"vehicle type", [&] { f->edtTipoVeiculo_Id->setText(QStringLiteral("2")); }, QString()},
    };
    for (const Caso& k : casos) {
        f->Assistente->setActivePage(f->pagMestre);
        ExibirConsViagem(QString(), QString(), QString(), QString(), QString(), QString());
        f->cbxConfirmada->setText(QString());
        k.ajuste();
        f->Assistente->setActivePage(f->pagViagem);
        EXPECT_EQ(Linhas(f), k.esperado) << k.nome;
    }

    f->Assistente->setActivePage(f->pagMestre);
    ExibirConsViagem(QStringLiteral("00999"), QString(), QString(), QStringLiteral("12/06/2030"),
                     QStringLiteral("10/06/2030"), QString());
    EXPECT_EQ(Erro([&] { f->CarregarViagens(); }), QStringLiteral("Linha não cadastrada ou indisponível: 00999"));
    f->edtLinha_Codigo->setText(QString());
    EXPECT_EQ(Erro([&] { f->CarregarViagens(); }), QStringLiteral("Período inválido."));
    f->edtDataFinal->setText(QString());
    f->edtTipoVeiculo_Id->setText(QStringLiteral("77"));
    EXPECT_EQ(Erro([&] { f->CarregarViagens(); }),
              QStringLiteral("Tipo de veículo não cadastrado ou indisponível: 77"));
}

// A click toggles the mark; marks survive a reload; the refresh of the marked rows reads them by id,
// drops a trip deleted meanwhile and still refreshes the one after it.
TEST_F(ConsViagem, MarcasERefresh)
{
    TFConsViagemDlg* f = Lista();
    Marcar(f, {a, b, c, b});
    EXPECT_EQ(Linhas(f), L({{a, "*:08:00:Bloqueada"}, {b, ":08:00:"}, {c, "*:09:30:Cancelada"}}));
    Marcar(f, {b});
    f->CarregarViagens();
    EXPECT_EQ(Linhas(f), L({{a, "*:08:00:Bloqueada"}, {b, "*:08:00:"}, {c, "*:09:30:Cancelada"}}));

    Exec(QStringLiteral("DELETE FROM Viagem WHERE Id = :B"), {{"B", b}});
    Exec(QStringLiteral("UPDATE Viagem SET HoraSaida = '10:15' WHERE Id = :C"), {{"C", c}});
    Exec(QStringLiteral(
             "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (:A, 'Normal', '2029-01-01')"),
         {{"A", a}});
    ASSERT_TRUE(f->cdsViagem->Locate(QStringLiteral("Id"), Variant(c)));
    f->AtualizarMarcadas();
    EXPECT_EQ(Linhas(f), L({{a, "*:08:00:Normal"}, {c, "*:10:15:Cancelada"}}));
    f->AtualizarMarcadas();
    EXPECT_EQ(f->cdsViagem->FieldByName("Id").AsInteger(), c) << "the current row stays current";

    f->MarcarTodas(false);
    f->CarregarViagens();
    EXPECT_EQ(Linhas(f), L({{a, ":08:00:Normal"}, {c, ":10:15:Cancelada"}}));
}

// "Confirmar" takes the marked unconfirmed trips only; the menu's operations take the marked
// confirmed ones only, behind the password; a refused password writes nothing.
TEST_F(ConsViagem, ConfirmarEOperacoes)
{
    kyforms::Mensagens mensagens;
    TFConsViagemDlg* f = Lista();
    Marcar(f, {a, c});
    EXPECT_EQ(Erro([&] { f->btnConfirmarClick(); }), QStringLiteral("Nenhum registro disponível para esta operação."));
    f->MarcarTodas(false);
    Marcar(f, {b});
    EXPECT_EQ(Erro([&] { f->ExecutarOperacao(&TAtualizarViagem::ClassAtualizarIntermediaria); }),
              QStringLiteral("Marque um ou mais itens. As viagens devem estar confirmadas!"));

    Exec(QStringLiteral("UPDATE Horario SET Intermediario = 1 WHERE Id = :H"), {{"H", horario}});
    const auto intermediarias = [] {
        return kyforms::Lista(QStringLiteral("SELECT Intermediaria FROM Viagem ORDER BY Id"));
    };
    Marcar(f, {a, c});
    {
        Respostas r(false);
        f->mniAtualizarIntermediaria->trigger();
        EXPECT_EQ(r.senhas, 1);
        EXPECT_EQ(r.listas, 0);
    }
    EXPECT_EQ(intermediarias(), QStringLiteral("0|0|0"));
    {
        Respostas r;
        f->mniAtualizarIntermediaria->trigger();
        EXPECT_EQ(r.senhas, 1);
        EXPECT_EQ(r.listas, 1);
    }
    EXPECT_EQ(intermediarias(), QStringLiteral("1|0|1"));
    EXPECT_EQ(Linhas(f), L({{a, "*:08:00:Bloqueada"}, {b, "*:08:00:"}, {c, "*:09:30:Cancelada"}}));
    EXPECT_EQ(f->cdsViagem->FieldByName("Intermediaria").DisplayText(), QStringLiteral("Sim"));

    // Confirming the marked trip b: the engine lists it, confirms it and the row says so.
    for (const auto& [complemento, tempo] : {std::pair{1, 0}, {3, 60}, {4, 120}})
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (:V, :C, :T)"),
             {{"V", b}, {"C", complemento}, {"T", tempo}});
    {
        Respostas r;
        f->btnConfirmarClick();
        EXPECT_EQ(r.listas, 1);
    }
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT Confirmado FROM Viagem ORDER BY Id")), QStringLiteral("1|1|1"));
    ASSERT_TRUE(f->cdsViagem->Locate(QStringLiteral("Id"), Variant(b)));
    EXPECT_TRUE(f->cdsViagem->FieldByName("Confirmada").AsBoolean());
    EXPECT_TRUE(mensagens.erros.isEmpty()) << mensagens.erros.join(u'\n').toStdString();
}

// "Alterar a situação" gives the marked confirmed trips the situation chosen once in the dialog; the
// password is asked once, in the dialog for a cancellation, else after it; a refusal or a cancelled
// dialog writes nothing.
TEST_F(ConsViagem, AlterarSituacao)
{
    kyforms::Mensagens mensagens;
    TFConsViagemDlg* f = Lista();
    Marcar(f, {b});
    EXPECT_EQ(Erro([&] { f->AlterarSituacao(); }),
              QStringLiteral("Marque um ou mais itens. As viagens devem estar confirmadas!"));
    Marcar(f, {a, c});
    const auto situacoes = [this] {
        return kyforms::Lista(QStringLiteral("SELECT CONCAT(Viagem_Id - :A, ':', Situacao, '/',"
                                             " IFNULL(TipoBloqueio, '-')) FROM ViagemSituacao ORDER BY Id"),
                              {{"A", a}});
    };
    const QString antes = situacoes();

    struct Caso {
        const char* nome;
        bool senhaCerta;
        const char* situacao;
        const char* tipo;
        int senhas;
        int listas;
        QString novas;
    };
    const std::vector<Caso> casos = {
        {"dialog cancelled", true, "", "", 0, 0, QString()},
        {"password refused", false, "Normal", "", 1, 0, QString()},
        // c is cancelled already: the engine passes it by.
        {"cancelled in the dialog asks once", true, "Cancelada", "", 1, 1, QStringLiteral("|0:Cancelada/-")},
        {"blocked asks after the dialog", true, "Bloqueada", "Internet", 1, 1,
         QStringLiteral("|0:Cancelada/-|0:Bloqueada/Internet|%1:Bloqueada/Internet").arg(c - a)},
    };
    for (const Caso& k : casos) {
        Respostas r(k.senhaCerta, QString::fromUtf8(k.situacao), QString::fromUtf8(k.tipo));
        f->mniAlterarSituacao->trigger();
        EXPECT_EQ(r.dialogos, 1) << k.nome;
        EXPECT_EQ(r.senhas, k.senhas) << k.nome;
        EXPECT_EQ(r.listas, k.listas) << k.nome;
        EXPECT_EQ(situacoes(), antes + k.novas) << k.nome;
    }
    EXPECT_EQ(Linhas(f), L({{a, "*:08:00:Bloqueada"}, {b, "*:08:00:"}, {c, "*:09:30:Bloqueada"}}));
    EXPECT_TRUE(mensagens.erros.isEmpty()) << mensagens.erros.join(u'\n').toStdString();
}

// The schedule screens reach the console through the service, filled and on its parameters page.
TEST_F(ConsViagem, AbertaPeloServico)
{
    ASSERT_TRUE(TServico<TExibirConsViagem>::Registrado());
    TServico<TExibirConsViagem>::Obter().Abrir(QStringLiteral("100"), QStringLiteral("08:00"), QStringLiteral("Ida"),
                                               QStringLiteral("Normal"), QStringLiteral("10/06/2030"), QString());
    auto* f = FindForm<TFConsViagemDlg>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->edtLinha_Codigo->Text(), QStringLiteral("00100"));
    EXPECT_EQ(f->edtLinha_Descricao->Text(), QStringLiteral("ORIGEM x DESTINO"));
    EXPECT_EQ(f->cbxTipo->Text(), QStringLiteral("Normal"));
    EXPECT_TRUE(f->edtDataFinal->IsNull());
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    f->Assistente->setActivePage(f->pagViagem);
    EXPECT_EQ(Linhas(f), L({{a, ":08:00:Bloqueada"}, {b, ":08:00:"}}));
}

} // namespace
} // namespace viagens
