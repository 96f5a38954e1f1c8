#include "KyMemoDlg.h"

#include "KyInputDlgForm.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"

#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

TKyMemoDlg::TKyMemoDlg(QObject* owner) : QObject(owner) {}

TKyMemoDlg::~TKyMemoDlg() = default;

QStringList TKyMemoDlg::TextToLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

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
    auto busy = std::make_shared<bool>(false);
    QObject::connect(memo->document(), &QTextDocument::contentsChange, memo,
                     [memo, maxLength, busy](int position, int, int added) {
                         if (*busy || added <= 0)
                             return;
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

bool TKyMemoDlg::Execute()
{
    KyInputDlgForm form;
    form.setWindowTitle(FTitle);
    form.setClientSize(FWidth, FHeight);

    auto* memo = new TKyCaseMemo(&form);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    memo->setFont(font);
    memo->setReadOnly(FReadOnly);
    const bool horizontal = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    const bool vertical = FScrollBars == ssVertical || FScrollBars == ssBoth;
    memo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setCharCase(FCharCase);
    // The box keeps one case for the text it is given as for what is typed.
    const QString text = FLines.join(QLatin1Char('\n'));
    memo->setPlainText(FCharCase == ecUpperCase ? text.toUpper() : FCharCase == ecLowerCase ? text.toLower() : text);
    memo->setLineWrapMode(FWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    limitLength(memo, FMaxLength);

    QPushButton* ok = form.addOkButton();
    QPushButton* cancel = form.addCancelButton();
    memo->setGeometry(10, 10, FWidth - 20, FHeight - ok->height() - 30);
    const int buttonTop = FHeight - 10 - ok->height();
    ok->move(FWidth - 2 * ok->width() - 15, buttonTop);
    cancel->move(FWidth - 10 - cancel->width(), buttonTop);
    form.onShow = [memo] { memo->setFocus(Qt::OtherFocusReason); };

    FForm = &form;
    FMemo = memo;
    FBtnOk = ok;
    FBtnCancel = cancel;
    struct Clear {
        TKyMemoDlg* dlg;
        ~Clear()
        {
            dlg->FForm = nullptr;
            dlg->FMemo = nullptr;
            dlg->FBtnOk = dlg->FBtnCancel = nullptr;
        }
    } clear{this};

    if (form.execute() != mrOk)
        return false;
    FLines = TextToLines(memo->toPlainText());
    return true;
}

bool TKyMemoDlg::ClassExecute(const QString& ATitle, QString& AText)
{
    TKyMemoDlg dlg;
    dlg.setTitle(ATitle);
    dlg.setLines(TextToLines(AText));
    if (!dlg.Execute())
        return false;
    AText = LinesToText(dlg.Lines());
    return true;
}
