/*
 * Calls OnStartTransaction after the base class's start; an exception there skips it.
 */
#include "KyZConnection.h"

void TKyZConnection::StartTransaction(TransactionAccess access)
{
    SqlConnection::StartTransaction(access);
    if (OnStartTransaction)
        OnStartTransaction(*this);
}
