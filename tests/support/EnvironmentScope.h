#pragma once

// Restores one environment variable (set or unset) when the scope ends.

#include <QByteArray>
#include <QtGlobal>

namespace tavrinox::test {

class EnvironmentScope {
public:
    explicit EnvironmentScope(const char* name)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
    }
    ~EnvironmentScope()
    {
        if (wasSet_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray old_;
};

} // namespace tavrinox::test
