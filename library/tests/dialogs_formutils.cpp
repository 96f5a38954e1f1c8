/*
 * Checks the helpers that find, create, show and close program windows by their exact class. The
 * test widgets count constructions, close requests, initialisations and destructions, so a test
 * can tell a reused form from a new one. Forms made with plain new are found too, so TearDown
 * removes whatever a test left behind before the next one searches. Two-phase forms add a second
 * step, run after construction, which may fail.
 */
#include "KyAppInit.h"
#include "KyFormUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>

#include <memory>
#include <stdexcept>

namespace {

// Raised in the FCadLinha constructor, so FCadLinhaEspecial objects count as well.
int g_created = 0;

class FCadLinha : public QWidget {
    Q_OBJECT
public:
    explicit FCadLinha(QWidget* owner = nullptr) : QWidget(owner) { ++g_created; }
    bool refuseClose = false;
    int closeRequests = 0;

protected:
    // The request is counted before it is answered. A close event starts out accepted, so ignoring
    // it is what keeps the window on screen.
    void closeEvent(QCloseEvent* e) override
    {
        ++closeRequests;
        if (refuseClose)
            e->ignore();
    }
};

class FCadLinhaEspecial : public FCadLinha {
    Q_OBJECT
public:
    using FCadLinha::FCadLinha;
};

// A form whose contents its descendant builds in the second step.
class FTwoPhase : public QWidget, public KyTwoPhaseForm {
    Q_OBJECT
public:
    explicit FTwoPhase(QWidget* owner = nullptr) : QWidget(owner) {}
    // Counted in a static because the tests read it after the form is gone.
    ~FTwoPhase() override { ++destroyed; }
    int initialised = 0;
    static inline bool failInit = false;
    static inline int destroyed = 0;

protected:
    // Runs on a whole object, so the virtual call reaches the override in FTwoPhaseCad. Called
    // from the FTwoPhase constructor it would stop at the empty version here.
    void InitializeForm() override
    {
        ++initialised;
        Built();
        if (failInit)
            throw std::runtime_error("falhou");
    }
    virtual void Built() {}
};

class FTwoPhaseCad : public FTwoPhase {
    Q_OBJECT
public:
    using FTwoPhase::FTwoPhase;
    bool built = false;

protected:
    void Built() override { built = true; }
};

// Carries out pending deleteLater() calls without an event loop. A null receiver means the objects
// of the whole thread.
void freeDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FormUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { g_created = 0; }
    void TearDown() override
    {
        // An owner frees its forms: hold them weakly while freeing.
        QList<QPointer<QWidget>> ours;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The owner is a plain QWidget, so its object name is the one mark to know it by. A
            // test that makes an owner has to set that name.
            if (qobject_cast<FCadLinha*>(w) || qobject_cast<FTwoPhase*>(w) || w->objectName() == QLatin1String("owner"))
                ours << w;
        }
        // If the owner comes first, the entry of its form turns null and the later delete does
        // nothing.
        for (const QPointer<QWidget>& w : ours)
            delete w.data();
        freeDeferred();
    }
};

TEST_F(FormUtilsTest, ShowFormReusesTheFormOfExactlyThatClass)
{
    FCadLinha* first = ShowForm<FCadLinha>();
    FCadLinha* again = ShowForm<FCadLinha>();
    EXPECT_EQ(first, again);
    EXPECT_EQ(g_created, 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(ActiveForm(), first);

    // An open subclass form is not a form of the base class, nor the other way round.
    FCadLinhaEspecial* special = ShowForm<FCadLinhaEspecial>();
    EXPECT_EQ(g_created, 2);
    EXPECT_NE(static_cast<QWidget*>(special), static_cast<QWidget*>(first));
    EXPECT_EQ(FindForm<FCadLinha>(), first);
    // With the subclass form alone left open, the search for the base class gives null and the
    // next ShowForm builds a third object.
    delete first;
    EXPECT_EQ(FindForm<FCadLinha>(), nullptr);
    EXPECT_EQ(FindForm<FCadLinhaEspecial>(), special);
    FCadLinha* base = ShowForm<FCadLinha>();
    EXPECT_EQ(g_created, 3);
    EXPECT_EQ(FindForm<FCadLinha>(), base);
}

TEST_F(FormUtilsTest, AFormCreatedWithAnOwnerIsAWindowThatDiesWithIt)
{
    auto* owner = new QWidget;
    owner->setObjectName(QStringLiteral("owner"));
    // The FCadLinha constructor passes just the parent on, which by default makes an embedded
    // child. The window flag therefore has to come from ShowForm.
    QPointer<FCadLinha> form = ShowForm<FCadLinha>(owner);
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->parentWidget(), owner);
    EXPECT_EQ(ShowForm<FCadLinha>(), form.data());
    delete owner;
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(FindForm<FCadLinha>(), nullptr);
}

TEST_F(FormUtilsTest, AMinimisedFormIsRestored)
{
    FCadLinha* form = ShowForm<FCadLinha>();
    form->showMaximized();
    // Adds the minimised bit to the maximised one. Restoring must clear that bit alone, or the
    // form would lose its maximised state.
    form->setWindowState(form->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(form->isMinimized());
    EXPECT_EQ(ShowForm<FCadLinha>(), form);
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isMaximized());
}

TEST_F(FormUtilsTest, FindingByCaptionAndByTest)
{
    // Neither form is shown, so the searches below must cover hidden windows too.
    auto* l1 = new FCadLinha;
    l1->setWindowTitle(QStringLiteral("Linha 1"));
    auto* l2 = new FCadLinha;
    l2->setWindowTitle(QStringLiteral("Linha 2"));
    // The caption is compared with case and the class exactly: "linha 2" finds nothing, nor does
    // the right caption asked of the subclass.
    EXPECT_EQ(FindFormCaption<FCadLinha>(QStringLiteral("Linha 2")), l2);
    EXPECT_EQ(FindFormCaption<FCadLinha>(QStringLiteral("linha 2")), nullptr);
    EXPECT_EQ(FindFormCaption<FCadLinhaEspecial>(QStringLiteral("Linha 2")), nullptr);

    const std::function<void(FCadLinha*, bool&)> isLinha1 = [](FCadLinha* f, bool& accept) {
        accept = f->windowTitle() == QLatin1String("Linha 1");
    };
    EXPECT_EQ(FindFormBy<FCadLinha>(isLinha1), l1);
    EXPECT_EQ(ShowFormBy<FCadLinha>(isLinha1), l1);
    EXPECT_TRUE(l1->isVisible());
    EXPECT_FALSE(l2->isVisible());
    EXPECT_EQ(g_created, 2);

    // Turns down both existing forms, so a third is created: the count goes from 2 to 3.
    const std::function<void(FCadLinha*, bool&)> none = [](FCadLinha*, bool& accept) { accept = false; };
    FCadLinha* created = ShowFormBy<FCadLinha>(none);
    EXPECT_NE(created, l1);
    EXPECT_NE(created, l2);
    EXPECT_EQ(g_created, 3);
}

TEST_F(FormUtilsTest, CloseFormsAsksEachShowingFormOnce)
{
    auto* closes = new FCadLinha;
    closes->setAttribute(Qt::WA_DeleteOnClose);
    closes->show();
    auto* refuses = new FCadLinha;
    refuses->refuseClose = true;
    refuses->show();
    auto* hidden = new FCadLinha;
    auto* other = new FCadLinhaEspecial;
    other->show();
    QPointer<FCadLinha> closing(closes);

    CloseForms<FCadLinha>();
    EXPECT_EQ(refuses->closeRequests, 1);
    EXPECT_TRUE(refuses->isVisible());
    EXPECT_EQ(hidden->closeRequests, 0);
    EXPECT_EQ(other->closeRequests, 0);
    EXPECT_TRUE(other->isVisible());
    // Closing queued the deletion and has not done it yet, which is why the counter of the closed
    // form can still be read here.
    ASSERT_FALSE(closing.isNull());
    EXPECT_EQ(closing->closeRequests, 1);
    freeDeferred();
    EXPECT_TRUE(closing.isNull());
}

TEST_F(FormUtilsTest, EveryOpenerInitialisesATwoPhaseFormOnceAfterConstructingIt)
{
    FTwoPhaseCad* shown = ShowForm<FTwoPhaseCad>();
    EXPECT_TRUE(shown->built) << "the descendant's step runs: the form was whole when initialised";
    EXPECT_EQ(ShowForm<FTwoPhaseCad>(), shown);
    EXPECT_EQ(shown->initialised, 1);
    delete shown;

    // No FTwoPhaseCad is left at this point, so ShowFormBy has to create one whatever the test
    // would accept.
    const std::function<void(FTwoPhaseCad*, bool&)> any = [](FTwoPhaseCad*, bool&) {};
    FTwoPhaseCad* byTest = ShowFormBy<FTwoPhaseCad>(any);
    EXPECT_EQ(byTest->initialised, 1);
    delete byTest;

    std::unique_ptr<FTwoPhaseCad> created(CreateForm<FTwoPhaseCad>());
    EXPECT_EQ(created->initialised, 1);
    EXPECT_TRUE(created->FormInitialized());
    EXPECT_FALSE(created->isVisible()) << "CreateForm does not show";
    // Asking again after initialisation is harmless: the count stays at 1.
    created->EnsureFormInitialized();
    EXPECT_EQ(created->initialised, 1);
}

TEST_F(FormUtilsTest, AFormWhoseInitialisationFailsIsFreedAndTheErrorGoesOn)
{
    // Both statics outlive the test. The count starts from zero because earlier forms raised it,
    // and the flag is cleared below so that later forms do not throw.
    FTwoPhase::failInit = true;
    FTwoPhase::destroyed = 0;
    EXPECT_THROW(ShowForm<FTwoPhaseCad>(), std::runtime_error);
    EXPECT_THROW(CreateForm<FTwoPhaseCad>(), std::runtime_error);
    FTwoPhase::failInit = false;
    // One form freed by ShowForm and one by CreateForm.
    EXPECT_EQ(FTwoPhase::destroyed, 2);
    EXPECT_EQ(FindForm<FTwoPhaseCad>(), nullptr);
}

TEST_F(FormUtilsTest, HasParentLooksAtEveryAncestorButTheControlItself)
{
    // The chain is edit, panel, form; the second form stands outside it.
    auto* form = new FCadLinha;
    auto* panel = new QWidget(form);
    auto* edit = new QWidget(panel);
    auto* other = new FCadLinha;
    EXPECT_TRUE(HasParent(edit, panel));
    EXPECT_TRUE(HasParent(edit, form));
    EXPECT_FALSE(HasParent(edit, edit));
    EXPECT_FALSE(HasParent(form, edit));
    EXPECT_FALSE(HasParent(edit, other));
    EXPECT_FALSE(HasParent(edit, nullptr));
}

} // namespace

#include "dialogs_formutils.moc"
