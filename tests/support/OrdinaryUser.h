#pragma once

// Root reads and writes any file whatever its mode, so a test of what a mode refuses sees nothing
// refused when the suite runs as root, as CI runs it. Such a test starts with
//     if (test::rerunAsOrdinaryUser()) {
//         return;
//     }
// As root, that runs the current test again in a child process of this program as an ordinary
// user (uid and gid 65534, "nobody", through setpriv, with a private home and runtime folder),
// reports the child's result as this test's and returns true. As anyone else, and in that child,
// it returns false and the test goes on.

namespace tavrinox::test {

bool rerunAsOrdinaryUser();

} // namespace tavrinox::test
