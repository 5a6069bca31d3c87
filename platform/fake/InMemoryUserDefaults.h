#pragma once

#include "platform/UserDefaults.h"

namespace tavrinox {

// User defaults that live only in memory; counts writes so tests can see when a store persisted.
class InMemoryUserDefaults final : public UserDefaults {
public:
    InMemoryUserDefaults() = default;
    explicit InMemoryUserDefaults(Values initial) { load(std::move(initial)); }

    int persistCount() const { return persistCount_; }
    const Values& snapshot() const { return values(); }

    // Every write from now on fails this way (none: writes succeed again).
    std::optional<UserDefaultsWriteProblem> failingWrites;
    std::optional<UserDefaultsWriteProblem> writeProblem() const override { return lastWriteProblem_; }

protected:
    void persist(const Values&) override
    {
        ++persistCount_;
        lastWriteProblem_ = failingWrites;
    }

private:
    int persistCount_ = 0;
    std::optional<UserDefaultsWriteProblem> lastWriteProblem_;
};

} // namespace tavrinox
