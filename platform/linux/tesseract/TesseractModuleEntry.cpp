#include "platform/linux/TesseractTextRecognizer.h"
#include "platform/linux/tesseract/TesseractModule.h"

namespace tavrinox {
namespace {

// omp_set_max_active_levels, if the Tesseract build uses OpenMP at all. The module's symbols are
// not global, so a lookup through RTLD_DEFAULT would miss OpenMP here; a weak reference resolves
// within the module's own libraries.
extern "C" void omp_set_max_active_levels(int) __attribute__((weak));

// Tesseract's OpenMP teams spin at every barrier and are many times slower than one thread on
// a busy desktop; made inactive for each recognising thread.
class OneThreadTesseract final : public TextRecognizer {
public:
    QString recognizeText(const QImage& image, const QStringList& languages, const ProgressReport& progress = {}) override
    {
        if (omp_set_max_active_levels != nullptr) {
            omp_set_max_active_levels(0);
        }
        return inner_.recognizeText(image, languages, progress);
    }
    void prepare(const QStringList& languages) override { inner_.prepare(languages); }

private:
    TesseractTextRecognizer inner_;
};

} // namespace
} // namespace tavrinox

extern "C" __attribute__((visibility("default"))) tavrinox::TextRecognizer* tavrinoxMakeTesseractTextRecognizer()
{
    return new tavrinox::OneThreadTesseract();
}
