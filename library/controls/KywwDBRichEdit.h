#pragma once

// The data-aware rich-text edit: a text with character formats kept in a memo field. The field
// holds the document as an HTML text; any other text of the field shows as plain text, or through
// LerTexto when the field holds another format (the edit then only shows it: nothing is written
// back to the field).

#include "KyDBCtrls.h"

#include <QTextEdit>

#include <functional>

class TKywwDBRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TKywwDBRichEdit(QWidget* parent = nullptr);

    ::DataSource* DataSource() const { return m_link->DataSource(); }
    void setDataSource(::DataSource* source) { m_link->setDataSource(source); }
    QString DataField() const { return m_link->FieldName(); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    TKyFieldDataLink* DataLink() const { return m_link.get(); }
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void setReadOnly(bool readOnly);

    // Reads the field's text into the document, in place of HTML or plain text; without
    // EscreverTexto the text is then only shown.
    std::function<void(QTextDocument& Documento, const QString& Texto)> LerTexto;
    // Writes the edited document back into the field in the format LerTexto reads.
    std::function<QString(const QTextDocument& Documento)> EscreverTexto;

    // Puts the field's dataset in edit, as typing does, for a change a command makes (a format, an
    // insertion); false, with a beep, when it cannot.
    bool startEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void dataChange();

    bool m_showing = false;
    QString m_shown; // the field text last shown or written
    // Declared last so that it dies first: no dataset signal reaches a control half destroyed.
    std::unique_ptr<TKyFieldDataLink> m_link;
};
