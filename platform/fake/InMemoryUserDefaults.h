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

protected:
    void persist(const Values&) override { ++persistCount_; }

private:
    int persistCount_ = 0;
};

} // namespace tavrinox
