#include "platform/linux/X11ScreenCaptureAccess.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(ScreenCaptureAccessX11, TheSessionsDisplayGrantsAccess)
{
    X11ScreenCaptureAccess access;
    const ScreenCaptureAccessState state = access.preflight();
    EXPECT_TRUE(state.granted);
    EXPECT_TRUE(state.reason.isEmpty());
    EXPECT_TRUE(access.request());
}
