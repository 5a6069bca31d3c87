/*
 * Checks the symbol table from both ends: that names in use have a row, and that each row leads to
 * an icon that exists and paints something. Names come from a fixed list and from a scan of the
 * source tree at run time, while the parser is fed small texts of its own. The drawing tests paint
 * on transparent canvases and judge the outcome by counting or comparing pixels. Log output is
 * caught by swapping the process-wide Qt message handler for the length of a test.
 */
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "app/foundation/design/SymbolTable.h"
#include "app/foundation/design/SymbolIcon.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// Every symbol name the windows, menus, tiles and pages are to show.
const QStringList kNamesThePagesUse = {
    "0.circle", "1.circle", "app.badge", "arrow.clockwise", "arrow.counterclockwise",
    "arrow.counterclockwise.circle", "arrow.down.circle", "arrow.down.to.line.compact", "arrow.right.circle.fill",
    "arrow.up.and.down.and.arrow.left.and.right", "arrow.up.right", "arrow.uturn.backward", "arrow.uturn.forward",
    "arrowshape.up.fill", "bell", "bell.badge", "book", "bubble.left.and.bubble.right", "camera.viewfinder",
    "checkerboard.rectangle", "checkmark", "checkmark.circle.fill", "checkmark.seal.fill", "checkmark.shield",
    "checkmark.shield.fill", "chevron.right", "circle", "circle.lefthalf.filled", "clock", "clock.arrow.circlepath",
    "cursorarrow", "desktopcomputer", "display", "doc.on.clipboard", "doc.on.doc", "doc.richtext", "doc.text",
    "doc.text.magnifyingglass", "dock.rectangle", "eraser.fill", "exclamationmark.circle.fill",
    "exclamationmark.triangle", "externaldrive", "eyedropper", "folder", "folder.badge.gearshape", "gear",
    "gearshape", "globe", "hand.draw", "hand.raised", "highlighter", "hourglass", "icloud.slash", "info.circle",
    "info.circle.fill", "keyboard", "ladybug", "line.3.horizontal", "line.diagonal", "list.bullet.clipboard", "lock",
    "lock.shield", "macwindow", "macwindow.on.rectangle", "moon.zzz", "move.3d", "paintbrush", "pencil.and.outline",
    "photo", "photo.badge.arrow.down", "photo.fill", "photo.on.rectangle", "pin", "pin.slash", "plus.circle.fill",
    "plus.rectangle.on.rectangle", "power", "questionmark.bubble", "record.circle", "rectangle",
    "rectangle.stack.badge.plus", "rectangle.topthird.inset.filled", "selection.pin.in.out",
    "shield.lefthalf.filled", "shippingbox", "sidebar.left", "sparkles", "sparkles.rectangle.stack",
    "speaker.wave.2", "square.and.arrow.down", "square.and.arrow.up", "text.bubble", "text.viewfinder", "timer",
    "trash", "trash.fill", "viewfinder", "xmark", "xmark.circle.fill",
};

// Dotted symbol names written as literals on lines that hand a symbol to the design components.
QSet<QString> dottedSymbolLiteralsInSources()
{
    // Works line by line: a literal is considered only if one of these words stands on the same
    // line, so a name on a line of its own is not picked up. The match is case-sensitive.
    static const QRegularExpression symbolCall(
        QStringLiteral("SymbolIcon::|DesignedIcon|systemImage|symbol|Symbol|Tile\\(|Row\\(|Icon\\("));
    // Needs at least one dot between lower-case parts, so "camera.viewfinder" is found but a plain
    // name such as "gear" is not. Names without a dot are covered only by the fixed list above.
    static const QRegularExpression literal(QStringLiteral("\"([a-z0-9]+(?:\\.[a-z0-9]+)+)\""));
    // Settings keys, logging categories and bus names are dotted too.
    static const QRegularExpression notASymbol(QStringLiteral("\\.v[0-9]+$|^(tavrinox|org|com)\\."));
    QSet<QString> names;
    // The directory macro is joined to the path as a string literal, so the build must define it
    // as a quoted string. The tree also has to be present where the test runs.
    QDirIterator it(QStringLiteral(TAVRINOX_SOURCE_DIR "/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that can't be opened is passed over silently; the caller guards against an empty
        // scan by looking for a name it knows.
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (!symbolCall.match(line).hasMatch()) {
                continue;
            }
            // One line may hold several names, for instance in a conditional, so each match is
            // taken. Group 1 leaves out the quotes.
            for (auto m = literal.globalMatch(line); m.hasNext();) {
                const QString name = m.next().captured(1);
                if (!notASymbol.match(name).hasMatch()) {
                    names.insert(name);
                }
            }
        }
    }
    return names;
}

// Counts each pixel with any coverage at all, including the faint ones along smoothed edges, so
// the figure depends on shape but not on colour.
int paintedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return count;
}

QImage canvas(int side, qreal dpr = 1.0)
{
    // The side is in logical units: 32 at a ratio of 2 gives 64 by 64 pixels, while a painter on
    // it still works in coordinates up to 32. The fill is needed because a new QImage has
    // undefined contents.
    QImage image(qRound(side * dpr), qRound(side * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

// The list is static because Qt takes a plain function pointer as handler, and a lambda can become
// one only if it captures nothing. Captures therefore share one list, and starting a second would
// empty the first.
struct MessageCapture {
    static inline QStringList messages;
    QtMessageHandler previous;
    MessageCapture()
    {
        messages.clear();
        // Messages of other categories are dropped while the capture lives, as nothing is passed
        // on to the previous handler.
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QByteArray(context.category) == "tavrinox.symbols") {
                messages.append(text);
            }
        });
    }
    ~MessageCapture() { qInstallMessageHandler(previous); }
};

TEST(SymbolTable, EveryNameThePagesUseHasARow)
{
    for (const QString& name : kNamesThePagesUse) {
        EXPECT_TRUE(SymbolIcon::isKnown(name)) << name.toStdString();
    }
}

TEST(SymbolTable, EverySymbolNameInTheSourcesHasARow)
{
    const QSet<QString> names = dottedSymbolLiteralsInSources();
    // Without this check a wrong directory or a broken pattern would give an empty set, and the
    // loop below would pass without testing anything.
    EXPECT_TRUE(names.contains(QStringLiteral("camera.viewfinder"))) << "the source scan found nothing";
    for (const QString& name : names) {
        EXPECT_TRUE(SymbolIcon::isKnown(name)) << name.toStdString();
    }
}

TEST(SymbolTable, EveryRowHasItsEmbeddedIcons)
{
    const SymbolTable& table = SymbolTable::embedded();
    // The listed names are all different and each needs its own row, so a smaller table can't be
    // complete. Both conditions are assertions that end the test, as the row checks mean little
    // without them.
    ASSERT_GE(table.rows().size(), kNamesThePagesUse.size());
    ASSERT_NE(table.find(kFallbackSymbolName.toString()), nullptr);
    for (const SymbolRow& row : table.rows()) {
        // Both variants are looked up for each row, so an icon missing only in bold is noticed
        // here and not first in a bold title.
        for (const bool bold : {false, true}) {
            const QString path = symbolResourcePath(row, bold);
            EXPECT_TRUE(QFile::exists(path)) << row.name.toStdString() << " " << path.toStdString();
        }
        // A ".fill" name is the filled form of its symbol.
        if (row.name.endsWith(u".fill")) {
            EXPECT_EQ(row.weight, SymbolWeight::fill) << row.name.toStdString();
        }
        // A file can exist and still draw nothing, so the icon is rendered too and must cover more
        // than a few pixels.
        const QImage drawn = SymbolIcon::image(row.name, 16, QFont::Medium, Qt::black);
        EXPECT_GT(paintedPixels(drawn), 8) << row.name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/symbols/LICENSE")));
}

TEST(SymbolTable, ParsesRowsAndReportsMalformedOnes)
{
    // Each text is parsed on its own with the number of rows and errors it should leave. Runs of
    // spaces, tabs and a carriage return at the end of a line are accepted, while comments and
    // blank lines count as neither row nor error.
    struct Case {
        const char* text;
        int rows;
        int errors;
    };
    const Case cases[] = {
        {"# comment\n\nfolder  folder  line\n", 1, 0},
        {"trash.fill\ttrash\tfill\r\n", 1, 0},
        {"folder folder\n", 0, 1},                         // weight missing
        {"folder folder bold\n", 0, 1},                    // not a weight of the table
        {"Folder folder line\n", 0, 1},                    // names are lower case
        {"folder folder line\nfolder folder-open line\n", 1, 1}, // a name twice
    };
    for (const Case& c : cases) {
        QStringList errors;
        const SymbolTable table = SymbolTable::parse(QString::fromUtf8(c.text), &errors);
        EXPECT_EQ(table.rows().size(), c.rows) << c.text;
        EXPECT_EQ(errors.size(), c.errors) << c.text;
    }
    // The error list can be left out. The path below combines the parts of the row: the weight
    // names the directory and is also added to the icon name, so "trash" with "fill" becomes
    // fill/trash-fill.svg.
    const SymbolTable table = SymbolTable::parse(u"trash.fill trash fill\n");
    ASSERT_NE(table.find(QStringLiteral("trash.fill")), nullptr);
    EXPECT_EQ(symbolResourcePath(*table.find(QStringLiteral("trash.fill")), false),
              QStringLiteral(":/symbols/fill/trash-fill.svg"));
}

TEST(SymbolIcon, UnknownNameDrawsTheStandInAndLogsOnce)
{
    MessageCapture capture;
    // No other test here draws this name, so the first paint below is also its first use, and the
    // message is not used up before the capture starts.
    const QString name = QStringLiteral("no.such.symbol.for.logging");
    QImage image = canvas(32);
    QImage again = canvas(32);
    {
        QPainter painter(&image);
        EXPECT_FALSE(SymbolIcon::paint(painter, name, QRectF(0, 0, 32, 32), 20, QFont::Medium, Qt::black));
        QPainter second(&again);
        EXPECT_FALSE(SymbolIcon::paint(second, name, QRectF(0, 0, 32, 32), 20, QFont::Medium, Qt::black));
    }
    EXPECT_GT(paintedPixels(image), 20);
    // Two paints have happened by now, both returning false, but only the first may log. This
    // keeps a widget that repaints often from flooding the log.
    EXPECT_EQ(capture.messages.size(), 1);
    EXPECT_TRUE(capture.messages.value(0).contains(name));

    QImage standIn = canvas(32);
    {
        QPainter painter(&standIn);
        SymbolIcon::paint(painter, kFallbackSymbolName.toString(), QRectF(0, 0, 32, 32), 20, QFont::Medium,
                          Qt::black);
    }
    EXPECT_EQ(image, standIn);
}

TEST(SymbolIcon, DrawsInTheCallersColourCentredInTheBox)
{
    const QColor tint(0x5E, 0x6A, 0xD2);
    QImage image = canvas(40);
    {
        QPainter painter(&image);
        EXPECT_TRUE(SymbolIcon::paint(painter, QStringLiteral("info.circle.fill"), QRectF(0, 0, 40, 40), 20,
                                      QFont::Medium, tint));
    }
    // The filled circle's body is the tint, opaque; the corners of the box stay empty.
    EXPECT_EQ(image.pixelColor(20, 13).rgba(), tint.rgba());
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(38, 38)), 0);
    // The bounds start reversed so that the first painted pixel sets both. The opaque pixel
    // checked above ensures that there is at least one.
    int minX = 40, maxX = 0;
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 40; ++y) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    // Columns run from 0 to 39, so their middle is 19.5. One pixel of leeway allows for an icon
    // that can't be placed exactly evenly.
    EXPECT_NEAR((minX + maxX) / 2.0, 19.5, 1.0);
}

TEST(SymbolIcon, RendersAtTheDevicePixelRatio)
{
    for (const qreal dpr : {1.0, 2.0}) {
        QImage image = canvas(32, dpr);
        {
            QPainter painter(&image);
            SymbolIcon::paint(painter, QStringLiteral("xmark"), QRectF(0, 0, 32, 32), 16, QFont::Medium, Qt::black);
        }
        const QImage direct = SymbolIcon::image(QStringLiteral("xmark"), 16, QFont::Medium, Qt::black, dpr);
        // side() turns the symbol size into the logical edge of the image, which is then scaled by
        // the ratio. The size passed in is not itself the width of the picture.
        EXPECT_EQ(direct.size(), QSize(qRound(SymbolIcon::side(16) * dpr), qRound(SymbolIcon::side(16) * dpr)));
        EXPECT_EQ(direct.devicePixelRatio(), dpr);
        // Drawn pixel for pixel: the painted coverage equals the rendered image's.
        EXPECT_EQ(paintedPixels(image), paintedPixels(direct)) << dpr;
    }
}

TEST(SymbolIcon, WeightChoosesTheBoldIconAndColourTheTint)
{
    // Medium still takes the regular icon and DemiBold the bold one. The heavier drawing shows up
    // as more painted pixels at the same size.
    const QImage regular = SymbolIcon::image(QStringLiteral("xmark"), 16, QFont::Medium, Qt::black);
    const QImage bold = SymbolIcon::image(QStringLiteral("xmark"), 16, QFont::DemiBold, Qt::black);
    EXPECT_GT(paintedPixels(bold), paintedPixels(regular));
    // Kept in a variable so that its data stays alive for the last check. constBits() does not
    // detach a shared QImage, so equal pointers there mean that both images share one buffer, not
    // merely equal pixels.
    const QImage red = SymbolIcon::image(QStringLiteral("xmark"), 16, QFont::Medium, Qt::red);
    EXPECT_EQ(paintedPixels(red), paintedPixels(regular));
    EXPECT_NE(red, regular);
    // Cached: asking again gives the same image data.
    EXPECT_EQ(SymbolIcon::image(QStringLiteral("xmark"), 16, QFont::Medium, Qt::red).constBits(), red.constBits());
}

} // namespace
} // namespace tavrinox
