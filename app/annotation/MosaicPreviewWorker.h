#pragma once

#include <QCoro/QCoroTask>
#include <QImage>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace tavrinox {

// Makes the pixelated copies of the editor's mosaic layer off the GUI thread. One shared worker
// serves every editor, one request at a time, on a thread of its own.
class MosaicPreviewWorker {
public:
    // Set by the requester to drop a request; the worker stops at its next check.
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;

    virtual ~MosaicPreviewWorker() = default;

    // One copy per block size, each under the pixel budget; a size whose copy could not be made
    // is left out. Throws CancellationError once `cancelled` is set, and keeps nothing made.
    virtual QCoro::Task<std::map<int, QImage>> pixelatedImages(QImage source, std::vector<int> blockSizes,
                                                               qint64 pixelBudget, CancelFlag cancelled);

    // The process's worker, made on first use.
    static MosaicPreviewWorker& shared();
};

} // namespace tavrinox
