/*
 * Makes two passes over the descendants of a root widget and gathers its findings in one list. The
 * first pass judges each shown text widget by a rule chosen from its class, then against the edges
 * of its parent. The second compares the text widgets that share a parent, pair by pair. A rule
 * stops at the first problem it meets, so the first pass gives a widget at most two findings.
 * Sizes are taken as they stand; nothing is resized here, which is why the layout must be done
 * before.
 */
#include "tests/gallery/TextFitCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtMath>
#include <QRegularExpression>

#include "app/foundation/design/TavrinoxButton.h"
#include "app/ui/components/DesignedRows.h"
#include "app/ui/components/DesignedTiles.h"
#include "app/ui/components/KeycapPill.h"
#include "app/ui/components/TavrinoxSymbolButton.h"
#include "app/ui/settings/export/ExportPageControls.h"
#include "tests/gallery/TextWidgets.h"

namespace tavrinox::gallery {

namespace {

// Slack in pixels between fractional text widths and whole widget sizes: in a box 100 wide, a text
// of 100.6 passes and one of 101.2 is reported.
constexpr qreal kTolerance = 1.0;

// A word of a wrapped text that is wider than the line it must fit on.
bool hasOverlongWord(const QString& text, const QFont& font, qreal width)
{
    const QFontMetricsF metrics(font);
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (const QString& word : text.split(spaces, Qt::SkipEmptyParts)) {
        // Text without spaces (Chinese, Japanese) breaks between any two characters.
        if (std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.unicode() >= 0x2E80; })) {
            continue;
        }
        // Wrapping breaks between words, so more lines cannot help a single word that is too wide.
        if (metrics.horizontalAdvance(word) > width + kTolerance) {
            return true;
        }
    }
    return false;
}

// The order of the checks matters: a deliberate cut in the middle is let through first, then other
// ellipses are judged, and only a text that passes both is measured. Without word wrap the width
// decides; with it, the height and the longest word.
std::optional<QString> labelProblem(const QLabel* label)
{
    const QString text = label->text();
    // The text of a rich text label is its markup, so measuring it would count the tags as well.
    if (text.isEmpty() || label->textFormat() == Qt::RichText) {
        return std::nullopt;
    }
    const QRect box = label->contentsRect();
    const QFontMetricsF metrics(label->font());
    // A path cut in the middle on purpose keeps its beginning and its end, and shows itself whole
    // in its tool tip.
    const qsizetype cut = text.indexOf(QChar(0x2026));
    // There must be text on both sides of the ellipsis, and the tool tip must begin and end with
    // those sides. "/home…/a.png" with the tool tip "/home/user/a.png" passes: the sides are
    // "/home" and "/a.png". If the shortened text is itself too wide, it falls through and is
    // reported as elided.
    if (cut > 0 && cut < text.size() - 1 && !label->toolTip().isEmpty()
        && label->toolTip().startsWith(text.left(cut).trimmed()) && label->toolTip().endsWith(text.mid(cut + 1).trimmed())
        && metrics.horizontalAdvance(text) <= box.width() + kTolerance) {
        return std::nullopt;
    }
    // A text cut to its label ends in an ellipsis and fills the line; a text that ends in one of
    // its own ("Preparing the first frame…") leaves room after it.
    if (text.contains(QChar(0x2026))
        && (!text.endsWith(QChar(0x2026)) || label->wordWrap()
            || metrics.horizontalAdvance(text) > box.width() - metrics.averageCharWidth() * 2)) {
        // With a box 100 wide and an average character of 7, a text on one line that ends in an
        // ellipsis counts as cut once it is wider than 86.
        return QStringLiteral("elided");
    }
    if (!label->wordWrap()) {
        // Without word wrap only line feeds break the text, so the widest of those lines decides.
        qreal widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        if (widest > box.width() + kTolerance) {
            return QStringLiteral("wider than its label (%1 > %2)").arg(widest).arg(box.width());
        }
        return std::nullopt;
    }
    if (label->heightForWidth(label->width()) > label->height() + kTolerance) {
        return QStringLiteral("taller than its label (%1 > %2)").arg(label->heightForWidth(label->width())).arg(label->height());
    }
    // A word that is too wide sticks out sideways without adding a line, so the height check above
    // can pass all the same.
    if (hasOverlongWord(text, label->font(), box.width())) {
        return QStringLiteral("a word wider than its label");
    }
    return std::nullopt;
}

// The application's own button classes are tried before the general rules, which would match them
// too. A class that knows whether it has cut its label answers for itself, and its size is not
// measured.
std::optional<QString> buttonProblem(const QAbstractButton* button)
{
    if (const auto* symbol = dynamic_cast<const TavrinoxSymbolButton*>(button)) {
        if (symbol->isLabelElided()) {
            return QStringLiteral("label elided");
        }
        return std::nullopt;
    }
    if (const auto* designed = dynamic_cast<const TavrinoxButton*>(button)) {
        if (designed->isLabelElided()) {
            return QStringLiteral("label elided");
        }
        return std::nullopt;
    }
    if (const auto* option = dynamic_cast<const ExportInlineSelectionOption*>(button)) {
        if (option->isTextCut()) {
            return QStringLiteral("title or detail cut to two lines");
        }
        if (option->heightForWidth(option->width()) > option->height() + kTolerance) {
            return QStringLiteral("taller than its tile");
        }
        return std::nullopt;
    }
    // Such a button can trade width for height, so being narrow is no fault by itself and its
    // height is judged instead.
    if (button->hasHeightForWidth()) {
        if (button->heightForWidth(button->width()) > button->height() + kTolerance) {
            return QStringLiteral("taller than its button");
        }
        return std::nullopt;
    }
    // With no text there is no label to cut, so the button must leave before its smallest size is
    // held against it.
    if (dynamic_cast<const TavrinoxSwitch*>(button) || button->text().isEmpty()) {
        return std::nullopt;
    }
    // A push button draws its label on one line inside its bevel; other buttons may wrap and
    // need only their smallest size.
    const int needed = qobject_cast<const QPushButton*>(button)
                           ? qCeil(QFontMetricsF(button->font()).horizontalAdvance(button->text())) + 8
                           : button->minimumSizeHint().width();
    // A push button label of 52.3 needs 53 + 8 = 61; with the tolerance a width of 60 passes and
    // 59 is reported.
    if (needed > button->width() + kTolerance) {
        return QStringLiteral("narrower than its label (%1 < %2)").arg(button->width()).arg(needed);
    }
    return std::nullopt;
}

// A line edit has no rule here and ends at the last return, but findCutText still checks it
// against its parent and its neighbours.
std::optional<QString> problemOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return labelProblem(label);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return buttonProblem(button);
    }
    if (const auto* cap = dynamic_cast<const KeycapPill*>(widget)) {
        if (cap->isTextElided()) {
            return QStringLiteral("key cap legend elided");
        }
        return std::nullopt;
    }
    if (const auto* fade = dynamic_cast<const CrossFadeText*>(widget)) {
        if (fade->heightForWidth(fade->width()) > fade->height() + kTolerance) {
            return QStringLiteral("taller than its text view");
        }
    }
    return std::nullopt;
}

} // namespace

// The root itself is not judged, since findChildren returns only what lies below it.
QList<TextFitFinding> findCutText(QWidget* root)
{
    QList<TextFitFinding> findings;
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!isShown(widget, root) || !isTextWidget(widget)) {
            continue;
        }
        if (const auto problem = problemOf(widget)) {
            // No continue here: the same widget may also reach past its parent, which is a finding
            // of its own.
            findings.append({describe(widget, textOf(widget)), *problem});
        }
        // Cut by its parent: reaching past the parent's edges. A scrolled viewport may hold more.
        const QWidget* parent = widget->parentWidget();
        // The geometry is in the parent's coordinates, like the parent's rect. One pixel over an
        // edge is allowed: a left edge at -1 passes, one at -2 is reported. The exception covers
        // widgets placed directly in a scroll area's viewport, not those deeper inside its
        // content.
        if (parent && !qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())
            && !parent->rect().adjusted(-1, -1, 1, 1).contains(widget->geometry())) {
            findings.append({describe(widget, textOf(widget)), QStringLiteral("reaches outside its parent")});
        }
    }
    // Neighbours: text widgets of one parent must not overlap.
    QList<QWidget*> parents;
    for (QWidget* widget : widgets) {
        if (isShown(widget, root) && isTextWidget(widget) && widget->parentWidget()
            && !parents.contains(widget->parentWidget())) {
            // Each parent is kept once, or its overlaps would be reported once for every text
            // widget in it.
            parents.append(widget->parentWidget());
        }
    }
    for (QWidget* parent : parents) {
        QList<QWidget*> siblings;
        // Only direct children share one coordinate system, so only their geometries can be
        // compared as they are.
        for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (isShown(child, root) && isTextWidget(child)) {
                siblings.append(child);
            }
        }
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            // Starting after i takes each pair once and never compares a widget with itself.
            for (qsizetype j = i + 1; j < siblings.size(); ++j) {
                const QRect overlap = siblings[i]->geometry().intersected(siblings[j]->geometry());
                // Touching or sharing a single row or column of pixels is allowed: an overlap of 1
                // by 20 passes, 2 by 20 is reported. Widgets that lie apart give an empty
                // rectangle and pass too.
                if (overlap.width() > 1 && overlap.height() > 1) {
                    findings.append({describe(siblings[i], textOf(siblings[i])),
                                     QStringLiteral("overlaps ") + describe(siblings[j], textOf(siblings[j]))});
                }
            }
        }
    }
    return findings;
}

} // namespace tavrinox::gallery
