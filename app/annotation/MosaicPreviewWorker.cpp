#include "app/annotation/MosaicPreviewWorker.h"

#include "app/foundation/concurrency/ParallelJobsPool.h"
#include "app/foundation/concurrency/SerialExecutor.h"
#include "core/annotation/MosaicPreview.h"

#include <QCoreApplication>

namespace tavrinox {

namespace {

SerialExecutor& executor()
{
    static SerialExecutor serial = [] {
        parallelJobsPool();  // made first, so it outlives the executor
        // A copy still running when the application ends is waited for then, while the toolkit
        // it uses is whole, not by the static's destructor after it is gone.
        qAddPostRoutine([] { executor().waitForDone(); });
        return SerialExecutor();
    }();
    return serial;
}

} // namespace

QCoro::Task<std::map<int, QImage>> MosaicPreviewWorker::pixelatedImages(QImage source, std::vector<int> blockSizes,
                                                                        qint64 pixelBudget, CancelFlag cancelled)
{
    QCoro::Task<std::map<int, QImage>> work = executor().run([source, blockSizes, pixelBudget, cancelled] {
        const CancellationCheck isCancelled = [cancelled] { return cancelled && cancelled->load(); };
        std::map<int, QImage> copies;
        for (const int size : blockSizes) {
            throwIfCancelled(isCancelled);
            QImage copy = MosaicPreview::pixelatedCopy(source, size, pixelBudget, isCancelled, &runOnParallelJobsPool);
            if (!copy.isNull()) {
                copy.convertTo(QImage::Format_ARGB32_Premultiplied);  // the layer draws from this format
                copies.emplace(size, std::move(copy));
            }
        }
        return copies;
    });
    co_return co_await work;
}

MosaicPreviewWorker& MosaicPreviewWorker::shared()
{
    static MosaicPreviewWorker worker;
    return worker;
}

} // namespace tavrinox
