#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QFrame;
class QKeyEvent;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class Wizard;
class WizardPage;
class WizardRouteMap;

// The wizard that carries the pages of every form: a stacked area of pages, each with its header
// (title and subtitle), a button bar below and, when the form wants one, a route map of the pages
// at the left. Only the active page shows; the buttons show and enable what the active page says.
//
// Object names (what form tests look for): the buttons "btnStart", "btnLast", "btnBack",
// "btnNext", "btnFinish", "btnCancel", "btnHelp"; the bar "buttonBar" and its divider
// "buttonBarDivider"; the page area "pageArea"; on every page the header "header" with
// "headerTitle", "headerSubtitle" and "headerImage"; the route map "routeMap". Pages get the
// names the forms give them.
//
// Page changes, whether asked from code (setActivePage, selectNextPage ...), by a button or by the
// route map, run in this order:
//   1. the wizard's onActivePageChanging (toPage); it may point toPage at another page, set it to
//      null to refuse the change silently, or raise to refuse it with its error;
//   2. the page being left: onExitPage (toPage); raising refuses the change;
//   3. the new page becomes active (buttons and route map follow);
//   4. the new page: onEnterPage (fromPage), then onPage;
//   5. the wizard's onActivePageChanged.
// An error raised in steps 1 or 2 keeps the page; one raised in step 4 leaves the new page active
// and skips what follows. Called from code, errors reach the caller; from a button, a key or the
// route map (which Qt's event loop cannot carry an exception out of) they go to eventError.

enum class WizardButtonKind { Start, Last, Back, Next, Finish, Cancel, Help };
inline constexpr int WizardButtonKindCount = 7;

// A set of button kinds.
class WizardButtons {
public:
    constexpr WizardButtons() = default;
    constexpr WizardButtons(std::initializer_list<WizardButtonKind> kinds)
    {
        for (WizardButtonKind k : kinds)
            m_bits |= bit(k);
    }
    constexpr bool contains(WizardButtonKind k) const { return (m_bits & bit(k)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr WizardButtons with(WizardButtonKind k, bool on = true) const
    {
        WizardButtons r = *this;
        r.m_bits = on ? (r.m_bits | bit(k)) : (r.m_bits & ~bit(k));
        return r;
    }
    friend constexpr bool operator==(WizardButtons a, WizardButtons b) { return a.m_bits == b.m_bits; }

private:
    static constexpr std::uint32_t bit(WizardButtonKind k) { return std::uint32_t(1) << int(k); }
    std::uint32_t m_bits = 0;
};

// The modal results Finish and Cancel give the window by default (the program's OK and Cancel).
inline constexpr int WizardModalResultOk = 1;
inline constexpr int WizardModalResultCancel = 2;

// One button of the bar. Enter presses the visible, enabled button marked default, Esc the one
// marked cancel (flags of the wizard's own: a dialog around the wizard moves QPushButton's default
// flag around as the focus goes, so the wizard does not use it). A button with a modal result (0:
// none) closes the modal dialog that holds the wizard with it once its click was not stopped.
class WizardButton : public QPushButton {
    Q_OBJECT
public:
    WizardButton(WizardButtonKind kind, QWidget* parent);

    WizardButtonKind kind() const { return m_kind; }
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }
    bool isDefaultButton() const { return m_default; }
    void setDefaultButton(bool isDefault);
    bool isCancelButton() const { return m_cancel; }
    void setCancelButton(bool isCancel) { m_cancel = isCancel; }
    // Fixed width in pixels (the height is 25).
    void setButtonWidth(int width) { setFixedWidth(width); }

protected:
    // Drawn as the default button while marked so.
    void initStyleOption(QStyleOptionButton* option) const override;

private:
    WizardButtonKind m_kind;
    int m_modalResult = 0;
    bool m_default = false;
    bool m_cancel = false;
};

// The header at the top of a page: background colour, title and subtitle (each a label whose
// text, font and visibility are the form's to set), an optional image at one side, and a divider
// line along its bottom. Hiding it gives the whole page to the page's controls.
class WizardPageHeader : public QWidget {
    Q_OBJECT
public:
    explicit WizardPageHeader(WizardPage* page);

    // Height in pixels (60 unless set).
    int headerHeight() const { return m_height; }
    void setHeaderHeight(int height);
    QLabel* title() const { return m_title; }
    QLabel* subtitle() const { return m_subtitle; }
    // Extra space at the left of each text, in pixels (0 unless set).
    int titleIndent() const { return m_titleIndent; }
    void setTitleIndent(int indent);
    int subtitleIndent() const { return m_subtitleIndent; }
    void setSubtitleIndent(int indent);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool showDivider() const { return m_showDivider; }
    void setShowDivider(bool show);
    QPixmap image() const;
    void setImage(const QPixmap& image);
    // Qt::AlignLeft or Qt::AlignRight (the default).
    Qt::Alignment imageAlignment() const { return m_imageAlignment; }
    void setImageAlignment(Qt::Alignment alignment);

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeImage();

    WizardPage* m_page;
    QHBoxLayout* m_row;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_image;
    int m_height = 60;
    int m_titleIndent = 0;
    int m_subtitleIndent = 0;
    QColor m_color;
    bool m_showDivider = true;
    Qt::Alignment m_imageAlignment = Qt::AlignRight;
};

// One page. Its controls are its children, placed in page coordinates (the header covers the
// top); a layout set on the page fills the part below the header (clientRect).
class WizardPage : public QWidget {
    Q_OBJECT
public:
    enum HelpType { HelpKeyword, HelpContext };

    // Appended to `wizard` when one is given.
    explicit WizardPage(Wizard* wizard = nullptr);
    ~WizardPage() override;

    Wizard* wizard() const { return m_wizard; }
    int pageIndex() const;
    WizardPageHeader* header() const { return m_header; }
    // The header's title and subtitle texts (the route map shows the title).
    QString title() const;
    void setTitle(const QString& text);
    QString subtitle() const;
    void setSubtitle(const QString& text);
    // The part of the page below the header, in page coordinates.
    QRect clientRect() const;

    // A disabled page (QWidget's own enabled flag, so its controls go grey with it) is passed over
    // by Next and Back, cannot be jumped to and shows greyed in the route map.
    bool isPageEnabled() const;
    void setPageEnabled(bool enabled);
    // A page that is not visible is passed over and left out of the route map.
    bool isPageVisible() const { return m_pageVisible; }
    void setPageVisible(bool visible);
    // Whether Start, Last and the route map may jump to the page (true unless set).
    bool enableJumpToPage() const { return m_enableJumpToPage; }
    void setEnableJumpToPage(bool enable);

    // The buttons the bar shows and enables while the page is active (unless set: Back, Next,
    // Finish and Cancel, both).
    WizardButtons visibleButtons() const { return m_visibleButtons; }
    void setVisibleButtons(WizardButtons buttons);
    WizardButtons enabledButtons() const { return m_enabledButtons; }
    void setEnabledButtons(WizardButtons buttons);
    void setButtonVisible(WizardButtonKind kind, bool visible)
    {
        setVisibleButtons(m_visibleButtons.with(kind, visible));
    }
    void setButtonEnabled(WizardButtonKind kind, bool enabled)
    {
        setEnabledButtons(m_enabledButtons.with(kind, enabled));
    }

    // Help of the page (what the form's help button shows).
    HelpType helpType() const { return m_helpType; }
    void setHelpType(HelpType type) { m_helpType = type; }
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }
    QString helpKeyword() const { return m_helpKeyword; }
    void setHelpKeyword(const QString& keyword) { m_helpKeyword = keyword; }

    // Page events (see the order above). A button event runs first when the button is pressed on
    // this page; setting `stop` cancels the button's own action (the page move, the modal result,
    // the wizard's event).
    std::function<void(WizardPage* toPage)> onExitPage;
    std::function<void(WizardPage* fromPage)> onEnterPage;
    std::function<void()> onPage;
    std::function<void(bool& stop)> onStartButtonClick;
    std::function<void(bool& stop)> onLastButtonClick;
    std::function<void(bool& stop)> onBackButtonClick;
    std::function<void(bool& stop)> onNextButtonClick;
    std::function<void(bool& stop)> onFinishButtonClick;
    std::function<void(bool& stop)> onCancelButtonClick;
    std::function<void(bool& stop)> onHelpButtonClick;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class Wizard;
    friend class WizardPageHeader;
    void layoutHeader();
    void notifyWizard();
    std::function<void(bool&)>& buttonEvent(WizardButtonKind kind);

    QPointer<Wizard> m_wizard;
    WizardPageHeader* m_header;
    bool m_pageVisible = true;
    bool m_enableJumpToPage = true;
    WizardButtons m_visibleButtons{WizardButtonKind::Back, WizardButtonKind::Next, WizardButtonKind::Finish,
                                   WizardButtonKind::Cancel};
    WizardButtons m_enabledButtons = m_visibleButtons;
    HelpType m_helpType = HelpContext;
    int m_helpContext = 0;
    QString m_helpKeyword;
};

class Wizard : public QWidget {
    Q_OBJECT
public:
    explicit Wizard(QWidget* parent = nullptr);
    ~Wizard() override;

    // Pages, in order. The first page added becomes the active one (without events); a page freed
    // leaves the wizard by itself.
    void addPage(WizardPage* page);
    void insertPage(int index, WizardPage* page);
    // Takes the page out (it is not freed; it keeps the wizard as parent until reparented).
    void removePage(WizardPage* page);
    int pageCount() const { return int(m_pages.size()); }
    WizardPage* page(int index) const;
    const QList<WizardPage*>& pages() const { return m_pages; }
    int indexOf(const WizardPage* page) const;

    WizardPage* activePage() const { return m_active; }
    int activePageIndex() const { return indexOf(m_active); }
    // Changes the active page (see the order above), even to a disabled page. True when the
    // change happened; false when the page already was the active one or the change was refused
    // silently. An error raised by a handler reaches the caller and the page stays.
    bool setActivePage(WizardPage* page);
    bool setActivePageIndex(int index);

    // The nearest enabled, visible page after (step 1) or before (step -1) `from` (null: before
    // the first / after the last page), or null.
    WizardPage* findNextPage(const WizardPage* from, int step) const;
    // Move to the next / prior enabled page, or jump to the first / last page that is enabled and
    // lets jumps to it. False when there is none or the change was refused.
    bool selectNextPage();
    bool selectPriorPage();
    bool selectFirstPage();
    bool selectLastPage();
    // Whether Start, Last and the route map may go to the page: visible, enabled and open to jumps.
    bool isJumpTarget(const WizardPage* page) const;
    // No page (checkDisabled: no enabled, visible page) before / after it.
    bool isFirstPage(const WizardPage* page, bool checkDisabled = true) const;
    bool isLastPage(const WizardPage* page, bool checkDisabled = true) const;

    // The buttons; unless changed Next is the default button, Cancel the cancel button, Finish
    // gives WizardModalResultOk and Cancel WizardModalResultCancel.
    WizardButton* button(WizardButtonKind kind) const { return m_buttons[int(kind)]; }
    // Presses a button the way the user does (nothing when it is hidden or disabled).
    void clickButton(WizardButtonKind kind);
    QWidget* buttonBar() const { return m_buttonBar; }
    // Height of the button bar (42 unless set).
    int buttonBarHeight() const;
    void setButtonBarHeight(int height);
    // The line between the pages and the button bar.
    bool showDivider() const;
    void setShowDivider(bool show);
    // The pages keep their size and scroll inside a page area made smaller by `excess` than the
    // one they have now: for a window that must shrink to fit its screen. Until then the page area
    // asks for the room its pages need.
    void shrinkPageArea(const QSize& excess);

    // The route map attached to the wizard (null without one).
    WizardRouteMap* routeMap() const { return m_routeMap; }

    // Enter and Esc: Enter presses the focused push button of the wizard, else the default
    // button; Esc presses the cancel button. Only without modifier keys. True when handled; the
    // wizard itself also calls it for the keys its controls leave alone.
    bool handleDialogKey(QKeyEvent* event);

    // Wizard events (see the order above).
    std::function<void(WizardPage*& toPage)> onActivePageChanging;
    std::function<void()> onActivePageChanged;
    // After the page's own button event, unless it stopped the button.
    std::function<void()> onFinishButtonClick;
    std::function<void()> onCancelButtonClick;
    std::function<void()> onHelpButtonClick;
    // Receives the modal result of Finish or Cancel instead of the dialog holding the wizard
    // (without it a modal QDialog around the wizard is closed with the result).
    std::function<void(int result)> onModalResult;
    // Whether Finish does anything on a page; false leaves it disabled whatever the page enables.
    // Without it the bar follows the pages alone. refreshButtonBar asks again.
    std::function<bool(const WizardPage* page)> offersFinish;
    void refreshButtonBar() { refreshButtons(); }

    // Runs what an event of the window system asked for; whatever it raises goes to eventError.
    void runGuarded(const std::function<void()>& action);

protected:
    // Where an error raised under a button, a key or the route map ends. Here the silent abort
    // (EAbort) is dropped and any other error shown in an error box; the program's wizard hands it
    // to the program's error handling instead.
    virtual void eventError(std::exception_ptr error);

    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class WizardPage;
    friend class WizardRouteMap;
    void attachRouteMap(WizardRouteMap* map);
    void detachRouteMap(WizardRouteMap* map);
    void detachPage(WizardPage* page);
    void pageStateChanged(WizardPage* page);
    void refreshButtons();
    void refreshRouteMap();
    void pressButton(WizardButtonKind kind);
    void applyModalResult(int result);

    QList<WizardPage*> m_pages;
    WizardPage* m_active = nullptr;
    WizardButton* m_buttons[WizardButtonKindCount] = {};
    QHBoxLayout* m_root;
    QStackedWidget* m_stack;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column;
    QFrame* m_divider;
    QWidget* m_buttonBar;
    QPointer<WizardRouteMap> m_routeMap;
};
