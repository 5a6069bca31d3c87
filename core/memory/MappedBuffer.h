#pragma once

// A large scratch buffer in an anonymous mapping of its own. Freeing it gives the pages straight
// back to the system (no allocator keeps them), and the mapping asks for transparent huge pages,
// so a buffer of tens of megabytes is faulted in 2 MiB at a time instead of 4 KiB: a fresh 25 MB
// buffer touched page by page cost more than the work done in it on virtual machines.

#include <cstddef>
#include <cstdint>

namespace tavrinox {

class MappedBuffer {
public:
    MappedBuffer() = default;
    // Empty (isNull) when the system has no room for it.
    explicit MappedBuffer(std::size_t size);
    ~MappedBuffer();
    MappedBuffer(MappedBuffer&& other) noexcept;
    MappedBuffer& operator=(MappedBuffer&& other) noexcept;
    MappedBuffer(const MappedBuffer&) = delete;
    MappedBuffer& operator=(const MappedBuffer&) = delete;

    bool isNull() const { return data_ == nullptr; }
    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void release() noexcept;

    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace tavrinox
