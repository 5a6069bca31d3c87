// The X11 tests show windows of their own on the session's X server and read them back through
// it (a text window the real program recognises, a window it captures): they run on xcb however
// they are started. The shared entry point falls back to offscreen when no platform is set, which
// would keep those windows off the screen, so a test run by hand with a filter would see an empty
// desktop. Set before main, where that entry point makes the application.
#include <QByteArray>

namespace {

[[maybe_unused]] const bool onXcb = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

} // namespace
