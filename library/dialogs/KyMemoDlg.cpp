/*
 * Edits a multi-line text in a modal window and hands the lines back after OK. Execute builds a
 * Window from the dialog's settings, so later changes to them don't reach the open window, and
 * replaces FLines only when run returns lines. Text crosses between string and list through
 * TextToLines and LinesToText, which ClassExecute uses on either side of Execute.
 */
#include "KyMemoDlg.h"

#include "KyInputDlgForm.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"

#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <optional>

TKyMemoDlg::TKyMemoDlg(QObject* owner) : QObject(owner) {}

TKyMemoDlg::~TKyMemoDlg() = default;

QStringList TKyMemoDlg::TextToLines(const QString& text)
{
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty())
        return {};
    QString t = text;
    // CR LF must go first, or its CR and LF would count as two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // Only one final break is dropped: "a\n" gives one line, "a\n\n" gives "a" and an empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// No break follows the last line, so a text that ended in one comes back without it.
QString TKyMemoDlg::LinesToText(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

namespace {

// Keeps what the user adds to the box within `maxLength` characters: the excess of an insertion
// (typed or pasted) is taken out again at once.
void limitLength(TKyCaseMemo* memo, int maxLength)
{
    if (maxLength <= 0)
        return;
    // Removing the excess changes the document and so signals again from within the handler; the
    // flag stops that inner call. It is shared because it must outlive this function.
    auto busy = std::make_shared<bool>(false);
    QObject::connect(memo->document(), &QTextDocument::contentsChange, memo,
                     [memo, maxLength, busy](int position, int, int added) {
                         if (*busy || added <= 0)
                             return;
                         // Capped at what was just added, so text that was already too long is not
                         // cut. With a limit of 10, pasting 5 characters at position 3 into 8
                         // makes 13: the excess is 3, and positions 5 to 8, the end of the paste,
                         // go.
                         const int excess = std::min(int(memo->toPlainText().size()) - maxLength, added);
                         if (excess <= 0)
                             return;
                         *busy = true;
                         QTextCursor cursor(memo->document());
                         cursor.setPosition(position + added - excess);
                         cursor.setPosition(position + added, QTextCursor::KeepAnchor);
                         cursor.removeSelectedText();
                         *busy = false;
                     });
}

} // namespace

// The window of one Execute, owning the box and the buttons; OK hands back the box's lines.
class TKyMemoDlg::Window : public KyInputDlgForm {
public:
    explicit Window(const TKyMemoDlg& dlg);

    // The lines of the box, when the window closed with OK.
    std::optional<QStringList> run();

    TKyCaseMemo* memo = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

TKyMemoDlg::Window::Window(const TKyMemoDlg& dlg)
{
    setWindowTitle(dlg.FTitle);
    setClientSize(dlg.FWidth, dlg.FHeight);

    memo = new TKyCaseMemo(this);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    memo->setFont(font);
    memo->setReadOnly(dlg.FReadOnly);
    const bool horizontal = dlg.FScrollBars == ssHorizontal || dlg.FScrollBars == ssBoth;
    const bool vertical = dlg.FScrollBars == ssVertical || dlg.FScrollBars == ssBoth;
    memo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setCharCase(dlg.FCharCase);
    // The box keeps one case for the text it is given as for what is typed.
    const QString text = dlg.FLines.join(QLatin1Char('\n'));
    memo->setPlainText(dlg.FCharCase == ecUpperCase   ? text.toUpper()
                       : dlg.FCharCase == ecLowerCase ? text.toLower()
                                                      : text);
    memo->setLineWrapMode(dlg.FWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Connected after the text is set, so the limit acts on later changes and not on the lines
    // given.
    limitLength(memo, dlg.FMaxLength);

    ok = addOkButton();
    cancel = addCancelButton();
    // At 600 x 300 with buttons of 75 x 25 the box is 580 x 245, the buttons sit at y 265, OK at x
    // 435 and Cancel at 515.
    memo->setGeometry(10, 10, dlg.FWidth - 20, dlg.FHeight - ok->height() - 30);
    const int buttonTop = dlg.FHeight - 10 - ok->height();
    ok->move(dlg.FWidth - 2 * ok->width() - 15, buttonTop);
    cancel->move(dlg.FWidth - 10 - cancel->width(), buttonTop);
    onShow = [this] { memo->setFocus(Qt::OtherFocusReason); };
}

std::optional<QStringList> TKyMemoDlg::Window::run()
{
    if (execute() != mrOk)
        return std::nullopt;
    return TextToLines(memo->toPlainText());
}

KyInputDlgForm* TKyMemoDlg::Form() const
{
    return FWindow;
}

TKyCaseMemo* TKyMemoDlg::Memo() const
{
    return FWindow ? FWindow->memo : nullptr;
}

QPushButton* TKyMemoDlg::OkButton() const
{
    return FWindow ? FWindow->ok : nullptr;
}

QPushButton* TKyMemoDlg::CancelButton() const
{
    return FWindow ? FWindow->cancel : nullptr;
}

bool TKyMemoDlg::Execute()
{
    Window window(*this);
    // Undone before the window is destroyed, so Form and Memo don't return a dangling pointer.
    const QScopedValueRollback running(FWindow, &window);
    std::optional<QStringList> lines = window.run();
    if (!lines)
        return false;
    FLines = std::move(*lines);
    return true;
}

bool TKyMemoDlg::ClassExecute(const QString& ATitle, QString& AText)
{
    TKyMemoDlg dlg;
    dlg.setTitle(ATitle);
    dlg.setLines(TextToLines(AText));
    if (!dlg.Execute())
        return false;
    // After OK even an unedited text is rewritten with CR LF breaks.
    AText = LinesToText(dlg.Lines());
    return true;
}
