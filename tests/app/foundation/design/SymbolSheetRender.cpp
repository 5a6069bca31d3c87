// Renders every row of the symbol table to one contact sheet for a visual check:
//   tavrinox_app_tests --gtest_also_run_disabled_tests --gtest_filter='*RenderSymbolSheet*'
// The file goes to $TAVRINOX_GALLERY_DIR/symbols.png (default /tmp/tavrinox-gallery).
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "app/foundation/design/SymbolTable.h"
#include "app/foundation/design/SymbolIcon.h"

namespace tavrinox {
namespace {

// Disabled so that ordinary runs skip it: it checks only that the folder can be made and the file
// saved, and leaves judging the symbols to the eye.
TEST(SymbolSheet, DISABLED_RenderSymbolSheet)
{
    const QString dir = qEnvironmentVariable("TAVRINOX_GALLERY_DIR", QStringLiteral("/tmp/tavrinox-gallery"));
    ASSERT_TRUE(QDir().mkpath(dir));
    const QList<SymbolRow>& rows = SymbolTable::embedded().rows();
    constexpr int kColumns = 8;
    constexpr int kCellWidth = 150;
    constexpr int kCellHeight = 86;
    // Rounds up so that a part-filled last line still gets space: 17 rows give (17 + 7) / 8 = 3
    // lines, 16 rows give 2.
    const int lines = (static_cast<int>(rows.size()) + kColumns - 1) / kColumns;
    // Twice the logical size, because the device pixel ratio of 2 set next lets the drawing below
    // keep using 150 by 86 cells: 8 columns are 1200 units but 2400 pixels wide.
    QImage sheet(kColumns * kCellWidth * 2, lines * kCellHeight * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(2.0);
    sheet.fill(QColor(0xF7, 0xF7, 0xF8));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int i = 0; i < rows.size(); ++i) {
        const SymbolRow& row = rows[i];
        const QRectF cell((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight, kCellWidth, kCellHeight);
        painter.setPen(QColor(0xE0, 0xE0, 0xE4));
        // A one-unit pen straddles the outline, so the half-unit inset keeps the stroke inside its
        // own cell.
        painter.drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
        // Large regular, badge size medium, toolbar size semibold, and in the accent colour.
        SymbolIcon::paint(painter, row.name, QRectF(cell.left() + 8, cell.top() + 6, 40, 40), 28, QFont::Medium,
                          QColor(0x1F, 0x23, 0x28));
        SymbolIcon::paint(painter, row.name, QRectF(cell.left() + 56, cell.top() + 14, 24, 24), 16, QFont::Medium,
                          QColor(0x5B, 0x61, 0x6E));
        SymbolIcon::paint(painter, row.name, QRectF(cell.left() + 86, cell.top() + 14, 24, 24), 12,
                          QFont::DemiBold, QColor(0x5B, 0x61, 0x6E));
        SymbolIcon::paint(painter, row.name, QRectF(cell.left() + 116, cell.top() + 14, 24, 24), 18, QFont::Medium,
                          QColor(0x5E, 0x6A, 0xD2));
        painter.setPen(QColor(0x1F, 0x23, 0x28));
        painter.drawText(QRectF(cell.left() + 4, cell.top() + 50, kCellWidth - 8, 16), Qt::AlignLeft, row.name);
        painter.setPen(QColor(0x7C, 0x82, 0x8A));
        painter.drawText(QRectF(cell.left() + 4, cell.top() + 66, kCellWidth - 8, 16), Qt::AlignLeft,
                         row.icon + (row.weight == SymbolWeight::fill ? QStringLiteral(" (fill)") : QString()));
    }
    // Painting has to be finished before the image is written.
    painter.end();
    EXPECT_TRUE(sheet.save(dir + QStringLiteral("/symbols.png")));
}

} // namespace
} // namespace tavrinox
