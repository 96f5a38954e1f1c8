/*
 * Builds a message window from a KyMessage and turns the user's answer into a modal result. The
 * constructor creates the widgets, works out what Esc should return and copies the placement
 * values; place() then positions the box, once there and again at showing. Button clicks, reject()
 * and closeEvent() all end in done(), whose argument is the result.
 */
#include "KyMessageForm.h"

#include "KySysUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

QStyle::StandardPixmap iconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case mtCustom: break;
    }
    // SP_CustomBase stands for "no icon"; the constructor tests for it and leaves the image out.
    return QStyle::SP_CustomBase;
}

QRect screenRect()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Messages written with "\r" for a line break show as lines.
QString lines(QString text)
{
    // The pair goes first: replacing single "\r" first would turn "a\r\nb" into "a\n\nb", with a
    // blank line between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

KyMessageForm::KyMessageForm(const KyMessage& message, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("KyMessageForm"));
    setWindowTitle(message.caption);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(16);

    const QStyle::StandardPixmap icon = iconOf(message.type);
    if (icon != QStyle::SP_CustomBase) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        image->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
        image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        grid->addWidget(image, 0, 0);
    }

    // The text wraps at half the screen's width, as the message boxes always did.
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Message"));
    // Plain text keeps a message containing "<" or "&" from being taken as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QString text = lines(message.text);
    label->setText(text);
    label->setWordWrap(true);
    // A 1920 pixel screen gives 960; with no screen the width is 0 and the floor of 200 applies.
    const int maxWidth = qMax(200, screenRect().width() / 2);
    const QRect measured =
        label->fontMetrics().boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs, text);
    // A wrapping label would choose a width of its own, so the measured size is imposed as its
    // minimum.
    label->setMinimumSize(measured.width() + 2, measured.height());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(label, 0, 1);

    auto* row = new QHBoxLayout;
    row->addStretch();
    // Buttons appear in enum order, whatever order the caller listed them in; absent ones stay
    // null in m_buttons.
    for (int b = mbYes; b <= mbClose; ++b) {
        const auto btn = TMsgDlgBtn(b);
        if (!message.buttons.contains(btn))
            continue;
        auto* push = new QPushButton(MsgDlgButtonText(btn), this);
        push->setObjectName(MsgDlgButtonName(btn));
        push->setAutoDefault(true);
        push->setMinimumWidth(75);
        if (btn == mbHelp)
            connect(push, &QPushButton::clicked, this, [] { helpRequested(); });
        else
            connect(push, &QPushButton::clicked, this, [this, btn] { done(MsgDlgButtonResult(btn)); });
        m_buttons[b] = push;
        row->addWidget(push);
    }
    row->addStretch();
    grid->addLayout(row, 1, 0, 1, 2);

    // The first match wins: a Yes/No box answers Esc with No, while a box with Yes alone keeps
    // mrNone and ignores Esc.
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (message.buttons.contains(b)) {
            m_escapeResult = MsgDlgButtonResult(b);
            break;
        }

    if (message.defaultButton && m_buttons[*message.defaultButton]) {
        QPushButton* def = m_buttons[*message.defaultButton];
        def->setDefault(true);
        def->setFocus(Qt::OtherFocusReason);
    }

    m_positioned = message.positioned;
    m_horzPlace = message.horzPlace;
    m_vertPlace = message.vertPlace;
    m_margin = message.margin;
    adjustSize();
    place();
}

QPushButton* KyMessageForm::button(TMsgDlgBtn b) const
{
    return m_buttons[b];
}

void KyMessageForm::place()
{
    const QSize size = frameGeometry().size();
    if (!m_positioned) {
        const QRect screen = screenRect();
        move(screen.left() + (screen.width() - size.width()) / 2, screen.top() + (screen.height() - size.height()) / 2);
        return;
    }
    const QRect area = WorkAreaRect();
    // Computed from left + width because QRect::right() is one pixel less. With a 1920 wide area
    // at 0, a 400 wide box and margin 10, left becomes 1510.
    const int right = area.left() + area.width();
    const int bottom = area.top() + area.height();
    int left;
    if (m_horzPlace == 0)
        left = area.left() + m_margin;
    else if (m_horzPlace == 2)
        left = right - size.width() - m_margin;
    else
        left = area.left() + (area.width() - size.width()) / 2;
    int top;
    if (m_vertPlace == 0)
        top = area.top() + m_margin;
    else if (m_vertPlace == 2)
        top = bottom - size.height() - m_margin;
    else
        top = area.top() + (area.height() - size.height()) / 2;
    move(left, top);
}

void KyMessageForm::reject()
{
    // The base reject() is not called, so without an escape result the box stays open.
    if (m_escapeResult != mrNone)
        done(m_escapeResult);
}

void KyMessageForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Follows the base handler, which may position the dialog itself, and uses the frame size
    // known by now.
    place();
}

void KyMessageForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Skips the base handler, which would go through reject() and could refuse to close.
    done(mrCancel);
}
