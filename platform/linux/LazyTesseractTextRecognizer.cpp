#include "platform/linux/LazyTesseractTextRecognizer.h"

#include "platform/PlatformError.h"
#include "platform/linux/tesseract/TesseractModule.h"

#include <dlfcn.h>
#include <malloc.h>

namespace tavrinox {

LazyTesseractTextRecognizer::LazyTesseractTextRecognizer(QString moduleName) : moduleName_(std::move(moduleName)) {}

LazyTesseractTextRecognizer::~LazyTesseractTextRecognizer() = default;

bool LazyTesseractTextRecognizer::isLoaded() const
{
    const std::lock_guard<std::mutex> guard(lock_);
    return recognizer_ != nullptr;
}

TextRecognizer& LazyTesseractTextRecognizer::recognizer()
{
    const std::lock_guard<std::mutex> guard(lock_);
    if (recognizer_) {
        return *recognizer_;
    }
    // Local symbols: Tesseract's libraries stay out of the lookups of everything loaded later.
    // The handle is never closed; the recogniser's threads and data live in the module.
    void* module = ::dlopen(moduleName_.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = ::dlerror();
        throw PlatformError(QStringLiteral("The system text recogniser could not be loaded: ")
                            + QString::fromLocal8Bit(reason ? reason : ""));
    }
    const auto make = reinterpret_cast<TesseractModuleFactory>(::dlsym(module, kTesseractModuleFactorySymbol));
    if (make == nullptr) {
        throw PlatformError(QStringLiteral("The system text recogniser module %1 has no %2.")
                                .arg(moduleName_, QLatin1String(kTesseractModuleFactorySymbol)));
    }
    recognizer_.reset(make());
    return *recognizer_;
}

void LazyTesseractTextRecognizer::prepare(const QStringList& languages)
{
    try {
        recognizer().prepare(languages);
    } catch (const std::exception&) {
        // The recognition reports it.
    }
}

QString LazyTesseractTextRecognizer::recognizeText(const QImage& image, const QStringList& languages,
                                                   const ProgressReport& progress)
{
    TextRecognizer& inner = recognizer();
    QString text = inner.recognizeText(image, languages, progress);
    // Tesseract frees its page buffers (tens of megabytes for a screen) into the C library,
    // which would keep them for the program's life.
    ::malloc_trim(0);
    return text;
}

} // namespace tavrinox
