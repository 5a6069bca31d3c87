/*
 * Runs the resolver at most once to completion and hands every caller the same shared result.
 */
#include "app/ocr/PaddleOCRModelRootCache.h"

namespace tavrinox {

PaddleOCRModelRootCache::PaddleOCRModelRootCache(Resolver resolver) : resolver_(std::move(resolver)) {}

PaddleOCRModelRootCache& PaddleOCRModelRootCache::shared()
{
    static PaddleOCRModelRootCache* cache =
        new PaddleOCRModelRootCache([] { return resolveVerifiedModelRoot(applicationModelFolderCandidates()); });
    return *cache;
}

std::shared_ptr<const VerifiedPaddleOCRModel> PaddleOCRModelRootCache::modelRoot()
{
    const std::lock_guard<std::mutex> guard(lock_);
    // A separate flag, since a null root is also an answer. If the resolver throws, the flag stays
    // false and the next call tries again.
    if (!resolved_) {
        cachedRoot_ = resolver_();
        resolved_ = true;
    }
    return cachedRoot_;
}

} // namespace tavrinox
