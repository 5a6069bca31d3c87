#include "app/foundation/program/PageLinks.h"

#include <QDir>

#include "app/foundation/state/AppState.h"

namespace tavrinox {

DebugPageLinks debugPageLinks(AppState& state)
{
    AppState* s = &state;
    return {.setDebugMode = [s](bool on) { s->setDebugMode(on); },
            .saveDirectory = [s] { return s->saveDirectory(); },
            .homeFolder = [s] { return s->services().userFolders ? s->services().userFolders->home : QDir::homePath(); },
            .revealDebugLog = [s] { s->revealDebugLog(); },
            .copyDebugReport = [s] { s->copyDebugReport(); },
            .changed = noticeOf(s, &AppState::saveDirectoryChanged, &AppState::lastStatusChanged,
                                &AppState::pendingRecoveryActionChanged)};
}

} // namespace tavrinox
