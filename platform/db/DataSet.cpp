#include "DataSet.h"

#include <algorithm>
#include <exception>

#include "Exception.h"
#include "Formats.h"
#include "ResourceStrings.h"

namespace {

const QString MsgNotActive = QStringLiteral("Operação não permitida em um conjunto de dados fechado");
const QString MsgNotEditing = QStringLiteral("O conjunto de dados não está em modo de edição ou inserção");
const QString MsgReadOnly = QStringLiteral("Não é possível modificar um conjunto de dados somente leitura");
const QString MsgEmpty = QStringLiteral("Não é possível executar esta operação em um conjunto de dados vazio");

void fire(const DataSetNotifyEvent& ev, DataSet& ds)
{
    if (ev)
        ev(ds);
}

} // namespace

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet() = default;

Field* DataSet::FindField(const QString& name) const
{
    for (const auto& f : m_fields) {
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field& DataSet::FieldByName(const QString& name) const
{
    if (Field* f = FindField(name))
        return *f;
    QString owner = objectName();
    throw EDatabaseError(owner.isEmpty() ? Format(QStringLiteral("Campo '%s' não encontrado"), {name})
                                         : Format(QStringLiteral("%s: Campo '%s' não encontrado"), {owner, name}));
}

QStringList DataSet::FieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f->FieldName();
    return names;
}

Field& DataSet::addField(std::unique_ptr<Field> field)
{
    field->m_index = int(m_fields.size());
    m_fields.push_back(std::move(field));
    m_calcValues.resize(m_fields.size());
    return *m_fields.back();
}

Field& DataSet::addField(const QString& name, TFieldType type, int size)
{
    return addField(std::make_unique<Field>(this, name, type, size));
}

void DataSet::clearFields()
{
    m_fields.clear();
    m_calcValues.clear();
}

void DataSet::checkActive() const
{
    if (!Active())
        throw EDatabaseError(MsgNotActive);
}

void DataSet::setState(TDataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    if (!ControlsDisabled())
        emit stateChanged();
    else
        m_pendingNotify = true;
}

void DataSet::notifyRecord(Field* field)
{
    if (ControlsDisabled()) {
        m_pendingNotify = true;
        return;
    }
    emit recordChanged(field);
}

void DataSet::notifyDataSetChanged()
{
    if (ControlsDisabled()) {
        m_pendingNotify = true;
        return;
    }
    emit dataSetChanged();
    emit recordChanged(nullptr);
}

void DataSet::DisableControls()
{
    ++m_disableCount;
}

void DataSet::EnableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        emit stateChanged();
        emit dataSetChanged();
        emit recordChanged(nullptr);
    }
}

void DataSet::DoBeforeOpen() { fire(BeforeOpen, *this); }
void DataSet::DoAfterOpen() { fire(AfterOpen, *this); }
void DataSet::DoBeforeClose() { fire(BeforeClose, *this); }
void DataSet::DoAfterClose() { fire(AfterClose, *this); }
void DataSet::DoBeforeInsert() { fire(BeforeInsert, *this); }
void DataSet::DoNewRecord() { fire(OnNewRecord, *this); }
void DataSet::DoBeforeEdit() { fire(BeforeEdit, *this); }
void DataSet::DoAfterEdit() { fire(AfterEdit, *this); }
void DataSet::DoBeforePost() { fire(BeforePost, *this); }
void DataSet::DoAfterPost() { fire(AfterPost, *this); }
void DataSet::DoBeforeDelete() { fire(BeforeDelete, *this); }
void DataSet::DoAfterDelete() { fire(AfterDelete, *this); }
void DataSet::DoBeforeCancel() { fire(BeforeCancel, *this); }
void DataSet::DoAfterCancel() { fire(AfterCancel, *this); }

void DataSet::AdjustValue(const Field&, Variant&) const {}

void DataSet::GotoBookmark(TBookmark bookmark)
{
    if (!BookmarkValid(bookmark))
        throw EDatabaseError(QStringLiteral("Marcador de registro inválido"));
    setRecNo(int(bookmark));
}

int DataSet::ViewRowCount() const
{
    return RecordCount() + (m_state == TDataSetState::dsInsert ? 1 : 0);
}

int DataSet::ViewCurrentRow() const
{
    if (m_state == TDataSetState::dsInsert)
        return m_insertAt;
    return m_current;
}

Variant DataSet::ViewValue(int row, const Field& field)
{
    if (!Active() || row < 0)
        return Variant::null();
    int record = row;
    if (m_state == TDataSetState::dsInsert) {
        if (row == m_insertAt)
            return fieldValue(field);
        if (row > m_insertAt)
            --record;
    } else if (m_state == TDataSetState::dsEdit && row == m_current) {
        return fieldValue(field);
    }
    if (record >= InternalRecordCount())
        return Variant::null();
    if (!field.Calculated())
        return InternalGetValue(record, field.index());
    if (record == m_current)
        return fieldValue(field);
    // Calculated fields of another record: compute them there, without scrolling events.
    const int current = m_current;
    std::vector<Variant> saved = m_calcValues;
    m_current = record;
    Variant v;
    try {
        calculateFields();
        v = m_calcValues[std::size_t(field.index())];
    } catch (...) {
        m_current = current;
        m_calcValues = std::move(saved);
        throw;
    }
    m_current = current;
    m_calcValues = std::move(saved);
    return v;
}

QString DataSet::ViewText(int row, Field& field, bool display)
{
    if (row == ViewCurrentRow() || !Active())
        return display ? field.DisplayText() : field.Text();
    // The field's text routines read the current record: point them at `row` for the call.
    const int current = m_current;
    const int record = (m_state == TDataSetState::dsInsert && row > m_insertAt) ? row - 1 : row;
    if (IsEditing() || record >= InternalRecordCount())
        return fieldValueText(ViewValue(row, field), field.DataType());
    std::vector<Variant> saved = m_calcValues;
    m_current = record;
    QString text;
    try {
        calculateFields();
        text = display ? field.DisplayText() : field.Text();
    } catch (...) {
        m_current = current;
        m_calcValues = std::move(saved);
        throw;
    }
    m_current = current;
    m_calcValues = std::move(saved);
    return text;
}

void DataSet::Open()
{
    if (Active())
        return;
    DoBeforeOpen();
    try {
        InternalOpen();
    } catch (...) {
        try {
            InternalClose();
        } catch (...) {
        }
        if (m_autoFields)
            clearFields();
        m_autoFields = false;
        throw;
    }
    m_calcValues.assign(m_fields.size(), Variant::null());
    m_current = InternalRecordCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_current < 0;
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    calculateFields();
    DoAfterOpen();
    notifyDataSetChanged();
}

void DataSet::Close()
{
    if (!Active())
        return;
    DoBeforeClose();
    m_buffer.clear();
    m_oldBuffer.clear();
    InternalClose();
    if (m_autoFields)
        clearFields();
    m_autoFields = false;
    m_current = -1;
    m_bof = m_eof = true;
    setState(TDataSetState::dsInactive);
    DoAfterClose();
    notifyDataSetChanged();
}

int DataSet::RecordCount() const
{
    return Active() ? InternalRecordCount() : 0;
}

int DataSet::RecNo() const
{
    if (!Active() || m_current < 0)
        return 0;
    return m_current + 1;
}

void DataSet::setCurrentRecord(int record)
{
    m_current = record;
}

void DataSet::resetCursor(int record)
{
    const int n = InternalRecordCount();
    m_current = n == 0 ? -1 : std::clamp(record, 0, n - 1);
    m_bof = m_current <= 0;
    m_eof = n == 0;
    calculateFields();
    notifyDataSetChanged();
}

void DataSet::doScroll(int target)
{
    fire(BeforeScroll, *this);
    m_current = target;
    calculateFields();
    fire(AfterScroll, *this);
    notifyRecord(nullptr);
}

void DataSet::First()
{
    checkActive();
    CheckBrowseMode();
    const int n = InternalRecordCount();
    doScroll(n > 0 ? 0 : -1);
    m_bof = true;
    m_eof = n == 0;
}

void DataSet::Last()
{
    checkActive();
    CheckBrowseMode();
    const int n = InternalRecordCount();
    doScroll(n - 1);
    m_eof = true;
    m_bof = n == 0;
}

void DataSet::Next()
{
    checkActive();
    CheckBrowseMode();
    if (m_current + 1 < InternalRecordCount()) {
        doScroll(m_current + 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void DataSet::Prior()
{
    checkActive();
    CheckBrowseMode();
    if (m_current > 0) {
        doScroll(m_current - 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

int DataSet::MoveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !Eof()) {
        const int before = m_current;
        Next();
        if (m_current == before)
            break;
        ++moved;
        --distance;
    }
    while (distance < 0 && !Bof()) {
        const int before = m_current;
        Prior();
        if (m_current == before)
            break;
        --moved;
        ++distance;
    }
    return moved;
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    CheckBrowseMode();
    const int n = InternalRecordCount();
    if (recNo < 1 || recNo > n)
        return;
    doScroll(recNo - 1);
    m_bof = m_eof = false;
}

std::vector<Field*> DataSet::fieldList(const QString& names) const
{
    std::vector<Field*> out;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.push_back(&FieldByName(n.trimmed()));
    return out;
}

bool DataSet::matches(const std::vector<Field*>& fields, const std::vector<Variant>& values, int record,
                      LocateOptions options) const
{
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const Field* f = fields[k];
        const Variant have = f->Calculated() ? Variant::null() : InternalGetValue(record, f->index());
        const Variant& want = k < values.size() ? values[k] : Variant::null();
        if (want.isNullOrUnassigned() || have.isNullOrUnassigned()) {
            if (want.isNullOrUnassigned() != have.isNullOrUnassigned())
                return false;
            continue;
        }
        if (isStringType(f->DataType()) || have.type() == Variant::Type::String) {
            const QString a = have.toString();
            const QString b = want.toString();
            const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (options.partialKey ? !a.startsWith(b, cs) : a.compare(b, cs) != 0)
                return false;
            continue;
        }
        Variant w;
        try {
            w = coerceToFieldType(want, f->DataType());
        } catch (const EConvertError&) {
            return false;
        }
        if (!have.sameValue(w))
            return false;
    }
    return true;
}

bool DataSet::Locate(const QString& keyFields, const std::vector<Variant>& values, LocateOptions options)
{
    checkActive();
    CheckBrowseMode();
    const auto fields = fieldList(keyFields);
    const int n = InternalRecordCount();
    for (int r = 0; r < n; ++r) {
        if (matches(fields, values, r, options)) {
            doScroll(r);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

Variant DataSet::Lookup(const QString& keyFields, const std::vector<Variant>& values, const QString& resultField)
{
    checkActive();
    const auto fields = fieldList(keyFields);
    const Field& result = FieldByName(resultField);
    const int n = InternalRecordCount();
    for (int r = 0; r < n; ++r) {
        if (matches(fields, values, r, {}))
            return InternalGetValue(r, result.index());
    }
    return Variant::null();
}

void DataSet::InternalInitRecord(std::vector<Variant>& values)
{
    values.assign(m_fields.size(), Variant::null());
}

void DataSet::beginEdit(bool inserting, bool append)
{
    if (!CanModify())
        throw EDatabaseError(MsgReadOnly);
    if (inserting) {
        DoBeforeInsert();
        InternalInitRecord(m_buffer);
        m_oldBuffer.assign(m_fields.size(), Variant::null());
        m_appending = append;
        m_insertAt = append ? InternalRecordCount() : std::max(m_current, 0);
        m_modified = false;
        setState(TDataSetState::dsInsert);
        m_calcValues.assign(m_fields.size(), Variant::null());
        DoNewRecord();
        // Defaults are not the user's change: an untouched new record is still cancelled.
        m_modified = false;
        calculateFields();
        fire(AfterInsert, *this);
    } else {
        DoBeforeEdit();
        m_buffer.resize(m_fields.size());
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            m_buffer[i] = m_fields[i]->Calculated() ? Variant::null() : InternalGetValue(m_current, int(i));
        m_oldBuffer = m_buffer;
        m_modified = false;
        setState(TDataSetState::dsEdit);
        DoAfterEdit();
    }
    notifyRecord(nullptr);
}

void DataSet::Edit()
{
    checkActive();
    if (IsEditing())
        return;
    if (InternalRecordCount() == 0) {
        Insert();
        return;
    }
    beginEdit(false, false);
}

void DataSet::Append()
{
    checkActive();
    CheckBrowseMode();
    beginEdit(true, true);
}

void DataSet::Insert()
{
    checkActive();
    CheckBrowseMode();
    beginEdit(true, false);
}

void DataSet::Post()
{
    checkActive();
    if (!IsEditing())
        return;
    emit updateRecord();
    DoBeforePost();
    const bool inserting = m_state == TDataSetState::dsInsert;
    for (const auto& f : m_fields) {
        if (f->Required() && !f->Calculated() && m_buffer[std::size_t(f->index())].isNullOrUnassigned()
            && !(inserting && f->AutoGenerateValue()))
            throw EDatabaseError(Format(resText(ResText::FieldRequired), {f->DisplayName()}));
    }
    const int record = inserting ? m_insertAt : m_current;
    m_current = InternalPost(inserting, record, m_buffer);
    m_buffer.clear();
    m_oldBuffer.clear();
    m_modified = false;
    m_bof = m_eof = false;
    setState(TDataSetState::dsBrowse);
    calculateFields();
    DoAfterPost();
    if (inserting)
        notifyDataSetChanged();
    else
        notifyRecord(nullptr);
}

void DataSet::Cancel()
{
    if (!IsEditing())
        return;
    DoBeforeCancel();
    const bool wasInsert = m_state == TDataSetState::dsInsert;
    m_buffer.clear();
    m_oldBuffer.clear();
    m_modified = false;
    setState(TDataSetState::dsBrowse);
    if (wasInsert && m_current >= InternalRecordCount())
        m_current = InternalRecordCount() - 1;
    calculateFields();
    DoAfterCancel();
    notifyRecord(nullptr);
}

void DataSet::Delete()
{
    checkActive();
    if (m_state == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (InternalRecordCount() == 0)
        throw EDatabaseError(MsgEmpty);
    if (!CanModify())
        throw EDatabaseError(MsgReadOnly);
    if (m_state == TDataSetState::dsEdit) {
        m_buffer.clear();
        m_oldBuffer.clear();
        m_modified = false;
        setState(TDataSetState::dsBrowse);
    }
    DoBeforeDelete();
    fire(BeforeScroll, *this);
    InternalDelete(m_current);
    const int n = InternalRecordCount();
    if (m_current >= n)
        m_current = n - 1;
    m_eof = m_bof = n == 0;
    calculateFields();
    DoAfterDelete();
    fire(AfterScroll, *this);
    notifyDataSetChanged();
}

void DataSet::CheckBrowseMode()
{
    checkActive();
    if (!IsEditing())
        return;
    emit updateRecord();
    if (m_modified)
        Post();
    else
        Cancel();
}

void DataSet::calculateFields()
{
    bool any = false;
    for (const auto& f : m_fields) {
        if (f->Calculated()) {
            any = true;
            m_calcValues[std::size_t(f->index())] = Variant::null();
        }
    }
    if (!any || !OnCalcFields || m_current < 0)
        return;
    m_calculating = true;
    try {
        OnCalcFields(*this);
    } catch (...) {
        m_calculating = false;
        throw;
    }
    m_calculating = false;
}

Variant DataSet::fieldValue(const Field& f) const
{
    if (!Active())
        return Variant::null();
    const std::size_t i = std::size_t(f.index());
    if (f.Calculated())
        return i < m_calcValues.size() ? m_calcValues[i] : Variant::null();
    if (IsEditing())
        return m_buffer[i];
    if (m_current < 0)
        return Variant::null();
    return InternalGetValue(m_current, f.index());
}

Variant DataSet::fieldOldValue(const Field& f) const
{
    if (!Active() || f.Calculated())
        return Variant::null();
    if (IsEditing())
        return m_oldBuffer[std::size_t(f.index())];
    if (m_current < 0)
        return Variant::null();
    return InternalGetValue(m_current, f.index());
}

void DataSet::checkEditing(const Field& f) const
{
    if (!IsEditing())
        throw EDatabaseError(Format(QStringLiteral("%s: %s"), {f.FieldName(), MsgNotEditing}));
}

void DataSet::setFieldValue(Field& f, const Variant& v)
{
    checkActive();
    const std::size_t i = std::size_t(f.index());
    Variant value = coerceToFieldType(v, f.DataType());
    if (f.Calculated()) {
        if (!m_calculating && !IsEditing())
            throw EDatabaseError(Format(QStringLiteral("%s: %s"), {f.FieldName(), MsgNotEditing}));
        m_calcValues[i] = value;
        return;
    }
    checkEditing(f);
    AdjustValue(f, value);
    if (m_internalWrite) {
        m_buffer[i] = value;
        m_modified = true;
        return;
    }
    if (f.ReadOnly())
        throw EDatabaseError(Format(resText(ResText::FieldReadOnly), {f.DisplayName()}));
    f.checkRange(value);
    Variant previous = m_buffer[i];
    m_buffer[i] = value;
    if (f.OnValidate) {
        try {
            f.OnValidate(f);
        } catch (...) {
            m_buffer[i] = previous;
            throw;
        }
    }
    m_modified = true;
    if (f.OnChange)
        f.OnChange(f);
    calculateFields();
    notifyRecord(&f);
}

DisabledControls::DisabledControls(DataSet& dataSet, Position position)
    : m_dataSet(&dataSet), m_uncaught(std::uncaught_exceptions())
{
    dataSet.DisableControls();
    if (position == RestoreCursor && dataSet.Active()) {
        m_bookmark = dataSet.GetBookmark();
        m_restore = true;
    }
}

DisabledControls::~DisabledControls() noexcept(false)
{
    if (!m_dataSet)
        return;
    const bool unwinding = std::uncaught_exceptions() > m_uncaught;
    try {
        if (m_restore && m_dataSet->Active() && m_dataSet->BookmarkValid(m_bookmark))
            m_dataSet->GotoBookmark(m_bookmark);
    } catch (...) {
        m_dataSet->EnableControls();
        if (!unwinding)
            throw;
        return;
    }
    try {
        m_dataSet->EnableControls();
    } catch (...) {
        if (!unwinding)
            throw;
    }
}
