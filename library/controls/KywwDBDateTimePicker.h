#pragma once

// The labelled date picker of the registry forms: a date typed or picked from a drop-down
// calendar, empty allowed, bound to a dataset field or used alone. When it writes its date into
// the field and the field's text changes, the field is given the new text through its text path,
// so the form's text handler on the field sees the new date.

#include "DateTime.h"
#include "KyControls.h"
#include "KyDBCtrls.h"

#include <QLineEdit>

class QCalendarWidget;
class QFrame;

class TKywwDBDateTimePicker : public QLineEdit, public TKyLabelled {
    Q_OBJECT
public:
    explicit TKywwDBDateTimePicker(QWidget* parent = nullptr);

    ::DataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(::DataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    TKyFieldDataLink* DataLink() const { return m_link.get(); }

    // The date shown (0: none).
    TDateTime Date() const;
    void setDate(TDateTime date);
    // The text shown (empty without a date).
    QString Text() const { return text(); }
    // Two-digit years are read from this year on, within a hundred years.
    int Epoch() const { return m_epoch; }
    void setEpoch(int epoch) { m_epoch = epoch; }
    bool ReadOnly() const { return isReadOnly(); }
    void setReadOnly(bool readOnly);

    // Drops the calendar down below the picker.
    void DropDown();

    using TKyLabelled::AdjustControls;
    using TKyLabelled::LinkControls;
    using TKyLabelled::setLinkControls;

protected:
    bool colorDisabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void writeField();
    void typed();
    void picked(const QDate& date);
    // Reads the typed text; false (after telling the user) when it is no date.
    bool readText();

    TDateTime m_date;
    int m_epoch = 1950;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QAction* m_button = nullptr;
    // Declared last so that it dies first: no dataset signal reaches a control half destroyed.
    std::unique_ptr<TKyFieldDataLink> m_link;
};

// A typed date ("5/3/24", "050324", "05/03/2024", "5/3": the current year) with two-digit years
// read from `epoch` on; 0 for an empty text; raises EConvertError for a text that is no date.
TDateTime TextToDateEpoch(const QString& text, int epoch);
