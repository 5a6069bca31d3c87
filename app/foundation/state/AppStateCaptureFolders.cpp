/*
 * Lets the pages read and change the capture folders through the CaptureFolders interface while
 * AppState keeps doing the work. Calls go straight through to the state and nothing is cached
 * here, so an answer is as current as the state itself.
 */
#include "app/foundation/state/AppStateCaptureFolders.h"

#include "app/foundation/state/AppState.h"

namespace tavrinox {

AppStateCaptureFolders::AppStateCaptureFolders(AppState& state) : state_(state)
{
    // With this object as the receiver, Qt drops the connection when either side is destroyed.
    connect(&state, &AppState::saveDirectoryChanged, this, &CaptureFolders::saveDirectoryChanged);
}

QString AppStateCaptureFolders::saveDirectory() const { return state_.saveDirectory(); }

std::optional<UserFolders> AppStateCaptureFolders::userFolders() const { return state_.services().userFolders; }

CaptureFolderOpening AppStateCaptureFolders::openCaptureFolder(const QString& folder)
{
    return state_.openCaptureFolder(folder);
}

void AppStateCaptureFolders::createCaptureFolder(const QString& folder) { state_.createCaptureFolder(folder); }

void AppStateCaptureFolders::chooseAnotherCaptureFolder() { state_.chooseAnotherCaptureFolder(); }

bool AppStateCaptureFolders::hasSaveDirectoryBookmark() const { return state_.hasSaveDirectoryBookmark(); }

QCoro::Task<bool> AppStateCaptureFolders::chooseSaveDirectory(bool createsAppSubfolder)
{
    return state_.chooseSaveDirectory(createsAppSubfolder);
}

} // namespace tavrinox
