#pragma once

// The tests of a folder are linked into one program per kind of main; each area's program is a
// hard link to it named <prefix>_<area>_tests. Called by the test mains after InitGoogleTest: run
// under an area's name, only the tests of that area's files (tests/<area>_*.cpp) are run (within
// any --gtest_filter given); under any other name, every test of the program is. KY_TEST_FILES
// (base names separated by ':') runs the tests of those files instead, whichever area they are of.
void KyTestRestrictToArea(const char* ProgramPath);

// True when Name matches a --gtest_filter text: patterns separated by ':' with '*' and '?', then
// optionally '-' and the patterns that exclude.
bool KyTestFilterMatches(const char* Name, const char* Filter);
