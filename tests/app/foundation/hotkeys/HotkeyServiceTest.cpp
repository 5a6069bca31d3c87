/*
 * Exercises HotkeyService against a fake registrar and a clock the tests set by hand, so no real
 * key press or waiting is involved. A registration goes from the service to the registrar as key
 * code, modifier mask and identifier; a press comes back with that identifier, is answered at
 * once, and the action's handler runs in a later turn of the event loop. The tests follow that
 * path and its edges: refusals, repeats, foreign identifiers, and presses still queued when the
 * service lets go of its keys.
 */
#include "app/foundation/hotkeys/HotkeyService.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "app/foundation/hotkeys/HotkeySignature.h"
#include "app/foundation/hotkeys/HotkeyError.h"
#include "platform/fake/FakeGlobalHotkeyRegistrar.h"
#include "tests/support/QtPrinters.h"

namespace tavrinox {
namespace {

// The letters S, H, O, T as bytes, first letter highest; the Codes test ties it to
// hotkeySignature.
constexpr quint32 kShot = 0x53484F54;
// Modifier value 9 as the service converts it: 1 gives 0x1000 and 8 gives 0x100.
constexpr quint32 kControlCommand = 0x1100;

// A press only queues its handler, so a test must call this before counting runs.
void runMainThreadTurn() { QCoreApplication::processEvents(); }

// Registrar and clock are declared before the service, so they outlive it and its destructor can
// still give keys back. The clock lambda and the counters capture this, so a fixture must stay
// where it was built.
struct ServiceFixture {
    FakeGlobalHotkeyRegistrar registrar;
    double now = 100;
    std::unique_ptr<HotkeyService> service =
        std::make_unique<HotkeyService>(registrar, [this] { return now; });
    QMap<QString, int> runs;

    HotkeyService::Handler counter(const QString& action)
    {
        // operator[] starts a missing action at 0, and value() in the tests reads without
        // inserting, so an empty map shows that no counter ran.
        return [this, action] { ++runs[action]; };
    }
    void registerAction(const QString& action, const Shortcut& shortcut)
    {
        service->registerHotkey(action, shortcut, counter(action));
    }
};

// Characters are packed a byte each: AB is 0x41 * 256 + 0x42 = 0x4142. Only the first four count,
// so SHOTS equals SHOT, and an empty text gives 0.
TEST(HotkeySignature, Codes)
{
    struct Case {
        const char* text;
        quint32 code;
    } cases[] = {
        {"SHOT", 0x53484F54}, {"PROB", 0x50524F42}, {"OVLY", 0x4F564C59},
        {"", 0},              {"AB", 0x4142},       {"SHOTS", 0x53484F54},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hotkeySignature(QString::fromLatin1(c.text)), c.code) << c.text;
    }
}

// Each known bit maps on its own and the results add up: 15 is 0x1000 + 0x800 + 0x200 + 0x100 =
// 0x1B00. Bit 16 is unknown and dropped, so 16 | 12 leaves 0x200 + 0x100.
TEST(HotkeyService, CarbonModifiers)
{
    struct Case {
        qint64 modifiers;
        quint32 mask;
    } cases[] = {
        {0, 0}, {1, 0x1000}, {2, 0x800}, {4, 0x200}, {8, 0x100}, {9, 0x1100}, {15, 0x1B00}, {16, 0}, {16 | 12, 0x300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotkeyService::carbonModifiers(ShortcutModifiers(c.modifiers)), c.mask) << c.modifiers;
    }
}

TEST(HotkeyError, Description)
{
    const HotkeyError error = HotkeyError::registrationFailed(-9878);
    EXPECT_EQ(error.code(), HotkeyError::Code::registrationFailed);
    EXPECT_EQ(error.status(), -9878);
    EXPECT_EQ(error.description(),
              QStringLiteral("Could not register shortcut (error -9878). Try a different key combination."));
    EXPECT_STREQ(error.what(), "Could not register shortcut (error -9878). Try a different key combination.");
    EXPECT_EQ(HotkeyError::registrationFailed(0).description(),
              QStringLiteral("Could not register shortcut (error 0). Try a different key combination."));
}

TEST(HotkeyService, RegistersUnderSignatureAndRisingNumbers)
{
    ServiceFixture f;
    EXPECT_EQ(f.service->signature(), kShot);
    EXPECT_TRUE(f.service->hasEventHandler());
    EXPECT_EQ(f.registrar.pressHandlerCount(), 1);

    f.registerAction("region", Shortcut::defaultRegionCapture);
    EXPECT_EQ(f.registrar.heldIdentifier(1, kControlCommand), (HotkeyIdentifier{kShot, 1}));
    EXPECT_TRUE(f.registrar.acquired().contains({1, kControlCommand}));

    // The refused registration must not use up a number: region took 1, window fails and leaves
    // nextID at 2, and fullDisplay then gets 2.
    f.registrar.holdByOtherProgram(7, kControlCommand);
    try {
        f.registerAction("window", Shortcut::defaultWindowCapture);
        ADD_FAILURE() << "registration should fail";
    } catch (const HotkeyError& error) {
        EXPECT_EQ(error.status(), -9878);
        EXPECT_TRUE(error.description().contains(QStringLiteral("(error -9878)")));
    }
    EXPECT_EQ(f.service->nextID(), 2u);
    EXPECT_FALSE(f.service->isRegistered("window", Shortcut::defaultWindowCapture));

    f.registerAction("fullDisplay", Shortcut(8, "C", ShortcutModifiers(15)));
    EXPECT_EQ(f.registrar.heldIdentifier(8, 0x1B00), (HotkeyIdentifier{kShot, 2}));
    EXPECT_EQ(f.service->nextID(), 3u);
}

TEST(HotkeyService, OtherRefusalsCarryTheirStatus)
{
    struct Case {
        HotkeyStatus status;
    } cases[] = {{42}, {HotkeyStatusCode::windowSystemUnavailable}, {HotkeyStatusCode::hotkeyInvalid}};
    for (const Case& c : cases) {
        ServiceFixture f;
        f.registrar.failNextAcquisitions({c.status});
        try {
            f.registerAction("region", Shortcut::defaultRegionCapture);
            ADD_FAILURE() << c.status;
        } catch (const HotkeyError& error) {
            EXPECT_EQ(error.status(), c.status);
        }
        EXPECT_EQ(f.registrar.registrationCount(), 0);
    }
}

TEST(HotkeyService, WithoutWindowSystemEveryRegistrationFails)
{
    ServiceFixture f;
    f.registrar.setAvailable(false);
    for (const auto& [action, shortcut] : {std::pair{"region", Shortcut::defaultRegionCapture},
                                           std::pair{"window", Shortcut::defaultWindowCapture}}) {
        EXPECT_THROW(f.registerAction(action, shortcut), HotkeyError);
    }
    EXPECT_EQ(f.service->nextID(), 1u);
}

TEST(HotkeyService, PressRunsHandlerInALaterMainThreadTurn)
{
    ServiceFixture f;
    f.registerAction("region", Shortcut::defaultRegionCapture);
    // The answer goes back before the handler has run, so the status says that the press was
    // taken, not that the action is done.
    EXPECT_EQ(f.registrar.press(1, kControlCommand), HotkeyStatusCode::noError);
    EXPECT_EQ(f.runs.value("region"), 0);  // answered first, run later
    runMainThreadTurn();
    EXPECT_EQ(f.runs.value("region"), 1);

    EXPECT_EQ(f.registrar.press(1, 0x1000), HotkeyStatusCode::eventNotHandled);  // other modifiers
    runMainThreadTurn();
    EXPECT_EQ(f.runs.value("region"), 1);
}

// Presses of one action at the given times (seconds): how many run.
TEST(HotkeyService, RepeatSuppression)
{
    // The window is longer than 0.2 s, and a gap of exactly 0.25 s is already accepted. In the
    // five-press row 0, 0.4 and 0.8 run, while 0.2 and 0.6 each come 0.2 after an accepted press
    // and are dropped without restarting the window.
    struct Case {
        std::vector<double> times;
        int runs;
    } cases[] = {
        {{0}, 1},
        {{0, 0.1}, 1},
        {{0, 0.25}, 2},
        {{0, 0.3}, 2},
        {{0, 0.2, 0.4, 0.6, 0.8}, 3},  // measured from the last accepted press
        {{0, 0.125, 0.25, 0.375}, 2},
        {{-5000}, 1},                  // the first press runs whatever the clock says
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        f.registerAction("region", Shortcut::defaultRegionCapture);
        for (double t : c.times) {
            f.now = t;
            f.registrar.press(1, kControlCommand);
            runMainThreadTurn();
        }
        EXPECT_EQ(f.runs.value("region"), c.runs) << c.times.size();
    }
}

// Where the window system dates its presses, the repeat window lies between the presses, not
// between their handling: a busy main thread takes two presses half a second apart in one turn.
TEST(HotkeyService, RepeatWindowIsMeasuredBetweenThePressesNotTheirHandling)
{
    // In the four-press row 1250 is 250 ms after 1000 and runs, 1400 is 150 after that and is
    // dropped, and 1600 is 350 after 1250 and runs. In the last row 0x100 ms remain before the
    // wrap and 0xF4 follow: 256 + 244 = 500, which unsigned 32-bit subtraction gives directly.
    struct Case {
        std::vector<std::uint32_t> pressedMs;
        int runs;
    } cases[] = {
        {{1000, 1500}, 2},
        {{1000, 1100}, 1},
        {{1000, 1250, 1400, 1600}, 3},
        {{0xFFFFFF00u, 0xF4u}, 2},  // 500 ms across the wrap of the server's clock
    };
    for (const Case& c : cases) {
        ServiceFixture f;
        f.registerAction("region", Shortcut::defaultRegionCapture);
        // The clock stands still for all presses, so a service that used it instead of the press
        // times would run just one.
        f.now = 10;
        for (const std::uint32_t t : c.pressedMs) {
            f.registrar.press(1, kControlCommand, t);
        }
        runMainThreadTurn();
        EXPECT_EQ(f.runs.value("region"), c.runs) << c.pressedMs.size() << " presses from " << c.pressedMs.front();
    }
}

TEST(HotkeyService, RepeatWindowIsPerAction)
{
    ServiceFixture f;
    f.registerAction("region", Shortcut::defaultRegionCapture);
    f.registerAction("window", Shortcut::defaultWindowCapture);
    f.now = 10;
    f.registrar.press(1, kControlCommand);
    // Only 0.1 s later, which would be a repeat for the same action.
    f.now = 10.1;
    f.registrar.press(7, kControlCommand);
    runMainThreadTurn();
    EXPECT_EQ(f.runs.value("region"), 1);
    EXPECT_EQ(f.runs.value("window"), 1);
}

TEST(HotkeyService, ForeignSignaturesAndUnknownNumbersAreNotDispatched)
{
    ServiceFixture f;
    f.registerAction("region", Shortcut::defaultRegionCapture);
    for (quint32 signature : {hotkeySignature("PROB"), hotkeySignature("OVLY"), 0u}) {
        EXPECT_EQ(f.registrar.deliver(HotkeyPressEvent{HotkeyIdentifier{signature, 1}}),
                  HotkeyStatusCode::eventNotHandled);
        // Also called directly, past the registrar, so that the service's own check of the
        // signature is tested.
        f.service->handlePressedHotKey(HotkeyIdentifier{signature, 1});
    }
    EXPECT_EQ(f.registrar.deliver(HotkeyPressEvent{HotkeyIdentifier{kShot, 9}}), HotkeyStatusCode::eventNotHandled);
    f.service->handlePressedHotKey(HotkeyIdentifier{kShot, 9});
    f.service->fireAction("window");  // never registered
    runMainThreadTurn();
    EXPECT_TRUE(f.runs.isEmpty());

    // A direct call runs the handler at once, without a turn, unlike a press coming through the
    // registrar.
    f.service->handlePressedHotKey(HotkeyIdentifier{kShot, 1});
    EXPECT_EQ(f.runs.value("region"), 1);
}

TEST(HotkeyService, UnreadablePressReturnsTheStatusAndFiresNothing)
{
    ServiceFixture f;
    f.registerAction("region", Shortcut::defaultRegionCapture);
    // An event without an identifier gets its own status, distinct from the eventNotHandled given
    // to a readable press that belongs to someone else.
    EXPECT_EQ(f.registrar.deliver(HotkeyPressEvent{}), HotkeyStatusCode::parameterNotFound);
    runMainThreadTurn();
    EXPECT_TRUE(f.runs.isEmpty());
}

TEST(HotkeyService, UnregisterAll)
{
    ServiceFixture f;
    f.registerAction("region", Shortcut::defaultRegionCapture);
    f.registerAction("window", Shortcut::defaultWindowCapture);
    f.registrar.press(1, kControlCommand);  // already handed to the main thread
    // Must also cancel the queued press, or a handler could run after its hotkey was given up.
    f.service->unregisterAll();
    runMainThreadTurn();
    EXPECT_TRUE(f.runs.isEmpty());

    EXPECT_FALSE(f.service->hasEventHandler());
    EXPECT_EQ(f.registrar.pressHandlerCount(), 0);
    EXPECT_EQ(f.registrar.registrationCount(), 0);
    EXPECT_TRUE(f.registrar.acquired().isEmpty());
    EXPECT_EQ(f.registrar.press(1, kControlCommand), HotkeyStatusCode::eventNotHandled);
    EXPECT_FALSE(f.service->isRegistered("region", Shortcut::defaultRegionCapture));
    EXPECT_EQ(f.service->nextID(), 3u);  // numbers are not reused
}

TEST(HotkeyService, IsRegisteredComparesTheWholeShortcut)
{
    ServiceFixture f;
    f.registerAction("region", Shortcut::defaultRegionCapture);
    EXPECT_TRUE(f.service->isRegistered("region", Shortcut::defaultRegionCapture));
    // Key code and modifiers equal the default's, so the label alone makes the difference. The
    // next line adds modifier 4 to 9, and the last keeps the shortcut but asks for another action.
    EXPECT_FALSE(f.service->isRegistered("region", Shortcut(1, "s", ShortcutModifiers(9))));
    EXPECT_FALSE(f.service->isRegistered("region", Shortcut(1, "S", ShortcutModifiers(13))));
    EXPECT_FALSE(f.service->isRegistered("window", Shortcut::defaultRegionCapture));
}

// A newer press handler must not swallow the presses of an older owner.
TEST(HotkeyService, NewerHandlersPassOtherOwnersPressesOn)
{
    ServiceFixture f;
    f.registerAction("region", Shortcut::defaultRegionCapture);

    HotkeyService newer(f.registrar, [&f] { return f.now; });  // holds nothing yet
    int overlayPresses = 0;
    const auto overlay = f.registrar.installPressHandler([&overlayPresses](const HotkeyPressEvent& event) {
        HotkeyIdentifier id;
        // The status is tested first because id holds nothing usable when the read fails.
        if (GlobalHotkeyRegistrar::readHotkeyIdentifier(event, id) != 0 || id.signature != hotkeySignature("OVLY")) {
            return HotkeyStatusCode::eventNotHandled;
        }
        ++overlayPresses;
        return HotkeyStatusCode::noError;
    });
    const auto escape = f.registrar.registerHotkey(53, 0, HotkeyIdentifier{hotkeySignature("OVLY"), 1});
    ASSERT_EQ(escape.status, HotkeyStatusCode::noError);

    // Two later handlers are installed, and both have to decline this press for it to reach the
    // first service.
    EXPECT_EQ(f.registrar.press(1, kControlCommand), HotkeyStatusCode::noError);
    EXPECT_EQ(f.registrar.press(53, 0), HotkeyStatusCode::noError);
    runMainThreadTurn();
    EXPECT_EQ(f.runs.value("region"), 1);
    EXPECT_EQ(overlayPresses, 1);

    f.registrar.unregisterHotkey(*escape.ref);
    // The handler holds a reference to the local overlayPresses, so it is removed before that goes
    // out of scope.
    f.registrar.removePressHandler(overlay);
    newer.unregisterAll();
}

TEST(HotkeyService, HandlerMayRetireItsService)
{
    ServiceFixture f;
    f.service->registerHotkey("region", Shortcut::defaultRegionCapture, [&f] {
        ++f.runs["region"];
        // Unregisters while this very handler is running, so the dispatch must cope with its entry
        // vanishing under it.
        f.service->unregisterAll();
    });
    f.registrar.press(1, kControlCommand);
    runMainThreadTurn();
    EXPECT_EQ(f.runs.value("region"), 1);
    EXPECT_EQ(f.registrar.registrationCount(), 0);
}

TEST(HotkeyService, DroppingAServiceReleasesItsHotKeys)
{
    ServiceFixture f;
    f.registerAction("region", Shortcut::defaultRegionCapture);
    f.registrar.press(1, kControlCommand);  // queued for a service about to go
    // Destruction alone has to do the work of unregisterAll, and the queued press must not reach
    // the destroyed service.
    f.service.reset();
    runMainThreadTurn();
    EXPECT_TRUE(f.runs.isEmpty());
    EXPECT_EQ(f.registrar.pressHandlerCount(), 0);
    EXPECT_TRUE(f.registrar.acquired().isEmpty());
}

} // namespace
} // namespace tavrinox
