/*
 * Builds an AppState over the fake services, then the window's dependencies over that AppState,
 * and holds both until reset. The calls that reach through either object need build first, since
 * both are empty before it and after a reset.
 */
#include "tests/support/PageDependenciesFixture.h"

#include "app/foundation/program/MainWindowComposition.h"
#include "app/foundation/state/AppState.h"

namespace tavrinox::test {

namespace {

UserDefaults::Values inEnglishUnlessSaid(UserDefaults::Values values)
{
    // A language the test passed is kept, whatever its value; only a missing key is filled in.
    const QString language = QStringLiteral("general.language.v1");
    if (!values.contains(language)) {
        values.insert(language, QStringLiteral("english"));
    }
    return values;
}

} // namespace

PageDependenciesFixture::PageDependenciesFixture(UserDefaults::Values initial)
    : fakes(dir.path(), inEnglishUnlessSaid(std::move(initial)))
{
}

PageDependenciesFixture::~PageDependenciesFixture() { reset(); }

MainWindowDependencies& PageDependenciesFixture::build(const std::function<void(AppServices&)>& adjust)
{
    AppServices services = fakes.take();
    if (adjust) {
        adjust(services);
    }
    program_ = std::make_unique<AppState>(std::move(services));
    // The connection ends with the AppState that is its sender and context. The count belongs to
    // the fixture and runs on through a reset.
    QObject::connect(program_.get(), &AppState::permissionGuidanceRequested, program_.get(),
                     [this] { ++guidanceRequests_; });
    dependencies_.emplace(mainWindowDependencies(*program_));
    return *dependencies_;
}

void PageDependenciesFixture::reset()
{
    // The dependencies were made from the program, so they go first. Resetting twice is harmless,
    // as the destructor does after a test's own reset.
    dependencies_.reset();
    program_.reset();
}

void PageDependenciesFixture::startUp() { program_->bootstrap(); }

void PageDependenciesFixture::setActivationPolicyHandler(std::function<bool(bool regular)> handler)
{
    program_->setActivationPolicyHandler(std::move(handler));
}

PermissionWorkflowController* PageDependenciesFixture::permissionWorkflow() const
{
    return program_->permissionWorkflowController();
}

std::optional<DebugLogEntry> PageDependenciesFixture::entry(const QString& message) const
{
    const auto& entries = dependencies_->pages.log.entries();
    // Searched from the back, so among equal messages the last one stored is returned.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->message == message) {
            return *it;
        }
    }
    return std::nullopt;
}

} // namespace tavrinox::test
