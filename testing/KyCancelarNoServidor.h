#pragma once

// A wait cancelled while the server runs its statement, without a sleep: from the events of the
// wait's own pulses, the server is asked (on `sonda`, a connection of the test's own) whether
// `alvo` runs a statement whose text holds `trecho`; once it does, the Cancel of the wait window
// (or of the progress window) showing is pressed, and the test's message responder answers its
// question. The statement seen is kept for the test to show.

#include "SqlConnection.h"

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

class KyCancelarNoServidor {
public:
    KyCancelarNoServidor(SqlConnection& sonda, SqlConnection& alvo, QString trecho)
        : m_sonda(sonda), m_alvo(alvo.ThreadId()), m_trecho(std::move(trecho))
    {
        m_relogio.setInterval(10);
        QObject::connect(&m_relogio, &QTimer::timeout, [this] { olhar(); });
        m_relogio.start();
    }

    bool cancelou() const { return m_cancelou; }
    const QString& instrucao() const { return m_instrucao; }

private:
    void olhar()
    {
        if (m_cancelou || m_olhando)
            return;
        m_olhando = true;
        QString texto;
        m_sonda.readFirstCell(
            QStringLiteral("SELECT INFO FROM information_schema.PROCESSLIST WHERE COMMAND <> 'Sleep' AND ID = ")
                + QString::number(m_alvo),
            [&](const SqlCell* c) {
                if (c && c->data)
                    texto = QString::fromUtf8(c->data, int(c->length));
            });
        if (!texto.isEmpty() && texto.contains(m_trecho, Qt::CaseInsensitive)) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || (w->objectName() != u"KyWaitDlg" && w->objectName() != u"KyProgressDlg"))
                    continue;
                if (auto* cancelar = w->findChild<QPushButton*>(QStringLiteral("BtnCancel"));
                    cancelar && cancelar->isVisible()) {
                    m_instrucao = texto;
                    m_cancelou = true;
                    m_relogio.stop();
                    cancelar->click();
                    break;
                }
            }
        }
        m_olhando = false;
    }

    SqlConnection& m_sonda;
    unsigned long m_alvo;
    QString m_trecho;
    QTimer m_relogio;
    QString m_instrucao;
    bool m_cancelou = false;
    bool m_olhando = false;
};
