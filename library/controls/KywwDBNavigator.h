#pragma once

// The navigator bar of the registry forms: a row of buttons bound to a data source, each showing
// its caption under its picture, that move through the records and insert, edit, cancel, delete,
// post and refresh them, followed by the form's own custom buttons. The standard buttons follow
// the dataset: first and prior are off at the first record, next and last at the last one,
// insert, edit, delete and refresh only while browsing (edit and delete with a record to act
// on), post and cancel only while editing or inserting; with no open dataset they are all off.
// Holding a moving button repeats it after RepeatDelay, every RepeatInterval. Errors of a click
// take the route of every control's error.

#include "KyControls.h"

#include <QFrame>
#include <QIcon>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <vector>

class TDBGrid;

class DataSet;
class DataSource;
class QHBoxLayout;
class TKywwDBNavigator;

enum TKywwNavButtonStyle {
    nbsFirst,
    nbsPrior,
    nbsNext,
    nbsLast,
    nbsInsert,
    nbsEdit,
    nbsCancel,
    nbsDelete,
    nbsPost,
    nbsRefresh,
    nbsCustom
};

class TKywwNavButton : public QToolButton {
    Q_OBJECT
public:
    TKywwNavButton(TKywwNavButtonStyle style, TKywwDBNavigator* navigator);

    TKywwNavButtonStyle Style() const { return m_style; }
    TKywwDBNavigator* Navigator() const { return m_navigator; }
    QString Caption() const { return text(); }
    // The button keeps its width (45 unless set) and grows to show the whole caption, also when
    // its picture goes beside the caption.
    void setCaption(const QString& caption);
    void setToolButtonStyle(Qt::ToolButtonStyle style);
    QString Hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }

    // A custom button's command; on a standard button it runs after the button's own action.
    TNotifyEvent OnClick;

    // What a press of the button does (its action, then OnClick); errors reach the caller.
    void Click();

private:
    TKywwNavButtonStyle m_style;
    TKywwDBNavigator* m_navigator;
};

class TKywwDBNavigator : public QFrame {
    Q_OBJECT
public:
    // Creates the ten standard buttons, in style order, with their captions, hints and pictures.
    explicit TKywwDBNavigator(QWidget* parent = nullptr);
    ~TKywwDBNavigator() override;

    ::DataSource* DataSource() const { return m_source; }
    void setDataSource(::DataSource* source);
    // The source's dataset while the source is enabled.
    ::DataSet* DataSet() const;

    int ButtonCount() const { return int(m_buttons.size()); }
    TKywwNavButton* Buttons(int index) const { return m_buttons.at(std::size_t(index)); }
    // The standard button of that style (nullptr for nbsCustom).
    TKywwNavButton* Button(TKywwNavButtonStyle style) const;
    // Appends a custom button (enabled; it runs its OnClick).
    TKywwNavButton* AddButton(const QString& name, const QString& caption, const QIcon& icon = QIcon());
    // A custom button placed just before the standard button Before (appended when that one is
    // absent), so a form's own commands sit among the standard ones.
    TKywwNavButton* InsertButton(const QString& name, const QString& caption, const QIcon& icon,
                                 TKywwNavButtonStyle Before);

    // The grid's Insert key and Ctrl+Delete press this navigator's insert and delete buttons (the
    // grid's own key event is taken).
    void BindGridKeys(TDBGrid* grid);

    // Milliseconds before a held moving button repeats (500), and between repeats (100).
    int RepeatDelay() const { return m_repeatDelay; }
    void setRepeatDelay(int ms);
    int RepeatInterval() const { return m_repeatInterval; }
    void setRepeatInterval(int ms);

    // The standard buttons' enabled states from the dataset (custom buttons keep theirs).
    void UpdateButtons();
    // The action of a standard button.
    void BtnClick(TKywwNavButtonStyle style);

    // Runs before a standard button's action; raising stops the action.
    std::function<void(TKywwNavButtonStyle style)> BeforeAction;

private:
    void bind();
    void placeButton(TKywwNavButton* button);

    QPointer<::DataSource> m_source;
    std::vector<QMetaObject::Connection> m_connections;
    std::vector<TKywwNavButton*> m_buttons;
    QHBoxLayout* m_layout;
    int m_repeatDelay = 500;
    int m_repeatInterval = 100;
};
