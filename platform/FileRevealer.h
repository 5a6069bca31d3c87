#pragma once

// Shows a file in the desktop's file manager with that one item selected.

#include <QString>

namespace tavrinox {

class FileRevealer {
public:
    virtual ~FileRevealer() = default;
    // Returns at once; the file's existence is not checked. GUI thread only.
    virtual void reveal(const QString& absolutePath) = 0;
};

} // namespace tavrinox
