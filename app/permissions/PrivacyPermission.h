#pragma once

namespace tavrinox {

// A permission a failed action asks the user to grant.
enum class PrivacyPermission { screenRecording };

} // namespace tavrinox
