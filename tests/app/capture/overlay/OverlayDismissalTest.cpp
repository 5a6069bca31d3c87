#include "app/capture/overlay/OverlayDismissal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

namespace tavrinox {
namespace {

// Records what happens to it, in order.
class RecordingWindow : public QWidget, public OverlayWindowDismissalPreparing {
public:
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
        log_.append(QStringLiteral("close ") + objectName() + QStringLiteral(" opacity ") +
                    QString::number(windowOpacity()));
        QWidget::closeEvent(event);
    }

private:
    QStringList& log_;
};

struct DismissalFixture : ::testing::Test {
    QStringList log;
    RecordingWindow first{log};
    QWidget plain;
    bool reduceMotion = false;

    void SetUp() override
    {
        first.setObjectName(QStringLiteral("first"));
        first.show();
        plain.show();
        setReduceMotionProvider([this] { return reduceMotion; });
    }
    void TearDown() override { setReduceMotionProvider({}); }

    QList<QWidget*> windows() { return {&first, &plain}; }
};

TEST_F(DismissalFixture, EmptyListRunsTheCompletionAtOnce)
{
    int completions = 0;
    dismissOverlayWindows({}, true, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    dismissOverlayWindows({}, true);  // without a completion
}

TEST_F(DismissalFixture, WithoutAnimationOrWithReducedMotionWindowsCloseBeforeTheCallReturns)
{
    struct Case {
        bool animated;
        bool reduceMotion;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        first.show();
        plain.show();
        log.clear();
        reduceMotion = c.reduceMotion;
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
    QPointer<QWidget> content = first.findChild<QLabel*>();
    int completions = 0;
    dismissOverlayWindows(windows(), true, [&] {
        ++completions;
        // The windows are closed before the completion runs.
        EXPECT_FALSE(first.isVisible());
        EXPECT_FALSE(plain.isVisible());
    });
    EXPECT_TRUE(first.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(plain.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(completions, 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return completions == 1; }, 2000));
    EXPECT_EQ(log, (QStringList{"prepare first", "hide first", "close first opacity 1"}));
    EXPECT_DOUBLE_EQ(plain.windowOpacity(), 1.0);
    EXPECT_FALSE(first.testAttribute(Qt::WA_TransparentForMouseEvents));  // reusable again
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(content.isNull());
}

TEST_F(DismissalFixture, FadeReachesZeroBeforeClosing)
{
    double lowest = 1.0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { lowest = std::min(lowest, first.windowOpacity()); });
    sampler.start(5);
    bool done = false;
    dismissOverlayWindows({&first}, true, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
    EXPECT_LT(lowest, 0.9);
}

TEST_F(DismissalFixture, AWindowDeletedDuringTheFadeIsSkipped)
{
    auto* doomed = new QWidget();
    doomed->show();
    bool done = false;
    dismissOverlayWindows({doomed, &plain}, true, [&] { done = true; });
    delete doomed;
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
    EXPECT_FALSE(plain.isVisible());
}

TEST(SystemReducesMotion, ReadsTheGtkAnimationSetting)
{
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
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    for (const Case& c : cases) {
        test::TempDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        if (c.folder) {
            QDir(config.path()).mkpath(QString::fromLatin1(c.folder));
            QFile file(config.path() + QLatin1Char('/') + QString::fromLatin1(c.folder) + QStringLiteral("/settings.ini"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        EXPECT_EQ(systemReducesMotion(), c.reduces) << (c.contents ? c.contents : "no file");
    }
    if (saved.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", saved);
    }
}

} // namespace
} // namespace tavrinox
