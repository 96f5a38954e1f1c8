#pragma once

#include "KyInputDlgForm.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QGroupBox;
class QRadioButton;

// Choose one option of a list of radio buttons. Disabled options cannot be chosen; when ItemIndex
// is not an enabled option on entry, the first enabled one is selected.
class TKyRadioDlg : public QObject {
public:
    explicit TKyRadioDlg(QObject* owner = nullptr);
    ~TKyRadioDlg() override;

    QString Title() const { return FTitle; }
    void setTitle(const QString& title) { FTitle = title; }
    QStringList Items() const { return FItems; }
    void setItems(const QStringList& items) { FItems = items; }
    int ItemIndex() const { return FItemIndex; }
    void setItemIndex(int index) { FItemIndex = index; }
    // True unless disabled; an index outside the options reads as enabled.
    bool ItemEnabled(int index) const;
    void setItemEnabled(int index, bool enabled);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void setBorderStyle(TFormBorderStyle style) { FBorderStyle = style; }
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void setBorderIcons(TBorderIcons icons) { FBorderIcons = icons; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void setFormStyle(TFormStyle style) { FFormStyle = style; }

    // True when closed with OK; ItemIndex is then the chosen option (-1: none could be chosen).
    // Without options raises "TKyRadioDlg: Não existem itens".
    bool Execute();

    // The window and its parts, only while Execute runs.
    KyInputDlgForm* Form() const;
    QGroupBox* RadioGroup() const;
    QRadioButton* RadioButton(int index) const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    static bool ClassExecute(const QString& ATitle, const QStringList& AItems, int& AIndex);
    static bool ClassExecute(const QStringList& AItems, int& AIndex);
    // AValue pre-selects the option with exactly that text and returns the chosen option's text.
    static bool ClassExecute(const QString& ATitle, const QStringList& AItems, QString& AValue);
    static bool ClassExecute(const QStringList& AItems, QString& AValue);

private:
    class Window;

    QString FTitle;
    QStringList FItems;
    int FItemIndex = -1;
    QList<bool> FDisabled;
    TFormBorderStyle FBorderStyle = bsDialog;
    TBorderIcons FBorderIcons = biSystemMenu;
    TFormStyle FFormStyle = fsNormal;

    // The window of the Execute that runs, if one does.
    Window* FWindow = nullptr;
};
