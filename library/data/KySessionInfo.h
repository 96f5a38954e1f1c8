#pragma once

// The values of the logged-in session for the whole process (user, section, profile, employee,
// terminal, system name), kept as text under case-insensitive names. Every subsystem reads them by
// name, and the dataset layer replaces "{KySession.Name}" macros in default values with them.

#include "Currency.h"
#include "DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TKySession;

using TKySessionTextEvent = std::function<void(TKySession& Sender, const QString& ValueName, QString& Text)>;
using TKySessionChangeEvent = std::function<void(TKySession& Sender, const QString& ValueName)>;

// One store per process: constructing a second one raises, leaving the first unchanged. The typed
// operations go through GetAsString and SetAsString, so the events see every read and write, and
// convert with the process formats (decimal comma, dates "dd/mm/yyyy"); no conversion raises.
class TKySession {
public:
    TKySession();
    ~TKySession();
    TKySession(const TKySession&) = delete;
    TKySession& operator=(const TKySession&) = delete;

    // "Name=Value" lines in the order the names were first set.
    QStringList Items() const;

    QString GetAsString(const QString& ValueName) const;
    int GetAsInteger(const QString& ValueName) const;
    double GetAsFloat(const QString& ValueName) const;
    Currency GetAsCurrency(const QString& ValueName) const;
    TDateTime GetAsDateTime(const QString& ValueName) const;
    TDateTime GetAsDate(const QString& ValueName) const;
    TDateTime GetAsTime(const QString& ValueName) const;
    // True only for the text "True" in any case.
    bool GetAsBoolean(const QString& ValueName) const;
    // The same for names written as plain literals: GetSession().GetAsInteger("Usuario_Id").
    QString GetAsString(const char* ValueName) const { return GetAsString(QString::fromUtf8(ValueName)); }
    int GetAsInteger(const char* ValueName) const { return GetAsInteger(QString::fromUtf8(ValueName)); }

    // An empty text (after OnSetText) removes the entry.
    void SetAsString(const QString& ValueName, const QString& Value);
    void SetAsInteger(const QString& ValueName, int Value);
    void SetAsFloat(const QString& ValueName, double Value);
    void SetAsCurrency(const QString& ValueName, Currency Value);
    // Short date, then the time unless it is midnight.
    void SetAsDateTime(const QString& ValueName, TDateTime Value);
    void SetAsDate(const QString& ValueName, TDateTime Value);
    void SetAsTime(const QString& ValueName, TDateTime Value);
    void SetAsBoolean(const QString& ValueName, bool Value);

    // Removes the entry without events.
    void DeleteValue(const QString& ValueName);

    // S with every "{KySession.Name}" (prefix in any case) replaced by GetAsString(Name), in one
    // pass from left to right: a replaced value is not searched again, so a value holding a macro
    // stays as it is, and a prefix without a closing brace ends the replacement.
    QString ReplaceValues(const QString& S) const;

    TKySessionTextEvent OnGetText;
    TKySessionTextEvent OnSetText;
    TKySessionChangeEvent OnChange;

private:
    int indexOf(const QString& name) const;

    std::vector<std::pair<QString, QString>> m_items;
};

// The process's store, created on the first call and freed at program end.
TKySession& GetSession();
