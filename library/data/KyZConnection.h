#pragma once

#include "SqlConnection.h"

#include <functional>

// The connection class of every database connection of the system.
class TKyZConnection : public SqlConnection {
    Q_OBJECT
public:
    explicit TKyZConnection(QObject* parent = nullptr) : SqlConnection(parent) {}

    // Starts the transaction, then tells OnStartTransaction.
    void StartTransaction(TransactionAccess access = TransactionAccess::ReadWrite) override;

    std::function<void(TKyZConnection& sender)> OnStartTransaction;
};
