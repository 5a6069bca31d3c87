#include "core/memory/MappedBuffer.h"

#include <sys/mman.h>

#include <utility>

namespace tavrinox {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t roundUp(std::size_t value, std::size_t unit) { return (value + unit - 1) / unit * unit; }

} // namespace

MappedBuffer::MappedBuffer(std::size_t size)
{
    if (size == 0 || size > (std::size_t(1) << 40)) {
        return;
    }
    // One huge page more than needed, so the data can start on a huge-page boundary; the pages
    // of the slack are never touched and so never backed.
    const std::size_t length = roundUp(size, kHugePage) + kHugePage;
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        return;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapping);
    auto* aligned = reinterpret_cast<std::uint8_t*>(roundUp(start, kHugePage));
#if defined(MADV_HUGEPAGE)
    madvise(aligned, roundUp(size, kHugePage), MADV_HUGEPAGE);  // only a hint: 4 KiB pages work too
#endif
    mapping_ = mapping;
    mappingSize_ = length;
    data_ = aligned;
    size_ = size;
}

MappedBuffer::~MappedBuffer() { release(); }

MappedBuffer::MappedBuffer(MappedBuffer&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)), mappingSize_(std::exchange(other.mappingSize_, 0)),
      data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

MappedBuffer& MappedBuffer::operator=(MappedBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        mapping_ = std::exchange(other.mapping_, nullptr);
        mappingSize_ = std::exchange(other.mappingSize_, 0);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedBuffer::release() noexcept
{
    if (mapping_) {
        munmap(mapping_, mappingSize_);
    }
    mapping_ = nullptr;
    mappingSize_ = 0;
    data_ = nullptr;
    size_ = 0;
}

} // namespace tavrinox
