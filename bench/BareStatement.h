#pragma once

// A statement prepared once on a bare Connector/C connection and run with text parameters, its
// first row read back as texts: the bare side of a benchmark at its fastest.

#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A prepared statement with text parameters and its first row read as texts.
class Bare {
public:
    Bare(MYSQL* m, const char* sql) : m_stmt(mysql_stmt_init(m))
    {
        if (mysql_stmt_prepare(m_stmt, sql, (unsigned long)std::strlen(sql)) != 0)
            falhar();
        m_params.resize(mysql_stmt_param_count(m_stmt));
        m_lengths.resize(m_params.size());
        if (MYSQL_RES* meta = mysql_stmt_result_metadata(m_stmt)) {
            const unsigned n = mysql_num_fields(meta);
            m_results.resize(n);
            m_values.assign(n, std::string(32, '\0'));
            m_resultLengths.resize(n);
            m_resultNulls.resize(n);
            for (unsigned i = 0; i < n; ++i) {
                m_results[i] = MYSQL_BIND{};
                m_results[i].buffer_type = MYSQL_TYPE_STRING;
                m_results[i].buffer = m_values[i].data();
                m_results[i].buffer_length = 32;
                m_results[i].length = &m_resultLengths[i];
                m_results[i].is_null = &m_resultNulls[i];
            }
            mysql_free_result(meta);
            mysql_stmt_bind_result(m_stmt, m_results.data());
        }
    }
    ~Bare() { mysql_stmt_close(m_stmt); }

    // Runs with the values; the first row's texts (empty without a row).
    std::vector<std::string> run(const std::vector<std::string>& values)
    {
        bindValues(values);
        if (mysql_stmt_execute(m_stmt) != 0)
            falhar();
        std::vector<std::string> row;
        if (mysql_stmt_store_result(m_stmt) == 0 && mysql_stmt_fetch(m_stmt) == 0)
            for (std::size_t i = 0; i < m_results.size(); ++i)
                row.push_back(m_resultNulls[i] ? std::string() : m_values[i].substr(0, m_resultLengths[i]));
        mysql_stmt_free_result(m_stmt);
        return row;
    }

    // Runs with the values (those marked in `nulls` sent as NULL) and reads every row of every
    // result (a CALL sends its status last).
    void runAll(const std::vector<std::string>& values, const std::vector<bool>& nulls = {})
    {
        bindValues(values);
        for (std::size_t i = 0; i < nulls.size() && i < m_params.size(); ++i)
            if (nulls[i])
                m_params[i].buffer_type = MYSQL_TYPE_NULL;
        if (!nulls.empty() && !m_params.empty())
            mysql_stmt_bind_param(m_stmt, m_params.data());
        if (mysql_stmt_execute(m_stmt) != 0)
            falhar();
        do {
            if (mysql_stmt_field_count(m_stmt) > 0) {
                mysql_stmt_store_result(m_stmt);
                int rc;
                while ((rc = mysql_stmt_fetch(m_stmt)) == 0 || rc == MYSQL_DATA_TRUNCATED) {
                }
                mysql_stmt_free_result(m_stmt);
            }
        } while (mysql_stmt_next_result(m_stmt) == 0);
    }

private:
    void bindValues(const std::vector<std::string>& values)
    {
        for (std::size_t i = 0; i < m_params.size(); ++i) {
            MYSQL_BIND& b = m_params[i];
            b = MYSQL_BIND{};
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = const_cast<char*>(values[i].data());
            m_lengths[i] = (unsigned long)values[i].size();
            b.buffer_length = m_lengths[i];
            b.length = &m_lengths[i];
        }
        if (!m_params.empty())
            mysql_stmt_bind_param(m_stmt, m_params.data());
    }

    [[noreturn]] void falhar()
    {
        std::fprintf(stderr, "stmt: %s\n", mysql_stmt_error(m_stmt));
        std::abort();
    }
    MYSQL_STMT* m_stmt;
    std::vector<MYSQL_BIND> m_params, m_results;
    std::vector<unsigned long> m_lengths, m_resultLengths;
    std::vector<std::string> m_values;
    std::vector<my_bool> m_resultNulls;
};
