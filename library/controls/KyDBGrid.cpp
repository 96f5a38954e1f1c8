/*
 * Turns a dataset into clipboard text and drives a dataset-bound grid that adds check-box columns,
 * row colouring, text search, a command menu and stretched column widths to TDBGrid. The free
 * functions hold the rules that need no grid: copy texts, width sharing, and the reading of
 * boolean entries; the grid's methods gather its columns and options and hand them over. The full
 * copy sorts its columns into kinds once, then writes row after row through one buffer, trying the
 * cheapest way to read a cell first and the field's display text last. Clicks and keys on a
 * check-box column ask CanEditModify before they change the field. Resizes, layout changes and
 * option changes meet in AdjustColWidths, which guards itself against re-entry.
 */
#include "KyDBGrid.h"
#include "KyConnect.h"
#include "KyControlKeys.h"

#include "FindDialog.h"
#include "Formats.h"
#include "FormatsPadded.h"
#include "KyControls.h"
#include "KyMessages.h"
#include "KyStrUtils.h"
#include "KySysUtils.h"
#include "RecordStore.h"
#include "SqlCellRead.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyleOptionButton>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QChar Tab = QLatin1Char('\t');

} // namespace

// ---- Copy texts, widths and boolean entries ----

QString CopyCellText(const DataSet& dataSet, const QString& fieldName)
{
    if (!dataSet.Active())
        return {};
    // A name the dataset has no field for gives an empty text, so the callers can pass column
    // names unchecked.
    Field* f = dataSet.FindField(fieldName);
    return f ? f->DisplayText() : QString();
}

// Gives one line per column, title and display text parted by a tab, with no line break after the
// last: Code 7 and Name Ana give "Code\t7\r\nName\tAna". A column without a field keeps its line,
// with nothing after the tab.
QString CopyRecordText(const DataSet& dataSet, const std::vector<TKyGridCopyColumn>& columns)
{
    if (!dataSet.Active())
        return {};
    QStringList lines;
    for (const TKyGridCopyColumn& c : columns)
        lines << c.Title + Tab + CopyCellText(dataSet, c.FieldName);
    return lines.join(CRLF);
}

namespace {

// How a column's display text goes into the copy. A stored field without a text handler writes a
// whole number, an amount with its picture, a date or a text straight into the copy's buffer, as
// its display text would give it; any other field, or a value of another type, takes the field's
// display text.
struct CopyColumn {
    // Shown is the fallback: the value writers below answer false to it, and the cell goes through
    // ViewText.
    enum Kind { Shown, Integer, Amount, Moment, Text };
    Field* field = nullptr;
    Kind kind = Shown;
    QString format;
    // An amount's picture and a plain date mask read once for the column's many cells; a date
    // mask with names, quoted text or a format of the settings goes cell by cell.
    std::optional<CurrPicture> picture;
    std::optional<PlainDateMask> mask;

    // The picture is filled for the Amount kind alone, so this must not be called for a column of
    // another kind.
    void appendAmount(QString& text, Currency amount) const { picture->append(text, amount, 0); }
    void appendMoment(QString& text, TDateTime moment) const
    {
        if (mask)
            mask->append(text, moment.decode());
        else
            AppendDateTime(text, format, moment);
    }
};

// A null field comes back as a Shown column with no field, so that the column still holds its
// place in the copy; CopyAllText tests the field before it reads a cell.
CopyColumn copyColumnOf(Field* field)
{
    CopyColumn c;
    c.field = field;
    // A field that is not stored, or whose text comes from a handler, may show something other
    // than its stored value, so it stays Shown.
    if (!field || field->FieldKind() != TFieldKind::Data || field->OnGetText)
        return c;
    const TFieldType type = field->DataType();
    const QString& picture = field->DisplayFormat();
    // The direct writers know plain digits for integers and a picture for decimals. An integer
    // with a picture or a decimal without one therefore falls through and stays Shown.
    if (isIntegerType(type) && picture.isEmpty()) {
        c.kind = CopyColumn::Integer;
    } else if (isDecimalType(type) && !picture.isEmpty()) {
        c.kind = CopyColumn::Amount;
        c.picture.emplace(picture);
    } else if (isStringType(type)) {
        c.kind = CopyColumn::Text;
    } else if (type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp
               || type == ftOraTimeStamp) {
        c.kind = CopyColumn::Moment;
        // The field's own picture comes first; without one a date takes the short date format, a
        // time the long time format, and the combined types "c".
        c.format = !picture.isEmpty() ? picture
                   : type == ftDate   ? formatSettings().shortDateFormat
                   : type == ftTime   ? formatSettings().longTimeFormat
                                      : QStringLiteral("c");
        c.mask = PlainDateMask::of(c.format);
    }
    return c;
}

// The copy's text as it grows: separators, whole numbers and short texts gathered on the stack and
// handed over in one append before anything else writes there, so that a row of numbers is one
// append where each cell and its separator were two.
class CopyText {
public:
    // Keeps a reference to the caller's string, which must outlive this object and lacks the
    // characters still gathered here until a flush.
    explicit CopyText(QString& text) : m_text(text) {}
    ~CopyText() { flush(); }
    CopyText(const CopyText&) = delete;
    CopyText& operator=(const CopyText&) = delete;

    void put(char16_t c)
    {
        // Flushing a full buffer first keeps the write index below Size.
        if (m_used == Size)
            flush();
        m_chars[m_used++] = c;
    }
    void put(QStringView s)
    {
        // A text that does not fit the room left pushes out what is waiting, which keeps the
        // order. One longer than the whole buffer then goes straight to the string: 512 characters
        // still pass through the buffer, 513 do not.
        if (s.size() > Size - m_used) {
            flush();
            if (s.size() > Size) {
                m_text.append(s.data(), s.size());
                return;
            }
        }
        std::copy_n(s.utf16(), s.size(), m_chars + m_used);
        m_used += s.size();
    }
    void putInteger(std::int64_t i)
    {
        // The longest 64-bit number, -9223372036854775808, takes 20 characters, so to_chars cannot
        // run out of room here.
        char digits[24];
        const char* const end = std::to_chars(digits, digits + sizeof digits, i).ptr;
        // Room is checked for the whole digits array and not for the digits in hand: with 490
        // places used, 22 are left and even a "7" flushes first. The loop below then needs no
        // check of its own.
        if (Size - m_used < qsizetype(sizeof digits))
            flush();
        for (const char* d = digits; d != end; ++d)
            m_chars[m_used++] = char16_t(*d);
    }
    // The text itself, for a writer that appends to it.
    QString& text()
    {
        // What is waiting must reach the string before the caller appends to it, or the cell would
        // land ahead of its separator. Use the reference at once: after a later put, writing
        // through it would again overtake the buffer.
        flush();
        return m_text;
    }

private:
    static constexpr qsizetype Size = 512;
    void flush()
    {
        // QChar is a 16-bit wrapper of char16_t, so the buffer can be appended as it lies. With
        // nothing waiting this appends nothing.
        m_text.append(reinterpret_cast<const QChar*>(m_chars), m_used);
        m_used = 0;
    }
    QString& m_text;
    qsizetype m_used = 0;
    char16_t m_chars[Size];
};

// Appends a value of the column's kind as its display text would give it (false: of another type).
bool appendCopyValue(CopyText& out, const CopyColumn& c, const Variant& v)
{
    // The type is tested before anything is written, so a false leaves the copy as it was and the
    // caller can still write the cell another way.
    switch (c.kind) {
    case CopyColumn::Integer:
        if (const std::int64_t* i = v.get<std::int64_t>()) {
            out.putInteger(*i);
            return true;
        }
        return false;
    case CopyColumn::Amount:
        if (const Currency* amount = v.get<Currency>()) {
            c.appendAmount(out.text(), *amount);
            return true;
        }
        return false;
    case CopyColumn::Moment:
        if (const TDateTime* moment = v.get<TDateTime>()) {
            c.appendMoment(out.text(), *moment);
            return true;
        }
        return false;
    case CopyColumn::Text:
        if (const QString* s = v.get<QString>()) {
            out.put(*s);
            return true;
        }
        return false;
    case CopyColumn::Shown: break;
    }
    return false;
}

// The same of a fetched cell, read as its field's value would be: a cell its column's type does not
// read as a value of the column's kind (a zero date) goes by the value.
bool appendCopyCell(CopyText& out, QString& scratch, const CopyColumn& c, const SqlCell& cell)
{
    // Each kind reads the cell completely before it writes, so a failed read leaves no
    // half-written cell behind.
    switch (c.kind) {
    case CopyColumn::Integer: {
        std::int64_t i = 0;
        if (!sqlcell::readInt64(cell, i))
            return false;
        out.putInteger(i);
        return true;
    }
    case CopyColumn::Amount: {
        Currency amount;
        if (!sqlcell::readCurrency(cell, amount))
            return false;
        c.appendAmount(out.text(), amount);
        return true;
    }
    case CopyColumn::Moment: {
        TDateTime moment;
        if (!sqlcell::readDateTime(cell, moment))
            return false;
        c.appendMoment(out.text(), moment);
        return true;
    }
    case CopyColumn::Text:
        // Through a text kept for the copy, which an ASCII cell widens into without allocating.
        if (!sqlcell::readString(cell, scratch))
            return false;
        out.put(scratch);
        return true;
    case CopyColumn::Shown: break;
    }
    return false;
}

// The same of a value where an in-memory record keeps it (false: of another type).
bool appendStoredValue(CopyText& out, const CopyColumn& c, const recordstore::StoredValue& v)
{
    // Text is answered with false here even when the record holds one; the caller then fetches it
    // through ViewValue.
    switch (c.kind) {
    case CopyColumn::Integer:
        if (v.type() != Variant::Type::Int)
            return false;
        out.putInteger(v.int64());
        return true;
    case CopyColumn::Amount:
        if (v.type() != Variant::Type::Currency)
            return false;
        c.appendAmount(out.text(), v.currency());
        return true;
    case CopyColumn::Moment:
        if (v.type() != Variant::Type::DateTime)
            return false;
        c.appendMoment(out.text(), v.dateTime());
        return true;
    case CopyColumn::Text:
    case CopyColumn::Shown: break;
    }
    return false;
}

// A cell of the row, read in place where its record keeps it (`kept`, when not null).
void appendCopyCell(CopyText& out, QString& scratch, DataSet& dataSet, int row, const KeptRow* kept,
                    const CopyColumn& c)
{
    // The ways to read a cell run from cheapest to surest, and the first that writes returns. A
    // null value returns as well, which leaves the cell blank instead of showing a text for it.
    if (c.kind != CopyColumn::Shown) {
        // A place of zero or more is an index into the record's values or cells, Null is a blank
        // cell, and ByValue, also used when there is no kept record, sends the cell to the branch
        // below.
        const int place = kept ? kept->place(c.field->index()) : KeptRow::ByValue;
        if (place == KeptRow::Null)
            return;
        if (place >= 0) {
            // The index counts in values when the record has them, else in cells. If the value
            // found there is not of the column's kind, control drops to ViewText at the end,
            // without trying ViewValue.
            if (kept->values) {
                const Variant& v = kept->values[place];
                if (v.isNullOrUnassigned() || appendCopyValue(out, c, v))
                    return;
            } else {
                SqlCell cell;
                kept->cells.cell(std::uint32_t(place), cell);
                // A cell without data is a null and stays blank.
                if (!cell.data || appendCopyCell(out, scratch, c, cell))
                    return;
            }
        } else {
            // An in-memory record keeps its other kinds among its cells too, read without a Variant.
            const int f = c.field->index();
            // The test for kinds and the bound on the field's index come before columns is read;
            // when either fails the cell goes by ViewValue.
            const int col = kept && kept->kinds && f < kept->count ? kept->columns[f] : KeptRow::ByValue;
            if (col >= 0) {
                const recordstore::StoredValue v =
                    recordstore::valueAt(kept->cells.ends, kept->kinds, kept->cells.text, col);
                if (v.isNullOrUnassigned() || appendStoredValue(out, c, v))
                    return;
            }
            const Variant v = dataSet.ViewValue(row, *c.field);
            if (v.isNullOrUnassigned() || appendCopyValue(out, c, v))
                return;
        }
    }
    // Reached by Shown columns and by values whose type did not match the column's kind.
    out.put(dataSet.ViewText(row, *c.field));
}

} // namespace

// The first line holds the titles, and each row is preceded by its line break. The text thus has
// no break at its end, and an open dataset without rows gives the titles alone.
QString CopyAllText(DataSet& dataSet, const std::vector<TKyGridCopyColumn>& columns)
{
    if (!dataSet.Active())
        return {};
    QStringList titles;
    std::vector<CopyColumn> fields;
    for (const TKyGridCopyColumn& c : columns) {
        titles << c.Title;
        // Pushed even when no field is found, so that titles and fields stay the same in number
        // and order.
        fields.push_back(copyColumnOf(dataSet.FindField(c.FieldName)));
    }
    // Each row read where it is: the cursor never moves, so nothing scrolls or repaints meanwhile,
    // and the text grows in one buffer.
    QString text = titles.join(Tab);
    const int rows = dataSet.ViewRowCount();
    // A first guess of 12 characters a cell: 1000 rows of 5 columns reserve 60000 beyond the
    // titles. It is no limit, as the text still grows past it, and the qsizetype factors keep the
    // product from overflowing an int.
    text.reserve(text.size() + qsizetype(rows) * qsizetype(fields.size()) * 12);
    {
        // The block ends the writer's life before the return. Its destructor flushes the last
        // characters, which could otherwise arrive after the text had been moved out to the
        // caller.
        CopyText out(text);
        // The kept row and the scratch text are made once and reused from row to row, which spares
        // their set-up for each cell.
        KeptRow kept;
        QString scratch;
        scratch.reserve(256);
        for (int row = 0; row < rows; ++row) {
            out.put(u'\r');
            out.put(u'\n');
            // A row that ViewKeptRow does not give in place is passed on as null, and its cells
            // are then read through the dataset's view.
            const KeptRow* inPlace = dataSet.ViewKeptRow(row, kept) ? &kept : nullptr;
            for (std::size_t c = 0; c < fields.size(); ++c) {
                // The tab is written for a column without a field too; skipping it would shift the
                // following cells under the wrong titles.
                if (c)
                    out.put(u'\t');
                if (fields[c].field)
                    appendCopyCell(out, scratch, dataSet, row, inPlace, fields[c]);
            }
        }
    }
    return text;
}

// Shares the room left over among the stretch columns in proportion to their widths; a negative
// rest shrinks them. With a client width of 400 and widths 100, 200 and 50, the first two
// stretching, 50 is free: the first gets 50 * 100 / 300, rounded to 17, the second the other 33,
// giving 117, 233 and 50.
std::vector<int> AdjustedColWidths(int clientWidth, const std::vector<int>& widths, const std::vector<bool>& stretch,
                                   bool colLines, bool indicator)
{
    std::vector<int> out = widths;
    int free = clientWidth;
    for (int w : widths)
        free -= w;
    std::vector<std::size_t> stretchable;
    long long total = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // A stretch list shorter than the widths leaves the remaining columns fixed. Fixed columns
        // have already been taken off the free room above.
        if (i < stretch.size() && stretch[i]) {
            stretchable.push_back(i);
            total += widths[i];
        }
    }
    if (stretchable.empty())
        return out;
    // Column lines cost one pixel per column, stretched or not.
    if (colLines)
        free -= int(widths.size());
    if (indicator)
        free -= 12;
    if (free == 0)
        return out;
    int given = 0;
    // The last stretch column is left out here, because it takes the remainder below.
    for (std::size_t k = 0; k + 1 < stretchable.size(); ++k) {
        const std::size_t i = stretchable[k];
        // Halves round to the even neighbour (the default rounding mode).
        const int share =
            total > 0 ? int(std::nearbyint(double(widths[i]) / double(total) * free)) : free / int(stretchable.size());
        out[i] += share;
        given += share;
    }
    // Taking the rest, not a rounded share, makes the additions sum to exactly the free room.
    // Nothing here keeps a width above zero when the room is negative; AdjustColWidths applies the
    // minimum.
    out[stretchable.back()] += free - given;
    return out;
}

// Reads lines of the form name=true text,false text and returns the first whose name matches in
// any letter case. "Ativo=S,N" gives S and N, "Ativo" or "Ativo=" gives True and False, and
// "Ativo=S" gives S with an empty false text. The name returned is spelled as the caller gave it.
std::optional<TKyBooleanField> FindBooleanField(const QStringList& booleanFields, const QString& fieldName)
{
    for (const QString& line : booleanFields) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        if (name.compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (value.isEmpty())
            return TKyBooleanField{fieldName, QStringLiteral("True"), QStringLiteral("False")};
        // The split is at the first comma, so further commas belong to the false text.
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        return TKyBooleanField{fieldName, comma < 0 ? value : value.left(comma),
                               comma < 0 ? QString() : value.mid(comma + 1)};
    }
    return std::nullopt;
}

TGridCheck BooleanCellCheck(const Variant& stored, const QString& shownText, const TKyBooleanField& texts)
{
    if (stored.isNullOrUnassigned())
        return TGridCheck::Null;
    if (stored.type() == Variant::Type::Bool)
        return stored.toBool() ? TGridCheck::On : TGridCheck::Off;
    // The stored text is tried against both entries before the shown one. With the texts Sim and
    // Não, a stored "S" matches neither, and its shown "Sim" then gives On. A value that matches
    // in neither form is drawn as undecided.
    for (const QString& text : {stored.toString().trimmed(), shownText.trimmed()}) {
        if (text.compare(texts.TrueText, Qt::CaseInsensitive) == 0)
            return TGridCheck::On;
        if (text.compare(texts.FalseText, Qt::CaseInsensitive) == 0)
            return TGridCheck::Off;
    }
    return TGridCheck::Null;
}

// ---- TKyDBGrid ----

TKyDBGrid::TKyDBGrid(QWidget* parent) : TDBGrid(parent)
{
    setShowHint(true);
    setHint(QStringLiteral("Pressione SHIFT+F3 para localizar"));
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent could
    // not follow the column under the pointer.
    viewport()->setMouseTracking(true);
}

TKyDBGrid::~TKyDBGrid() = default;

void TKyDBGrid::setAutoColWidths(const QStringList& fieldNames)
{
    m_autoColWidths = fieldNames;
    // The names only matter while dgAutoColWidths is on; otherwise they wait until setExOptions
    // turns it on.
    if (m_exOptions.contains(dgAutoColWidths))
        AdjustColWidths();
}

void TKyDBGrid::setCalculatedColor(const QColor& c)
{
    m_calculatedColor = c;
    viewport()->update();
}

void TKyDBGrid::setReadOnlyColor(const QColor& c)
{
    m_readOnlyColor = c;
    viewport()->update();
}

void TKyDBGrid::setCurrentRowColor(const QColor& c)
{
    m_currentRowColor = c;
    viewport()->update();
}

void TKyDBGrid::setZebraColor(const QColor& c)
{
    m_zebraColor = c;
    viewport()->update();
}

void TKyDBGrid::setExOptions(TKyDBGridOptions options)
{
    m_exOptions = options;
    viewport()->update();
    // Turning the option off leaves the columns at the widths they last got.
    if (m_exOptions.contains(dgAutoColWidths))
        AdjustColWidths();
}

void TKyDBGrid::setBooleanFields(const QStringList& lines)
{
    // The lines are parsed at each look-up, so a repaint is enough to make new ones count.
    m_booleanFields = lines;
    viewport()->update();
}

TColumn* TKyDBGrid::SelectedColumn() const
{
    const int i = SelectedIndex();
    return i < 0 ? nullptr : Columns()[std::size_t(i)];
}

// Gives null for an unknown name, and the setters below then do nothing. When several columns show
// the same field, the first is returned.
TColumn* TKyDBGrid::FindColumn(const QString& fieldName) const
{
    for (TColumn* c : Columns())
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TKyDBGrid::SetButtonStyle(const QString& fieldName, TColumnButtonStyle style)
{
    if (TColumn* c = FindColumn(fieldName))
        c->setButtonStyle(style);
}

void TKyDBGrid::SetPickList(const QString& fieldName, const QStringList& items)
{
    if (TColumn* c = FindColumn(fieldName)) {
        // The column's own list is refilled in place. A list with items also makes a cbsAuto
        // column count as having a button in KeyDown.
        c->PickList().clear();
        c->PickList() << items;
    }
}

void TKyDBGrid::SetColumnCaption(const QString& fieldName, const QString& caption)
{
    if (TColumn* c = FindColumn(fieldName))
        c->setTitleCaption(caption);
}

void TKyDBGrid::SetOption(TDBGridOption option, bool include)
{
    setOptions(Options().with(option, include));
}

// An open dataset may have no current row, as when it is empty, so being open is not enough.
bool TKyDBGrid::hasCurrentRecord() const
{
    ::DataSet* ds = dataSet();
    return ds && ds->Active() && ds->ViewCurrentRow() >= 0;
}

std::optional<TKyBooleanField> TKyDBGrid::booleanField(const TColumn& column) const
{
    // An entry in the list wins over the field's type, so a true boolean field can be given its
    // own texts. No result means that the column is not a check-box column.
    if (auto entry = FindBooleanField(m_booleanFields, column.FieldName()))
        return entry;
    if (const Field* f = column.Field(); f && f->DataType() == ftBoolean)
        return TKyBooleanField{column.FieldName(), QStringLiteral("True"), QStringLiteral("False")};
    return std::nullopt;
}

std::optional<TGridCheck> TKyDBGrid::CellCheck(TColumn& column, int row)
{
    const auto texts = booleanField(column);
    Field* f = column.Field();
    ::DataSet* ds = dataSet();
    // No result means that this is not a check-box cell, which differs from TGridCheck::Null, a
    // check box whose value is undecided.
    if (!texts || !f || !ds || row < 0 || row >= ds->ViewRowCount())
        return std::nullopt;
    // The stored value decides: a flag whose text the field hides (a box shows it) is still read.
    return BooleanCellCheck(ds->ViewValue(row, *f), ds->ViewText(row, *f, false), *texts);
}

// ---- Editing ----

bool TKyDBGrid::CanEditModify()
{
    // The handler can refuse an edit but not grant one, since the base class must agree as well.
    bool canEdit = true;
    if (OnEditQuery)
        OnEditQuery(*this, canEdit);
    return canEdit && TDBGrid::CanEditModify();
}

bool TKyDBGrid::CanEditAcceptKey(const QString& text)
{
    ::DataSet* ds = dataSet();
    // With no current row, a typed key would have to start a new record, so the insert option
    // alone decides.
    if (ds && ds->Active() && ds->ViewCurrentRow() < 0)
        return m_exOptions.contains(dgAllowInsert);
    return TDBGrid::CanEditAcceptKey(text);
}

bool TKyDBGrid::CanEditShow()
{
    // A check-box column is changed by click and Space only.
    if (TColumn* c = SelectedColumn(); c && booleanField(*c))
        return false;
    return TDBGrid::CanEditShow();
}

// Changes the field without asking whether it may; callers go through CanEditModify first.
void TKyDBGrid::toggleBoolean(TColumn& column, const TKyBooleanField& texts)
{
    Field* f = column.Field();
    if (!f)
        return;
    // Whatever is not On gets ticked, so a null or an unmatched value becomes On with the first
    // toggle and Off with the second.
    const bool tick = BooleanCellCheck(f->Value(), f->Text(), texts) != TGridCheck::On;
    const QString& text = tick ? texts.TrueText : texts.FalseText;
    // Tells whether the text is a whole number: "1" can be stored in an integer field as it is,
    // while "S" has to go through setText.
    bool number = false;
    text.toLongLong(&number);
    // The texts are the stored form (1/0, 'S'/'N') or the one the field types ("Sim"/"Não").
    if (f->DataType() == ftBoolean)
        f->setAsBoolean(tick);
    else if (isStringType(f->DataType()) || (number && isIntegerType(f->DataType())))
        f->setAsString(text);
    else
        f->setText(text);
    // Selection columns keep their ticks at once.
    const QString name = f->DisplayName().trimmed();
    // The field's display name is compared here, not its field name. On a match the record is
    // posted right after the toggle; in other columns the change stays in the pending edit.
    for (const char* selection : {"X", "Selecionado", "Selecao"}) {
        if (name.compare(QLatin1String(selection), Qt::CaseInsensitive) == 0) {
            dataSet()->Post();
            break;
        }
    }
}

void TKyDBGrid::CellClick(TColumn& column)
{
    TDBGrid::CellClick(column);
    // CanEditModify is called for check-box columns alone, so a click elsewhere does not run
    // OnEditQuery from here.
    if (auto texts = booleanField(column); texts && CanEditModify())
        toggleBoolean(column, *texts);
}

void TKyDBGrid::KeyDown(QKeyEvent* event)
{
    // The keypad flag is dropped so that a key of the numeric keypad matches the shortcuts like
    // its twin on the main keys.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (TColumn* c = SelectedColumn()) {
        // A button shows either by explicit style or because an automatic column has a pick list;
        // without one the shortcut goes on as an ordinary key.
        const bool hasButton =
            c->ButtonStyle() == cbsEllipsis || (c->ButtonStyle() == cbsAuto && !c->PickList().isEmpty());
        if (QKeyCombination(mods, Qt::Key(event->key())) == m_buttonShortCut && hasButton) {
            EditButtonClick();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_F3 && mods == Qt::ShiftModifier) {
            showFindDialog();
            event->accept();
            return;
        }
        if (auto texts = booleanField(*c)) {
            // Space is accepted even when the edit is refused, so it does not reach the base class
            // from a check-box column.
            if (event->key() == Qt::Key_Space) {
                if (CanEditModify())
                    toggleBoolean(*c, *texts);
                event->accept();
                return;
            }
            // Clears the flag to null rather than to its false text. Delete is used up here even
            // when refused, so in these columns it does not go on to the base class's record
            // delete.
            if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && mods == Qt::NoModifier) {
                if (CanEditModify())
                    if (Field* f = c->Field())
                        f->Clear();
                event->accept();
                return;
            }
        }
    }
    // The platform's keyboard insert and delete, taken away by the options.
    const int key = event->key();
    // Tab, Down and Insert can each start a new record in the base class. They are not swallowed:
    // the base still gets the key, but finds the grid read-only.
    const bool blockInsert =
        !m_exOptions.contains(dgAllowInsert) && (key == Qt::Key_Tab || key == Qt::Key_Down || key == Qt::Key_Insert);
    const bool blockDelete = !m_exOptions.contains(dgAllowDelete) && key == Qt::Key_Delete;
    const bool wasReadOnly = ReadOnly();
    // The guard puts the former state back even when the base class raises, so the grid cannot
    // stay read-only after a failed key.
    const auto restore = qScopeGuard([&] { setReadOnly(wasReadOnly); });
    if (blockInsert || blockDelete)
        setReadOnly(true);
    TDBGrid::KeyDown(event);
}

// ---- Drawing ----

bool TKyDBGrid::viewportEvent(QEvent* event)
{
    // The base class goes first, and its result is what is returned whether or not the widths are
    // adjusted.
    const bool result = TDBGrid::viewportEvent(event);
    if (event->type() == QEvent::Resize && m_exOptions.contains(dgAutoColWidths))
        AdjustColWidths();
    return result;
}

void TKyDBGrid::DrawColumnCell(TGridCell& cell, TColumn& column, TGridDrawState state)
{
    ::DataSet* ds = dataSet();
    Field* f = column.Field();
    // Selected cells skip the colouring and keep the colours they came with.
    if (ds && !ShowSelection(state)) {
        QColor brush;
        // The first rule that applies wins: current row, calculated, read-only, zebra, then the
        // grid's own colour. Zebra takes rows 0, 2, 4 and so on, since (0 + 1) % 2 is 1 and (1 +
        // 1) % 2 is 0.
        if (m_exOptions.contains(dgCurrentRowColor) && cell.row == ds->ViewCurrentRow())
            brush = m_currentRowColor;
        else if (m_exOptions.contains(dgCalculatedColor) && f && f->Calculated())
            brush = m_calculatedColor;
        else if (m_exOptions.contains(dgReadOnlyColor) && f && f->ReadOnly())
            brush = m_readOnlyColor;
        else if (m_exOptions.contains(dgZebraColor) && (cell.row + 1) % 2 == 1)
            brush = m_zebraColor;
        else
            brush = Color();
        QColor font = cell.fontColor;
        QFont typeface = cell.font;
        if (f && (OnGetColor || OnGetFont)) {
            // Marks the row being drawn while the handlers run, as it need not be the dataset's
            // current one, and takes the mark back even if a handler raises. The handlers start
            // from the colours chosen above and may replace them.
            const QScopedValueRollback drawn(m_drawnRow, cell.row);
            if (OnGetColor)
                OnGetColor(*this, *f, brush, font);
            if (OnGetFont)
                OnGetFont(*this, *f, typeface);
        }
        // Only a cell whose look differs from the one it came with is drawn here, which spares the
        // others a drawing.
        if (brush != cell.brushColor || font != cell.fontColor || typeface != cell.font) {
            cell.brushColor = brush;
            cell.fontColor = font;
            cell.font = typeface;
            if (DefaultDrawing())
                DefaultDrawColumnCell(cell, column, state);
        }
    }
    TDBGrid::DrawColumnCell(cell, column, state);
}

// ---- Search ----

void TKyDBGrid::showFindDialog()
{
    ::DataSet* ds = dataSet();
    TColumn* c = SelectedColumn();
    if (Options().contains(dgRowSelect) || !ds || !ds->Active() || !c)
        return;
    if (!FFindDialog) {
        FFindDialog = new TFindDialog(this);
        // The search starts downwards. Letter case and whole words are not offered, because
        // findNext ignores case and looks for the text anywhere in the value.
        FFindDialog->setOptions({frDown, frHideMatchCase, frHideWholeWord});
        FFindDialog->OnFind = [this](TFindDialog&) { findNext(); };
    }
    Field* f = c->Field();
    // Set at each opening, as the dialog is reused and the selected column may have changed.
    FFindDialog->setWindowTitle(QStringLiteral("Localizar :: ") + (f ? f->DisplayName() : c->FieldName()));
    FFindDialog->adjustSize();
    const QRect area = WorkAreaRect();
    const QSize size = FFindDialog->frameGeometry().size();
    // Puts the dialog in the bottom right corner of the work area: a 400 by 150 frame in a 1920 by
    // 1040 area at the origin goes to 1520, 890. The size is read after adjustSize because the
    // title is already set.
    FFindDialog->move(area.x() + area.width() - size.width(), area.y() + area.height() - size.height());
    FFindDialog->Execute();
}

void TKyDBGrid::findNext()
{
    if (!FFindDialog || FFindDialog->FindText().isEmpty())
        return;
    ::DataSet* ds = dataSet();
    TColumn* c = SelectedColumn();
    if (!ds || !ds->Active() || !c)
        return;
    // The same treatment is given to each value below, so both sides are compared in one form:
    // "ana" finds "Mariana".
    const QString needle = RemoveAccents(FFindDialog->FindText()).toUpper();
    Field& field = ds->FieldByName(c->FieldName());
    const bool down = FFindDialog->Options().contains(frDown);
    const TBookmark mark = ds->GetBookmark();
    bool found = false;
    {
        // The scroll handlers run once, for the record found, not for each record passed over.
        DisabledControls quiet(*ds);
        // The rollbacks are destroyed before the control guard, in reverse order of declaration,
        // so the handlers are back in place by the time the controls are enabled again.
        const QScopedValueRollback noBeforeScroll(ds->BeforeScroll, {});
        const QScopedValueRollback noAfterScroll(ds->AfterScroll, {});
        auto step = [&] { down ? ds->Next() : ds->Prior(); };
        // Steps off the current record before testing, so that a repeated search moves on instead
        // of finding the same record. The search ends at the end or beginning of the data and does
        // not wrap round.
        step();
        while (!(down ? ds->Eof() : ds->Bof())) {
            if (RemoveAccents(field.DisplayText()).toUpper().contains(needle)) {
                found = true;
                break;
            }
            step();
        }
        if (!found) {
            // Returns to the starting record if its bookmark still holds; the scroll handlers are
            // not run for an unsuccessful search.
            if (ds->BookmarkValid(mark))
                ds->GotoBookmark(mark);
            InfoMsg(QStringLiteral("Texto não encontrado."));
        }
    }
    // Stands outside the block because the handlers are empty inside it. Both run with the cursor
    // already on the record found.
    if (found) {
        if (ds->BeforeScroll)
            ds->BeforeScroll(*ds);
        if (ds->AfterScroll)
            ds->AfterScroll(*ds);
    }
}

// ---- Context menu, copies, count ----

std::vector<TKyGridCopyColumn> TKyDBGrid::copyColumns() const
{
    // Takes the visible columns in grid order, less those named in m_camposForaDasCopias; the
    // record and full copies share this list.
    std::vector<TKyGridCopyColumn> out;
    for (TColumn* c : Columns())
        if (c->Visible() && !m_camposForaDasCopias.contains(c->FieldName()))
            out.push_back({c->TitleCaption(), c->FieldName()});
    return out;
}

void TKyDBGrid::CopyCell()
{
    TColumn* c = SelectedColumn();
    ::DataSet* ds = dataSet();
    if (c && ds)
        QGuiApplication::clipboard()->setText(CopyCellText(*ds, c->FieldName()));
}

void TKyDBGrid::CopyRecord()
{
    ::DataSet* ds = dataSet();
    if (ds && ds->Active())
        QGuiApplication::clipboard()->setText(CopyRecordText(*ds, copyColumns()));
}

void TKyDBGrid::CopyAll()
{
    ::DataSet* ds = dataSet();
    if (ds && ds->Active())
        QGuiApplication::clipboard()->setText(CopyAllText(*ds, copyColumns()));
}

void TKyDBGrid::FetchAll()
{
    ::DataSet* ds = dataSet();
    if (!ds || !ds->Active())
        return;
    // Last makes the dataset read through to its end, and the guard brings the cursor back when it
    // goes out of scope.
    DisabledControls quiet(*ds, DisabledControls::RestoreCursor);
    ds->Last();
}

void TKyDBGrid::countRecords()
{
    ::DataSet* ds = dataSet();
    if (!ds || !ds->Active())
        return;
    // Fetching first lets the count include records that had not been read yet.
    FetchAll();
    InfoMsg(Format(QStringLiteral("%d registro(s)"), {Variant(ds->RecordCount())}));
}

QList<QAction*> TKyDBGrid::CommandActions()
{
    // The four actions are made together on the first call and owned by the grid, so testing one
    // is enough and later calls return the same objects.
    if (!FCopyCellMenuItem) {
        auto make = [this](const char* caption, void (TKyDBGrid::*run)()) {
            auto* a = new QAction(QString::fromUtf8(caption), this);
            KyConnect(a, &QAction::triggered, this, run);
            return a;
        };
        FCopyCellMenuItem = make("Copiar a célula selecionada", &TKyDBGrid::CopyCell);
        FCopyRecordMenuItem = make("Copiar o registro corrente", &TKyDBGrid::CopyRecord);
        FCopyAllMenuItem = make("Copiar todos os registros", &TKyDBGrid::CopyAll);
        FRecordCountMenuItem = make("Contar registros", &TKyDBGrid::countRecords);
    }
    return {FCopyCellMenuItem.data(), FCopyRecordMenuItem.data(), FCopyAllMenuItem.data(), FRecordCountMenuItem.data()};
}

QMenu* TKyDBGrid::PrepareContextMenu()
{
    // Called for its effect: the actions must exist before they are enabled below.
    CommandActions();
    const bool current = hasCurrentRecord();
    const ::DataSet* ds = dataSet();
    // With m_commandsWhenOpen an open dataset is enough for these commands, even an empty one;
    // otherwise a current record is needed. Copying a cell needs a current record either way, and
    // a selection by cell rather than by row.
    const bool open = m_commandsWhenOpen ? ds && ds->Active() : current;
    FCopyCellMenuItem->setEnabled(current && !Options().contains(dgRowSelect));
    FCopyRecordMenuItem->setEnabled(open);
    FCopyAllMenuItem->setEnabled(open);
    FRecordCountMenuItem->setEnabled(open);

    QMenu* menu = PopupMenu();
    if (!menu) {
        if (!FDefaultMenu)
            FDefaultMenu = new QMenu(this);
        menu = FDefaultMenu;
    }
    bool first = true;
    for (QAction* item :
         {FCopyCellMenuItem.data(), FCopyRecordMenuItem.data(), FCopyAllMenuItem.data(), FRecordCountMenuItem.data()}) {
        const QList<QAction*> actions = menu->actions();
        // Compared by caption, so preparing the same menu again adds nothing twice, and an item of
        // the form's own menu with the same caption stands in for the grid's.
        const bool present =
            std::any_of(actions.begin(), actions.end(), [item](QAction* a) { return a->text() == item->text(); });
        if (present)
            continue;
        // One separator sets the grid's commands apart, and only where the menu has items and does
        // not already end in one.
        if (first && !actions.isEmpty() && !actions.last()->isSeparator())
            menu->addSeparator();
        first = false;
        menu->addAction(item);
    }
    return menu;
}

void TKyDBGrid::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = PrepareContextMenu();
    menu->exec(event->globalPos());
    event->accept();
}

// ---- Wheel, hints, layout ----

void TKyDBGrid::wheelEvent(QWheelEvent* event)
{
    ::DataSet* ds = dataSet();
    if (ds && ds->Active()) {
        // Only the direction counts: one wheel event moves the cursor by one record, however large
        // its delta.
        const int dy = event->angleDelta().y();
        KyGuarded([&] {
            if (dy < 0)
                ds->Next();
            else if (dy > 0)
                ds->Prior();
        });
    }
    // Accepted even without an open dataset, so the wheel does not go on to scroll a parent
    // widget.
    event->accept();
}

void TKyDBGrid::mouseMoveEvent(QMouseEvent* event)
{
    TDBGrid::mouseMoveEvent(event);
    if (!OnHint)
        return;
    // Grid columns count from the indicator: data column n is grid column n + 1.
    const int at = columnAt(event->position().toPoint().x());
    // Data column 0 becomes 1, and a position over no column stays -1, which gives an empty field
    // name below.
    const int c = at < 0 ? -1 : at + 1;
    const QString fieldName = c > 0 && c <= ColumnCount() ? Columns()[std::size_t(c - 1)]->FieldName() : QString();
    // Runs at each move and before the tooltip is shown, so the handler can set the hint for the
    // column under the pointer.
    KyGuarded([&] { OnHint(*this, fieldName); });
    // The tooltip is renewed on a change of column only, not with each move inside one.
    if (c != FMouseColumn) {
        FMouseColumn = c;
        if (ShowHint() && !Hint().isEmpty())
            QToolTip::showText(QCursor::pos(), Hint(), viewport());
        else
            QToolTip::hideText();
    }
}

void TKyDBGrid::LayoutChanged()
{
    // The handler runs before the adjustment, so widths that it sets are counted in the sharing.
    TDBGrid::LayoutChanged();
    if (OnLayoutChanged)
        KyGuarded([&] { OnLayoutChanged(*this); });
    if (m_exOptions.contains(dgAutoColWidths))
        AdjustColWidths();
}

void TKyDBGrid::AdjustColWidths()
{
    // Setting a width can change the layout and lead back here through LayoutChanged; the flag
    // stops that second round.
    if (FAdjustingColWidths)
        return;
    QScopedValueRollback guard(FAdjustingColWidths, true);
    // The three lists run in parallel over the visible columns, so one index serves them all.
    std::vector<TColumn*> shown;
    std::vector<int> widths;
    std::vector<bool> stretch;
    for (TColumn* c : Columns()) {
        if (!c->Visible())
            continue;
        shown.push_back(c);
        widths.push_back(c->Width());
        // An empty name list means that every visible column stretches.
        bool listed = m_autoColWidths.isEmpty();
        for (const QString& name : m_autoColWidths)
            listed = listed || name.compare(c->FieldName(), Qt::CaseInsensitive) == 0;
        stretch.push_back(listed);
    }
    // The indicator lies outside the view's client area, so it is added back; column lines lie
    // inside the cells here and take no width of their own.
    const bool indicator = Options().contains(dgIndicator);
    // With a viewport of 588 and a header of 12 the client width is 600, and AdjustedColWidths
    // takes 12 off again for the indicator.
    const int client = viewport()->width() + (indicator ? verticalHeader()->width() : 0);
    const std::vector<int> adjusted = AdjustedColWidths(client, widths, stretch, false, indicator);
    // Unchanged columns are left alone. The minimum section size keeps a shrinking column visible,
    // so columns that do not fit may together stay wider than the view.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (adjusted[i] != widths[i])
            shown[i]->setWidth(std::max(adjusted[i], horizontalHeader()->minimumSectionSize()));
}
