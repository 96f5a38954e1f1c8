/*
 * Builds a wizard on top of the base form and ties its pages to datasets. The constructor creates
 * the button bar and a first page and routes the wizard's events back to the form; FormCreate then
 * makes the list of page links, so links can be registered only after it has run. When the active
 * page is about to change, the links of the page being left and of the one being entered decide
 * which datasets are posted, opened and closed. Once it has changed, and on every show, the pages'
 * enabled state and then the navigation buttons are worked out again.
 */
#include "uBaseAss.h"

#include "DataSet.h"
#include "KyMessageBox.h"
#include "KyObjectList.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QFont tahoma(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Clears the edits and unselects the list controls among the widget's children and further down.
// An edit or list control is handled as a whole: the parts it is made of are left to it.
void limpar(QWidget* parent)
{
    for (QObject* o : parent->children()) {
        // Children also include layouts and other plain objects; the widgets a layout arranges are
        // children of the parent widget itself, so skipping the layout misses none of them.
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            line->clear();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            plain->clear();
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            rich->clear();
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            spin->clear();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setCurrentIndex(-1);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            // QListWidget is itself a QAbstractItemView, so it has to be tested before the branch
            // below, which leaves views untouched and does not descend into them.
            list->setCurrentRow(-1);
        } else if (qobject_cast<QAbstractItemView*>(w)) {
            // Grids and other views are no list controls.
        } else {
            // Whatever matched no case may be a container, such as a group box, so its own
            // children are searched.
            limpar(w);
        }
    }
}

} // namespace

// ---- TKyPageLinkList ----

TKyPageLink* TKyPageLinkList::Add()
{
    // The list owns each link through a pointer, so the address returned stays valid while the
    // list grows; it ends with Delete, Clear or the list itself.
    FItems.push_back(std::make_unique<TKyPageLink>());
    return FItems.back().get();
}

TKyPageLink* TKyPageLinkList::Add(WizardPage* Page, const std::vector<DataSet*>& DataSets, TKyPageActions Actions)
{
    TKyPageLink* link = Add();
    link->setPage(Page);
    for (DataSet* ds : DataSets)
        link->DataSets().Add(ds);
    link->setActions(Actions);
    return link;
}

void TKyPageLinkList::Delete(int Index)
{
    // With three links, 0 to 2 are accepted and -1 or 3 raises the index error before anything is
    // erased.
    if (Index < 0 || Index >= Count())
        RaiseListIndexError(Index);
    FItems.erase(FItems.begin() + Index);
}

void TKyPageLinkList::Clear()
{
    // Going from the end means no remaining link has to move or change index.
    for (int i = Count() - 1; i >= 0; --i)
        Delete(i);
}

TKyPageLink* TKyPageLinkList::Item(int Index) const
{
    if (Index < 0 || Index >= Count())
        RaiseListIndexError(Index);
    return FItems[std::size_t(Index)].get();
}

// Puts Link in the slot and hands the previous one, with its ownership, to the caller; ignoring
// the result destroys it. Link must not be null, as the page change uses every item unchecked.
std::unique_ptr<TKyPageLink> TKyPageLinkList::SetItem(int Index, std::unique_ptr<TKyPageLink> Link)
{
    if (Index < 0 || Index >= Count())
        RaiseListIndexError(Index);
    std::swap(FItems[std::size_t(Index)], Link);
    return Link;
}

// ---- TFBaseAss ----

TFBaseAss::TFBaseAss(QWidget* AOwner) : TFBase(AOwner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Assistente = new TKyJvWizard(this);
    Assistente->setObjectName(QStringLiteral("Assistente"));
    layout->addWidget(Assistente);
    Assistente->setButtonBarHeight(42);

    using K = TKyJvWizardButtonKind;
    struct ButtonText {
        K kind;
        const char* caption;
        int width;
    };
    for (const ButtonText& b :
         {ButtonText{K::Start, "Primeira", 85}, ButtonText{K::Last, "Última", 85}, ButtonText{K::Back, "< Voltar", 75},
          ButtonText{K::Next, "Avançar >", 75}, ButtonText{K::Finish, "Concluir", 75},
          ButtonText{K::Cancel, "Fechar", 75}, ButtonText{K::Help, "Ajuda", 75}}) {
        WizardButton* button = Assistente->button(b.kind);
        // The captions hold accented letters, so they are decoded as UTF-8 instead of Latin-1.
        button->setText(QString::fromUtf8(b.caption));
        button->setButtonWidth(b.width);
    }
    Assistente->button(K::Finish)->setModalResult(mrOk);
    Assistente->button(K::Cancel)->setModalResult(mrCancel);
    Assistente->button(K::Help)->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));

    pagMestre = new WizardPage(Assistente);
    pagMestre->setObjectName(QStringLiteral("pagMestre"));
    pagMestre->header()->setHeaderHeight(60);
    pagMestre->setTitle(QStringLiteral("Title"));
    pagMestre->header()->title()->setFont(tahoma(16, true));
    pagMestre->setSubtitle(QStringLiteral("Subtitle"));
    pagMestre->header()->subtitle()->setFont(tahoma(11));
    pagMestre->setVisibleButtons({K::Cancel});
    pagMestre->setEnabledButtons({K::Cancel});
    setActiveControl(pagMestre);

    // The handlers are set after the first page exists, so its creation runs none of them.
    Assistente->onActivePageChanging = [this](WizardPage*& toPage) { AssistenteActivePageChanging(toPage); };
    Assistente->onActivePageChanged = [this] { AssistenteActivePageChanged(); };
    Assistente->onCancelButtonClick = [this] { AssistenteCancelButtonClick(); };
    Assistente->onHelpButtonClick = [this] { AssistenteHelpButtonClick(); };
    // Finish and Cancel give the form their modal result (which ends it only while it is modal).
    Assistente->onModalResult = [this](int result) { setModalResult(result); };
    // So a Finish nothing answers does nothing on a form shown without a modal loop: it is not
    // offered there.
    Assistente->offersFinish = [this](const WizardPage* page) {
        // Evaluated each time the wizard asks, so a finish handler that a descendant assigns later
        // still counts.
        return IsShowingModal() || isModal() || page->onFinishButtonClick || Assistente->onFinishButtonClick;
    };
}

TFBaseAss::~TFBaseAss()
{
    // Called from a destructor, this runs this class's version even if a descendant has its own.
    // The wizard and its pages still exist here, as child widgets are destroyed later by the base.
    FormDestroy();
}

void TFBaseAss::FormCreate()
{
    TFBase::FormCreate();
    // A descendant must call this before adding links: the list does not exist earlier, and a
    // second call would replace it and drop those already registered.
    FPageLinks = std::make_unique<TKyPageLinkList>();
}

void TFBaseAss::ReduzirParaCaber(const QSize& Excesso)
{
    Assistente->shrinkPageArea(Excesso);
}

void TFBaseAss::FormDestroy()
{
    FPageLinks.reset();
}

void TFBaseAss::FormShow()
{
    TFBase::FormShow();
    // The page's design-time texts "Title" and "Subtitle" stand for the form's own: a form that
    // sets none shows none.
    for (WizardPage* page : Assistente->pages()) {
        if (page->title() == QLatin1String("Title"))
            page->setTitle(QString());
        if (page->subtitle() == QLatin1String("Subtitle"))
            page->setSubtitle(QString());
    }
    // Must precede AtualizarBotoes, which reads the enabled state of the pages to find the last
    // reachable one.
    HabilitarPaginas();
    AtualizarBotoes();
    Assistente->refreshButtonBar();
    if (!IsShowingModal())
        Assistente->ClearCancelButton();
    for (WizardPage* page : Assistente->pages()) {
        // Only the help type in use counts: a page set to context help with context 0 gets no
        // button, even if it has a keyword.
        const bool help =
            page->helpType() == WizardPage::HelpContext ? page->helpContext() != 0 : !page->helpKeyword().isEmpty();
        page->setButtonVisible(TKyJvWizardButtonKind::Help, help);
        page->setButtonEnabled(TKyJvWizardButtonKind::Help, help);
    }
}

void TFBaseAss::AtualizarBotoes()
{
    using K = TKyJvWizardButtonKind;
    WizardPage* active = Assistente->activePage();
    if (!active)
        return;
    // Finds the last page that can be reached. With four pages and the fourth disabled, last is 2:
    // on page index 2 Next is disabled and an available Finish becomes the default, while on index
    // 1 Next is enabled and is the default.
    int last = -1;
    for (int i = Assistente->pageCount() - 1; i >= 0; --i) {
        WizardPage* page = Assistente->page(i);
        if (page->isPageEnabled() && page->enableJumpToPage()) {
            last = i;
            break;
        }
    }
    const bool showsNext = active->visibleButtons().contains(K::Next);
    if (last == Assistente->activePageIndex()) {
        if (showsNext)
            active->setButtonEnabled(K::Next, false);
        if (active->visibleButtons().contains(K::Finish) && active->enabledButtons().contains(K::Finish))
            Assistente->SetDefaultButton(K::Finish);
    } else if (showsNext) {
        // The page keeps its button state, so Next must be enabled again when a later page has
        // become reachable since this one was the last.
        active->setButtonEnabled(K::Next, true);
        Assistente->SetDefaultButton(K::Next);
    }
}

void TFBaseAss::LimparParametros()
{
    LimparParametros(pagMestre);
}

void TFBaseAss::LimparParametros(QWidget* AParent)
{
    // Only what lies inside AParent is cleared, not AParent itself; null does nothing.
    if (AParent)
        limpar(AParent);
}

// Works in three passes over all links: post, open, close. Posting first lets the datasets opened
// for the new page read what was just saved. Closing last means that an exception while posting or
// opening leaves the old page's datasets open.
void TFBaseAss::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    if (!FPageLinks)
        return;
    TAmpulheta hourglass;
    WizardPage* from = Assistente->activePage();
    // Taken once for all passes: a dataset event that removed links meanwhile would make Item
    // raise the index error.
    const int count = FPageLinks->Count();
    for (int i = 0; i < count; ++i) {
        TKyPageLink* link = FPageLinks->Item(i);
        if (link->Page() != from || !link->Actions().contains(paPost))
            continue;
        for (int d = 0; d < link->DataSets().Count(); ++d) {
            DataSet* ds = link->DataSets().Items(d);
            if (ds && ds->IsEditing())
                ds->Post();
        }
    }
    for (int i = 0; i < count; ++i) {
        TKyPageLink* link = FPageLinks->Item(i);
        // Without a target page nothing is opened; the explicit test also keeps a link that has no
        // page from matching a null target.
        if (!ToPage || link->Page() != ToPage || !link->Actions().contains(paOpen))
            continue;
        for (int d = 0; d < link->DataSets().Count(); ++d) {
            DataSet* ds = link->DataSets().Items(d);
            // A dataset already open is left as it is, so returning to a page does not run its
            // query again.
            if (ds && !ds->Active())
                ds->Open();
        }
    }
    for (int i = 0; i < count; ++i) {
        TKyPageLink* link = FPageLinks->Item(i);
        if (link->Page() != from || !link->Actions().contains(paClose))
            continue;
        for (int d = 0; d < link->DataSets().Count(); ++d)
            if (DataSet* ds = link->DataSets().Items(d))
                ds->Close();
    }
}

void TFBaseAss::AssistenteActivePageChanged()
{
    HabilitarPaginas();
    AtualizarBotoes();
}

void TFBaseAss::AssistenteCancelButtonClick()
{
    // This is what closes a modeless form, since the Cancel button's modal result ends only a
    // modal one; the close still passes through FormCloseQuery, which may refuse it.
    Close();
}

void TFBaseAss::AssistenteHelpButtonClick()
{
    WizardPage* page = Assistente->activePage();
    if (!page)
        return;
    // Uses the same choice of help type as FormShow, which hides the button on pages with nothing
    // to ask for.
    if (page->helpType() == WizardPage::HelpContext)
        ApplicationHelpContext(page->helpContext());
    else
        ApplicationHelpKeyword(page->helpKeyword());
}
