/*
 * Lends KeyFields the value "Id" for as long as a result is open, through two helpers shared by
 * both query classes. The flag in each query records that the value was put there automatically,
 * so closing withdraws nothing else.
 */
#include "KyZQuery.h"

namespace {

const QString KeyFields = QStringLiteral("KeyFields");
const QString Id = QStringLiteral("Id");

// After open: "Id" becomes the key when the result has it and no key was set.
bool setAutoKey(SqlQuery& q)
{
    if (q.FindField(Id) && q.Properties().value(KeyFields).isEmpty()) {
        q.Properties().setValue(KeyFields, Id);
        return true;
    }
    return false;
}

void resetAutoKey(SqlQuery& q, bool& autoKey)
{
    // Without this test, a KeyFields set before opening would be wiped at close.
    if (autoKey)
        q.Properties().setValue(KeyFields, QString());
    autoKey = false;
}

} // namespace

void TKyZQuery::DoAfterOpen()
{
    SqlQuery::DoAfterOpen();
    m_autoKey = setAutoKey(*this);
}

void TKyZQuery::DoAfterClose()
{
    SqlQuery::DoAfterClose();
    resetAutoKey(*this, m_autoKey);
}

void TKyZReadOnlyQuery::DoAfterOpen()
{
    SqlReadOnlyQuery::DoAfterOpen();
    m_autoKey = setAutoKey(*this);
}

void TKyZReadOnlyQuery::DoAfterClose()
{
    SqlReadOnlyQuery::DoAfterClose();
    resetAutoKey(*this, m_autoKey);
}
