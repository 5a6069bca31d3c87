/*
 * Fills an AppServices with fakes while keeping pointers to them. The constructor wires everything
 * up, the test moves the result out with take() and hands it to the code under test, then steers
 * and inspects the fakes through the public handles. Handles come in two kinds: shared pointers,
 * which keep their fake alive by themselves, and raw pointers to fakes that the AppServices owns,
 * which are valid only while that object, wherever it was moved, still holds them.
 */
#pragma once

// AppServices built from fakes, with a handle on each fake so a test can steer and inspect it.

#include <QString>

#include <memory>

#include "app/foundation/services/AppServices.h"
#include "platform/fake/FakeApplicationWorkspace.h"
#include "platform/fake/FakeFileRevealer.h"
#include "platform/fake/FakeFloatingWindowHints.h"
#include "platform/fake/FakeFolderBookmarks.h"
#include "platform/fake/FakeFolderOpener.h"
#include "platform/fake/FakeFolderPicker.h"
#include "platform/fake/FakeGlobalHotkeyRegistrar.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeLoginItemService.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeScreenCaptureAccess.h"
#include "platform/fake/FakeScreenCaptureProvider.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeTrash.h"
#include "platform/fake/FakeUserNotificationCenter.h"
#include "platform/fake/InMemoryUserDefaults.h"

namespace tavrinox::test {

struct FakeAppServices {
    // Logs go to `folder`; home, Pictures and the application data folder live under it too.
    // Debug mode is on unless `initial` says otherwise, so tests can read the log.
    explicit FakeAppServices(const QString& folder, UserDefaults::Values initial = {},
                             std::unique_ptr<UserDefaults> defaultsOverride = {})
    {
        // Only a missing key is filled in, so a test that passes false keeps debug mode off.
        if (!initial.contains(QStringLiteral("debug.mode.enabled.v1"))) {
            initial.insert(QStringLiteral("debug.mode.enabled.v1"), true);
        }
        // With a store of the test's own, `initial` is not used at all, the debug mode default
        // included, and `defaults` stays null.
        if (defaultsOverride) {
            services.userDefaults = std::move(defaultsOverride);
        } else {
            auto memory = std::make_unique<InMemoryUserDefaults>(initial);
            // The handle is taken before the move, which leaves `memory` empty.
            defaults = memory.get();
            services.userDefaults = std::move(memory);
        }
        // The member initializers below have already run here: the shared fakes exist and are just
        // copied in, while the raw handles are still null until own() sets them.
        services.hotkeyRegistrar = own(hotkeys);
        services.notificationCenter = notifications;
        services.fileRevealer = revealer;
        services.folderOpener = own(folderOpener);
        services.loginItem = own(loginItem);
        services.screenCaptureAccess = access;
        services.screenCaptureProvider = provider;
        services.applicationWorkspace = own(workspace);
        services.pasteboard = own(pasteboard);
        services.folderBookmarks = own(bookmarks);
        services.folderPicker = own(picker);
        services.trash = own(trash);
        services.floatingWindowHints = windowHints;
        services.textRecognizer = recognizer;
        services.keyboardLayout = keyboardLayout;
        // These are only paths, nothing is created here: with folder "/tmp/t", Pictures is
        // "/tmp/t/home/Pictures".
        services.userFolders = UserFolders{folder + QStringLiteral("/home"), folder + QStringLiteral("/home/Pictures"),
                                           folder + QStringLiteral("/home/Desktop"),
                                           folder + QStringLiteral("/home/Downloads"),
                                           folder + QStringLiteral("/home/.local/share")};
        services.logFolder = folder + QStringLiteral("/log");
        // Drops each message, so tests write nothing to the system log.
        services.systemLogSink = [](DebugLogLevel, const QString&) {};
        // A fixed pointer position, so that whatever depends on it comes out the same on each run.
        services.mouseLocation = [] { return Point{500, 300}; };
    }

    // Meant to be called once, as the services are moved out and a second call would find the
    // owned ones gone. The raw handles stay valid, because moving a unique_ptr does not move the
    // object it points to.
    AppServices take() { return std::move(services); }

    InMemoryUserDefaults* defaults = nullptr;  // none when a real file store was given
    FakeGlobalHotkeyRegistrar* hotkeys = nullptr;
    std::shared_ptr<FakeUserNotificationCenter> notifications = std::make_shared<FakeUserNotificationCenter>();
    std::shared_ptr<FakeFileRevealer> revealer = std::make_shared<FakeFileRevealer>();
    FakeFolderOpener* folderOpener = nullptr;
    FakeLoginItemService* loginItem = nullptr;
    std::shared_ptr<FakeScreenCaptureAccess> access = std::make_shared<FakeScreenCaptureAccess>();
    std::shared_ptr<FakeScreenCaptureProvider> provider = std::make_shared<FakeScreenCaptureProvider>();
    FakeApplicationWorkspace* workspace = nullptr;
    FakePasteboard* pasteboard = nullptr;
    FakeFolderBookmarks* bookmarks = nullptr;
    FakeFolderPicker* picker = nullptr;
    FakeTrash* trash = nullptr;
    std::shared_ptr<FakeFloatingWindowHints> windowHints = std::make_shared<FakeFloatingWindowHints>();
    std::shared_ptr<FakeTextRecognizer> recognizer = std::make_shared<FakeTextRecognizer>();
    std::shared_ptr<FakeKeyboardLayout> keyboardLayout = std::make_shared<FakeKeyboardLayout>();

private:
    // The handle's type picks the class to create: own(trash) makes a FakeTrash, points `trash` at
    // it and returns the owner, which converts to the service's own pointer type on assignment.
    template <typename Fake>
    std::unique_ptr<Fake> own(Fake*& handle)
    {
        auto fake = std::make_unique<Fake>();
        handle = fake.get();
        return fake;
    }

    // Owns the fakes behind the raw handles until take(); if that is never called, they are
    // destroyed with this struct.
    AppServices services;
};

} // namespace tavrinox::test
