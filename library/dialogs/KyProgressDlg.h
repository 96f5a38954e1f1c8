#pragma once

#include "KyWaitDlg.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class KyDlgForm;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class SqlServerWait;

// Progress window for long work on the user-interface thread, shown without a modal loop:
//   TKyProgressDlg progress; progress.setMax(count); progress.Show();
//   for (...) { ...; progress.StepIt(true); }   // raises EAbort once the user cancelled
// The bar, the percentage done, the elapsed time and Cancel; while it shows every other window
// of the program is disabled. Cancel works as in TKyWaitDlg (same question, same OnCancel), a
// statement waiting on the server included.
class TKyProgressDlg : public QObject {
public:
    explicit TKyProgressDlg(QObject* owner = nullptr);
    ~TKyProgressDlg() override;

    QString Caption() const;
    void setCaption(const QString& caption);
    bool ConfirmCancel() const { return FConfirmCancel; }
    void setConfirmCancel(bool confirm) { FConfirmCancel = confirm; }
    int LabelSpace() const { return FLabelSpace; }
    void setLabelSpace(int space) { FLabelSpace = space; }
    int Max() const;
    void setMax(int max);
    int Min() const;
    void setMin(int min);
    int Step() const { return FStep; }
    void setStep(int step) { FStep = step; }
    int Position() const;
    // A continuous bar instead of a segmented one, where the style draws segments.
    bool Smooth() const { return FSmooth; }
    void setSmooth(bool smooth);
    bool ShowCancel() const { return FShowCancel; }
    void setShowCancel(bool show);
    bool ShowElapsedTime() const { return FShowElapsedTime; }
    void setShowElapsedTime(bool show);
    bool ShowPercent() const { return FShowPercent; }
    void setShowPercent(bool show);
    int Space() const { return FSpace; }
    void setSpace(int space) { FSpace = space; }
    QString Title() const;
    void setTitle(const QString& title);
    int Width() const;
    void setWidth(int width);
    TKyWaitCancelEvent OnCancel;

    bool Canceled() const { return FCanceled; }

    void Show();
    // Advances the bar by Step; when the percentage moved (or a tenth of a second passed) writes it
    // and the elapsed time, then Update; a cancel already taken raises either way.
    void StepIt(bool allowAbort);
    void Update(bool allowAbort);
    void Close();

    QWidget* Form() const;
    QPushButton* CancelButton() const { return FBtnCancel; }
    QLabel* PercentLabel() const { return FLblPercent; }
    QLabel* ElapsedTimeLabel() const { return FLblElapsed; }

    // Percentage of the bar: position / max x 100 truncated; 0 when max is 0.
    static int PercentDone(int position, int max);
    // "Tempo decorrido: hh:mm:ss" for the milliseconds between two readings of the 32-bit tick
    // counter (a wrap of the counter between them does no harm).
    static QString ElapsedTimeText(std::uint32_t startTick, std::uint32_t nowTick);
    // Milliseconds since some fixed moment, in 32 bits.
    static std::uint32_t TickCount();

private:
    void layout();
    void cancel();

    std::unique_ptr<KyDlgForm> FForm;
    QLabel* FLblCaption = nullptr;
    QLabel* FLblElapsed = nullptr;
    QLabel* FLblPercent = nullptr;
    QProgressBar* FBar = nullptr;
    QPushButton* FBtnCancel = nullptr;
    std::unique_ptr<SqlServerWait> FServidor;
    std::uint32_t FStartTick = 0;
    std::uint32_t FShownTick = 0;
    int FShownPercent = -1;
    int FPosition = 0; // the bar shows it when the window catches up
    bool FCanceled = false;
    bool FConfirmCancel = true;
    bool FSmooth = false;
    bool FShowCancel = true;
    bool FShowElapsedTime = true;
    bool FShowPercent = true;
    int FLabelSpace = 5;
    int FSpace = 10;
    int FStep = 1;
    int FWidth = 450;
};
