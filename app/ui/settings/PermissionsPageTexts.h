#pragma once

// The Permissions page's own texts in the five interface languages (the keyed ones come from
// AppStrings).

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox::PermissionsPageTexts {

extern const LocalizedText subtitle;
extern const LocalizedText screenRecordingDetail;
// The screen-capture row's detail while access is missing.
extern const LocalizedText screenRecordingNeedsX11Session;
extern const LocalizedText openSettingsButton;
// The screen-capture row's button: the guidance says what grants access; no settings open.
extern const LocalizedText screenAccessButton;
extern const LocalizedText notificationsTitle;
extern const LocalizedText notificationsDetail;
extern const LocalizedText optional;
extern const LocalizedText recheck;
extern const LocalizedText requestNotifications;
extern const LocalizedText folderAccessTitle;
extern const LocalizedText setupSectionTitle;
extern const LocalizedText setupTitle;
extern const LocalizedText setupDetail;
extern const LocalizedText recheckPermissions;
extern const LocalizedText step1Title;
extern const LocalizedText step1Detail;
extern const LocalizedText step2Title;
extern const LocalizedText step2Detail;
extern const LocalizedText step3Title;
extern const LocalizedText step3Detail;
extern const LocalizedText privacyTitle;
extern const LocalizedText privacyBody;

} // namespace tavrinox::PermissionsPageTexts
