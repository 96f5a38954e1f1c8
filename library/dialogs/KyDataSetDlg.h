#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class DataSet;
class KyInputDlgForm;
class QPushButton;
class TKyDBGrid;

// Shows the records of a dataset in a read-only grid in a resizable window and lets the user
// confirm them with OK (or a double click on the grid).
class TKyDataSetDlg : public QObject {
public:
    explicit TKyDataSetDlg(QObject* owner = nullptr);
    ~TKyDataSetDlg() override;

    // Cleared when that dataset is freed.
    ::DataSet* DataSet() const { return FDataSet; }
    void setDataSet(::DataSet* dataSet) { FDataSet = dataSet; }
    int Width() const { return FWidth; }
    void setWidth(int width) { FWidth = width; }
    int Height() const { return FHeight; }
    void setHeight(int height) { FHeight = height; }
    QString Title() const { return FTitle; }
    void setTitle(const QString& title) { FTitle = title; }
    // The caption of OK when set.
    QString LabelBitBtnOk() const { return FLabelBitBtnOk; }
    void setLabelBitBtnOk(const QString& caption) { FLabelBitBtnOk = caption; }

    // True when closed with OK.
    bool Execute();

    // The window and its parts, only while Execute runs.
    KyInputDlgForm* Form() const;
    TKyDBGrid* Grid() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    static bool ClassExecute(::DataSet* ADataSet, int AWidth, int AHeight, const QString& ATitle);

private:
    class Window;

    QPointer<::DataSet> FDataSet;
    int FWidth = 500;
    int FHeight = 300;
    QString FTitle;
    QString FLabelBitBtnOk;

    // The window of the Execute that runs, if one does.
    Window* FWindow = nullptr;
};
