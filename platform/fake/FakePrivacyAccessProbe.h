#pragma once

#include "platform/PrivacyAccessProbe.h"

#include <QHash>

#include <atomic>

namespace tavrinox {

// Answers from a table (unknown for anything unset); counts the questions.
class FakePrivacyAccessProbe final : public PrivacyAccessProbe {
public:
    QHash<int, PrivacyAccessAnswer> answers;
    mutable std::atomic<int> questions = 0;

    void set(PrivacyResource resource, PrivacyAccessAnswer answer) { answers.insert(int(resource), answer); }
    PrivacyAccessAnswer answer(PrivacyResource resource) const override
    {
        ++questions;
        return answers.value(int(resource), PrivacyAccessAnswer::unknown);
    }
};

} // namespace tavrinox
