/*
 * Checks the annotation model as plain values, with nothing drawn: building and clamping styles,
 * naming tools and modes, comparing annotations, turning a drag into an annotation, and writing
 * and reading JSON. The JSON tests write a value to compact text and parse it back through the
 * same helper the failure cases use, so both meet the real parser. Failure cases pin the error
 * kind, the message and the path to the faulty value. Each test builds its own data and shares
 * only constants and small helpers, so they can run in any order.
 */
#include "core/annotation/AnnotationDraftBuilder.h"
#include "core/annotation/ScreenshotAnnotation.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <cmath>
#include <limits>

using namespace tavrinox;

namespace {

const RGBAColor kRed{1, 0, 0, 1};

// Goes through JSON text rather than an object in memory, so the parser is part of what is tested.
// A DecodingError is not caught here; the failure cases rely on it reaching them.
ScreenshotAnnotation readAnnotation(const QByteArray& json)
{
    return ScreenshotAnnotation::fromJson(JsonValueReader(parseJson(json)));
}

// Supplies a complete, readable style to splice into hand-written JSON, so that a failure case
// breaks only where it means to.
QByteArray styleJson(const AnnotationStyle& s = AnnotationStyle::text) { return compactJson(s.toJson()); }

// An empty result means that the gesture makes no annotation, which is an ordinary outcome and not
// an error.
std::optional<ScreenshotAnnotation> draft(AnnotationTool tool, Point start, Point current,
                                          const std::vector<Point>& points = {}, const QString& text = {},
                                          qint64 number = 0, const AnnotationStyle& style = AnnotationStyle::text)
{
    return AnnotationDraftBuilder::annotation(tool, start, current, points, text, number, style);
}

} // namespace

TEST(AnnotationModel, StyleInitialiserClampsNumbers)
{
    struct Case { double lineWidth, opacity, fontSize, outline; double eLine, eOpacity, eFont, eOutline; };
    const double nan = std::nan("");
    // Line width, opacity and outline width stop at 0 from below, font size at 1, and opacity also
    // at 1 from above, so 1.7 becomes 1. NaN lands on the lower bound of each. The last row is in
    // range and must come through untouched.
    const Case cases[] = {
        {-3, 1.7, 0.5, -1, 0, 1, 1, 0},
        {nan, nan, nan, nan, 0, 0, 1, 0},
        {0, -0.2, 1, 0, 0, 0, 1, 0},
        {3.5, 0.25, 40, 1.5, 3.5, 0.25, 40, 1.5},
    };
    for (const Case& c : cases) {
        const AnnotationStyle s = AnnotationStyle::make(kRed, kRed, c.lineWidth, c.opacity, c.fontSize, kRed,
                                                        c.outline, AnnotationMosaicMode::smear);
        // NaN compares unequal even to itself, so these exact comparisons also fail if a NaN gets
        // past the clamping.
        EXPECT_EQ(s.lineWidth, c.eLine);
        EXPECT_EQ(s.opacity, c.eOpacity);
        EXPECT_EQ(s.fontSize, c.eFont);
        EXPECT_EQ(s.textOutlineWidth, c.eOutline);
        EXPECT_EQ(s.mosaicMode, AnnotationMosaicMode::smear);
    }
    // Clamping happens when a style is made or read from JSON, not in the fields. Code that sets a
    // field itself has to keep the range itself.
    AnnotationStyle direct = AnnotationStyle::text;
    direct.opacity = 5;  // direct assignment is not clamped
    EXPECT_EQ(direct.opacity, 5);
}

TEST(AnnotationModel, Presets)
{
    // The presets are spelled out value by value instead of through make, so no clamping can hide
    // a changed number.
    EXPECT_EQ(AnnotationStyle::text, (AnnotationStyle{RGBAColor{0, 0, 0, 1}, RGBAColor{0, 0, 0, 0}, 2, 1, 24,
                                                      RGBAColor{1, 1, 1, 0.94}, 2, AnnotationMosaicMode::block}));
    EXPECT_EQ(AnnotationStyle::mosaic, (AnnotationStyle{RGBAColor::annotationInk, RGBAColor::annotationInk, 12, 1,
                                                        18, RGBAColor::annotationTransparent, 2,
                                                        AnnotationMosaicMode::block}));
    EXPECT_EQ(AnnotationStyle::highlight, (AnnotationStyle{RGBAColor{0, 0, 0, 0.42}, RGBAColor{0, 0, 0, 0.12}, 0, 1,
                                                           18, RGBAColor{0, 0, 0, 0}, 2,
                                                           AnnotationMosaicMode::block}));
    QStringList names;
    // Gathers the names in the order of kAllAnnotationTools, so the list below pins both the
    // spelling and the order. The names are the "tool" values in JSON; renaming one would make
    // annotations already written unreadable.
    for (const AnnotationTool t : kAllAnnotationTools) {
        names << rawValue(t);
        EXPECT_EQ(annotationToolFromRawValue(rawValue(t)), t);
    }
    EXPECT_EQ(names, (QStringList{"rectangle", "ellipse", "line", "arrow", "brush", "mosaic", "text", "number",
                                  "highlight"}));
    EXPECT_EQ(annotationMosaicModeFromRawValue("smear"), AnnotationMosaicMode::smear);
    EXPECT_EQ(annotationMosaicModeFromRawValue("block"), AnnotationMosaicMode::block);
    // The plain name lookup does not know "pixelate", although reading a style accepts it as
    // block. That alias belongs to style reading alone.
    EXPECT_EQ(annotationMosaicModeFromRawValue("pixelate"), std::nullopt);
}

TEST(AnnotationModel, FactoriesStandardiseAndLabel)
{
    const AnnotationStyle& s = AnnotationStyle::text;
    // Starting at (10, 10) with size (-4, -6), the rectangle spans x 6 to 10 and y 4 to 10, which
    // is stored as origin (6, 4) and size (4, 6).
    const ScreenshotAnnotation r = ScreenshotAnnotation::rectangle(Rect(10, 10, -4, -6), s);
    // Has to be an ASSERT: the next line dereferences the pointer, and asRect gives null for other
    // kinds of geometry, as the arrow below shows.
    ASSERT_NE(r.geometry.asRect(), nullptr);
    EXPECT_EQ(*r.geometry.asRect(), Rect(6, 4, 4, 6));  // member-wise: really stored standardised
    EXPECT_EQ(r.text, std::nullopt);
    EXPECT_EQ(*ScreenshotAnnotation::mosaic(Rect(0, 5, 3, -5), s).geometry.asRect(), Rect(0, 0, 3, 5));
    EXPECT_EQ(ScreenshotAnnotation::number(12, {1, 2}, s).text, QString("12"));
    EXPECT_EQ(ScreenshotAnnotation::number(-3, {1, 2}, s).text, QString("-3"));
    EXPECT_EQ(ScreenshotAnnotation::makeText("hi", {1, 2}, s).text, QString("hi"));
    // Runs left and down on purpose. Unlike a rectangle, a line must not be standardised: swapping
    // its ends would put the arrow's head at the wrong one.
    const ScreenshotAnnotation a = ScreenshotAnnotation::arrow({10, 10}, {2, 3}, s);
    EXPECT_EQ(*a.geometry.asLine(), (AnnotationGeometry::Line{{10, 10}, {2, 3}}));
    EXPECT_EQ(a.geometry.asRect(), nullptr);
}

TEST(AnnotationModel, EqualityIsExact)
{
    AnnotationStyle a = AnnotationStyle::text;
    AnnotationStyle b = a;
    a.opacity = 0.5;
    // Differs from the other opacity by only 0.00000001, so any tolerance in the comparison would
    // make the two rectangles equal.
    b.opacity = 0.50000001;
    // The rectangle (4, 6, -3, -4) used below covers x 1 to 4 and y 2 to 6, the same area as this
    // one.
    const Rect rect(1, 2, 3, 4);
    EXPECT_NE(ScreenshotAnnotation::rectangle(rect, a), ScreenshotAnnotation::rectangle(rect, b));
    // Rectangles compare as areas; an absent text equals only an absent text.
    EXPECT_EQ(AnnotationGeometry::rect(Rect(4, 6, -3, -4)), AnnotationGeometry::rect(rect));
    EXPECT_NE(AnnotationGeometry::rect(rect), AnnotationGeometry::point({1, 2}));
    ScreenshotAnnotation withEmptyText = ScreenshotAnnotation::rectangle(rect, a);
    // A null QString still fills the optional, so this annotation has a text, though an empty one,
    // and differs from one that has none.
    withEmptyText.text = QString();
    EXPECT_NE(withEmptyText, ScreenshotAnnotation::rectangle(rect, a));
    // The same points in reverse are another path, so order counts.
    EXPECT_NE(AnnotationGeometry::points({{1, 1}, {2, 2}}), AnnotationGeometry::points({{2, 2}, {1, 1}}));
}

TEST(AnnotationModel, DraftBuilderByTool)
{
    using T = AnnotationTool;
    // Also handed to tools that must ignore it: the line and the block mosaic take their geometry
    // from start and current, while the smear takes it from these points and ignores the drag's
    // ends.
    const std::vector<Point> path{{1, 1}, {5, 7}};
    // Differs from the preset in its mode only, so the mode alone decides whether the mosaic tool
    // gives a rectangle or a path.
    AnnotationStyle smear = AnnotationStyle::mosaic;
    smear.mosaicMode = AnnotationMosaicMode::smear;
    struct Case {
        T tool;
        Point start, current;
        std::vector<Point> points;
        QString text;
        qint64 number;
        AnnotationStyle style;
        std::optional<AnnotationGeometry> geometry;  // none: no annotation
        std::optional<QString> label;
    };
    // Area tools grow outwards to whole units: x from 5.2 to 10.4 becomes 5 to 11 and y from 3.1
    // to 20.6 becomes 3 to 21, hence (5, 3, 6, 18). Lines and arrows keep their fractions. A drag
    // of no size still gives a highlight, and one point is enough for a brush, but a path without
    // points or a text of white space only gives nothing. Text is trimmed at both ends.
    const Case cases[] = {
        {T::rectangle, {10.4, 20.6}, {5.2, 3.1}, {}, {}, 0, AnnotationStyle::text, AnnotationGeometry::rect({5, 3, 6, 18}), {}},
        {T::ellipse, {0, 0}, {0.5, 0.5}, {}, {}, 0, AnnotationStyle::text, AnnotationGeometry::rect({0, 0, 1, 1}), {}},
        {T::highlight, {3, 3}, {3, 3}, {}, {}, 0, AnnotationStyle::highlight, AnnotationGeometry::rect({3, 3, 0, 0}), {}},
        {T::line, {10, 10}, {2, 3}, path, {}, 0, AnnotationStyle::text, AnnotationGeometry::line({10, 10}, {2, 3}), {}},
        {T::arrow, {0.5, 0.25}, {2, 3}, {}, {}, 0, AnnotationStyle::text, AnnotationGeometry::line({0.5, 0.25}, {2, 3}), {}},
        {T::brush, {0, 0}, {9, 9}, {}, {}, 0, AnnotationStyle::text, std::nullopt, {}},
        {T::brush, {0, 0}, {9, 9}, {{4, 4}}, {}, 0, AnnotationStyle::text, AnnotationGeometry::points({{4, 4}}), {}},
        {T::mosaic, {1.5, 1.5}, {4, 4}, path, {}, 0, AnnotationStyle::mosaic, AnnotationGeometry::rect({1, 1, 3, 3}), {}},
        {T::mosaic, {100, 100}, {200, 200}, path, {}, 0, smear, AnnotationGeometry::points(path), {}},
        {T::mosaic, {100, 100}, {200, 200}, {}, {}, 0, smear, std::nullopt, {}},
        {T::text, {7, 8}, {20, 20}, {}, "  word \n", 0, AnnotationStyle::text, AnnotationGeometry::point({7, 8}), "word"},
        {T::text, {7, 8}, {20, 20}, {}, " \n\t ", 0, AnnotationStyle::text, std::nullopt, {}},
        {T::number, {7, 8}, {20, 20}, {}, {}, 12, AnnotationStyle::text, AnnotationGeometry::point({7, 8}), "12"},
        {T::number, {7, 8}, {20, 20}, {}, {}, -3, AnnotationStyle::text, AnnotationGeometry::point({7, 8}), "-3"},
    };
    for (const Case& c : cases) {
        const auto result = draft(c.tool, c.start, c.current, c.points, c.text, c.number, c.style);
        SCOPED_TRACE(rawValue(c.tool).toStdString() + " " + c.text.toStdString());
        // Presence has to agree before anything is dereferenced: past the check below, both the
        // result and the expected geometry are known to be set.
        ASSERT_EQ(result.has_value(), c.geometry.has_value());
        if (!result) {
            continue;
        }
        EXPECT_EQ(result->tool, c.tool);
        EXPECT_EQ(result->geometry, *c.geometry);
        EXPECT_EQ(result->style, c.style);
        EXPECT_EQ(result->text, c.label);
    }
}

TEST(AnnotationModel, JsonRoundTrips)
{
    // Its outline width of 0.75 and smear mode differ from the 2 and block that reading falls back
    // on, so a key lost in writing cannot be hidden by a default.
    AnnotationStyle odd = AnnotationStyle::make(RGBAColor{0.1, 0.2, 0.3, 0.4}, kRed, 7.25, 0.5, 13,
                                                RGBAColor{1, 1, 1, 1}, 0.75, AnnotationMosaicMode::smear);
    // Includes an empty brush path, which the draft builder never makes but the format must still
    // carry, along with negative coordinates, quotes and letters outside ASCII.
    const ScreenshotAnnotation annotations[] = {
        ScreenshotAnnotation::rectangle(Rect(1.5, 2, 30, 40), AnnotationStyle::text),
        ScreenshotAnnotation::ellipse(Rect(0, 0, 1, 1), odd),
        ScreenshotAnnotation::line({-1, 2}, {3, -4}, odd),
        ScreenshotAnnotation::arrow({0, 0}, {100, 50}, AnnotationStyle::text),
        ScreenshotAnnotation::brush({{1, 1}, {2, 3}, {5, 8}}, odd),
        ScreenshotAnnotation::brush({}, odd),
        ScreenshotAnnotation::mosaic(Rect(10, 10, 5, 5), AnnotationStyle::mosaic),
        ScreenshotAnnotation::makeText("Grüße \"quoted\"", {4, 5}, AnnotationStyle::text),
        ScreenshotAnnotation::number(-3, {4, 5}, odd),
        ScreenshotAnnotation::highlight(Rect(0, 0, 10, 2), AnnotationStyle::highlight),
    };
    for (const ScreenshotAnnotation& a : annotations) {
        const QByteArray json = compactJson(a.toJson());
        // Equality has no tolerance, so fractions such as 0.1 must survive being written as
        // decimals and parsed again.
        EXPECT_EQ(readAnnotation(json), a) << json.toStdString();
        // An annotation without text leaves the key out altogether instead of writing null.
        EXPECT_EQ(a.toJson().contains("text"), a.text.has_value()) << json.toStdString();
    }
    // The geometry's kind is its single key, and an unnamed value sits under "_0". A rectangle is
    // written as origin then size, so [3,4] is width and height, not the far corner; a line names
    // its two ends.
    const QJsonObject geometry = AnnotationGeometry::rect(Rect(1, 2, 3, 4)).toJson();
    EXPECT_EQ(compactJson(geometry), QByteArray(R"({"rect":{"_0":[[1,2],[3,4]]}})"));
    EXPECT_EQ(compactJson(AnnotationGeometry::line({1, 2}, {3, 4}).toJson()),
              QByteArray(R"({"line":{"end":[3,4],"start":[1,2]}})"));
    // QJsonObject returns its keys sorted, so this pins which keys exist, not the order in which
    // they were inserted.
    EXPECT_EQ(AnnotationStyle::text.toJson().keys(),
              (QStringList{"fill", "fontSize", "lineWidth", "mosaicMode", "opacity", "stroke", "textOutline",
                           "textOutlineWidth"}));
}

TEST(AnnotationModel, StyleReadingDefaultsAndClamps)
{
    QJsonObject o = AnnotationStyle::text.toJson();
    // A missing outline width reads as 2 and a null mode as block, while numbers out of range are
    // clamped rather than refused: 5 becomes 1 and -2 becomes 0. Other keys are required, as
    // "fill" is in the failure cases below.
    o.remove("textOutlineWidth");
    o.insert("mosaicMode", QJsonValue::Null);
    o.insert("opacity", 5);
    o.insert("lineWidth", -2);
    const AnnotationStyle s = AnnotationStyle::fromJson(JsonValueReader(o));
    EXPECT_EQ(s.textOutlineWidth, 2);
    EXPECT_EQ(s.mosaicMode, AnnotationMosaicMode::block);
    EXPECT_EQ(s.opacity, 1);
    EXPECT_EQ(s.lineWidth, 0);

    // Read as block and written back as "block", so the alias disappears once a style is saved
    // again.
    o.insert("mosaicMode", "pixelate");
    const AnnotationStyle legacy = AnnotationStyle::fromJson(JsonValueReader(o));
    EXPECT_EQ(legacy.mosaicMode, AnnotationMosaicMode::block);
    EXPECT_EQ(legacy.toJson().value("mosaicMode").toString(), "block");
}

TEST(AnnotationModel, BadJsonFailsWithDecodingErrors)
{
    const QByteArray style = styleJson();
    const QByteArray rect = R"({"rect":{"_0":[[0,0],[1,1]]}})";
    struct Case { QByteArray json; DecodingErrorKind kind; QString description; QString path; };
    // Only known kinds count as geometry keys, so {"other":1} fails just like an empty object. The
    // "point" row has two faults and must report the tool, which is therefore read before the
    // geometry. In the brush row the second point lacks its second coordinate, giving the path
    // _0.1.1 with indices from 0. A missing key is itself the last part of the path.
    const Case cases[] = {
        {R"({"tool":"rectangle","geometry":{"rect":{"_0":[[0,0],[1,1]]},"point":{"_0":[0,0]}},"style":)" + style + "}",
         DecodingErrorKind::typeMismatch, "Invalid number of keys found, expected one.", "geometry"},
        {R"({"tool":"rectangle","geometry":{"other":1},"style":)" + style + "}",
         DecodingErrorKind::typeMismatch, "Invalid number of keys found, expected one.", "geometry"},
        {R"({"tool":"rectangle","geometry":{},"style":)" + style + "}",
         DecodingErrorKind::typeMismatch, "Invalid number of keys found, expected one.", "geometry"},
        {R"({"tool":"Rectangle","geometry":)" + rect + R"(,"style":)" + style + "}",
         DecodingErrorKind::dataCorrupted, "Cannot initialize AnnotationTool from invalid String value Rectangle", "tool"},
        {R"({"geometry":)" + rect + R"(,"style":)" + style + "}",
         DecodingErrorKind::keyNotFound, "No value associated with key \"tool\".", "tool"},
        {R"({"tool":"rectangle","geometry":)" + rect + "}",
         DecodingErrorKind::keyNotFound, "No value associated with key \"style\".", "style"},
        {R"({"tool":"line","geometry":{"line":{"start":[0,0]}},"style":)" + style + "}",
         DecodingErrorKind::keyNotFound, "No value associated with key \"end\".", "geometry.line.end"},
        {R"({"tool":"point","geometry":{"point":{"_0":[0,"1"]}},"style":)" + style + "}",
         DecodingErrorKind::dataCorrupted, "Cannot initialize AnnotationTool from invalid String value point", "tool"},
        {R"({"tool":"text","geometry":{"point":{"_0":[0,"1"]}},"style":)" + style + "}",
         DecodingErrorKind::typeMismatch, "Expected to decode Double but found a string instead.", "geometry.point._0.1"},
        {R"({"tool":"brush","geometry":{"points":{"_0":[[0,0],[1]]}},"style":)" + style + "}",
         DecodingErrorKind::valueNotFound, "Expected Double value but found null instead.", "geometry.points._0.1.1"},
        {R"({"tool":"text","geometry":)" + rect + R"(,"style":)" + style + R"(,"text":5})",
         DecodingErrorKind::typeMismatch, "Expected to decode String but found number instead.", "text"},
        {R"({"tool":"text","geometry":)" + rect + R"(,"style":{"stroke":{"red":0,"green":0,"blue":0,"alpha":1}}})",
         DecodingErrorKind::keyNotFound, "No value associated with key \"fill\".", "style.fill"},
    };
    for (const Case& c : cases) {
        try {
            readAnnotation(c.json);
            // Without this, input that is wrongly accepted would pass unnoticed, since the checks
            // sit in the catch block.
            ADD_FAILURE() << "no error for " << c.json.toStdString();
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.json.toStdString();
            EXPECT_EQ(e.description(), c.description) << c.json.toStdString();
            EXPECT_EQ(e.codingPath(), c.path) << c.json.toStdString();
        }
    }
}

TEST(AnnotationModel, BadStyleAndPathValues)
{
    struct Case { QJsonValue mode; DecodingErrorKind kind; QString description; };
    // Case matters: "pixelate" is accepted above but "Pixelate" is not. A value that is no string
    // fails on its type before its name is looked up.
    const Case modes[] = {
        {"Pixelate", DecodingErrorKind::dataCorrupted, "Unknown annotation mosaic mode: Pixelate"},
        {"", DecodingErrorKind::dataCorrupted, "Unknown annotation mosaic mode: "},
        {3, DecodingErrorKind::typeMismatch, "Expected to decode String but found number instead."},
    };
    for (const Case& c : modes) {
        QJsonObject o = AnnotationStyle::text.toJson();
        o.insert("mosaicMode", c.mode);
        try {
            AnnotationStyle::fromJson(JsonValueReader(o));
            ADD_FAILURE() << "no error";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.description(), c.description);
            // Reading starts at the style itself, so the path has no "style." in front.
            EXPECT_EQ(e.codingPath(), "mosaicMode");
        }
    }
    // Numbers JSON text cannot hold, built in memory.
    for (const double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        QJsonObject o = AnnotationStyle::text.toJson();
        o.insert("fontSize", bad);
        // Reading is stricter than make here: make turns a NaN font size into 1, while reading
        // refuses it.
        EXPECT_THROW(AnnotationStyle::fromJson(JsonValueReader(o)), DecodingError) << bad;
    }
    // A path longer than any drag is refused before it is copied.
    QJsonArray huge;
    // The <= appends kMaxPathPoints + 1 points, exactly one more than is allowed.
    for (qsizetype i = 0; i <= AnnotationGeometry::kMaxPathPoints; ++i) {
        huge.append(QJsonArray{0, 0});
    }
    const QJsonObject geometry{{"points", QJsonObject{{"_0", huge}}}};
    try {
        AnnotationGeometry::fromJson(JsonValueReader(geometry));
        ADD_FAILURE() << "no error";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.kind(), DecodingErrorKind::dataCorrupted);
        // The path names the whole array and no index, because the length is refused before any
        // single point is read.
        EXPECT_EQ(e.codingPath(), "points._0");
    }
}
