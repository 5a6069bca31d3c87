// Cost of the calls every action makes: a text lookup, and a log call with logging off and on.

#include "app/foundation/DebugLogStore.h"
#include "app/foundation/localization/AppStrings.h"
#include "core/logging/LogMetadataSanitizer.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavrinox;

// Each benchmark builds its object once and times only the repeated call, whose result goes
// through DoNotOptimize where there is one, so that the compiler cannot drop the work. The two
// logging benchmarks differ mainly in the callback given to the store, which returns false in one
// and true in the other.
static void BM_TextLookupConcrete(benchmark::State& state)
{
    const AppStrings strings{AppLanguage::japanese};
    for (auto _ : state) {
        benchmark::DoNotOptimize(strings.text(AppStringKey::hotkeyProbeFailed));
    }
}
BENCHMARK(BM_TextLookupConcrete);

static void BM_TextLookupSystem(benchmark::State& state)
{
    const AppStrings strings{AppLanguage::system};
    for (auto _ : state) {
        benchmark::DoNotOptimize(strings.text(AppStringKey::ready));
    }
}
BENCHMARK(BM_TextLookupSystem);

static void BM_SanitizePathValue(benchmark::State& state)
{
    const QString value = QStringLiteral("Cannot write /home/alice/Pictures/Screenshots/capture 2026-03-04.png, disk full");
    for (auto _ : state) {
        benchmark::DoNotOptimize(LogMetadataSanitizer::sanitize(value, QStringLiteral("path"), 500));
    }
}
BENCHMARK(BM_SanitizePathValue);

static void BM_LogWhileOff(benchmark::State& state)
{
    // Declared before the store, so the store is destroyed first and the directory is removed
    // after it.
    QTemporaryDir dir;
    DebugLogStore store(dir.path(), [] { return false; });
    for (auto _ : state) {
        store.log(DebugLogLevel::info, QStringLiteral("Capture requested"), {{QStringLiteral("action"), QStringLiteral("region")}});
    }
}
BENCHMARK(BM_LogWhileOff);

static void BM_LogWhileOnToFile(benchmark::State& state)
{
    QTemporaryDir dir;
    DebugLogStore store(dir.path(), [] { return true; });
    store.setSystemLogSink({});
    // Built outside the loop, so constructing the metadata is not timed here; in BM_LogWhileOff it
    // is part of each call.
    const LogMetadata metadata{{QStringLiteral("action"), QStringLiteral("region")},
                               {QStringLiteral("path"), QStringLiteral("/home/alice/Pictures/a.png")}};
    for (auto _ : state) {
        store.log(DebugLogLevel::info, QStringLiteral("Capture saved"), metadata);
    }
}
BENCHMARK(BM_LogWhileOnToFile);

BENCHMARK_MAIN();
