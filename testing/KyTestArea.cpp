#include "KyTestArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace {

bool globMatches(const char* p, const char* pEnd, const char* s)
{
    if (p == pEnd)
        return *s == '\0';
    if (*p == '*')
        return globMatches(p + 1, pEnd, s) || (*s != '\0' && globMatches(p, pEnd, s + 1));
    return *s != '\0' && (*p == '?' || *p == *s) && globMatches(p + 1, pEnd, s + 1);
}

bool anyPatternMatches(const char* begin, const char* end, const char* name)
{
    while (begin < end) {
        const char* colon = std::find(begin, end, ':');
        if (globMatches(begin, colon, name))
            return true;
        begin = colon + 1;
    }
    return false;
}

std::string baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

bool KyTestFilterMatches(const char* Name, const char* Filter)
{
    const char* end = Filter + std::strlen(Filter);
    const char* dash = std::strchr(Filter, '-');
    const char* positiveEnd = dash ? dash : end;
    // An empty positive part means every test, as GoogleTest reads it.
    const bool positive = Filter == positiveEnd || anyPatternMatches(Filter, positiveEnd, Name);
    return positive && !(dash && anyPatternMatches(dash + 1, end, Name));
}

void KyTestRestrictToArea(const char* ProgramPath)
{
    // <prefix>_<area>_tests: the area is the word before "_tests".
    const std::string program = baseName(ProgramPath);
    const std::string suffix = "_tests";
    std::string area;
    if (program.size() > suffix.size() && program.compare(program.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::string stem = program.substr(0, program.size() - suffix.size());
        const std::string::size_type underscore = stem.rfind('_');
        if (underscore != std::string::npos)
            area = stem.substr(underscore + 1) + "_";
    }
    // KY_TEST_FILES, base names separated by ':', narrows the run to the tests of those files, of
    // whichever area of the program (scripts/test-dates runs only the files that read the demo or
    // the clock).
    std::set<std::string> files;
    if (const char* list = std::getenv("KY_TEST_FILES")) {
        std::istringstream in(list);
        for (std::string f; std::getline(in, f, ':');)
            if (!f.empty())
                files.insert(f);
    }
    if (area.empty() && files.empty())
        return;

    const std::string given = GTEST_FLAG_GET(filter);
    std::string filter;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(j);
            const std::string file = baseName(test.file());
            // Files named are the areas' own (scripts/test-dates runs the areas one program holds in
            // one start of it): they decide alone.
            if (files.empty() && !area.empty() && file.compare(0, area.size(), area) != 0)
                continue;
            if (!files.empty() && !files.count(file))
                continue;
            const std::string name = std::string(test.test_suite_name()) + "." + test.name();
            if (!KyTestFilterMatches(name.c_str(), given.c_str()))
                continue;
            if (!filter.empty())
                filter += ':';
            filter += name;
        }
    }
    // No test of the area left: a filter that matches none, so nothing else runs in its place.
    GTEST_FLAG_SET(filter, filter.empty() ? std::string("-*") : filter);
}
