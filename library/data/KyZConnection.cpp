#include "KyZConnection.h"

void TKyZConnection::StartTransaction()
{
    SqlConnection::StartTransaction();
    if (OnStartTransaction)
        OnStartTransaction(*this);
}
