/*
 * Holds the text table of the current language and replaces it when the stored language differs,
 * setting the fonts before it tells listeners, who may redraw at once.
 */
#include "app/settings/InterfaceTexts.h"

#include "app/foundation/design/TavrinoxFont.h"
#include "app/settings/AppSettings.h"

namespace tavrinox {

InterfaceTexts::InterfaceTexts(AppSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings), strings_{settings.language()}
{
    TavrinoxFont::setInterfaceLanguage(strings_.language);
    connect(&settings_, &AppSettings::languageChanged, this, &InterfaceTexts::follow);
}

void InterfaceTexts::follow()
{
    const AppLanguage previous = strings_.language;
    const AppLanguage stored = settings_.language();
    // Writing the same language again also signals, so equal values stop here.
    if (stored == previous) {
        return;
    }
    strings_ = AppStrings{stored};
    // Before anything redraws: the fonts take the new language's CJK family.
    TavrinoxFont::setInterfaceLanguage(stored);
    emit changed(previous);
}

} // namespace tavrinox
