#pragma once

// The find-or-create opening of the screens and the other routines on the program's open forms.
//
// A form is a window of the program: a top-level widget (a widget of our own classes declared
// with Q_OBJECT), or a widget placed in an MDI area of one. A form class matches only exactly:
// an instance of a subclass is never a form of its base class. Open forms are searched in the
// order the application lists its top-level widgets.

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <functional>

// The test callback of FindFormBy and ShowFormBy: sets Accept (true on entry) to say whether the
// form counts.
using FormTest = std::function<void(QWidget* Form, bool& Accept)>;

// The open forms whose class is exactly `cls`, in search order.
QList<QWidget*> OpenForms(const QMetaObject& cls);
QWidget* FindForm(const QMetaObject& cls);
// Caption compares case-sensitively with the window title.
QWidget* FindFormCaption(const QMetaObject& cls, const QString& Caption);
QWidget* FindFormBy(const QMetaObject& cls, const FormTest& Test);

// Shows the form, restores it when minimised, and makes its window the active one unless it
// already is; it becomes the program's active form.
void BringFormToFront(QWidget* Form);
// True when the form sits in an MDI area (such a form is not brought to the front by ShowForm).
bool IsMdiChild(const QWidget* Form);
// True when Ancestor is the control's parent, or its parent's parent, and so on.
bool HasParent(const QWidget* Control, const QWidget* Ancestor);

template <typename T> T* FindForm()
{
    return static_cast<T*>(FindForm(T::staticMetaObject));
}

template <typename T> T* FindFormCaption(const QString& Caption)
{
    return static_cast<T*>(FindFormCaption(T::staticMetaObject, Caption));
}

template <typename T> T* FindFormBy(const std::function<void(T* Form, bool& Accept)>& Test)
{
    return static_cast<T*>(
        FindFormBy(T::staticMetaObject, [&Test](QWidget* f, bool& accept) { Test(static_cast<T*>(f), accept); }));
}

// A form built in two steps. C++ runs no override from a base class's constructor, so a form
// whose base classes call into their descendants while being created (the handlers of creation,
// the description of its datasets) does that in InitializeForm, which the openers below run once,
// right after constructing it. Create such forms only through them (or CreateForm).
class KyTwoPhaseForm {
public:
    KyTwoPhaseForm() = default;
    KyTwoPhaseForm(const KyTwoPhaseForm&) = delete;
    KyTwoPhaseForm& operator=(const KyTwoPhaseForm&) = delete;
    virtual ~KyTwoPhaseForm() = default;

    bool FormInitialized() const { return m_formInitialized; }
    // Runs InitializeForm the first time; later calls do nothing.
    void EnsureFormInitialized()
    {
        if (m_formInitialized)
            return;
        m_formInitialized = true;
        InitializeForm();
    }

protected:
    virtual void InitializeForm() = 0;

private:
    bool m_formInitialized = false;
};

namespace KyFormUtilsDetail {
// A form created with an owner is still a window of its own (the owner only keeps it alive). A
// two-phase form is initialised here; when that raises, the form is freed and the error goes on.
void prepareNewForm(QWidget* form);
void showFoundForm(QWidget* form);
} // namespace KyFormUtilsDetail

// A new form of class T with Owner (none: freed only by itself or its caller), initialised when it
// is a two-phase form, and not shown. What every opener uses; dialogs run by a routine are made so.
template <typename T> T* CreateForm(QWidget* Owner = nullptr)
{
    T* form = new T(Owner);
    KyFormUtilsDetail::prepareNewForm(form);
    return form;
}

// The open form of exactly class T, or a new one created with Owner; unless it is an MDI child, it
// is shown and brought to the front. One instance per class thus exists at a time.
template <typename T> T* ShowForm(QWidget* Owner = nullptr)
{
    T* form = FindForm<T>();
    if (!form)
        form = CreateForm<T>(Owner);
    KyFormUtilsDetail::showFoundForm(form);
    return form;
}

// As ShowForm, an open form counting only when Test accepts it.
template <typename T> T* ShowFormBy(const std::function<void(T* Form, bool& Accept)>& Test, QWidget* Owner = nullptr)
{
    T* form = FindFormBy<T>(Test);
    if (!form)
        form = CreateForm<T>(Owner);
    KyFormUtilsDetail::showFoundForm(form);
    return form;
}

// Asks every showing form of exactly class `cls` to close, once each; a form whose close is
// refused stays open.
void CloseForms(const QMetaObject& cls);
template <typename T> void CloseForms()
{
    CloseForms(T::staticMetaObject);
}
