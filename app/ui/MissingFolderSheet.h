#pragma once

// The question a page asks when the folder it was to open does not exist (a Downloads folder
// never made, a save folder removed): it says so and offers to create the folder or to choose
// another one for captures. Cancel leaves everything as it is.

#include <QString>

#include <functional>

namespace tavrinox {

class DesignedAlertSheet;
class ObservingPage;

struct MissingFolderActions {
    std::function<void()> create;
    std::function<void()> chooseAnother;
};

// Opens the sheet over `page` for `shownPath` (the folder as the page shows it) in the page's
// language; the page holds its rebuilds back while it is open. Returns the open sheet.
DesignedAlertSheet* askAboutMissingFolder(ObservingPage& page, const QString& shownPath, MissingFolderActions actions);

} // namespace tavrinox
