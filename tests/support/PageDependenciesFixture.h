#pragma once

// What the main window, its setup view and its pages are built from, over the fakes of the
// service set and joined as the program joins them: the settings, the published models, the
// controllers and the action objects they take (MainWindowDependencies). Page and window tests
// build from these and drive the program through them, so they compile against the narrow
// objects alone; how the program makes them stays in this fixture's source.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/foundation/DebugLogStore.h"
#include "app/ui/mainwindow/MainWindowDependencies.h"
#include "tests/support/FakeAppServices.h"
#include "tests/support/TempDir.h"

namespace tavrinox {
class AppState;
class PermissionWorkflowController;
}

namespace tavrinox::test {

class PageDependenciesFixture {
public:
    // The interface is in English and debug mode is on unless `initial` says otherwise.
    explicit PageDependenciesFixture(UserDefaults::Values initial = {});
    ~PageDependenciesFixture();
    PageDependenciesFixture(const PageDependenciesFixture&) = delete;
    PageDependenciesFixture& operator=(const PageDependenciesFixture&) = delete;

    // Configure the fakes first: building reads them. `adjust` swaps in a service the fakes do
    // not offer.
    MainWindowDependencies& build(const std::function<void(AppServices&)>& adjust = {});
    // After build: what the window hands its pages.
    DetailPageDependencies& pages() { return dependencies_->pages; }
    // The program's objects go; the windows built from them must be gone first.
    void reset();
    // The program's one-time start-up work: login item, hot keys, permissions and the setup's
    // first step read anew.
    void startUp();

    // Switches the taskbar presence as the program does; answers whether it was applied. Without
    // one every switch counts as applied.
    void setActivationPolicyHandler(std::function<bool(bool regular)> handler);
    // The screen-capture guidance panels the program was asked for.
    int guidanceRequests() const { return guidanceRequests_; }
    // The screen-capture guidance; none when the services offer no program launcher.
    PermissionWorkflowController* permissionWorkflow() const;

    // The newest entry with the message, or none.
    std::optional<DebugLogEntry> entry(const QString& message) const;

    TempDir dir;
    FakeAppServices fakes;

private:
    std::unique_ptr<AppState> program_;
    std::optional<MainWindowDependencies> dependencies_;
    int guidanceRequests_ = 0;
};

} // namespace tavrinox::test
