#pragma once

#include "platform/ApplicationWorkspace.h"

#include <QList>
#include <QSet>

namespace tavrinox {

// A desktop in memory: activation makes an application frontmost unless refusal is switched on.
class FakeApplicationWorkspace final : public ApplicationWorkspace {
public:
    std::optional<RunningApplication> frontmost;
    QSet<std::int32_t> terminatedProcesses;
    bool refusesActivation = false;
    std::int32_t ownProcess = 1000;
    QList<RunningApplication> activations;

    std::optional<RunningApplication> frontmostApplication() override { return frontmost; }
    bool isTerminated(const RunningApplication& application) override
    {
        return terminatedProcesses.contains(application.processIdentifier);
    }
    void activate(const RunningApplication& application) override
    {
        activations.append(application);
        if (!refusesActivation) {
            makeFrontmost(application);
        }
    }
    std::int32_t currentProcessIdentifier() const override { return ownProcess; }

    // The user (or the desktop) brings an application to the front.
    void makeFrontmost(const RunningApplication& application)
    {
        frontmost = application;
        emit applicationActivated(application);
    }
};

} // namespace tavrinox
