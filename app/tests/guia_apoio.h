#pragma once

// What the walk-throughs of the user's guide (docs/) share: the administrator of the demo logged
// in once, a screen opened from its main-menu path as the user clicks it, a button pressed by the
// caption it shows, and the texts of a find dialog's list after a search with nothing typed.

#include "telas_apoio.h"

#include "KyMessageBox.h"
#include "uBase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <set>

namespace kyguia {

using namespace kytelas;

inline QString SemAtalho(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

// The action of the main menu at the captions of Caminho, " › " between levels, as they show.
inline QAction* ItemDoMenu(TFPrincipal& Janela, const QString& Caminho)
{
    const QStringList partes = Caminho.split(QStringLiteral(" › "));
    QList<QAction*> nivel = Janela.Menu->actions();
    QAction* achado = nullptr;
    for (const QString& parte : partes) {
        achado = nullptr;
        for (QAction* a : nivel)
            if (a->isVisible() && SemAtalho(a->text()) == parte) {
                achado = a;
                break;
            }
        if (!achado)
            return nullptr;
        nivel = achado->menu() ? achado->menu()->actions() : QList<QAction*>{};
    }
    return achado && achado->isEnabled() ? achado : nullptr;
}

// The visible, enabled button of the window that shows Legenda.
inline QAbstractButton* Botao(QWidget* Janela, const QString& Legenda)
{
    for (QAbstractButton* b : Janela->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(Janela) && b->isEnabled() && SemAtalho(b->text()) == Legenda)
            return b;
    return nullptr;
}

// Every cell text of the view's model.
inline QStringList Textos(const QAbstractItemView* Grade)
{
    QStringList r;
    const QAbstractItemModel* m = Grade->model();
    if (!m)
        return r;
    for (int l = 0; l < m->rowCount(); ++l)
        for (int c = 0; c < m->columnCount(); ++c)
            r << m->index(l, c).data().toString();
    return r;
}

inline QStringList TextosDasGrades(const QWidget* Janela)
{
    QStringList r;
    for (const QAbstractItemView* g : Janela->findChildren<QAbstractItemView*>())
        if (g->isVisibleTo(Janela))
            r << Textos(g);
    return r;
}

// The guide's walk-throughs, on the demo with its administrator logged in.
class GuiaDemo : public AdminNaDemo {
protected:
    // The window the menu item at Caminho opens (the first new one shown), or null.
    static QWidget* Abrir(const QString& Caminho)
    {
        QAction* item = ItemDoMenu(*principal, Caminho);
        EXPECT_NE(item, nullptr) << Caminho.toStdString();
        if (!item)
            return nullptr;
        std::set<QWidget*> antes;
        for (QWidget* w : QApplication::topLevelWidgets())
            antes.insert(w);
        KyGuarded([item] { item->trigger(); });
        Processar();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!antes.count(w) && w->isVisible() && dynamic_cast<TFBase*>(w))
                return w;
        ADD_FAILURE() << "nenhuma janela abriu: " << Caminho.toStdString();
        return nullptr;
    }

    // "Localizar" of the window's registry, Enter with nothing typed in its find dialog, the texts
    // of the list it shows, and the row holding Escolher taken with "OK" (Cancelar without one).
    static QStringList Localizar(QWidget* Janela, const QString& Escolher = {})
    {
        QStringList lista;
        QAbstractButton* localizar = Botao(Janela, QStringLiteral("Localizar"));
        EXPECT_NE(localizar, nullptr) << Janela->windowTitle().toStdString();
        if (!localizar)
            return lista;
        whenModal([&lista, Escolher](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            ASSERT_NE(d, nullptr);
            auto* texto = d->findChild<QLineEdit*>(QStringLiteral("edtText"));
            ASSERT_NE(texto, nullptr) << w->windowTitle().toStdString();
            QTest::keyClick(texto, Qt::Key_Return);
            Processar();
            auto* grade = d->findChild<QAbstractItemView*>(QStringLiteral("grdResult"));
            ASSERT_NE(grade, nullptr);
            lista = Textos(grade);
            const QAbstractItemModel* m = grade->model();
            for (int l = 0; !Escolher.isEmpty() && l < m->rowCount(); ++l)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (m->index(l, c).data().toString() == Escolher) {
                        grade->setCurrentIndex(m->index(l, c));
                        if (QAbstractButton* ok = Botao(d, QStringLiteral("OK")))
                            ok->click();
                        Processar();
                        closeIfOpen(*d);
                        return;
                    }
            d->reject();
        });
        KyGuarded([localizar] { localizar->click(); });
        Processar();
        return lista;
    }
};

} // namespace kyguia
