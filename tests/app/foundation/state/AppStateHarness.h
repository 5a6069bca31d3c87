#pragma once

// One AppState over fakes, with the fakes at hand and its log readable.

#include <QCoreApplication>
#include <QStringList>

#include <memory>

#include "app/foundation/state/AppState.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/TempDir.h"

namespace tavrinox::test {

struct AppStateHarness {
    TempDir dir;
    FakeAppServices fakes;
    std::unique_ptr<AppState> state;

    explicit AppStateHarness(UserDefaults::Values initial = {}) : fakes(dir.path(), std::move(initial)) {}

    // Configure the fakes first: building reads them.
    AppState& build(AppStateOptions options = {})
    {
        state = std::make_unique<AppState>(fakes.take(), std::move(options));
        return *state;
    }

    QStringList messages() const
    {
        QStringList result;
        for (const DebugLogEntry& entry : state->debugLogStore().entries()) {
            result.append(entry.message);
        }
        return result;
    }
    // The newest entry with the message, or none.
    std::optional<DebugLogEntry> entry(const QString& message) const
    {
        const auto& entries = state->debugLogStore().entries();
        for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
            if (it->message == message) {
                return *it;
            }
        }
        return std::nullopt;
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }
};

} // namespace tavrinox::test
