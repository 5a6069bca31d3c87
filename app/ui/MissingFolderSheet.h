#pragma once

// The question a page asks when the folder it was to open does not exist (a Downloads folder
// never made, a save folder removed): it says so and offers to create the folder or to choose
// another one for captures. Cancel leaves everything as it is.

#include <QString>

namespace tavrinox {

class CaptureFolders;
class DesignedAlertSheet;
class ObservingPage;

// Opens `folder` through `folders`; when it is missing, opens the sheet over `page` for
// `shownPath` (the folder as the page shows it) in the page's language, and the page holds its
// rebuilds back while it is open. `folders` must outlive the page.
void openCaptureFolderOrAsk(ObservingPage& page, CaptureFolders& folders, const QString& folder,
                            const QString& shownPath);

} // namespace tavrinox
