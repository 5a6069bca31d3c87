#pragma once

// Sets the process's umask for the scope and restores the old one at its end.

#include <sys/stat.h>

namespace tavrinox::test {

class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t old_;
};

} // namespace tavrinox::test
