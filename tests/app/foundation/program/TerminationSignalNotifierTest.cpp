// SIGTERM reaches the event loop as a request instead of ending the process.

#include "app/foundation/program/TerminationSignalNotifier.h"

#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <csignal>

namespace tavrinox {
namespace {

TEST(TerminationSignalNotifier, EachSigtermBecomesOneRequestAndTheOldHandlerComesBack)
{
    struct sigaction before {};
    // A null new action changes nothing and only reads the current disposition, kept here for the
    // comparison at the end.
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    int requests = 0;
    {
        TerminationSignalNotifier notifier;
        ASSERT_TRUE(notifier.isInstalled());
        QObject::connect(&notifier, &TerminationSignalNotifier::terminationRequested, [&] { ++requests; });

        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(test::eventuallyEqual([&] { return requests; }, 1));
        // Two signals in a row with no wait between them must not merge: the count has to go from
        // 1 to 3, not to 2.
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(test::eventuallyEqual([&] { return requests; }, 3));

        // The signal has one owner.
        TerminationSignalNotifier second;
        EXPECT_FALSE(second.isInstalled());
    }
    struct sigaction after {};
    // Both notifiers are gone by now, so this reads what their destructors left.
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
} // namespace tavrinox
