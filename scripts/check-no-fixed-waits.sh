#!/usr/bin/env bash
# Fails on a fixed wait in the tests that run against a real X server or session bus: a wait of
# a set duration passes on a quiet machine and fails on a busy one. Wait on the condition instead
# (tests/support/Eventually.h): the pixels on the server, the event that follows, a sentinel.
# The allow-list below names the few waits whose duration is the point, each with its reason;
# an entry that no longer matches a line fails too, so the list stays true.
#   check-no-fixed-waits.sh DIR...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 DIR..." >&2; exit 2; }

# file (the end of its path) | the line, without leading and trailing blanks | why
allowed=(
  "x11/X11GlobalHotkeyTest.cpp|static void settle() { QTest::qWait(300); }|the hot keys drop a second press of one action within 0.25 s: passing that span of time is what the test needs"
  "x11/X11GlobalHotkeyTest.cpp|QTest::qWait(1500);  // well past the server's repeat delay: \"s\" repeats many times|holds the keys down past the X server's auto-repeat delay, so that the repeats the program must drop are sent"
)

# A wait on a condition that never holds is a sleep too.
waits='QTest::qWait[[:space:]]*\([[:space:]]*([1-9]|[A-Za-z_])|QTest::qSleep|QThread::(u|m)?sleep|this_thread::sleep_(for|until)|(^|[^A-Za-z0-9_:.])(usleep|nanosleep|sleep)[[:space:]]*\(|waitUntil\(\[[^]]*\][[:space:]]*\{[[:space:]]*return false;'
hits=$(grep -rnE --include='*.cpp' --include='*.h' "$waits" "$@" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)

declare -A used=()
failures=()
while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}
    rest=${hit#*:}
    text=${rest#*:}
    text="${text#"${text%%[![:space:]]*}"}"
    text="${text%"${text##*[![:space:]]}"}"
    ok=
    for i in "${!allowed[@]}"; do
        entry=${allowed[$i]}
        suffix=${entry%%|*}
        line=${entry#*|}
        line=${line%|*}
        if [[ "$file" == *"$suffix" && "$text" == "$line" ]]; then
            ok=1
            used[$i]=1
        fi
    done
    [ -n "$ok" ] || failures+=("$hit")
done <<< "$hits"

status=0
if [ ${#failures[@]} -gt 0 ]; then
    echo "Fixed waits in tests (wait on the condition, tests/support/Eventually.h):" >&2
    printf '%s\n' "${failures[@]}" >&2
    status=1
fi
for i in "${!allowed[@]}"; do
    if [ -z "${used[$i]:-}" ]; then
        echo "Allow-list entry matches no line any more: ${allowed[$i]%%|*}: $(cut -d'|' -f2 <<< "${allowed[$i]}")" >&2
        status=1
    fi
done
exit $status
