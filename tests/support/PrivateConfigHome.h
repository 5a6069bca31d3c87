#pragma once

// Points the desktop's config folder at one of this test's own for the scope (XDG_CONFIG_HOME,
// and HOME, under which Qt's test mode keeps it): CTest runs tests as parallel processes, and
// two of them writing the same settings file read each other's.

#include <QString>

#include "tests/support/EnvironmentScope.h"
#include "tests/support/TempDir.h"

namespace tavrinox::test {

class PrivateConfigHome {
public:
    PrivateConfigHome()
    {
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.file(QStringLiteral(".config")).toUtf8());
    }

private:
    TempDir dir_;  // removed last, after the variables are back
    EnvironmentScope home_{"HOME"};
    EnvironmentScope config_{"XDG_CONFIG_HOME"};
};

} // namespace tavrinox::test
