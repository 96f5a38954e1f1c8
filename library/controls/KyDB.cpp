/*
 * A source that is null or not a TKyDataSource counts as auto-editing.
 */
#include "KyDB.h"

bool SourceAutoEdit(const DataSource* source)
{
    const auto* ky = qobject_cast<const TKyDataSource*>(source);
    return !ky || ky->AutoEdit();
}
