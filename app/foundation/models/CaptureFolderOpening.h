#pragma once

namespace tavrinox {

// What became of a request to open the folder captures go to. A missing folder is left for the
// page to ask about (create it, or choose another); a failure has gone to the status line.
enum class CaptureFolderOpening { opened, missing, failed };

} // namespace tavrinox
