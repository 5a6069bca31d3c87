#pragma once

// The interface texts in the language setting's language: the one table the program's own
// windows and messages read, replaced when the setting changes, whoever wrote it (a page, the
// tray, another process). GUI thread.

#include <QObject>

#include "app/foundation/localization/AppStrings.h"

namespace tavrinox {

class AppSettings;

class InterfaceTexts : public QObject {
    Q_OBJECT
    Q_PROPERTY(tavrinox::AppLanguage language READ language NOTIFY changed)
public:
    // Reads the stored language; `settings` must outlive the texts.
    explicit InterfaceTexts(AppSettings& settings, QObject* parent = nullptr);

    const AppStrings& strings() const { return strings_; }
    AppLanguage language() const { return strings_.language; }

signals:
    // The table was replaced; `previous` is the language it had. The interface font already
    // follows the new language.
    void changed(tavrinox::AppLanguage previous);

private:
    void follow();

    AppSettings& settings_;
    AppStrings strings_;
};

} // namespace tavrinox
