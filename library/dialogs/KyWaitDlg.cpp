/*
 * Shows a wait window without a modal loop and keeps it responsive from inside the caller's work.
 * Events are processed by Update, called from that work, and by the SqlServerWait callback while a
 * statement waits on the server. A click or Esc taken there reaches cancel, which closes the form
 * with mrCancel; onClosed turns that result into FCanceled, and the next Update(true) raises
 * EAbort. Changes of message, font, Cancel or bar range go through layout, which sizes and centres
 * the window again.
 */
#include "KyWaitDlg.h"

#include "Exception.h"
#include "Formats.h"
#include "KyDlgForm.h"
#include "KyMessages.h"
#include "SqlConnection.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include <algorithm>

TKyWaitDlg::TKyWaitDlg(QObject* owner) : QObject(owner), FForm(std::make_unique<KyDlgForm>())
{
    FForm->setObjectName(QStringLiteral("KyWaitDlg"));
    FForm->setWindowTitle(QStringLiteral("Aguarde..."));

    FLabel = new QLabel(FForm.get());
    FLabel->setObjectName(QStringLiteral("Label"));
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setWordWrap(true);
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FLabel->setText(QStringLiteral("Processamento demorado..."));
    FBaseFont = FLabel->font();

    FBarra = new QProgressBar(FForm.get());
    FBarra->setObjectName(QStringLiteral("Progresso"));
    // A maximum of 0 marks work without countable steps: layout and setProgress test it to decide
    // whether the bar shows.
    FBarra->setRange(0, 0);
    FBarra->hide();

    FBtnCancel = new QPushButton(QStringLiteral("&Cancelar"), FForm.get());
    FBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    FBtnCancel->hide();

    FForm->onKeyDown = [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Escape || !cancelavel())
            return false;
        cancel();
        return true;
    };
    // Close passes mrOk here, so only a window closed with mrCancel counts as canceled.
    FForm->onClosed = [this](int result) { FCanceled = result == mrCancel; };
    QObject::connect(FBtnCancel, &QPushButton::clicked, this, [this] { cancel(); });
}

TKyWaitDlg::~TKyWaitDlg()
{
    // Closes the form while the members its onClosed callback writes to still exist.
    Close();
}

void TKyWaitDlg::setShowCancel(bool show)
{
    FShowCancel = show;
    layout();
}

QFont TKyWaitDlg::Font() const
{
    return FLabel->font();
}

void TKyWaitDlg::setFont(const QFont& font)
{
    FLabel->setFont(font);
    layout();
}

QString TKyWaitDlg::Msg() const
{
    return FLabel->text();
}

void TKyWaitDlg::setMsg(const QString& msg)
{
    // The same message again costs nothing: callers repeat it once per item.
    if (msg == FLabel->text())
        return;
    FLabel->setText(msg);
    layout();
}

QString TKyWaitDlg::Title() const
{
    return FForm->windowTitle();
}

void TKyWaitDlg::setTitle(const QString& title)
{
    if (title != FForm->windowTitle())
        FForm->setWindowTitle(title);
}

void TKyWaitDlg::setAtualizacao(bool on)
{
    if (on == FModoAtualizacao)
        return;
    FModoAtualizacao = on;
    // The mode is built on the font the label had at construction, and turning it off goes back to
    // that font.
    QFont font = FBaseFont;
    if (on) {
        font.setPointSize(12);
        font.setBold(true);
    }
    setFont(font);
}

bool TKyWaitDlg::Visible() const
{
    return FForm->isVisible();
}

void TKyWaitDlg::setVisible(bool visible)
{
    if (visible)
        Show();
    else
        Close();
}

QWidget* TKyWaitDlg::Form() const
{
    return FForm.get();
}

void TKyWaitDlg::layout()
{
    const QRect screen = KyDlgForm::screenRect();
    // Text wraps at 60% of the screen width, 1152 pixels on a screen 1920 wide. The height of 1 <<
    // 20 only has to be more than any message needs.
    const int maxWidth = screen.width() * 60 / 100;
    const QRect text =
        QFontMetrics(FLabel->font())
            .boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs, FLabel->text());
    FLabel->setGeometry(15, 15, text.width(), text.height());
    int barHeight = 0;
    int clientWidth = text.width() + 30;
    // The bar adds its own height plus a gap of 10 above it, and widens the window to at least 330
    // so that a short message does not squeeze it.
    if (FBarra->maximum() > 0) {
        clientWidth = std::max(clientWidth, 330);
        barHeight = FBarra->sizeHint().height() + 10;
        FBarra->setGeometry(15, 15 + text.height() + 10, clientWidth - 30, barHeight - 10);
        FBarra->show();
    } else {
        FBarra->hide();
    }
    int clientHeight;
    if (cancelavel()) {
        const QSize button = FBtnCancel->sizeHint().expandedTo(QSize(75, 25));
        // Three margins of 15: above the text, above the button and below it. A text 16 high with
        // a button of 25 and no bar gives 16 + 25 + 45 = 86; without Cancel two margins remain and
        // the height is 46.
        clientHeight = text.height() + barHeight + button.height() + 45;
        FBtnCancel->setGeometry(clientWidth - 15 - button.width(), clientHeight - 15 - button.height(), button.width(),
                                button.height());
        FBtnCancel->show();
    } else {
        clientHeight = text.height() + barHeight + 30;
        FBtnCancel->hide();
    }
    FForm->setFixedSize(clientWidth, clientHeight);
    const QSize frame = FForm->frameGeometry().size();
    FForm->move(screen.left() + (screen.width() - frame.width()) / 2,
                screen.top() + (screen.height() - frame.height()) / 2);
    // A click on Cancel can be taken right here, within setMsg or setProgress; it raises nothing
    // until Update(true) is called.
    QCoreApplication::processEvents();
}

void TKyWaitDlg::Show()
{
    FCanceled = false;
    // Makes the first Update after this process events at once instead of waiting for the
    // interval.
    FPulso.invalidate();
    // Showing an already open window again keeps the same wait hook; Close drops it.
    if (!FServidor)
        FServidor = std::make_unique<SqlServerWait>(
            [this](const SqlWaitPulse& pulso) {
                // A statement of the reading connection may always be cancelled: Cancel shows once
                // it keeps the server a while, and kills only such statements.
                if (pulso.readingOnly && !cancelavel() && pulso.elapsedMs >= CancelarLeituraMs) {
                    // Turns cancelavel() true, so this branch is not entered again until Close
                    // clears the flag.
                    FCancelLeitura = true;
                    layout();
                }
                QCoreApplication::processEvents();
                // Gives false, which ends the statement, only after a cancel that applies to it.
                // With ShowCancel off, a cancel taken during a reading statement does not stop a
                // statement of another kind.
                return !FCanceled || !(FShowCancel || pulso.readingOnly);
            },
            [this] { return FCanceled; });
    layout();
    if (!FForm->isVisible())
        FForm->showDisablingOthers();
    QCoreApplication::processEvents();
}

void TKyWaitDlg::Show(const QString& msg)
{
    setMsg(msg);
    Show();
}

void TKyWaitDlg::Show(const QString& fmt, std::initializer_list<Variant> args)
{
    setMsg(Format(fmt, args));
    Show();
}

void TKyWaitDlg::Show(const QString& title, const QString& msg)
{
    setTitle(title);
    setMsg(msg);
    Show();
}

void TKyWaitDlg::Update(bool allowAbort)
{
    // Called once per row of a long load: the window repaints and takes a cancel every 50 ms or
    // so, not on every call, which would cost the load more than its rows.
    if (!FPulso.isValid() || FPulso.elapsed() >= IntervaloPulsoMs) {
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
        // Restarted after the events were handled, so time spent repainting or in the cancel
        // question is not counted in the interval.
        FPulso.restart();
    }
    if (allowAbort && FCanceled)
        throw EAbort();
}

void TKyWaitDlg::Close()
{
    // The hook goes first, so statements run after this no longer keep the window alive or look at
    // its cancel.
    FServidor.reset();
    FCancelLeitura = false;
    // A window already closed by a cancel stays canceled.
    if (FForm->isVisible())
        FForm->closeWith(mrOk);
}

void TKyWaitDlg::setProgress(qint64 done, qint64 total)
{
    if (total <= 0) {
        if (FBarra->maximum() > 0) {
            FBarra->setRange(0, 0);
            layout();
        }
        return;
    }
    // The bar counts in int: large totals are scaled to thousandths.
    const bool scaled = total > 1000000;
    // With 1,500,000 of 3,000,000 steps done the bar shows 500 of 1000. Up to a million steps the
    // real counts are used. Either way the value is held between 0 and the maximum.
    const int max = scaled ? 1000 : int(total);
    const int value =
        scaled ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : int(std::clamp<qint64>(done, 0, total));
    // The layout depends on whether the maximum is above 0, not on the value, so plain progress
    // skips the costly layout and its event processing.
    const bool relayout = FBarra->maximum() != max;
    if (relayout)
        FBarra->setRange(0, max);
    if (FBarra->value() != value)
        FBarra->setValue(value);
    if (relayout)
        layout();
}

void TKyWaitDlg::cancel()
{
    if (!FForm->isVisible())
        return;
    bool cancel = true;
    if (FConfirmCancel)
        cancel = ConfirmMsg(QStringLiteral("Deseja cancelar esta operação?"));
    // The handler also runs when the user answered no, and the value it leaves in `cancel`
    // decides.
    if (OnCancel)
        OnCancel(this, cancel);
    // Checked again because the question or the handler may have let the window close meanwhile; a
    // finished window must not become a canceled one.
    if (cancel && FForm->isVisible())
        FForm->closeWith(mrCancel);
}
