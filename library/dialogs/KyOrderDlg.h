#pragma once

// The custom sort order of the registry forms: up to three columns, returned as the ORDER BY list.

#include "KyInputDlgForm.h"

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

class TKyOrderDlg : public QObject {
public:
    explicit TKyOrderDlg(QObject* owner = nullptr);
    ~TKyOrderDlg() override;

    // The captions the choosers list.
    QStringList Items() const { return FItems; }
    void setItems(const QStringList& items) { FItems = items; }
    // The SQL expression of each caption, parallel to Items; an empty entry stands for the caption.
    QStringList Fields() const { return FFields; }
    void setFields(const QStringList& fields) { FFields = fields; }
    // The chosen order items (expressions, or captions where the expression is empty).
    QStringList Order() const { return FOrder; }
    void setOrder(const QStringList& order) { FOrder = order; }
    QChar Separator() const { return FSeparator; }
    void setSeparator(QChar sep) { FSeparator = sep; }
    // Order joined with Separator, no blanks added. Writing it makes Order the text's pieces
    // between separators, trimmed (empty pieces are left out).
    QString OrderAsString() const;
    void setOrderAsString(const QString& order);

    // Shows the three choosers with Order pre-selected; True on OK, Order then holds the new order.
    // Without Items raises "A propriedade Items está vazia".
    bool Execute();

    // Each item is a caption, "=" and its expression, or a caption alone. On OK, Order becomes the
    // chosen order joined with Sep; True on OK.
    static bool ClassExecute(const QStringList& Items, QString& Order, QChar Sep = QLatin1Char(','));

    // The window and its parts, only while Execute runs.
    KyInputDlgForm* Form() const;
    // The chooser of rank 0, 1 or 2; its item 0 is the empty item, item p + 1 is Items[p].
    QComboBox* Chooser(int rank) const;
    QLabel* ChooserLabel(int rank) const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

private:
    class Window;

    QStringList FItems;
    QStringList FFields;
    QStringList FOrder;
    QChar FSeparator;

    // The window of the Execute that runs, if one does.
    Window* FWindow = nullptr;
};
