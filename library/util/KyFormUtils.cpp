/*
 * Finds, opens, activates and closes the program's forms by walking the top-level widgets and the
 * MDI areas inside them. OpenForms builds the list that the finders filter and CloseForms works
 * through. The header's opening templates pass a newly built form through prepareNewForm, then
 * hand whichever form they got to showFoundForm.
 */
#include "KyFormUtils.h"

#include "KyAppInit.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>

QList<QWidget*> OpenForms(const QMetaObject& cls)
{
    QList<QWidget*> forms;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Comparing meta-object addresses keeps the match exact; qobject_cast would also accept
        // subclasses.
        if (w->metaObject() == &cls)
            forms << w;
        for (QMdiArea* area : w->findChildren<QMdiArea*>()) {
            for (QMdiSubWindow* sub : area->subWindowList()) {
                QWidget* child = sub->widget();
                // A subwindow may hold no widget, so child can be null.
                if (child && child->metaObject() == &cls)
                    forms << child;
            }
        }
    }
    return forms;
}

QWidget* FindForm(const QMetaObject& cls)
{
    const QList<QWidget*> forms = OpenForms(cls);
    return forms.isEmpty() ? nullptr : forms.first();
}

QWidget* FindFormCaption(const QMetaObject& cls, const QString& Caption)
{
    for (QWidget* f : OpenForms(cls)) {
        if (f->windowTitle() == Caption)
            return f;
    }
    return nullptr;
}

QWidget* FindFormBy(const QMetaObject& cls, const FormTest& Test)
{
    for (QWidget* f : OpenForms(cls)) {
        bool accept = true;
        Test(f, accept);
        if (accept)
            return f;
    }
    return nullptr;
}

bool IsMdiChild(const QWidget* Form)
{
    // An MDI area wraps its content in a QMdiSubWindow, which is therefore the direct parent.
    return Form && qobject_cast<const QMdiSubWindow*>(Form->parentWidget()) != nullptr;
}

void BringFormToFront(QWidget* Form)
{
    if (!Form)
        return;
    Form->show();
    // Clears only the minimised bit, so a maximised form comes back maximised.
    if (Form->isMinimized())
        Form->setWindowState(Form->windowState() & ~Qt::WindowMinimized);
    if (QApplication::activeWindow() != Form->window()) {
        Form->raise();
        Form->activateWindow();
    }
    SetActiveForm(Form);
}

bool HasParent(const QWidget* Control, const QWidget* Ancestor)
{
    if (!Control || !Ancestor)
        return false;
    for (const QWidget* p = Control->parentWidget(); p; p = p->parentWidget()) {
        if (p == Ancestor)
            return true;
    }
    return false;
}

void CloseForms(const QMetaObject& cls)
{
    // Closing may free forms or open others: take the list first, then close each one still there.
    QList<QPointer<QWidget>> showing;
    for (QWidget* f : OpenForms(cls)) {
        if (f->isVisible())
            showing << f;
    }
    // The QPointer turns null if an earlier close destroyed the form, and the second visibility
    // test skips one merely hidden meanwhile.
    for (const QPointer<QWidget>& f : showing) {
        if (f && f->isVisible())
            f->close();
    }
}

namespace KyFormUtilsDetail {

void prepareNewForm(QWidget* form)
{
    // A widget built with a parent would otherwise be drawn inside it.
    if (!form->isWindow() && !IsMdiChild(form))
        form->setWindowFlag(Qt::Window, true);
    if (auto* twoPhase = dynamic_cast<KyTwoPhaseForm*>(form)) {
        // Frees the form if InitializeForm throws; dismissing the guard leaves it to the caller.
        auto drop = qScopeGuard([form] { delete form; });
        twoPhase->EnsureFormInitialized();
        drop.dismiss();
    }
}

void showFoundForm(QWidget* form)
{
    if (!IsMdiChild(form))
        BringFormToFront(form);
}

} // namespace KyFormUtilsDetail
