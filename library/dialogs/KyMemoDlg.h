#pragma once

#include "KyTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>

class KyInputDlgForm;
class QPushButton;
class TKyCaseMemo;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Edits (or shows) a multi-line text in a window of the given size; Esc closes it with Cancel.
class TKyMemoDlg : public QObject {
public:
    explicit TKyMemoDlg(QObject* owner = nullptr);
    ~TKyMemoDlg() override;

    QString Title() const { return FTitle; }
    void setTitle(const QString& title) { FTitle = title; }
    int Width() const { return FWidth; }
    void setWidth(int width) { FWidth = width; }
    int Height() const { return FHeight; }
    void setHeight(int height) { FHeight = height; }
    QStringList Lines() const { return FLines; }
    void setLines(const QStringList& lines) { FLines = lines; }
    // Most characters the user can type or paste (0: no limit).
    int MaxLength() const { return FMaxLength; }
    void setMaxLength(int maxLength) { FMaxLength = maxLength; }
    bool ReadOnly() const { return FReadOnly; }
    void setReadOnly(bool readOnly) { FReadOnly = readOnly; }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void setScrollBars(TScrollStyle scrollBars) { FScrollBars = scrollBars; }
    TEditCharCase CharCase() const { return FCharCase; }
    void setCharCase(TEditCharCase charCase) { FCharCase = charCase; }
    // Long lines wrap at the box's width (the default) or run on.
    bool WordWrap() const { return FWordWrap; }
    void setWordWrap(bool wordWrap) { FWordWrap = wordWrap; }

    // True when closed with OK; Lines then holds the box's lines.
    bool Execute();

    // The window and its parts, only while Execute runs.
    KyInputDlgForm* Form() const;
    TKyCaseMemo* Memo() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    // The text goes in as lines and comes back as the lines joined by line breaks (CR LF).
    static bool ClassExecute(const QString& ATitle, QString& AText);

    // A text's lines (split at CR LF, CR or LF; a final line break starts no further line) and
    // back.
    static QStringList TextToLines(const QString& text);
    static QString LinesToText(const QStringList& lines);

private:
    class Window;

    QString FTitle;
    int FWidth = 600;
    int FHeight = 300;
    QStringList FLines;
    int FMaxLength = 0;
    bool FReadOnly = false;
    TScrollStyle FScrollBars = ssNone;
    TEditCharCase FCharCase = ecNormal;
    bool FWordWrap = true;

    // The window of the Execute that runs, if one does.
    Window* FWindow = nullptr;
};
