#pragma once

// Hiding a window leaves its place on the screen to the windows under it, which repaint it at
// their own pace; until they have, the screen there still shows the hidden window (or the plain
// background the server fills in). A capture that hides this program's own windows first waits
// on this for the place to show what lies below.

namespace tavrinox {

class UncoveringWatch {
public:
    virtual ~UncoveringWatch() = default;

    // Whether the windows are gone from the screen and their place now shows what lies under
    // them: each window there has had its repaint asked for and answered where it can answer,
    // every part of the place differs from what the hidden windows showed, and nothing there
    // changed since the last call. Asks the server each time; poll it.
    virtual bool isUncovered() = 0;
};

} // namespace tavrinox
