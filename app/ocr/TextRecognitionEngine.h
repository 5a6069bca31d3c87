#pragma once

// What a recognition returns. The engine enumeration and the user's choice between the two
// engines live with the other preferences (app/output/ExportPreferences.h).

#include "app/output/ExportPreferences.h"

#include <QString>

#include <optional>

namespace tavrinox {

struct TextRecognitionOutcome {
    // As the engine returned it, not trimmed.
    QString text;
    TextRecognitionEngine engine = TextRecognitionEngine::appleVision;
    // The engine given up on when the system recogniser stood in for it.
    std::optional<TextRecognitionEngine> fallbackFrom;

    friend bool operator==(const TextRecognitionOutcome&, const TextRecognitionOutcome&) = default;
};

} // namespace tavrinox
