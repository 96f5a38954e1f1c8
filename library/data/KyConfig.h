#pragma once

// The base of the settings stores: typed reads and writes turned into text reads and writes of
// one overridable pair of primitives, in text forms that read the same on every workstation
// ("." decimal separator, "dd/mm/yyyy hh:nn:ss" dates). A text that does not convert reads as the
// default, never as an error. User-interface thread only.

#include "DateTime.h"

#include <QObject>
#include <QString>

#include <functional>

class TKyConfig : public QObject {
    Q_OBJECT
public:
    using TReadEvent =
        std::function<void(TKyConfig* Sender, const QString& Ident, const QString& DefValue, QString& Value)>;
    using TWriteEvent = std::function<void(TKyConfig* Sender, const QString& Ident, const QString& Value)>;

    explicit TKyConfig(QObject* AOwner = nullptr);

    TReadEvent OnRead;
    TWriteEvent OnWrite;

    QString ReadString(const QString& Ident, const QString& DefValue = QString());
    int ReadInteger(const QString& Ident, int DefValue = 0);
    // A value outside MinValue..MaxValue gives DefValue when it lies inside, else MinValue.
    int ReadInteger(const QString& Ident, int DefValue, int MinValue, int MaxValue);
    double ReadFloat(const QString& Ident, double DefValue = 0);
    double ReadFloat(const QString& Ident, double DefValue, double MinValue, double MaxValue);
    // The default (and the range) first cut to Decimals decimals; the value read is not cut.
    double ReadDec(const QString& Ident, double DefValue, int Decimals);
    double ReadDec(const QString& Ident, double DefValue, double MinValue, double MaxValue, int Decimals);
    TDateTime ReadDateTime(const QString& Ident, TDateTime DefValue = TDateTime());
    TDateTime ReadDateTime(const QString& Ident, TDateTime DefValue, TDateTime MinValue, TDateTime MaxValue);
    // Whole-day parts.
    TDateTime ReadDate(const QString& Ident, TDateTime DefValue = TDateTime());
    TDateTime ReadDate(const QString& Ident, TDateTime DefValue, TDateTime MinValue, TDateTime MaxValue);
    // Time-of-day parts (zero date).
    TDateTime ReadTime(const QString& Ident, TDateTime DefValue = TDateTime());
    TDateTime ReadTime(const QString& Ident, TDateTime DefValue, TDateTime MinValue, TDateTime MaxValue);
    // "1" is True, "0" False (any other integer but 0 True).
    bool ReadBool(const QString& Ident, bool DefValue = false);

    void WriteString(const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Ident, int Value);
    void WriteFloat(const QString& Ident, double Value);
    void WriteDec(const QString& Ident, double Value, int Decimals);
    void WriteDateTime(const QString& Ident, TDateTime Value);
    void WriteDate(const QString& Ident, TDateTime Value);
    void WriteTime(const QString& Ident, TDateTime Value);
    void WriteBool(const QString& Ident, bool Value);

    // Value cut (towards zero) to Decimals decimals: 2.789 to 2 gives 2.78.
    static double TruncDecimals(double Value, int Decimals);

protected:
    // The read primitive: OnRead when assigned, otherwise Value stays as given (empty).
    virtual void DoRead(const QString& Ident, const QString& DefValue, QString& Value);
    // The write primitive: OnWrite when assigned, otherwise nothing.
    virtual void DoWrite(const QString& Ident, const QString& Value);

private:
    QString read(const QString& Ident, const QString& DefValue);
    void write(const QString& Ident, const QString& Value);
};
