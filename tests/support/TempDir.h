#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tavrinox::test {

// A private temporary folder removed with its contents at the end of the test.
class TempDir {
public:
    TempDir() { dir_.setAutoRemove(true); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace tavrinox::test
