#pragma once

// The verified model folder, worked out once per process behind a lock. A negative answer is
// kept like a positive one: repaired files are picked up at the next start.

#include "app/ocr/PaddleOCRModelFolder.h"

#include <functional>
#include <memory>
#include <mutex>

namespace tavrinox {

class PaddleOCRModelRootCache {
public:
    using Resolver = std::function<std::shared_ptr<const VerifiedPaddleOCRModel>()>;

    explicit PaddleOCRModelRootCache(Resolver resolver);
    // The program's cache over applicationModelFolderCandidates(); made on first use, never released.
    static PaddleOCRModelRootCache& shared();

    // Reads and hashes the files on the first call (blocking: never call it on the GUI thread);
    // other callers wait for that answer. Callable from any thread.
    std::shared_ptr<const VerifiedPaddleOCRModel> modelRoot();

private:
    Resolver resolver_;
    std::mutex lock_;
    bool resolved_ = false;
    std::shared_ptr<const VerifiedPaddleOCRModel> cachedRoot_;
};

} // namespace tavrinox
