#pragma once

// Expects the call to throw Error with the given code and exact description.

#include <QString>

#include <gtest/gtest.h>

namespace tavrinox::test {

template <typename Error, typename Call>
void expectError(Call call, typename Error::Code code, const QString& description)
{
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.code(), code);
        EXPECT_EQ(error.description(), description);
    }
}

} // namespace tavrinox::test
