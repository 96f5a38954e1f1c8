#pragma once

#include "SqlQuery.h"

// Queries whose result has the system's conventional key column "Id" get "Id" as their KeyFields
// while open, so they can write back and re-read row by row without further setup. A KeyFields
// set by the developer is never changed.
class TKyZQuery : public SqlQuery {
    Q_OBJECT
public:
    explicit TKyZQuery(QObject* parent = nullptr) : SqlQuery(parent) {}

protected:
    void DoAfterOpen() override;
    void DoAfterClose() override;

private:
    bool m_autoKey = false;
};

class TKyZReadOnlyQuery : public SqlReadOnlyQuery {
    Q_OBJECT
public:
    explicit TKyZReadOnlyQuery(QObject* parent = nullptr) : SqlReadOnlyQuery(parent) {}

protected:
    void DoAfterOpen() override;
    void DoAfterClose() override;

private:
    bool m_autoKey = false;
};
