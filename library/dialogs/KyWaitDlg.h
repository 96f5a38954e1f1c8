#pragma once

#include "Variant.h"

#include <QElapsedTimer>
#include <QFont>
#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

class KyDlgForm;
class QLabel;
class QProgressBar;
class SqlServerWait;
class QPushButton;
class QWidget;

// Handler of a cancel: may set `cancel` to False to keep the work going.
using TKyWaitCancelEvent = std::function<void(QObject* sender, bool& cancel)>;

// "Please wait" window for long work on the user-interface thread, shown without a modal loop:
//   TKyWaitDlg wait; wait.setShowCancel(true); wait.Show("Pesquisando...");
//   for (...) { wait.Update(true); ... }   // repaints; raises EAbort once the user cancelled
// While it shows, every other window of the program is disabled. Cancel (the button, or Esc
// while the button shows) asks "Deseja cancelar esta operação?" through KyShowMessage when
// ConfirmCancel. Code that drives it (tests) presses CancelButton() or sends Esc to Form().
// While it shows, a statement waiting on the server keeps the window painted and its Cancel
// alive: a confirmed cancel kills the statement on the server, which then raises EAbort. A
// statement of the reading connection that keeps the server CancelarLeituraMs shows Cancel even
// where the window had none.
// Work of countable steps shows them with setProgress(done, total).
class TKyWaitDlg : public QObject {
public:
    explicit TKyWaitDlg(QObject* owner = nullptr);
    ~TKyWaitDlg() override;

    bool ShowCancel() const { return FShowCancel; }
    void setShowCancel(bool show);
    bool ConfirmCancel() const { return FConfirmCancel; }
    void setConfirmCancel(bool confirm) { FConfirmCancel = confirm; }
    QFont Font() const;
    void setFont(const QFont& font);
    QString Msg() const;
    void setMsg(const QString& msg);
    QString Title() const;
    void setTitle(const QString& title);
    // Update mode: the message in a 12-point bold font.
    bool Atualizacao() const { return FModoAtualizacao; }
    void setAtualizacao(bool on);
    TKyWaitCancelEvent OnCancel;

    bool Canceled() const { return FCanceled; }
    bool Visible() const;
    void setVisible(bool visible);

    void Show();
    void Show(const QString& msg);
    void Show(const QString& fmt, std::initializer_list<Variant> args);
    void Show(const QString& title, const QString& msg);
    // Lets the window repaint and take a cancel (at most every IntervaloPulsoMs); with allowAbort,
    // raises EAbort after a cancel, also one taken since the last repaint.
    void Update(bool allowAbort);
    static constexpr int IntervaloPulsoMs = 50;
    static constexpr int CancelarLeituraMs = 1000;
    // Closes the window as finished (not a cancel).
    void Close();
    // The bar under the message: `done` of `total` steps; a total of 0 hides it.
    void setProgress(qint64 done, qint64 total);
    QProgressBar* ProgressBar() const { return FBarra; }

    QWidget* Form() const;
    QPushButton* CancelButton() const { return FBtnCancel; }

private:
    void layout();
    void cancel();
    bool cancelavel() const { return FShowCancel || FCancelLeitura; }

    std::unique_ptr<KyDlgForm> FForm;
    QLabel* FLabel = nullptr;
    QPushButton* FBtnCancel = nullptr;
    QProgressBar* FBarra = nullptr;
    std::unique_ptr<SqlServerWait> FServidor;
    QFont FBaseFont;
    bool FCanceled = false;
    bool FShowCancel = false;
    // Cancel shown for a long statement of the reading connection.
    bool FCancelLeitura = false;
    bool FConfirmCancel = true;
    bool FModoAtualizacao = false;
    QElapsedTimer FPulso;
};
