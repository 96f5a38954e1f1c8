#pragma once

// What every benchmark program shares: a bare Connector/C connection to the private server, and a
// reporter that keeps each run's time so the program can print its ratios.
#include "KyTestDb.h"
#include "SqlConnection.h"

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

inline MYSQL* bareConnect(const char* database)
{
    MYSQL* m = mysql_init(nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray sock = KyTestDb::instance().socketPath().toUtf8();
    if (!mysql_real_connect(m, nullptr, "root", "", database, 0, sock.constData(), CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS)) {
        std::fprintf(stderr, "connect: %s\n", mysql_error(m));
        std::abort();
    }
    return m;
}

// Runs the query and reads every row into memory, as a bare client would; the bytes of the
// values read.
inline std::size_t bareFetch(MYSQL* m, const char* sql)
{
    if (mysql_real_query(m, sql, (unsigned long)std::strlen(sql)) != 0) {
        std::fprintf(stderr, "%s: %s\n", sql, mysql_error(m));
        std::abort();
    }
    MYSQL_RES* res = mysql_store_result(m);
    std::size_t raw = 0;
    const unsigned cols = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* len = mysql_fetch_lengths(res);
        for (unsigned c = 0; c < cols; ++c)
            raw += row[c] ? len[c] : 0;
    }
    mysql_free_result(res);
    return raw;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Under repetitions only the median stands for a case: the other aggregates (stddev,
            // cv) are no times, and single repetitions would leave the last one.
            const bool agregado = r.run_type == Run::RT_Aggregate;
            if (agregado && r.aggregate_name != "median")
                continue;
            if (!agregado && medians.count(r.run_name.function_name))
                continue;
            if (agregado)
                medians.insert(r.run_name.function_name);
            times[r.run_name.function_name] = r.GetAdjustedRealTime();
            for (const auto& [name, counter] : r.counters)
                counters[name] = counter.value;
        }
    }
    double time(const std::string& function) const
    {
        auto it = times.find(function);
        return it == times.end() ? 0 : it->second;
    }
    std::map<std::string, double> times;
    std::map<std::string, double> counters;

private:
    std::set<std::string> medians;
};

// The program's data layer on the private server as root over the socket, as bareConnect reaches
// it, opened on first use and kept for the run.
inline SqlConnection& benchConnection()
{
    static SqlConnection* c = [] {
        auto* conn = new SqlConnection;
        conn->setParams(KyTestDb::instance().params());
        conn->Connect();
        return conn;
    }();
    return *c;
}
