#include "core/memory/MappedBuffer.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <sys/mman.h>

#include <cerrno>

#include <cstring>
#include <utility>

namespace tavrinox {
namespace {

// Whether a mapping of this process covers the page at the address: a system call, so nothing
// allocated meanwhile can take the freed range.
bool isMapped(const void* address)
{
    unsigned char resident = 0;
    void* page = reinterpret_cast<void*>(reinterpret_cast<quintptr>(address) & ~quintptr(4095));
    return mincore(page, 1, &resident) == 0 || errno != ENOMEM;
}

TEST(MappedBuffer, AWholeBufferIsWritableAndGoesBackToTheSystemWhenFreed)
{
    const std::size_t size = (std::size_t(5) << 20) + 123;  // not a whole number of pages
    const std::uint8_t* data = nullptr;
    {
        MappedBuffer buffer(size);
        ASSERT_FALSE(buffer.isNull());
        EXPECT_EQ(buffer.size(), size);
        EXPECT_EQ(reinterpret_cast<quintptr>(buffer.data()) % (2u << 20), 0u) << "starts on a huge page";
        std::memset(buffer.data(), 0xab, size);
        EXPECT_EQ(buffer.data()[size - 1], 0xab);
        data = buffer.data();
        EXPECT_TRUE(isMapped(data));
    }
    EXPECT_FALSE(isMapped(data));
}

TEST(MappedBuffer, AMoveHandsOverTheMappingAndAnEmptyOrImpossibleSizeIsNull)
{
    MappedBuffer first(4096);
    std::uint8_t* data = first.data();
    data[0] = 7;
    MappedBuffer second(std::move(first));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second.data(), data);
    MappedBuffer third(4096);
    const std::uint8_t* replaced = third.data();
    third = std::move(second);
    EXPECT_EQ(third.data()[0], 7);
    EXPECT_FALSE(isMapped(replaced)) << "the buffer a move replaces is unmapped";

    EXPECT_TRUE(MappedBuffer(0).isNull());
    EXPECT_TRUE(MappedBuffer(~std::size_t(0)).isNull());
}

} // namespace
} // namespace tavrinox
