#pragma once

// What the tests of the line registry's last pages and actions share: the windows a command opens
// answered one after the other, the password re-check, a choice window and an input box answered,
// a resource of the line and the test triggers dropped around each test.

#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "uCadLinha.h"
#include "uConfSenhaDlg.h"

#include "linhas_apoio.h"

#include <QPointer>
#include <QRadioButton>
#include <QTimer>

namespace linhas {

// Every modal window shown while it lives is recorded by its title and handed to the answer, in
// order; one the answer leaves open is closed, so an unexpected window fails the test rather than
// holding it.
class Janelas {
public:
    explicit Janelas(std::function<void(QWidget*)> Responder = {}) : m_responder(std::move(Responder))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            for (const QPointer<QWidget>& v : m_vistas)
                if (v == w)
                    return;
            m_vistas << w;
            titulos << w->windowTitle();
            if (m_responder)
                m_responder(w);
            auto* d = qobject_cast<QDialog*>(w);
            auto* form = qobject_cast<TFBase*>(w);
            if (d && d->isVisible() && !(form && form->ModalResult() != mrNone))
                d->done(-1);
        });
        m_timer.start();
    }
    QStringList titulos;

private:
    std::function<void(QWidget*)> m_responder;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_vistas;
};

// The password re-check answered with the user's password (OK) or cancelled; true when it was it.
inline bool ResponderSenha(QWidget* w, bool ok = true)
{
    auto* d = qobject_cast<TFConfSenhaDlg*>(w);
    if (!d)
        return false;
    d->edtSenha->setText(kSenha);
    d->setModalResult(ok ? mrOk : mrCancel);
    return true;
}

// A choice window answered with its option (OK), or cancelled with -1; the options enabled and the
// one selected as it came up are written to Estado as "1*0": enabled, selected (*) or not.
inline void ResponderEscolha(QWidget* w, int opcao, QString* Estado = nullptr)
{
    const QList<QRadioButton*> botoes = w->findChildren<QRadioButton*>();
    if (Estado) {
        Estado->clear();
        for (QRadioButton* b : botoes)
            *Estado += b->isChecked()   ? QStringLiteral("*")
                       : b->isEnabled() ? QStringLiteral("1")
                                        : QStringLiteral("0");
    }
    auto* d = qobject_cast<QDialog*>(w);
    if (opcao < 0) {
        d->reject();
        return;
    }
    botoes[opcao]->click();
    w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
}

class LinhaExtras : public Rede {
protected:
    void SetUp() override
    {
        Rede::SetUp();
        KyTestDb::instance().exec(
            {QStringLiteral("UPDATE Seccionamento SET Tipo = IF(Id IN (9401, 9404, 9406), 'Agência', 'Garagem')"
                            " WHERE Id BETWEEN 9401 AND 9406")});
        Direito("actPermitirCadastrarItinerariosEspeciais", true);
        Direito("actPermitirClonarLinha", true);
    }

    static TFCadLinha* Abrir(int linha = kLinha)
    {
        return TFBaseAssDB::ClassExibir<TFCadLinha>(QStringLiteral("Linha.Id = ") + QString::number(linha));
    }

    // A statement that fails on the table: the test trigger of that name.
    static void Falhar(const char* gatilho, const char* quando)
    {
        KyTestDb::instance().exec({QStringLiteral("CREATE TRIGGER %1 %2 FOR EACH ROW SIGNAL SQLSTATE '45000'"
                                                  " SET MESSAGE_TEXT = 'falha de teste'")
                                       .arg(QString::fromLatin1(gatilho), QString::fromLatin1(quando))});
    }

    // A resource of the line: origin, destination, boarding and alighting; its id.
    static int Recurso(int origem, int destino, int embarque, int desembarque, int linha = kLinha,
                       const char* tipo = "Cheia", int ativo = 1)
    {
        KyExecSQL(
            C(),
            QStringLiteral("INSERT INTO LinhaRecurso (Linha_Id, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                           " Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque, TipoTarifa, Ativo)"
                           " VALUES (:L, :O, :D, :E, :S, :T, :A)"),
            {{"L", linha},
             {"O", origem},
             {"D", destino},
             {"E", embarque},
             {"S", desembarque},
             {"T", QString::fromUtf8(tipo)},
             {"A", ativo}});
        const int id = int(C().LastInsertId());
        KyExecSQL(C(), QStringLiteral("DELETE FROM Historico.Historico WHERE Entidade = 'LinhaRecurso' AND Chave = :C"),
                  {{"C", id}});
        return id;
    }

    // The fare type and flag of each resource, as "Cheia/1 ...".
    static QString Estado(const std::vector<int>& ids)
    {
        QStringList l;
        for (int id : ids)
            l << Texto(QStringLiteral("SELECT CONCAT(TipoTarifa, '/', Ativo) FROM LinhaRecurso WHERE Id = :Id"),
                       {{"Id", id}});
        return l.join(QLatin1Char(' '));
    }
};

} // namespace linhas
