/*
 * Runs the program's message boxes and print dialog and turns the answers into modal results.
 * KyShowMessage completes the message, then passes it to the innermost living responder or,
 * without one, opens the real window. Two function-local statics hold the shared state: the head
 * of the responder chain and the table of replaceable texts. The button tables are indexed by
 * TMsgDlgBtn and the text table by MsgDlgText, so a change to either enum must be matched in them.
 */
#include "KyMessageBox.h"

#include "KyMessageForm.h"
#include "ResourceStrings.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <array>

namespace {

// Returns a reference, so that constructors can set the head and the destructor can relink it like
// any other link of the chain.
KyMessageResponder*& currentResponder()
{
    static KyMessageResponder* responder = nullptr;
    return responder;
}

std::array<QString, std::size_t(MsgDlgText::Count)>& texts()
{
    static std::array<QString, std::size_t(MsgDlgText::Count)> t = {
        QStringLiteral("Warning"),
        QStringLiteral("Error"),
        QStringLiteral("Information"),
        QStringLiteral("Confirm"),
        QStringLiteral("&Yes"),
        QStringLiteral("&No"),
        QStringLiteral("OK"),
        QStringLiteral("Cancel"),
        QStringLiteral("&Abort"),
        QStringLiteral("&Retry"),
        QStringLiteral("&Ignore"),
        QStringLiteral("&All"),
        QStringLiteral("N&o to All"),
        QStringLiteral("Yes to &All"),
        QStringLiteral("&Help"),
        QStringLiteral("&Close"),
        QStringLiteral("No help available"),
        QStringLiteral("Help"),
    };
    return t;
}

int runPrintDialog(KyMessage& message)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    if (dialog.exec() != QDialog::Accepted)
        return mrCancel;
    // Only the number of copies leaves here; the other choices end with the local printer. After
    // Cancel, copies is unchanged.
    message.copies = printer.copyCount();
    return mrOk;
}

// The notice of a Help button: the system has no help file.
void showHelpNone()
{
    KyMessage notice;
    notice.type = mtInformation;
    notice.caption = msgDlgText(MsgDlgText::HelpCaption);
    notice.text = msgDlgText(MsgDlgText::HelpNone);
    notice.buttons = {mbOK};
    notice.defaultButton = mbOK;
    KyShowMessage(notice);
}

int runForm(KyMessage& message, QDialog** window)
{
    KyMessageForm form(message);
    if (message.box == KyBoxKind::Timed) {
        // Expiry closes the box as a window closes, so the answer is Cancel whatever it shows.
        auto* timer = new QTimer(&form);
        timer->setSingleShot(true);
        // A negative interval counts as 0, which closes the box as soon as its event loop runs.
        timer->setInterval(qMax(0, message.interval));
        QObject::connect(timer, &QTimer::timeout, &form, &QWidget::close);
        timer->start();
    }
    // Declared after the form, so it is destroyed first: the caller's pointer is null again before
    // the form goes, even when exec throws.
    struct Holder {
        QDialog** window;
        ~Holder()
        {
            if (window)
                *window = nullptr;
        }
    } holder{window};
    if (window)
        *window = &form;
    return form.exec();
}

} // namespace

int MsgDlgButtonResult(TMsgDlgBtn button)
{
    static constexpr int results[] = {mrYes,    mrNo,  mrOk,      mrCancel,   mrAbort, mrRetry,
                                      mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrHelp,  mrClose};
    return results[int(button)];
}

QString MsgDlgButtonName(TMsgDlgBtn button)
{
    static const char* const names[] = {"Yes",    "No",  "OK",      "Cancel",   "Abort", "Retry",
                                        "Ignore", "All", "NoToAll", "YesToAll", "Help",  "Close"};
    return QString::fromLatin1(names[int(button)]);
}

std::optional<TMsgDlgBtn> MsgDlgPlatformDefault(TMsgDlgButtons buttons)
{
    for (TMsgDlgBtn b : {mbOK, mbYes, mbRetry})
        if (buttons.contains(b))
            return b;
    // None of the preferred buttons is there, so the first in enum order wins: No and Cancel give
    // No. An empty set gives no default.
    for (int b = mbYes; b <= mbClose; ++b)
        if (buttons.contains(TMsgDlgBtn(b)))
            return TMsgDlgBtn(b);
    return std::nullopt;
}

// Yes and No give mrNo; Abort, Retry and Ignore give mrCancel, though none of those buttons
// returns it.
int MsgDlgEscapeResult(TMsgDlgButtons buttons)
{
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (buttons.contains(b))
            return MsgDlgButtonResult(b);
    return mrCancel;
}

QString msgDlgText(MsgDlgText id)
{
    return texts()[std::size_t(id)];
}

void setMsgDlgText(MsgDlgText id, const QString& text)
{
    texts()[std::size_t(id)] = text;
}

QString MsgDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return msgDlgText(MsgDlgText::Warning);
    case mtError: return msgDlgText(MsgDlgText::Error);
    case mtInformation: return msgDlgText(MsgDlgText::Information);
    case mtConfirmation: return msgDlgText(MsgDlgText::Confirm);
    case mtCustom: break;
    }
    // Reached for mtCustom, which has no caption of its own in the table.
    return ProgramTitle();
}

QString MsgDlgButtonText(TMsgDlgBtn button)
{
    static constexpr MsgDlgText ids[] = {MsgDlgText::Yes,      MsgDlgText::No,    MsgDlgText::OK,
                                         MsgDlgText::Cancel,   MsgDlgText::Abort, MsgDlgText::Retry,
                                         MsgDlgText::Ignore,   MsgDlgText::All,   MsgDlgText::NoToAll,
                                         MsgDlgText::YesToAll, MsgDlgText::Help,  MsgDlgText::Close};
    // Looked up on each call, so a text replaced by setMsgDlgText shows in the next box.
    return msgDlgText(ids[int(button)]);
}

// The former head is saved in the initializer list, before the body overwrites it.
KyMessageResponder::KyMessageResponder(Answer answer) : m_answer(std::move(answer)), m_previous(currentResponder())
{
    currentResponder() = this;
}

KyMessageResponder::KyMessageResponder(std::initializer_list<int> results)
    : m_results(results), m_previous(currentResponder())
{
    currentResponder() = this;
}

KyMessageResponder::~KyMessageResponder()
{
    // Responders end in the reverse order they began; one that ends early leaves the chain intact.
    KyMessageResponder** link = &currentResponder();
    // Walks the links themselves, not the responders, so the head needs no special case. If B ends
    // early in the chain C, B, A, the link inside C is set to A.
    while (*link && *link != this)
        link = &(*link)->m_previous;
    if (*link)
        *link = m_previous;
}

int KyMessageResponder::respond(KyMessage& message)
{
    int result;
    // A function takes precedence over scripted results. Once those run out, a print dialog gets
    // mrCancel and other boxes their Esc result.
    if (m_answer)
        result = m_answer(message);
    else if (m_next < m_results.size())
        result = m_results[m_next++];
    else
        result = message.box == KyBoxKind::Print ? mrCancel : MsgDlgEscapeResult(message.buttons);
    // Recorded after the answer, so the entry holds what the function changed, such as copies;
    // while it runs, shown() does not have this box yet.
    m_shown.append(message);
    return result;
}

int KyShowMessage(KyMessage& message, QDialog** window)
{
    // A box never goes out untitled: the window system would title it with the executable's name.
    if (message.caption.isEmpty())
        message.caption = MsgDlgCaption(message.type);
    // Outside the loop, so a box asked again after Help does not beep twice.
    if (message.beep)
        QApplication::beep();
    for (;;) {
        int result;
        if (KyMessageResponder* responder = currentResponder())
            result = responder->respond(message);
        else if (message.box == KyBoxKind::Print)
            return runPrintDialog(message);
        else
            return runForm(message, window);
        // A responder pressing Help gets the notice, and the box is still waiting for its answer.
        if (result != mrHelp || !message.buttons.contains(mbHelp) || message.box == KyBoxKind::Print)
            return result;
        // The notice goes through KyShowMessage too and uses up a scripted result: with mrHelp,
        // mrOk, mrYes the box gets Help, the notice OK, and the box asked again Yes. The notice
        // has no Help button, so it can't repeat itself.
        showHelpNone();
    }
}

// The real form stays open during the notice, so no loop is needed here.
void KyMessageForm::helpRequested()
{
    showHelpNone();
}
