#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

// The message boxes of the system: kinds, buttons, modal results, their replaceable texts, and the
// one interface every box goes through (KyShowMessage).
//
// Answering boxes from code (tests): while a KyMessageResponder lives, every box, confirmation,
// timed box and print dialog of the program (the routines of KyMessages.h, and the cancel question
// of the wait and progress dialogs) is handed to it instead of being shown. It receives a
// KyMessage with the kind, caption, text, buttons and default button, records it in shown(), and
// returns the modal result of the button "pressed" (mrYes, mrNo, mrCancel ...). Either give it a
// function, or the results in order: KyMessageResponder answers{mrYes, mrNo}; a box beyond the
// list is answered as Esc would answer it. Responders nest; the destructor puts the previous one
// back. Answering mrHelp to a box with a Help button brings the help notice, then the same box
// again. A timed box answered mrCancel is one nobody answered in time. Without a responder the
// real modal box runs.

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};

// A set of buttons; they show in the order of TMsgDlgBtn whatever order they are given in.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn b : buttons)
            m_bits |= bit(b);
    }
    constexpr bool contains(TMsgDlgBtn b) const { return (m_bits & bit(b)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr TMsgDlgButtons& operator<<(TMsgDlgBtn b)
    {
        m_bits |= bit(b);
        return *this;
    }
    friend constexpr bool operator==(TMsgDlgButtons a, TMsgDlgButtons b) { return a.m_bits == b.m_bits; }

private:
    static constexpr std::uint32_t bit(TMsgDlgBtn b) { return std::uint32_t(1) << int(b); }
    std::uint32_t m_bits = 0;
};

// Modal results (the values callers compare with).
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrClose = 8;
constexpr int mrHelp = 9;
constexpr int mrAll = 12;
constexpr int mrNoToAll = 13;
constexpr int mrYesToAll = 14;

// The modal result a button gives, and the name its push button carries (objectName).
int MsgDlgButtonResult(TMsgDlgBtn button);
QString MsgDlgButtonName(TMsgDlgBtn button);
// The button Enter presses when the caller chose none: OK, else Yes, else Retry, else the first.
std::optional<TMsgDlgBtn> MsgDlgPlatformDefault(TMsgDlgButtons buttons);
// The result of Esc: the Cancel button, else No, else OK; without any of them Esc does nothing
// and only closing the window answers (Cancel).
int MsgDlgEscapeResult(TMsgDlgButtons buttons);

// Captions and button texts of the boxes; English until the program's start replaces them.
enum class MsgDlgText {
    Warning,
    Error,
    Information,
    Confirm,
    Yes,
    No,
    OK,
    Cancel,
    Abort,
    Retry,
    Ignore,
    All,
    NoToAll,
    YesToAll,
    Help,
    Close,
    HelpNone,    // the text of the notice a Help button shows (there is no help file)
    HelpCaption, // its caption
    Count
};
QString msgDlgText(MsgDlgText id);
void setMsgDlgText(MsgDlgText id, const QString& text);
// Caption of a box of the kind (the application's name for mtCustom) and text of a button.
QString MsgDlgCaption(TMsgDlgType type);
QString MsgDlgButtonText(TMsgDlgBtn button);

enum class KyBoxKind { Message, Timed, Print };

// One box as the program asks for it.
struct KyMessage {
    KyBoxKind box = KyBoxKind::Message;
    TMsgDlgType type = mtInformation;
    QString caption;
    QString text;
    TMsgDlgButtons buttons;
    std::optional<TMsgDlgBtn> defaultButton; // the button Enter presses
    bool beep = false;                       // the exclamation sound plays before the box
    // Placement: centred on the screen unless `positioned`; then in the desktop work area,
    // horzPlace 0 left / 2 right, vertPlace 0 top / 2 bottom, any other value centred, `margin`
    // pixels inside its edges.
    bool positioned = false;
    int horzPlace = 1;
    int vertPlace = 1;
    int margin = 0;
    int interval = 0; // Timed: milliseconds after which the box closes itself (result mrCancel)
    int copies = 1;   // Print: the number of copies chosen; a responder may set it
};

class KyMessageResponder {
public:
    using Answer = std::function<int(KyMessage& message)>;
    explicit KyMessageResponder(Answer answer);
    KyMessageResponder(std::initializer_list<int> results);
    ~KyMessageResponder();
    KyMessageResponder(const KyMessageResponder&) = delete;
    KyMessageResponder& operator=(const KyMessageResponder&) = delete;

    // Every box answered so far, in order.
    const QList<KyMessage>& shown() const { return m_shown; }
    // Scripted results not used yet.
    qsizetype pending() const { return m_results.size() - m_next; }

    int respond(KyMessage& message);

private:
    Answer m_answer;
    QList<int> m_results;
    qsizetype m_next = 0;
    QList<KyMessage> m_shown;
    KyMessageResponder* m_previous = nullptr;
};

class QDialog;

// Shows one box (or hands it to the responder) and returns the modal result. A Help button does
// not close the box; it tells that there is no help file. A timed box closes itself after its
// interval. While a real box is open, *window (when given) points to it.
int KyShowMessage(KyMessage& message, QDialog** window = nullptr);
