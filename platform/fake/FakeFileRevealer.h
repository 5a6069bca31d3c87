#pragma once

#include "platform/FileRevealer.h"

#include <QStringList>

namespace tavrinox {

// Records the paths it was asked to reveal.
class FakeFileRevealer final : public FileRevealer {
public:
    QStringList revealed;
    void reveal(const QString& absolutePath) override { revealed.append(absolutePath); }
};

} // namespace tavrinox
