#pragma once

// Whether two workbooks' named sheets hold the same cells: the same rows and columns, each a text
// or a number in both, the texts equal, the numbers equal to the 16 significant digits
// libxlsxwriter writes (the export writes those that need a 17th with it).

#include "XlsxReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

inline bool xlsxSameCells(const QString& first, const QString& second, int rows)
{
    XlsxLimits limits;
    limits.maxRows = rows;
    limits.maxEntryBytes = limits.maxTotalBytes = std::int64_t(1) << 31;
    const std::vector<XlsxRow> a = XlsxReadSheet(first, QStringLiteral("Plan1"), limits);
    const std::vector<XlsxRow> b = XlsxReadSheet(second, QStringLiteral("Plan1"), limits);
    if (a.size() != std::size_t(rows) || a.size() != b.size()) {
        std::fprintf(stderr, "%zu and %zu rows, expected %d\n", a.size(), b.size(), rows);
        return false;
    }
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size()) {
            std::fprintf(stderr, "row %zu: %zu and %zu cells\n", r + 1, a[r].size(), b[r].size());
            return false;
        }
        for (std::size_t c = 0; c < a[r].size(); ++c) {
            const XlsxCell &x = a[r][c], &y = b[r][c];
            bool same = x.number == y.number && (x.number || x.value == y.value);
            if (same && x.number) {
                const double u = x.value.toDouble(), v = y.value.toDouble();
                same = std::fabs(u - v) <= 1e-15 * std::max(std::fabs(u), std::fabs(v));
            }
            if (!same) {
                std::fprintf(stderr, "row %zu column %zu: \"%s\" and \"%s\"\n", r + 1, c + 1,
                             x.value.toUtf8().constData(), y.value.toUtf8().constData());
                return false;
            }
        }
    }
    return true;
}
