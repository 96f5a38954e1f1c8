#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class KyInputDlgForm;
class QListWidget;
class QPushButton;

// Choose one line of a list. The window fits the widest line and all lines, up to 80 % of the
// screen; a double click on a line presses OK, which needs a selected line.
class TKyListDlg : public QObject {
public:
    explicit TKyListDlg(QObject* owner = nullptr);
    ~TKyListDlg() override;

    QString Title() const { return FTitle; }
    void setTitle(const QString& title) { FTitle = title; }
    QStringList Items() const { return FItems; }
    void setItems(const QStringList& items) { FItems = items; }
    int ItemIndex() const { return FItemIndex; }
    void setItemIndex(int index) { FItemIndex = index; }

    // True when closed with OK; ItemIndex is then the chosen line.
    bool Execute();

    // The window and its parts, only while Execute runs.
    KyInputDlgForm* Form() const;
    QListWidget* ListBox() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    static bool ClassExecute(const QString& ATitle, const QStringList& AItems, int& AIndex);

private:
    class Window;

    QString FTitle;
    QStringList FItems;
    int FItemIndex = 0;

    // The window of the Execute that runs, if one does.
    Window* FWindow = nullptr;
};
