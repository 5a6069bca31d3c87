#include "platform/linux/TesseractTextRecognizer.h"

#include "platform/PlatformError.h"

#include <QPainter>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace tavrinox {

namespace {

QString tesseractCode(const QString& language)
{
    const QString lower = language.toLower();
    if (lower.startsWith(QLatin1String("zh"))) {
        return QStringLiteral("chi_sim");
    }
    if (lower.startsWith(QLatin1String("ja"))) {
        return QStringLiteral("jpn");
    }
    if (lower.startsWith(QLatin1String("ko"))) {
        return QStringLiteral("kor");
    }
    if (lower.startsWith(QLatin1String("es"))) {
        return QStringLiteral("spa");
    }
    if (lower.startsWith(QLatin1String("en"))) {
        return QStringLiteral("eng");
    }
    return {};
}

// Opaque 8-bit RGB over white, `scale` times the size.
QImage preparedImage(const QImage& image, int scale)
{
    QImage rgb(image.size() * scale, QImage::Format_RGB888);
    rgb.fill(Qt::white);
    QPainter painter(&rgb);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), rgb.size()), image);
    painter.end();
    return rgb;
}

// Tesseract's OpenMP build splits each LSTM step over threads that spin at every barrier; on a
// busy desktop that is many times slower than one thread. Its parallel regions name their
// thread count, so they are made inactive instead (a team of one) for the recognising thread.
// Looked up at run time: a Tesseract built without OpenMP has no such function.
void useOneOpenMPThread()
{
    using SetMaxActiveLevels = void (*)(int);
    static const auto setMaxActiveLevels =
        reinterpret_cast<SetMaxActiveLevels>(::dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (setMaxActiveLevels != nullptr) {
        setMaxActiveLevels(0);
    }
}

void setImage(tesseract::TessBaseAPI& api, const QImage& rgb, int scale)
{
    api.SetImage(rgb.constBits(), rgb.width(), rgb.height(), 3, int(rgb.bytesPerLine()));
    api.SetSourceResolution(96 * scale);
}

std::optional<int> medianLineHeight(tesseract::TessBaseAPI& api)
{
    std::unique_ptr<tesseract::PageIterator> it(api.AnalyseLayout());
    std::vector<int> heights;
    if (it) {
        do {
            int left = 0;
            int top = 0;
            int right = 0;
            int bottom = 0;
            if (it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom)) {
                heights.push_back(bottom - top);
            }
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    if (heights.empty()) {
        return std::nullopt;
    }
    std::nth_element(heights.begin(), heights.begin() + std::ptrdiff_t(heights.size() / 2), heights.end());
    return heights[heights.size() / 2];
}

// The recognised lines in reading order, trimmed, empty ones left out. Tesseract's own percent
// goes to `progress` as it recognises words.
QString recognizedLines(tesseract::TessBaseAPI& api, const ProgressReport& progress)
{
    tesseract::ETEXT_DESC monitor;
    if (progress) {
        monitor.cancel_this = const_cast<ProgressReport*>(&progress);  // read back as const below
        monitor.progress_callback2 = [](tesseract::ETEXT_DESC* self, int, int, int, int) {
            reportProgress(*static_cast<const ProgressReport*>(self->cancel_this), self->progress / 100.0);
            return true;
        };
    }
    if (api.Recognize(progress ? &monitor : nullptr) != 0) {
        api.Clear();
        throw PlatformError(QStringLiteral("Tesseract could not recognise the image."));
    }
    QStringList lines;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it) {
        do {
            std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (text) {
                const QString line = QString::fromUtf8(text.get()).trimmed();
                if (!line.isEmpty()) {
                    lines.append(line);
                }
            }
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    return lines.join(u'\n');
}

} // namespace

void TesseractTextRecognizer::EngineDeleter::operator()(tesseract::TessBaseAPI* api) const
{
    api->End();
    delete api;
}

TesseractTextRecognizer::TesseractTextRecognizer(QString dataPath) : dataPath_(std::move(dataPath)) {}

TesseractTextRecognizer::~TesseractTextRecognizer() = default;

QString TesseractTextRecognizer::tesseractLanguages(const QStringList& languages, const QStringList& installed)
{
    QStringList codes;
    for (const QString& language : languages) {
        const QString code = tesseractCode(language);
        if (!code.isEmpty() && installed.contains(code) && !codes.contains(code)) {
            codes.append(code);
        }
    }
    return codes.isEmpty() ? QStringLiteral("eng") : codes.join(QLatin1Char('+'));
}

const QStringList& TesseractTextRecognizer::installedLanguages()
{
    if (!installed_) {
        installed_.emplace();
        // Tesseract lists the data of the folder it was started on; English is always there.
        // That engine only lists: it is not kept.
        std::vector<std::string> found;
        startedEngine(QStringLiteral("eng"))->GetAvailableLanguagesAsVector(&found);
        for (const std::string& code : found) {
            installed_->append(QString::fromStdString(code));
        }
    }
    return *installed_;
}

tesseract::TessBaseAPI& TesseractTextRecognizer::engine(const QString& languages)
{
    if (const auto it = engines_.find(languages); it != engines_.end()) {
        return *it->second;
    }
    return *engines_.emplace(languages, startedEngine(languages)).first->second;
}

TesseractTextRecognizer::Engine TesseractTextRecognizer::startedEngine(const QString& languages) const
{
    Engine api(new tesseract::TessBaseAPI());
    const QByteArray path = dataPath_.toLocal8Bit();
    if (api->Init(dataPath_.isEmpty() ? nullptr : path.constData(), languages.toLatin1().constData(),
                  tesseract::OEM_LSTM_ONLY)
        != 0) {
        throw PlatformError(QStringLiteral("Tesseract could not load the language data for %1.").arg(languages));
    }
    // Keeps the spaces of the source instead of inventing them between CJK characters.
    api->SetVariable("preserve_interword_spaces", "1");
    // Its progress chatter ("Empty page!!") would otherwise land on our standard error.
    api->SetVariable("debug_file", "/dev/null");
    return api;
}

void TesseractTextRecognizer::prepare(const QStringList& languages)
{
    const std::lock_guard<std::mutex> guard(lock_);
    try {
        engine(tesseractLanguages(languages, installedLanguages()));
    } catch (const std::exception&) {
        // The recognition reports it.
    }
}

QString TesseractTextRecognizer::recognizeText(const QImage& image, const QStringList& languages,
                                               const ProgressReport& progress)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        return {};
    }
    const std::lock_guard<std::mutex> guard(lock_);
    useOneOpenMPThread();
    tesseract::TessBaseAPI& api = engine(tesseractLanguages(languages, installedLanguages()));
    // Interface text is often smaller than the LSTM models read well: lines under 20 px are
    // read again at twice the size.
    QImage rgb = preparedImage(image, 1);
    int scale = 1;
    if (std::max(image.width(), image.height()) <= 4096) {
        setImage(api, rgb, scale);
        const std::optional<int> height = medianLineHeight(api);
        if (height && *height < 20) {
            scale = 2;
            rgb = preparedImage(image, scale);
        }
    }
    // Automatic layout first (screens hold columns and panels); a page it finds empty is read
    // again as one block, which finds lone lines the layout pass misses.
    QString text;
    for (const tesseract::PageSegMode mode : {tesseract::PSM_AUTO, tesseract::PSM_SINGLE_BLOCK}) {
        api.SetPageSegMode(mode);
        setImage(api, rgb, scale);
        text = recognizedLines(api, progress);
        if (!text.isEmpty()) {
            break;
        }
    }
    api.Clear();
    return text;
}

} // namespace tavrinox
