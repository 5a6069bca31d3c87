#pragma once

// Owns a reply, event or error that libxcb allocated with malloc.

#include <cstdlib>
#include <memory>

namespace tavrinox {

struct XcbFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

template <typename T>
using XcbReply = std::unique_ptr<T, XcbFreeDeleter>;

} // namespace tavrinox
