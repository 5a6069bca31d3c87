#pragma once

// The kinds of failure the error presenter tells apart. A flow's error type derives from the
// kind it is, so the presenter needs no knowledge of every flow.

#include "app/permissions/AppPermissionError.h"

#include <QString>

#include <exception>

namespace tavrinox {

// The user ended the action (an overlay or picker cancelled). Never shown as a failure.
class UserCancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was cancelled by the user."; }
};


// A scrolling capture that could not be completed.
class ScrollingCaptureFailure : public std::exception {
public:
    enum class Kind { regionExceedsMaximumHeight, regionTooSmall, couldNotAlignFrames };

    explicit ScrollingCaptureFailure(Kind kind, int maximumHeight = 0) : kind_(kind), maximumHeight_(maximumHeight) {}

    Kind kind() const { return kind_; }
    // Pixels; meaningful for regionExceedsMaximumHeight.
    int maximumHeight() const { return maximumHeight_; }
    const char* what() const noexcept override { return "The scrolling capture could not be completed."; }

private:
    Kind kind_;
    int maximumHeight_;
};

// An error that carries its own user-facing description.
class DescribedError {
public:
    virtual ~DescribedError() = default;
    virtual QString description() const = 0;
};

// The description a user reads for any error: the error's own text where it has one, else
// what() as UTF-8.
QString errorDescription(const std::exception_ptr& error);
// CancellationError of a task, a cancelled selection overlay, and every UserCancellationError.
bool isUserCancellation(const std::exception_ptr& error);

} // namespace tavrinox
