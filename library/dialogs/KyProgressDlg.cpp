/*
 * Shows the progress of long work that runs on the GUI thread. The caller uses Show, then StepIt
 * or Update during the work, then Close; as the work holds up the event loop, those calls process
 * events themselves. Cancelling does not stop the work directly: it closes the form with mrCancel,
 * which sets FCanceled, and the next StepIt or Update that allows aborting throws EAbort. During
 * database waits the callbacks given to SqlServerWait read the same flag.
 */
#include "KyProgressDlg.h"
#include "SqlConnection.h"

#include "Exception.h"
#include "Formats.h"
#include "KyDlgForm.h"
#include "KyMessages.h"
#include "KyStrUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionProgressBar>
#include <QThread>

#include <chrono>

namespace {

// A bar drawn in segments unless smooth.
class KyProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    // Set through setSmooth, which also asks for the repaint that a change here needs.
    bool smooth = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (smooth) {
            QProgressBar::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        style()->drawControl(QStyle::CE_ProgressBarGroove, &option, &painter, this);
        const int span = maximum() - minimum();
        // An empty range has no proportion to draw and would make the division below divide by
        // zero.
        if (span <= 0)
            return;
        const QRect inner = rect().adjusted(2, 2, -2, -2);
        // The product is taken in 64 bits, since a large maximum times the width can exceed an
        // int. A width of 196 at 50 of 100 gives 98.
        const int filled = int(qint64(inner.width()) * (value() - minimum()) / span);
        // The minimum of 4 keeps the loop advancing even in a very flat bar. A height of 16 gives
        // 10; with 98 pixels filled, 8 whole segments are drawn, at 0, 12 and so on up to 84.
        const int segment = qMax(4, inner.height() * 2 / 3);
        for (int x = 0; x + segment <= filled; x += segment + 2)
            painter.fillRect(QRect(inner.left() + x, inner.top(), segment, inner.height()),
                             palette().color(QPalette::Highlight));
    }
};

QString elapsedText(int hours, int minutes, int seconds)
{
    // Hours past 99 keep all their digits.
    const QString h = QString::number(hours);
    return Format(QStringLiteral("Tempo decorrido: %s:%s:%s"),
                  {StrZero(h, qMax(2, int(h.size()))), StrZero(QString::number(minutes), 2),
                   StrZero(QString::number(seconds), 2)});
}

} // namespace

TKyProgressDlg::TKyProgressDlg(QObject* owner) : QObject(owner), FForm(std::make_unique<KyDlgForm>())
{
    FForm->setObjectName(QStringLiteral("KyProgressDlg"));
    FForm->setWindowTitle(QStringLiteral("Aguarde"));

    // The labels, bar and button are children of the form, so these pointers stay valid as long as
    // FForm does.
    FLblCaption = new QLabel(QStringLiteral("Processamento demorado..."), FForm.get());
    FLblCaption->setObjectName(QStringLiteral("LblCaption"));
    FLblCaption->setTextFormat(Qt::PlainText);
    FLblElapsed = new QLabel(elapsedText(0, 0, 0), FForm.get());
    FLblElapsed->setObjectName(QStringLiteral("LblElapsedTime"));
    FLblPercent = new QLabel(Format(QStringLiteral("%d%% concluído."), {0}), FForm.get());
    FLblPercent->setObjectName(QStringLiteral("LblPercent"));
    auto* bar = new KyProgressBar(FForm.get());
    bar->setObjectName(QStringLiteral("ProgressBar"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    // setSmooth casts this pointer back to KyProgressBar, so the bar created here must remain of
    // that class.
    FBar = bar;
    FBtnCancel = new QPushButton(QStringLiteral("&Cancelar"), FForm.get());
    FBtnCancel->setObjectName(QStringLiteral("BtnCancel"));

    FForm->onKeyDown = [this](QKeyEvent* e) {
        // Esc cancels only while the cancel button is offered; otherwise the key is reported as
        // not handled.
        if (e->key() != Qt::Key_Escape || !FShowCancel)
            return false;
        cancel();
        return true;
    };
    // Ties the flag to the closing result, so Close(), which uses mrOk, leaves it false.
    FForm->onClosed = [this](int result) { FCanceled = result == mrCancel; };
    QObject::connect(FBtnCancel, &QPushButton::clicked, this, [this] { cancel(); });
    layout();
}

TKyProgressDlg::~TKyProgressDlg()
{
    Close();
}

QString TKyProgressDlg::Caption() const
{
    return FLblCaption->text();
}

void TKyProgressDlg::setCaption(const QString& caption)
{
    FLblCaption->setText(caption);
    layout();
}

int TKyProgressDlg::Max() const
{
    return FBar->maximum();
}

void TKyProgressDlg::setMax(int max)
{
    FBar->setMaximum(max);
    // The bar may drop its value when the range changes, so the position is taken from it again.
    FPosition = FBar->value();
}

int TKyProgressDlg::Min() const
{
    return FBar->minimum();
}

void TKyProgressDlg::setMin(int min)
{
    FBar->setMinimum(min);
    FPosition = FBar->value();
}

int TKyProgressDlg::Position() const
{
    return FPosition;
}

void TKyProgressDlg::setSmooth(bool smooth)
{
    FSmooth = smooth;
    static_cast<KyProgressBar*>(FBar)->smooth = smooth;
    FBar->update();
}

void TKyProgressDlg::setShowCancel(bool show)
{
    FShowCancel = show;
    layout();
}

void TKyProgressDlg::setShowElapsedTime(bool show)
{
    FShowElapsedTime = show;
    layout();
}

void TKyProgressDlg::setShowPercent(bool show)
{
    FShowPercent = show;
    layout();
}

QString TKyProgressDlg::Title() const
{
    return FForm->windowTitle();
}

void TKyProgressDlg::setTitle(const QString& title)
{
    FForm->setWindowTitle(title);
}

int TKyProgressDlg::Width() const
{
    return FWidth;
}

void TKyProgressDlg::setWidth(int width)
{
    FWidth = width;
    layout();
}

QWidget* TKyProgressDlg::Form() const
{
    return FForm.get();
}

int TKyProgressDlg::PercentDone(int position, int max)
{
    if (max == 0)
        return 0;
    // Worked in double, as position times 100 could overflow an int. The cast cuts off the
    // fraction: 999 of 1000 gives 99.
    return int(double(position) / double(max) * 100.0);
}

QString TKyProgressDlg::ElapsedTimeText(std::uint32_t startTick, std::uint32_t nowTick)
{
    // Unsigned subtraction survives a wrap of the counter: from 4294967000 to 704 is 1000 ms. As
    // an example of the split, 3725000 ms gives 01:02:05.
    const std::uint32_t ms = nowTick - startTick;
    return elapsedText(int(ms / 3600000u), int(ms % 3600000u / 60000u), int(ms % 60000u / 1000u));
}

std::uint32_t TKyProgressDlg::TickCount()
{
    using namespace std::chrono;
    // A steady clock is not moved by changes of the system time. Cut to 32 bits it wraps after
    // about 49.7 days, the limit for a measurable span.
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TKyProgressDlg::layout()
{
    // Each visible row pushes y down and a hidden one takes no room, so the form's height follows
    // from what is shown. Any setting that affects a row must therefore call layout() again.
    int y = FSpace;
    auto place = [&](QLabel* label, bool visible) {
        label->setVisible(visible);
        if (!visible)
            return;
        label->adjustSize();
        label->move(FSpace, y);
        y += label->height() + FLabelSpace;
    };
    place(FLblCaption, !FLblCaption->text().trimmed().isEmpty());
    place(FLblElapsed, FShowElapsedTime);
    place(FLblPercent, FShowPercent);

    const int clientWidth = FWidth;
    FBar->setGeometry(FSpace, y, clientWidth - 2 * FSpace, FBar->sizeHint().height());
    y += FBar->height() + FSpace;
    FBtnCancel->setVisible(FShowCancel);
    if (FShowCancel) {
        const QSize button = FBtnCancel->sizeHint().expandedTo(QSize(75, 25));
        FBtnCancel->setGeometry(clientWidth - FSpace - button.width(), y, button.width(), button.height());
        y += button.height() + FSpace;
    }
    FForm->setFixedSize(clientWidth, y);
    FForm->update();
}

void TKyProgressDlg::Show()
{
    // A repeated call must not restart the elapsed time or clear a cancellation.
    if (FForm->isVisible())
        return;
    FStartTick = TickCount();
    FCanceled = false;
    // No percentage of a normal run is -1, so the first StepIt draws at once.
    FShownPercent = -1;
    layout();
    const QRect screen = KyDlgForm::screenRect();
    const QSize frame = FForm->frameGeometry().size();
    FForm->move(screen.left() + (screen.width() - frame.width()) / 2,
                screen.top() + (screen.height() - frame.height()) / 2);
    FForm->showDisablingOthers();
    // Paints immediately, because the work that follows may not return to the event loop for a
    // while.
    FForm->repaint();
    // Both callbacks hold `this`, so the object must be released before the dialog goes; Close
    // does that, also from the destructor. The first one keeps the window alive during a wait and
    // returns false once cancelled.
    FServidor = std::make_unique<SqlServerWait>(
        [this](const SqlWaitPulse&) {
            QCoreApplication::processEvents();
            return !FCanceled;
        },
        [this] { return FCanceled; });
}

void TKyProgressDlg::StepIt(bool allowAbort)
{
    FPosition = qMin(FPosition + FStep, FBar->maximum());
    // Redrawing and taking events cost more than a fast step's work: the window catches up when
    // its percentage moves, and at least every tenth of a second while the steps are slow.
    const int percent = PercentDone(FPosition, FBar->maximum());
    const std::uint32_t now = TickCount();
    // With a maximum of 10000, positions 100 to 199 are all 1 percent, so fast steps redraw once
    // in a hundred. The unsigned difference stays right when the tick counter wraps.
    if (percent == FShownPercent && now - FShownTick < 100) {
        // No events are processed on this short path, but a cancellation noted earlier, such as
        // during a database wait, still ends the work here.
        if (allowAbort && FCanceled)
            throw EAbort();
        return;
    }
    FShownPercent = percent;
    FShownTick = now;
    FBar->setValue(FPosition);
    if (FShowPercent)
        FLblPercent->setText(Format(QStringLiteral("%d%% concluído."), {percent}));
    if (FShowElapsedTime)
        FLblElapsed->setText(ElapsedTimeText(FStartTick, now));
    // Comes last so that the events processed there already paint the new values.
    Update(allowAbort);
}

void TKyProgressDlg::Update(bool allowAbort)
{
    QCoreApplication::processEvents();
    QThread::yieldCurrentThread();
    // Tested after the events, because a click on the cancel button may have been among them.
    if (allowAbort && FCanceled)
        throw EAbort();
}

void TKyProgressDlg::Close()
{
    // Released before the visibility test: after a cancel the form is already hidden, but the wait
    // object still has to go.
    FServidor.reset();
    if (!FForm->isVisible())
        return;
    FForm->closeWith(mrOk);
    // Lets the closing take effect on screen before the caller continues.
    QCoreApplication::processEvents();
}

void TKyProgressDlg::cancel()
{
    if (!FForm->isVisible())
        return;
    bool cancel = true;
    if (FConfirmCancel)
        cancel = ConfirmMsg(QStringLiteral("Deseja cancelar esta operação?"));
    // The handler is called after the question, whatever the answer was.
    if (OnCancel)
        OnCancel(this, cancel);
    // Visibility is tested again because the question or the handler may have let the window close
    // in the meantime.
    if (cancel && FForm->isVisible())
        FForm->closeWith(mrCancel);
}
