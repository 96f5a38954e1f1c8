#pragma once

// The modal windows the code under test opens, answered in turn from a script: each step gets the
// window, its title recorded first; a window beyond the script is closed, so that a test fails
// instead of hanging. A test area's own class adds the steps of its windows (Derivada, so that the
// steps chain): its choice windows, its password window.
//
//     class Janelas : public JanelasRoteiro<Janelas> { public: Janelas& escolher(int indice); };
//     Janelas janelas;
//     janelas.valor(QStringLiteral("FRAUDE")).imprimir();

#include "uRSImprimirZeos.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

// A report's print window as shown: its number, then each parameter as "name=value".
inline QStringList ImpressaoVista(const TFRSImprimirZeos& form)
{
    QStringList p{QString::number(form.Layout().Numero)};
    for (int i = 0; i < form.Params().Count(); ++i)
        p << form.Params()[i].Name() + QLatin1Char('=') + form.Params()[i].AsString();
    return p;
}

template <class Derivada> class JanelasRoteiro {
public:
    using Passo = std::function<void(QDialog*)>;

    JanelasRoteiro()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || w->property("respondida").toBool())
                return;
            w->setProperty("respondida", true);
            titulos << w->windowTitle();
            if (m_passos.empty()) {
                w->done(-1);
                return;
            }
            Passo p = std::move(m_passos.front());
            m_passos.pop_front();
            p(w);
        });
        m_timer.start(5);
    }
    JanelasRoteiro(const JanelasRoteiro&) = delete;
    JanelasRoteiro& operator=(const JanelasRoteiro&) = delete;

    Derivada& depois(Passo p)
    {
        m_passos.push_back(std::move(p));
        return static_cast<Derivada&>(*this);
    }
    // A value window: the value it came with recorded, then the text typed and OK, or cancelled
    // for a null text.
    Derivada& valor(const QString& texto)
    {
        return depois([this, texto](QDialog* w) {
            auto* edit = w->findChild<QLineEdit*>();
            valores << edit->text();
            if (texto.isNull()) {
                w->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
                return;
            }
            edit->setText(texto);
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        });
    }
    // A report's print window: what it shows recorded ("number|name=value|..."), then cancelled.
    Derivada& imprimir()
    {
        return depois([this](QDialog* w) {
            auto* form = qobject_cast<TFRSImprimirZeos*>(w);
            if (!form) {
                w->done(-1);
                return;
            }
            impressoes << ImpressaoVista(*form).join(QLatin1Char('|'));
            form->btnCancelar->click();
        });
    }
    bool vazio() const { return m_passos.empty(); }

    QStringList titulos;
    QStringList valores;
    QStringList impressoes;

private:
    std::deque<Passo> m_passos;
    QTimer m_timer;
};
