#!/usr/bin/env bash
# Fails when a Qt Test assertion macro appears in a GoogleTest file. Those macros report only
# through Qt Test's own runner: inside a GoogleTest test a failed one returns from the test body,
# which then passes. Use GoogleTest assertions and tests/support/Eventually.h instead.
#   check-no-qt-test-macros.sh DIR...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 DIR..." >&2; exit 2; }

macros='QTRY_[A-Z0-9_]+|QCOMPARE[A-Z0-9_]*|QVERIFY[A-Z0-9_]*|QFAIL|QSKIP|QEXPECT_FAIL|QFETCH[A-Z_]*|QTEST|QWARN|QBENCHMARK[A-Z_]*|QTEST_[A-Z_]*MAIN'
# Whole-line // comments may name them.
hits=$(grep -rnE --include='*.cpp' --include='*.h' "(^|[^A-Za-z0-9_])($macros)[[:space:]]*\(" "$@" \
       | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)
if [ -n "$hits" ]; then
    echo "Qt Test macros in GoogleTest files (they can never fail here):" >&2
    echo "$hits" >&2
    exit 1
fi
