#pragma once

// A two-way binding to a value the page owns: the component reads it when it draws and writes it
// when the user changes it.

#include <functional>
#include <memory>

namespace tavrinox {

template <typename T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    // A binding over a value kept by the caller.
    static Binding to(std::shared_ptr<T> storage)
    {
        return {[storage] { return *storage; }, [storage](const T& value) { *storage = value; }};
    }
};

} // namespace tavrinox
