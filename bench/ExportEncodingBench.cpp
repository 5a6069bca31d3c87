// Encoding a 3840x2160 screenshot-like capture in every export format: time per encode and file
// size. The PNG rows also measure ways to make the 4K PNG save fast without larger files:
// zlib level through Qt, and a PNG writer that stores opaque captures as RGB, filters rows
// adaptively and deflates bands of rows in parallel (each band primed with the previous band's
// last 32 KiB, so the ratio stays that of one stream). zlib is loaded at run time because the
// application does not link it directly.
//
// Run: build/bench/ExportEncodingBench [--benchmark_filter=...]

#include "app/output/ImageExportService.h"
#include "core/image/Bitmap.h"
#include "core/style/TransparentImageRenderer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace tavrinox;

namespace {

// ---------------------------------------------------------------------------------------------
// A synthetic desktop: wallpaper gradient, a menu bar, windows with text, a dark code editor,
// buttons, and a photo-like area (smooth noise with grain) of about 17% of the screen.
QImage screenshotLike(int width, int height)
{
    std::mt19937 random(42);
    QImage image = makeBitmap(width, height);
    QPainter p(&image);
    QLinearGradient wallpaper(0, 0, 0, height);
    wallpaper.setColorAt(0, QColor(46, 84, 140));
    wallpaper.setColorAt(1, QColor(148, 96, 150));
    p.fillRect(image.rect(), wallpaper);
    p.fillRect(QRect(0, 0, width, 48), QColor(236, 236, 238));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRect(24, 0, 1200, 48), Qt::AlignVCenter, QStringLiteral("Tavrinox   File   Edit   View   Window   Help"));

    const char* words[] = {"capture", "region", "window", "display", "save", "folder", "pixel", "annotation",
                           "shortcut", "export", "preview", "colour", "the", "a", "of", "and", "with", "screen"};
    auto sentence = [&](int count) {
        QString s;
        for (int i = 0; i < count; ++i) {
            s += QString::fromLatin1(words[random() % std::size(words)]) + QLatin1Char(' ');
        }
        return s;
    };
    const QRect windows[] = {{120, 120, 1500, 1100}, {1700, 160, 1400, 900}, {300, 1300, 1300, 780},
                             {2100, 1150, 1600, 900}};
    for (int w = 0; w < 4; ++w) {
        const QRect r = windows[w];
        const bool dark = w == 1;
        p.fillRect(r.adjusted(8, 8, 8, 8), QColor(0, 0, 0, 60));
        p.fillRect(r, dark ? QColor(30, 32, 38) : QColor(250, 250, 250));
        p.fillRect(QRect(r.x(), r.y(), r.width(), 56), dark ? QColor(45, 48, 56) : QColor(225, 225, 228));
        for (int b = 0; b < 3; ++b) {
            p.setBrush(QColor::fromHsv(b * 40, 180, 230));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPoint(r.x() + 28 + b * 32, r.y() + 28), 10, 10);
        }
        font.setPixelSize(dark ? 20 : 24);
        p.setFont(font);
        for (int line = 0; r.y() + 90 + line * 36 < r.bottom() - 20; ++line) {
            p.setPen(dark ? QColor::fromHsv(int(random() % 360), 120, 230) : QColor(40, 40, 40));
            p.drawText(QPoint(r.x() + 30 + (dark ? int(random() % 4) * 40 : 0), r.y() + 110 + line * 36),
                       sentence(4 + int(random() % 9)));
        }
        p.setBrush(QColor(0, 122, 255));
        p.drawRoundedRect(QRect(r.right() - 240, r.bottom() - 80, 200, 52), 10, 10);
    }

    // Photo-like area: upscaled random grid plus fine grain.
    const QRect photo(2300, 200, 1300, 1100);
    QImage coarse(photo.width() / 24, photo.height() / 24, QImage::Format_RGB32);
    for (int y = 0; y < coarse.height(); ++y) {
        for (int x = 0; x < coarse.width(); ++x) {
            coarse.setPixel(x, y, qRgb(int(random() % 200) + 30, int(random() % 180) + 40, int(random() % 160) + 50));
        }
    }
    QImage smooth = coarse.scaled(photo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < smooth.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(smooth.scanLine(y));
        for (int x = 0; x < smooth.width(); ++x) {
            const int n = int(random() % 13) - 6;
            line[x] = qRgb(qBound(0, qRed(line[x]) + n, 255), qBound(0, qGreen(line[x]) + n, 255),
                           qBound(0, qBlue(line[x]) + n, 255));
        }
    }
    p.drawImage(photo.topLeft(), smooth);
    p.end();
    return image;
}

const QImage& capture4K()
{
    static const QImage image = screenshotLike(3840, 2160);
    return image;
}

// ---------------------------------------------------------------------------------------------
// The zlib entry points the banded writer uses, in one place.
struct Zlib {
    decltype(&::deflateInit2_) initDeflate = nullptr;
    decltype(&::deflate) deflate = nullptr;
    decltype(&::deflateEnd) deflateEnd = nullptr;
    decltype(&::deflateBound) deflateBound = nullptr;
    decltype(&::deflateSetDictionary) deflateSetDictionary = nullptr;
    decltype(&::adler32) adler32 = nullptr;
    decltype(&::adler32_combine) adler32Combine = nullptr;
    decltype(&::crc32) crc32 = nullptr;
    decltype(&::zlibVersion) version = nullptr;
    bool ok = false;

    static const Zlib& get()
    {
        static const Zlib z = [] {
            Zlib z;
            z.initDeflate = &::deflateInit2_;
            z.deflate = &::deflate;
            z.deflateEnd = &::deflateEnd;
            z.deflateBound = &::deflateBound;
            z.deflateSetDictionary = &::deflateSetDictionary;
            z.adler32 = &::adler32;
            z.adler32Combine = &::adler32_combine;
            z.crc32 = &::crc32;
            z.version = &::zlibVersion;
            z.ok = true;
            return z;
        }();
        return z;
    }
};

enum class Filter { none, sub, up, paeth, adaptive };

inline uchar paethPredictor(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return uchar(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Writes the filter byte and the filtered row into `out` (1 + row bytes).
void filterRow(Filter filter, const uchar* row, const uchar* above, int bytes, int bpp, uchar* out,
               std::vector<uchar>& scratch)
{
    auto apply = [&](int type, uchar* dst) {
        dst[0] = uchar(type);
        for (int i = 0; i < bytes; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0;
            const int b = above ? above[i] : 0;
            const int c = (above && i >= bpp) ? above[i - bpp] : 0;
            int v = row[i];
            switch (type) {
            case 1: v -= a; break;
            case 2: v -= b; break;
            case 3: v -= (a + b) / 2; break;
            case 4: v -= paethPredictor(a, b, c); break;
            default: break;
            }
            dst[1 + i] = uchar(v);
        }
    };
    if (filter != Filter::adaptive) {
        apply(filter == Filter::none ? 0 : filter == Filter::sub ? 1 : filter == Filter::up ? 2 : 4, out);
        return;
    }
    // libpng's heuristic: the filter with the smallest sum of absolute signed residuals.
    scratch.resize(size_t(bytes) + 1);
    long best = -1;
    for (const int type : {0, 1, 2, 4}) {
        apply(type, scratch.data());
        long sum = 0;
        for (int i = 1; i <= bytes; ++i) {
            sum += std::abs(int(static_cast<signed char>(scratch[size_t(i)])));
        }
        if (best < 0 || sum < best) {
            best = sum;
            std::copy(scratch.begin(), scratch.end(), out);
        }
    }
}

struct Band {
    int firstRow = 0;
    int rowCount = 0;
    QByteArray filtered;
    QByteArray deflated;
    uLong adler = 1;
};

void appendChunk(QByteArray& png, const char* type, const QByteArray& data, const Zlib& z)
{
    const quint32 length = quint32(data.size());
    const char header[8] = {char(length >> 24), char(length >> 16), char(length >> 8), char(length),
                            type[0], type[1], type[2], type[3]};
    png.append(header, 8);
    png.append(data);
    uLong crc = z.crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = z.crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    const char trailer[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    png.append(trailer, 4);
}

// PNG bytes of a premultiplied RGBA bitmap: RGB for an opaque image, straight RGBA otherwise.
QByteArray fastPng(const QImage& bitmap, Filter filter, int level, int bands)
{
    const Zlib& z = Zlib::get();
    const int width = bitmap.width();
    const int height = bitmap.height();
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y) {
        const uchar* row = bitmap.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (row[4 * x + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    const int bpp = opaque ? 3 : 4;
    const int rowBytes = width * bpp;

    std::vector<Band> parts(size_t(std::max(1, bands)));
    const int perBand = (height + int(parts.size()) - 1) / int(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i].firstRow = int(i) * perBand;
        parts[i].rowCount = std::max(0, std::min(perBand, height - parts[i].firstRow));
    }

    // Rows in output byte order for the rows of a band, plus the row above it.
    auto rawRow = [&](int y, std::vector<uchar>& out) {
        out.resize(size_t(rowBytes));
        const uchar* src = bitmap.constScanLine(y);
        if (opaque) {
            for (int x = 0; x < width; ++x) {
                out[size_t(3 * x)] = src[4 * x];
                out[size_t(3 * x + 1)] = src[4 * x + 1];
                out[size_t(3 * x + 2)] = src[4 * x + 2];
            }
        } else {
            std::copy_n(src, rowBytes, out.data());
            ImageExportService::unpremultiplyRGBA(out.data(), width);
        }
    };

    auto filterBand = [&](Band& band) {
        band.filtered.resize(qsizetype(band.rowCount) * (rowBytes + 1));
        std::vector<uchar> above;
        std::vector<uchar> current;
        std::vector<uchar> scratch;
        if (band.firstRow > 0) {
            rawRow(band.firstRow - 1, above);
        }
        for (int r = 0; r < band.rowCount; ++r) {
            rawRow(band.firstRow + r, current);
            filterRow(filter, current.data(), (band.firstRow + r) > 0 ? above.data() : nullptr, rowBytes, bpp,
                      reinterpret_cast<uchar*>(band.filtered.data()) + qsizetype(r) * (rowBytes + 1), scratch);
            std::swap(above, current);
        }
        band.adler = z.adler32(1, reinterpret_cast<const Bytef*>(band.filtered.constData()), uInt(band.filtered.size()));
    };
    auto deflateBand = [&](Band& band) {
        const size_t index = size_t(&band - parts.data());
        z_stream s{};
        z.initDeflate(&s, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY, ZLIB_VERSION, int(sizeof(z_stream)));
        if (index > 0) {
            const QByteArray& previous = parts[index - 1].filtered;
            const qsizetype dictionary = std::min<qsizetype>(32768, previous.size());
            z.deflateSetDictionary(&s, reinterpret_cast<const Bytef*>(previous.constData() + previous.size() - dictionary),
                                   uInt(dictionary));
        }
        band.deflated.resize(qsizetype(z.deflateBound(&s, uLong(band.filtered.size()))) + 16);
        s.next_in = reinterpret_cast<Bytef*>(band.filtered.data());
        s.avail_in = uInt(band.filtered.size());
        s.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
        s.avail_out = uInt(band.deflated.size());
        z.deflate(&s, index + 1 == parts.size() ? Z_FINISH : Z_SYNC_FLUSH);
        band.deflated.resize(qsizetype(s.total_out));
        z.deflateEnd(&s);
    };
    if (parts.size() == 1) {
        filterBand(parts[0]);
        deflateBand(parts[0]);
    } else {
        QtConcurrent::blockingMap(parts, filterBand);
        QtConcurrent::blockingMap(parts, deflateBand);
    }

    QByteArray idat("\x78\x9C", 2);
    uLong adler = 1;
    for (const Band& band : parts) {
        idat += band.deflated;
        adler = z.adler32Combine(adler, band.adler, z_off_t(band.filtered.size()));
    }
    const char adlerBytes[4] = {char(adler >> 24), char(adler >> 16), char(adler >> 8), char(adler)};
    idat.append(adlerBytes, 4);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr(13, '\0');
    ihdr[0] = char(width >> 24);
    ihdr[1] = char(width >> 16);
    ihdr[2] = char(width >> 8);
    ihdr[3] = char(width);
    ihdr[4] = char(height >> 24);
    ihdr[5] = char(height >> 16);
    ihdr[6] = char(height >> 8);
    ihdr[7] = char(height);
    ihdr[8] = 8;
    ihdr[9] = char(opaque ? 2 : 6);
    appendChunk(png, "IHDR", ihdr, z);
    appendChunk(png, "sRGB", QByteArray(1, '\0'), z);
    appendChunk(png, "IDAT", idat, z);
    appendChunk(png, "IEND", QByteArray(), z);
    return png;
}

QByteArray qtPng(const QImage& image, int zlibLevel)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt maps 0..100 onto zlib levels as c * 9 / 91.
    writer.setCompression((zlibLevel * 91 + 8) / 9);
    writer.write(image);
    return bytes;
}

std::map<std::string, qsizetype>& sizes()
{
    static std::map<std::string, qsizetype> table;
    return table;
}

template <typename Encode>
void run(benchmark::State& state, const std::string& name, Encode encode)
{
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = encode();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["MB"] = double(size) / 1e6;
    sizes()[name] = size;
}

void BM_PNG_CoreDefault(benchmark::State& state)
{
    const TransparentImageRenderer renderer;
    run(state, "PNG, core default (Qt, zlib 6, RGBA)", [&] { return renderer.pngData(capture4K()); });
}
BENCHMARK(BM_PNG_CoreDefault)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PNG_QtZlibLevel(benchmark::State& state)
{
    run(state, "PNG, Qt zlib level " + std::to_string(state.range(0)), [&] { return qtPng(capture4K(), int(state.range(0))); });
}
BENCHMARK(BM_PNG_QtZlibLevel)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Args: filter (0 none, 1 sub, 2 up, 4 paeth, 5 adaptive), zlib level, bands (1 = one thread).
void BM_PNG_Banded(benchmark::State& state)
{
    if (!Zlib::get().ok) {
        state.SkipWithError("libz.so.1 not found");
        return;
    }
    const int f = int(state.range(0));
    const Filter filter = f == 0 ? Filter::none : f == 1 ? Filter::sub : f == 2 ? Filter::up : f == 4 ? Filter::paeth
                                                                                                   : Filter::adaptive;
    const std::string name = "PNG, banded: filter " + std::to_string(f) + ", level " + std::to_string(state.range(1))
                             + ", bands " + std::to_string(state.range(2));
    run(state, name, [&] { return fastPng(capture4K(), filter, int(state.range(1)), int(state.range(2))); });
}
BENCHMARK(BM_PNG_Banded)
    ->ArgNames({"filter", "level", "bands"})
    ->Args({5, 6, 1})
    ->Args({5, 6, 4})
    ->Args({5, 6, 8})
    ->Args({2, 6, 1})
    ->Args({2, 6, 2})
    ->Args({2, 6, 4})
    ->Args({1, 6, 4})
    ->Args({0, 6, 4})
    ->Args({4, 6, 4})
    ->Args({5, 1, 4})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

void BM_JPEG_Quality90(benchmark::State& state)
{
    const ImageExportService service;
    run(state, "JPEG q0.9", [&] { return service.jpegData(capture4K(), 0.9); });
}
BENCHMARK(BM_JPEG_Quality90)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WebP_Quality90(benchmark::State& state)
{
    const ImageExportService service;
    run(state, "WebP q0.9", [&] { return service.webpData(capture4K(), 0.9); });
}
BENCHMARK(BM_WebP_Quality90)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_PDF(benchmark::State& state)
{
    const ImageExportService service;
    run(state, "PDF", [&] { return service.pdfData(capture4K()); });
}
BENCHMARK(BM_PDF)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The banded writer must produce a PNG that decodes to the very pixels.
bool bandedPngRoundTrips()
{
    if (!Zlib::get().ok) {
        return false;
    }
    QImage decoded;
    if (!decoded.loadFromData(fastPng(capture4K(), Filter::adaptive, 6, 8), "PNG")) {
        return false;
    }
    return decoded.convertToFormat(QImage::Format_RGB32) == capture4K().convertToFormat(QImage::Format_RGB32);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    capture4K();
    std::printf("3840x2160 screenshot-like capture; zlib %s; banded PNG decodes exactly: %s\n",
                Zlib::get().ok ? Zlib::get().version() : "missing", bandedPngRoundTrips() ? "yes" : "NO");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nSizes:\n");
    for (const auto& [name, size] : sizes()) {
        std::printf("  %-50s %8.2f MB\n", name.c_str(), double(size) / 1e6);
    }
    return 0;
}
