#pragma once

// Something the user must hear about that happened away from any page: settings that could not
// be read or written, an autostart entry the program cannot use. The program keeps each until the
// main window has shown it once, in a sheet over the window, in the interface language.

#include <QString>

#include "app/foundation/localization/AppLanguage.h"

namespace tavrinox {

struct WindowNotice {
    enum class Kind {
        settingsKeptAside,   // the settings file was damaged and moved to `path`; defaults apply
        settingsUnreadable,  // the settings file at `path` could not be read; nothing is saved
        settingsTooLarge,    // changes are not saved: the file would pass `limitBytes`
        settingsNotWritten,  // changes are not saved: writing `path` failed for `reason`
        autostartEntryInTheWay,  // something that is not a file stands at the entry's `path`
    };
    Kind kind = Kind::settingsKeptAside;
    QString path;
    QString reason;  // the system's words
    qint64 limitBytes = 0;

    friend bool operator==(const WindowNotice&, const WindowNotice&) = default;
};

QString windowNoticeTitle(const WindowNotice& notice, AppLanguage language);
QString windowNoticeMessage(const WindowNotice& notice, AppLanguage language);

} // namespace tavrinox
