/*
 * Reads the count of resident pages from /proc and scales it by the page size, giving 0 when
 * either figure cannot be had.
 */
#include "OsMemory.h"

#include <cstdio>
#include <unistd.h>

std::uint64_t osResidentMemory()
{
    // The second figure of statm: resident pages.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long long size = 0, resident = 0;
    const int read = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    const long page = ::sysconf(_SC_PAGESIZE);
    return read == 2 && page > 0 ? std::uint64_t(resident) * std::uint64_t(page) : 0;
}
