// The ready-made permission button: its four standard looks, the refresh from its status source,
// and what a press does for guided panes and for panes with a prompt of their own.

#include "app/permissions/PermissionFlowButton.h"

#include <QThread>

#include <gtest/gtest.h>

#include "app/foundation/design/TavrinoxColor.h"
#include "app/settings/AppSettings.h"
#include "platform/fake/InMemoryUserDefaults.h"
#include "tests/support/Eventually.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

using Authorization = PermissionFlowButtonState::Authorization;

TEST(PermissionFlowButtonState, StandardStates)
{
    struct Case {
        Authorization authorization;
        const char* key;
        const char* title;
        const char* symbol;
        bool granted;
        const char* spanish;
    };
    const Case cases[] = {
        {Authorization::granted, "permission_flow.button.granted", "Granted", "checkmark.seal.fill", true, "Concedido"},
        {Authorization::notGranted, "permission_flow.button.grant", "Grant", "arrow.right.circle.fill", false, "Conceder"},
        {Authorization::unknown, "permission_flow.button.open", "Open", "arrow.right.circle.fill", false, "Abrir"},
        {Authorization::checking, "permission_flow.button.checking", "Checking...", "clock", false, "Comprobando..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const PermissionFlowButtonState state = PermissionFlowButtonState::standard(c.authorization);
        EXPECT_EQ(state, (PermissionFlowButtonState{c.key, c.title, c.symbol, c.granted}));
        EXPECT_EQ(state.title(AppLanguage::english), c.title);
        EXPECT_EQ(state.title(AppLanguage::spanish), QString::fromUtf8(c.spanish));
        EXPECT_EQ(PermissionFlowButtonState::fromKey(c.key, c.symbol, c.granted), state);
    }
    const PermissionFlowButtonState custom = PermissionFlowButtonState::fromKey("my.key", "bell", false);
    EXPECT_EQ(custom.defaultTitle, "my.key");
    EXPECT_EQ(custom.title(AppLanguage::japanese), "my.key");
}

// A status source the test sets, with a prompt when `prompted`: `answered` none while never
// asked; a request keeps its answer in `pending` for the test to give.
struct ScriptedSource final : PermissionFlowButton::StatusSource {
    std::optional<Authorization> current = Authorization::granted;
    bool prompted = false;
    std::optional<Authorization> answered;
    mutable std::function<void(Authorization)> pending;

    std::optional<Authorization> status() const override { return current; }
    bool hasSystemPrompt() const override { return prompted; }
    std::optional<Authorization> promptAnswer() const override { return answered; }
    void requestPrompt(std::function<void(Authorization)> answer) const override { pending = std::move(answer); }
};

// The pointer held still, and the label a subclass draws its own way.
class TestButton final : public PermissionFlowButton {
public:
    using PermissionFlowButton::PermissionFlowButton;
    std::optional<PermissionFlowButtonState> drawnLabel;
    bool drawsOwnLabel = false;

protected:
    QPoint pointerPosition() const override { return QPoint(400, 300); }
    void paintLabel(QPainter& painter, const QRect& rect) override
    {
        if (!drawsOwnLabel) {
            PermissionFlowButton::paintLabel(painter, rect);
            return;
        }
        drawnLabel = buttonState();
    }
};

struct ButtonHarness {
    InMemoryUserDefaults defaults{{{QStringLiteral("general.language.v1"), QStringLiteral("english")}}};
    AppSettings settings{defaults};
    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>();
    struct Open {
        QString pane;
        QStringList applications;
        std::optional<QRect> source;
    };
    QList<Open> opened;

    std::unique_ptr<TestButton> button(const QString& pane, const QStringList& applications,
                                       std::optional<QString> title = std::nullopt)
    {
        auto made = std::make_unique<TestButton>(pane, applications, source, settings, std::move(title));
        QObject::connect(made.get(), &PermissionFlowButton::guidanceRequested,
                         [this](const QString& pane, const QStringList& apps, const std::optional<QRect>& source) {
                             opened.append({pane, apps, source});
                         });
        return made;
    }
};

TEST(PermissionFlowButton, ChecksUntilShownThenFollowsItsStatusSource)
{
    ButtonHarness h;
    std::unique_ptr<TestButton> made = h.button(QStringLiteral("screenRecording"), {QStringLiteral("/opt/tavrinox")});
    PermissionFlowButton& button = *made;
    EXPECT_EQ(button.currentTitle(), "Checking...");
    EXPECT_EQ(button.buttonState().systemImage, "clock");

    button.show();
    EXPECT_EQ(button.currentTitle(), "Granted");
    EXPECT_EQ(button.currentSymbolColor(), TavrinoxColor::success().resolve(&button));

    // Revoked elsewhere: seen on the next refresh (the application becoming active) without a press.
    h.source->current = Authorization::notGranted;
    button.refresh();
    EXPECT_EQ(button.currentTitle(), "Grant");
    EXPECT_NE(button.currentSymbolColor(), TavrinoxColor::success().resolve(&button));

    // No status source knows the pane: "Open".
    h.source->current.reset();
    button.refresh();
    EXPECT_EQ(button.currentTitle(), "Open");
}

TEST(PermissionFlowButton, PressStartsTheGuidanceFromUnderThePointer)
{
    ButtonHarness h;
    std::unique_ptr<TestButton> made =
        h.button(QStringLiteral("accessibility"), {QStringLiteral("/opt/tavrinox")}, QStringLiteral("Allow"));
    PermissionFlowButton& button = *made;
    button.show();
    EXPECT_EQ(button.currentTitle(), "Allow");  // the title replaces the text, the symbol still follows
    EXPECT_EQ(button.buttonState().systemImage, "checkmark.seal.fill");
    button.click();
    ASSERT_EQ(h.opened.size(), 1);
    EXPECT_EQ(h.opened[0].pane, "accessibility");
    EXPECT_EQ(h.opened[0].applications, QStringList{"/opt/tavrinox"});
    EXPECT_EQ(h.opened[0].source, QRect(384, 284, 32, 32));
}

TEST(PermissionFlowButton, ACustomLabelDrawsTheWholeLabel)
{
    ButtonHarness h;
    std::unique_ptr<TestButton> button = h.button(QStringLiteral("screenRecording"), {});
    button->drawsOwnLabel = true;
    button->resize(120, 30);
    button->show();
    button->grab();
    ASSERT_TRUE(button->drawnLabel.has_value());
    EXPECT_EQ(*button->drawnLabel, PermissionFlowButtonState::standard(Authorization::granted));
}

TEST(PermissionFlowButton, PanesWithTheirOwnPromptAskOnceThenOpenThePane)
{
    ButtonHarness h;
    h.source->current.reset();  // no provider: reads "Open" until pressed
    h.source->prompted = true;
    std::unique_ptr<TestButton> made = h.button(QStringLiteral("microphone"), {QStringLiteral("/opt/tavrinox")});
    PermissionFlowButton& button = *made;
    button.show();
    EXPECT_EQ(button.currentTitle(), "Open");

    button.click();
    EXPECT_EQ(button.currentTitle(), "Checking...");
    ASSERT_TRUE(h.source->pending);
    EXPECT_TRUE(h.opened.isEmpty());
    // The answer comes from another thread and is applied on the button's own.
    QList<QString> shown;
    QObject::connect(&button, &PermissionFlowButton::buttonStateChanged,
                     [&] { shown.append(button.buttonState().titleKey); });
    QThread* answering = QThread::create([answer = h.source->pending] { answer(Authorization::granted); });
    answering->start();
    answering->wait();
    delete answering;
    ASSERT_TRUE(test::eventuallyEqual([&] { return h.opened.size(); }, qsizetype(1)));
    // Shown before the pane opened (a later return to the application may refresh it again).
    EXPECT_EQ(shown.value(0), QStringLiteral("permission_flow.button.granted"));
    EXPECT_TRUE(h.opened[0].applications.isEmpty());
    EXPECT_FALSE(h.opened[0].source.has_value());

    // Already decided (refused): shown at once and the pane opened all the same.
    h.source->answered = Authorization::notGranted;
    button.click();
    EXPECT_EQ(button.currentTitle(), "Grant");
    EXPECT_EQ(h.opened.size(), 2);
}

} // namespace
} // namespace tavrinox
