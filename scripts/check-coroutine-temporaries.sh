#!/usr/bin/env bash
# Fails when a co_await or co_return expression builds a temporary aggregate: a braced temporary
# (T{...}, {...}) or a lambda. g++ 12 destroys such temporaries twice when the expression spans a
# suspension (a shared_ptr inside loses one reference too many: heap corruption). Name the value
# first: `Awaiter a{x}; co_await a;`, `auto t = runOffThread([..] {..}); co_await t;`,
# `Result r{..}; co_return r;`. Parenthesised aggregate initialisation, T(x) of an aggregate, has
# the same fault but cannot be told from a call here; the same rule applies to it.
#   check-coroutine-temporaries.sh DIR...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 DIR..." >&2; exit 2; }

files=$(find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ -n "$files" ] || exit 0

# shellcheck disable=SC2086
perl -e '
use strict;
use warnings;
my $found = 0;
for my $file (@ARGV) {
    open(my $in, "<", $file) or die "$file: $!";
    local $/;
    my $text = <$in>;
    close($in);
    # Blank out comments, string and character literals, keeping newlines for line numbers.
    $text =~ s{(//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\2"|"(?:\\.|[^"\\\n])*"|\x27(?:\\.|[^\x27\\\n])*\x27)}{
        my $m = $1; (my $blank = $m) =~ s/[^\n]/ /g;
        $m =~ /^(\/\/|\/\*)/ ? $blank : substr($m, 0, 1) . substr($blank, 1, -1) . substr($m, -1)
    }gse;
    while ($text =~ /(?<![A-Za-z0-9_])(co_await|co_return)(?![A-Za-z0-9_])/g) {
        my $keyword = $1;
        my $start = pos($text);
        next if substr($text, 0, $start - length($keyword)) =~ /operator\s*$/;
        # The expression runs to the first ; (or unmatched closer) outside brackets.
        my ($depth, $end) = (0, $start);
        while ($end < length($text)) {
            my $c = substr($text, $end, 1);
            if ($c =~ /[({\[]/) { $depth++; }
            elsif ($c =~ /[)}\]]/) { last if $depth == 0; $depth--; }
            elsif ($c eq ";" && $depth == 0) { last; }
            $end++;
        }
        my $expression = substr($text, $start, $end - $start);
        my $problem;
        if ($expression =~ /^\s*\{/ || $expression =~ /[A-Za-z0-9_>]\s*\{/ || $expression =~ /[(,]\s*\{/) {
            $problem = "braced temporary";
        } elsif ($expression =~ /(?:^|[^A-Za-z0-9_)\]\s])\s*\[[^\[\]]*\]\s*(?:\(|\{|mutable)/) {
            $problem = "lambda temporary";
        }
        next unless $problem;
        my $line = 1 + (substr($text, 0, $start) =~ tr/\n//);
        (my $shown = $expression) =~ s/\s+/ /g;
        print STDERR "$file:$line: $problem in $keyword:$shown\n";
        $found = 1;
    }
}
if ($found) {
    print STDERR "Name the temporary before the co_await/co_return (g++ 12 destroys it twice).\n";
    exit 1;
}
' $files
