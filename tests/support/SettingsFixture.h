#pragma once

// The user's settings over in-memory defaults and the interface texts that follow their
// language: what a page or a model under test reads instead of the program's whole state.

#include "app/foundation/AppSettingsStore.h"
#include "app/settings/AppSettings.h"
#include "app/settings/InterfaceTexts.h"
#include "platform/fake/InMemoryUserDefaults.h"

namespace tavrinox::test {

struct SettingsFixture {
    explicit SettingsFixture(AppLanguage language = AppLanguage::english) { settings.setLanguage(language); }

    InMemoryUserDefaults defaults;
    AppSettingsStore store{defaults};
    AppSettings settings{store};
    InterfaceTexts texts{settings};
};

} // namespace tavrinox::test
