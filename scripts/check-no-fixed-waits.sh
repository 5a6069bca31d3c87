#!/usr/bin/env bash
# Fails on a fixed wait in the tests that run against a real X server or session bus, and in the
# helpers they share: a wait of a set duration passes on a quiet machine and fails on a busy one.
# Wait on the condition instead (tests/support/Eventually.h): the pixels on the server, the event
# that follows, a sentinel, the progress the program reports. Caught, over statements that may
# span lines:
#   - a sleep (QTest::qWait with a duration, qSleep, QThread's, std::this_thread's, sleep(3), …);
#   - a wait on a condition that never holds (`qWaitFor([] { return false; }, 500)`);
#   - a timer that ends an event loop (`QTimer::singleShot(500, &loop, &QEventLoop::quit)`, a
#     timer's timeout connected to a loop's quit);
#   - a step scripted at a set time (`QTimer::singleShot(400, …)`; a duration of 0 only defers);
#   - a sleep handed to another program (xdotool's or a shell's "sleep").
# The allow-list below names the few waits whose duration is the point, each with its reason.
# An entry allows one line: a second copy of it fails, and so does an entry that matches no line
# any more, so the list stays true.
#   check-no-fixed-waits.sh DIR...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 DIR..." >&2; exit 2; }

# file (the end of its path) | the line, without leading and trailing blanks | why
allowed=(
  "x11/X11GlobalHotkeyTest.cpp|static void settle() { QTest::qWait(300); }|the hot keys drop a second press of one action within 0.25 s: passing that span of time is what the test needs"
  "x11/X11GlobalHotkeyTest.cpp|QTest::qWait(1500);  // well past the server's repeat delay: \"s\" repeats many times|holds the keys down past the X server's auto-repeat delay, so that the repeats the program must drop are sent"
  "x11/TavrinoxCaptureEndToEndX11Test.cpp|presses << QStringLiteral(\"sleep\") << QStringLiteral(\"0.5\");|presses half a second apart, as the hot keys' repeat rule (0.25 s) needs to take every press"
  "x11/TavrinoxFilesOnDiskEndToEndX11Test.cpp|ASSERT_TRUE(xdotool({QStringLiteral(\"key\"), QStringLiteral(\"ctrl+super+c\"), QStringLiteral(\"sleep\"),|two presses of one hot key half a second apart, as the repeat rule (0.25 s) needs to take both"
  "x11/ScaledCaptureEndToEndX11Test.cpp|QStringLiteral(\"sleep\"), QStringLiteral(\"0.3\")}));|spaces each capture's press from the last one's past the hot keys' repeat rule (0.25 s), which would drop it"
  "x11/X11CaptureSupport.h|QTimer::singleShot(idle_, this, [this] {|the window repaints late on purpose: it stays busy for a set time of every period, as a slow application does"
  "x11/ScrollingRepetitiveContentX11Test.cpp|QTimer::singleShot(60s, &guard, [control] { control->isFinishRequested = true; });|a bound, not a pace: the test asks to finish once its last scroll is joined; this only ends a capture that never gets there, so that the test fails instead of hanging"
  "x11/ScrollingRepetitiveContentX11Test.cpp|QStringLiteral(\"cat '%1'; exec sleep 600\").arg(lines.fileName())});|keeps the terminal's shell alive while the test reads the terminal; the test ends it"
  "support/Eventually.h|QThread::msleep(5);|the step of waitUntil itself between two looks at the condition, so that a wait does not spin a processor"
)

files=$(find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ -n "$files" ] || exit 0

# file:line:text of each fixed wait, text being the trimmed source line where it starts.
# shellcheck disable=SC2086
hits=$(perl -e '
use strict;
use warnings;
my $duration = qr/(?:[1-9]|[A-Za-z_])/;           # not a literal 0
my $args = qr/(\((?:[^()]++|(?-1))*\))/;            # balanced parentheses
my $constant = qr/\{\s*return\s+(?:false|0|nullptr)\s*;\s*\}/;
my $lambda = qr/\[[^\]]*\]\s*(?:\([^)]*\)\s*)?(?:mutable\s*)?(?:->\s*\w+\s*)?/;
my $endsLoop = qr/QEventLoop::(?:quit|exit)|\.\s*(?:quit|exit)\s*\(|SLOT\s*\(\s*(?:quit|exit)/;
# Each rule: a pattern, and for some a test of the call'"'"'s arguments (its first group).
my @rules = (
    [qr/QTest::qWait\s*\(\s*$duration/],
    [qr/QTest::qSleep\b|QThread::(?:u|m)?sleep\b|this_thread::sleep_(?:for|until)\b/],
    [qr/(?<![A-Za-z0-9_:.>])(?:usleep|nanosleep|sleep)\s*\(/],
    [qr/(?:qWaitFor|waitUntil|eventuallyEqual)\s*\(\s*$lambda$constant/],
    [qr/QTimer::singleShot\s*\(\s*$duration/],
    [qr/QTimer::singleShot\s*$args/, sub { $_[0] =~ $endsLoop }],
    [qr/connect\s*$args/, sub { $_[0] =~ /QTimer::timeout/ && $_[0] =~ $endsLoop }],
    [qr/"sleep"|"[^"\n]*\bsleep\s+[0-9.]/],
);
for my $file (@ARGV) {
    open(my $in, "<", $file) or die "$file: $!";
    local $/;
    my $text = <$in>;
    close($in);
    my @lines = split /\n/, $text, -1;
    # Blank out comments, keeping string literals and newlines (line numbers stay).
    $text =~ s{(//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\2"|"(?:\\.|[^"\\\n])*"|\x27(?:\\.|[^\x27\\\n])*\x27)}{
        my $m = $1; (my $blank = $m) =~ s/[^\n]/ /g;
        $m =~ /^(\/\/|\/\*)/ ? $blank : $m
    }gse;
    my %seen;
    for my $rule (@rules) {
        my ($pattern, $arguments) = @$rule;
        while ($text =~ /$pattern/g) {
            next if $arguments && !$arguments->("$1");
            my $line = 1 + (substr($text, 0, $-[0]) =~ tr/\n//);
            next if $seen{$line}++;
            (my $source = $lines[$line - 1]) =~ s/^\s+|\s+$//g;
            print "$file:$line:$source\n";
        }
    }
}
' $files | sort -t: -k1,1 -k2,2n)

declare -A used=()
failures=()
while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}
    rest=${hit#*:}
    text=${rest#*:}
    ok=
    for i in "${!allowed[@]}"; do
        entry=${allowed[$i]}
        suffix=${entry%%|*}
        line=${entry#*|}
        line=${line%|*}
        if [[ "$file" == *"$suffix" && "$text" == "$line" ]]; then
            if [ -n "${used[$i]:-}" ]; then
                break  # a second copy of an allowed line is a wait of its own
            fi
            ok=1
            used[$i]=1
            break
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
