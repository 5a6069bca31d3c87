/*
 * Tests how overlay windows are taken down: prepared, faded if motion is allowed, hidden, closed,
 * and only then reported through the completion. The fixture shows one window that logs these
 * events and one ordinary widget, and fixes the motion preference so that the machine's own
 * setting has no say. The last test drops that override and reads the preference from GTK settings
 * files instead.
 */
#include "app/capture/overlay/OverlayDismissal.h"
#include "app/foundation/design/AccessibilityPreferences.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QVariantAnimation>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <QStandardPaths>

#include <memory>

#include <gtest/gtest.h>

#include "tests/support/PrivateConfigHome.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

namespace tavrinox {
namespace {

// Records what happens to it, in order.
class RecordingWindow : public QWidget, public OverlayWindowDismissalPreparing {
public:
    // The label belongs to the window as its child and stands for content that a dismissal should
    // release.
    explicit RecordingWindow(QStringList& log) : log_(log) { new QLabel(QStringLiteral("content"), this); }

    void prepareForImmediateDismissal() override { log_.append(QStringLiteral("prepare ") + objectName()); }

protected:
    void hideEvent(QHideEvent* event) override
    {
        log_.append(QStringLiteral("hide ") + objectName());
        QWidget::hideEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The opacity is logged at closing to show that it is back to 1 by then, after the window
        // has been hidden.
        log_.append(QStringLiteral("close ") + objectName() + QStringLiteral(" opacity ") +
                    QString::number(windowOpacity()));
        QWidget::closeEvent(event);
    }

private:
    QStringList& log_;
};

struct DismissalFixture : ::testing::Test {
    QStringList log;
    // Built from log, which must therefore stay declared above it. The plain widget below lacks
    // the preparing interface, so both kinds go through each dismissal.
    RecordingWindow first{log};
    QWidget plain;
    
    void SetUp() override
    {
        first.setObjectName(QStringLiteral("first"));
        first.show();
        plain.show();
        AccessibilityPreferences::setReduceMotionOverride(false);
    }
    // Removing the override matters because it is shared by the whole process and would otherwise
    // reach later tests.
    void TearDown() override { AccessibilityPreferences::setReduceMotionOverride(std::nullopt); }

    QList<QWidget*> windows() { return {&first, &plain}; }
};

// With no windows there is nothing to fade, so the completion runs inside the call even though
// animation was asked for.
TEST_F(DismissalFixture, EmptyListRunsTheCompletionAtOnce)
{
    int completions = 0;
    dismissOverlayWindows({}, true, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    dismissOverlayWindows({}, true);  // without a completion
}

TEST_F(DismissalFixture, WithoutAnimationOrWithReducedMotionWindowsCloseBeforeTheCallReturns)
{
    // Reduced motion overrides the request to animate, so the second row takes the same immediate
    // path as the first.
    struct Case {
        bool animated;
        bool reduceMotion;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        // The previous round closed both windows. They are not deleted by that and can be shown
        // again.
        first.show();
        plain.show();
        log.clear();
        AccessibilityPreferences::setReduceMotionOverride(c.reduceMotion);
        int completions = 0;
        dismissOverlayWindows(windows(), c.animated, [&] { ++completions; });
        EXPECT_EQ(completions, 1) << c.animated;
        EXPECT_FALSE(first.isVisible());
        EXPECT_FALSE(plain.isVisible());
        EXPECT_EQ(log, (QStringList{"prepare first", "hide first", "close first opacity 1"}));
    }
}

TEST_F(DismissalFixture, AnimatedDismissalFadesThenClosesThenCompletes)
{
    // A QPointer becomes null when its object is deleted, which the end of the test relies on.
    QPointer<QWidget> content = first.findChild<QLabel*>();
    int completions = 0;
    dismissOverlayWindows(windows(), true, [&] {
        ++completions;
        // The windows are closed before the completion runs.
        EXPECT_FALSE(first.isVisible());
        EXPECT_FALSE(plain.isVisible());
    });
    // While fading, the windows let clicks through to whatever lies beneath, although they are
    // still visible.
    EXPECT_TRUE(first.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(plain.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(completions, 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return completions == 1; }, 2000));
    // Hiding comes before closing, and the opacity is restored in between, so the window does not
    // flash up at full strength.
    EXPECT_EQ(log, (QStringList{"prepare first", "hide first", "close first opacity 1"}));
    EXPECT_DOUBLE_EQ(plain.windowOpacity(), 1.0);
    EXPECT_FALSE(first.testAttribute(Qt::WA_TransparentForMouseEvents));  // reusable again
    QTest::qWait(0);
    // The content is deleted through a deferred event. Sending those events now makes the deletion
    // happen before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(content.isNull());
}

TEST_F(DismissalFixture, FadeReachesZeroBeforeClosing)
{
    double lowest = 1.0;
    QTimer sampler;
    // Samples the opacity every 5 ms and keeps the smallest value seen.
    QObject::connect(&sampler, &QTimer::timeout, [&] { lowest = std::min(lowest, first.windowOpacity()); });
    sampler.start(5);
    bool done = false;
    dismissOverlayWindows({&first}, true, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
    // The sampler can miss the final steps of the fade, so the limit is loose; without a fade the
    // value would stay at 1.
    EXPECT_LT(lowest, 0.9);
}

TEST_F(DismissalFixture, AWindowDeletedDuringTheFadeIsSkipped)
{
    auto* doomed = new QWidget();
    doomed->show();
    bool done = false;
    dismissOverlayWindows({doomed, &plain}, true, [&] { done = true; });
    // Deleted before the event loop runs again, so the fade is left holding a window that no
    // longer exists. The other window must still close and the completion still run.
    delete doomed;
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
    EXPECT_FALSE(plain.isVisible());
}

TEST_F(DismissalFixture, AFadeStillRunningWhenTheApplicationEndsGoesWithItsCompletion)
{
    // Animations that already hang on the application are noted first, so that the one added by
    // this call can be singled out.
    const QList<QVariantAnimation*> before =
        qApp->findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly);
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    bool done = false;
    dismissOverlayWindows(windows(), true, [&done, held] { done = true; });
    // From here the completion holds the only reference, so the weak pointer expires exactly when
    // the completion is destroyed.
    held.reset();
    QList<QVariantAnimation*> fades = qApp->findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly);
    for (QVariantAnimation* earlier : before) {
        fades.removeAll(earlier);
    }
    // One animation drives both windows, and it is a direct child of the application. Deleting it
    // destroys the completion without running it.
    ASSERT_EQ(fades.size(), 1);
    // What the application does with its children as it ends.
    delete fades.first();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(done);
}

TEST(SystemReducesMotion, ReadsTheGtkAnimationSetting)
{
    const test::PrivateConfigHome configHome;
    // The setting counts from either GTK folder, and both false and 0 switch animations off.
    // Without a file or without the key, motion is not reduced.
    struct Case {
        const char* folder;
        const char* contents;
        bool reduces;
    } cases[] = {
        {nullptr, nullptr, false},
        {"gtk-3.0", "[Settings]\ngtk-enable-animations=false\n", true},
        {"gtk-3.0", "[Settings]\ngtk-enable-animations=0\n", true},
        {"gtk-3.0", "[Settings]\ngtk-enable-animations=true\n", false},
        {"gtk-4.0", "[Settings]\ngtk-enable-animations=false\n", true},
        {"gtk-3.0", "[Settings]\ngtk-theme-name=Adwaita\n", false},
    };
    const QByteArray saved = qgetenv("TAVRINOX_REDUCE_MOTION");
    // The variable is taken away for the duration so that only the files decide, and put back at
    // the end if it was set.
    qunsetenv("TAVRINOX_REDUCE_MOTION");
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const Case& c : cases) {
        QString path;
        if (c.folder) {
            QDir(config).mkpath(QString::fromLatin1(c.folder));
            path = config + QLatin1Char('/') + QString::fromLatin1(c.folder) + QStringLiteral("/settings.ini");
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        // The preference is read again only on request, so each row has to refresh after writing
        // its file.
        AccessibilityPreferences::refresh();
        EXPECT_EQ(AccessibilityPreferences::reduceMotion(), c.reduces) << (c.contents ? c.contents : "no file");
        // Removing the file keeps one row's setting from leaking into the next, which matters once
        // the folder changes.
        if (!path.isEmpty()) {
            QFile::remove(path);
        }
    }
    if (!saved.isNull()) {
        qputenv("TAVRINOX_REDUCE_MOTION", saved);
    }
    // Reads the preference once more so that the last row's result does not linger for later
    // tests.
    AccessibilityPreferences::refresh();
}

} // namespace
} // namespace tavrinox
