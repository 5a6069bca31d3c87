// Every text about screen access says that captures need an X11 session, in the five languages,
// and none offers XWayland as a way: a Wayland session's X server shows only X11 windows.

#include "app/foundation/localization/AppStrings.h"
#include "app/permissions/PermissionFlow/PermissionFlowResources.h"
#include "app/ui/about/AboutInfoTopic.h"
#include "app/ui/settings/DesignedPermissionsPage.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tavrinox {
namespace {

TEST(X11SessionTexts, ScreenAccessTextsSayCapturesNeedAnX11Session)
{
    struct Language {
        AppLanguage language;
        const char* locale;
    };
    const Language languages[] = {
        {AppLanguage::english, "en"},  {AppLanguage::simplifiedChinese, "zh-Hans"}, {AppLanguage::japanese, "ja"},
        {AppLanguage::spanish, "es"}, {AppLanguage::korean, "ko"},
    };
    for (const Language& l : languages) {
        SCOPED_TRACE(l.locale);
        const QString locale = QString::fromLatin1(l.locale);
        const QString guidance[] = {
            PermissionFlowResources::localizedString(QStringLiteral("permission_flow.panel.x11_required"), std::nullopt,
                                                     locale),
            PermissionFlowResources::localizedString(QStringLiteral("permission_flow.panel.screen_recording_session"),
                                                     std::nullopt, locale),
        };
        // Where access is missing: a capture's status line and notification, the Permissions row
        // and the guidance panel; where it is there, the guidance says what grants it.
        for (const QString& text : {AppStrings{l.language}.text(AppStringKey::screenRecordingDenied),
                                    DesignedPermissionsPage::screenRecordingDetail(false, l.language), guidance[0],
                                    guidance[1]}) {
            EXPECT_TRUE(text.contains(QStringLiteral("X11"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Wayland"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("XWayland"))) << text.toStdString();
        }
        for (const AboutInfoEntry& entry : entries(AboutInfoTopic::guide, l.language)) {
            EXPECT_FALSE(entry.detail.contains(QStringLiteral("XWayland"))) << entry.detail.toStdString();
        }
        EXPECT_FALSE(DesignedPermissionsPage::screenRecordingDetail(true, l.language).contains(QStringLiteral("X11")));
    }
}

} // namespace
} // namespace tavrinox
