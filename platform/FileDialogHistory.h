#pragma once

namespace tavrinox {

// Qt's file dialogs write their history (the folders last visited) to QtProject.conf in the
// user's configuration folder when they close, a new file with mode 0666 minus the umask, while
// a file that exists keeps its mode. Called before a dialog shows: the file is made private
// (created empty with mode 0600, its missing folders 0700), and an existing one of this user is
// narrowed to its owner. A link or another user's file there is left alone.
void makeFileDialogHistoryPrivate();

} // namespace tavrinox
