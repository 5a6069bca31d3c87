#pragma once

// The login item as an XDG autostart entry: "<id>.desktop" in $XDG_CONFIG_HOME/autostart.
// The status is read back from that file: absent is not registered; switched off by the
// desktop's session settings (Hidden, X-GNOME-Autostart-enabled) awaits the user's approval;
// naming a program that no longer exists is not found.

#include "platform/LoginItemService.h"

namespace tavrinox {

class XdgAutostartLoginItem final : public LoginItemService {
public:
    struct Options {
        QString autostartFolder;  // empty: $XDG_CONFIG_HOME/autostart
        QString desktopId;        // empty: the application's desktop file name, else "tavrinox"
        QString executablePath;   // empty: the running program
        QString name = QStringLiteral("Tavrinox");
    };

    XdgAutostartLoginItem();
    explicit XdgAutostartLoginItem(Options options);

    LoginItemStatus status() const override;
    std::optional<QString> entryInTheWay() const override;
    void registerItem() override;
    void unregisterItem() override;

    QString filePath() const;
    // The entry written for the program; exposed for tests.
    QByteArray entryText() const;

    // One argument of an Exec line, quoted and escaped as the Desktop Entry rules ask.
    static QString quotedExecArgument(const QString& argument);
    // The program of an Exec value (its first argument, unquoted); empty when malformed.
    static QString execProgram(const QString& execValue);

private:
    Options options_;
};

} // namespace tavrinox
