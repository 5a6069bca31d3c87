/*
 * Checks that a permission snapshot joins the preflight with an access verified earlier, and that
 * snapshots and probe results turn into the exact keys and texts written to the log.
 */
#include "app/permissions/PermissionService.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

namespace {

// Gives one fixed answer from its overrides. snapshot() is not overridden, so the tests run the
// base class's own logic on top of that answer.
class FixedPermissionService final : public PermissionService {
public:
    explicit FixedPermissionService(bool granted) : granted_(granted) {}
    bool preflight() const override { return granted_; }
    bool requestAccess() override { return granted_; }
    QCoro::Task<bool> verifyCaptureAccess() override { co_return granted_; }

private:
    bool granted_;
};

} // namespace

TEST(PermissionSnapshot, SnapshotTrustsAVerifiedAccessOverThePreflight)
{
    struct Case {
        bool preflight;
        bool verified;
        bool granted;
    };
    // Either flag is enough: {false, true} is granted although the preflight says no, and {true,
    // false} is granted without a verification.
    for (const Case c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true}}) {
        EXPECT_EQ(FixedPermissionService(c.preflight).snapshot(c.verified).screenCaptureGranted, c.granted);
    }
    const PermissionSnapshot s = FixedPermissionService(true).snapshot(false);
    // These values differ between machines, so the test asks only that they are filled in.
    EXPECT_FALSE(s.bundleIdentifier.isEmpty());
    EXPECT_FALSE(s.executablePath.isEmpty());
    EXPECT_FALSE(s.operatingSystemVersion.isEmpty());
}

TEST(PermissionSnapshot, LogMetadataUsesTheDiagnosticKeys)
{
    const PermissionSnapshot s{false, "id", "/opt/t", "/opt/t/t", "Linux"};
    EXPECT_EQ(s.logMetadata(), (LogMetadata{{"screenCapture", "notGranted"}, {"bundleID", "id"}, {"bundlePath", "/opt/t"},
                                            {"executable", "/opt/t/t"}, {"os", "Linux"}}));
    EXPECT_EQ(PermissionSnapshot{true}.logMetadata().value("screenCapture"), "granted");
}

TEST(PermissionSnapshot, ProbeMetadataWritesFlagsAsText)
{
    // The third argument has three outcomes: an empty optional reads "notRequested", which keeps
    // "never asked" apart from "asked and refused", written as "false".
    EXPECT_EQ(permissionProbeMetadata(true, false, std::nullopt, true),
              (LogMetadata{{"before", "true"}, {"didRequest", "false"}, {"requestResult", "notRequested"}, {"after", "true"}}));
    EXPECT_EQ(permissionProbeMetadata(false, true, false, false).value("requestResult"), "false");
    EXPECT_EQ(permissionProbeMetadata(false, true, true, true).value("requestResult"), "true");
}
