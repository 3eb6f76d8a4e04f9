#pragma once
// Waits for a condition as long as a loaded machine may need: a test fails on a condition that
// does not come, never on one that comes late. QtTest looks twice as long again after a failed
// wait (to say whether a longer one would have done), so three waits fit in its limit for a
// test function (QTEST_FUNCTION_TIMEOUT, 300 s by default).
#include <QtTest>

constexpr int CONDITION_WAIT_MS = 90000;

#define TM_TRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, CONDITION_WAIT_MS)
#define TM_TRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, CONDITION_WAIT_MS)
#define TM_TRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, CONDITION_WAIT_MS)
