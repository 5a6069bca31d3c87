/*
 * Asks for screen access on display :4242, where no X server is expected, so preflight must refuse
 * with a reason naming that display and request must refuse too.
 */
#include "platform/linux/X11ScreenCaptureAccess.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tavrinox;

TEST(X11ScreenCaptureAccess, AnUnreachableDisplayIsNotGrantedAndSaysWhy)
{
    X11ScreenCaptureAccess access(QByteArrayLiteral(":4242"));
    const ScreenCaptureAccessState state = access.preflight();
    EXPECT_FALSE(state.granted);
    EXPECT_EQ(state.reason, "Cannot connect to the X server at :4242.");
    EXPECT_FALSE(access.request());
}
