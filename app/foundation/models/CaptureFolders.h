#pragma once

// Where captures go, as the dashboard, the Export, Diagnostics and Permissions pages and the setup
// use it: the save folder in use, its bookmark, and the folder actions that answer. The program
// implements it over its state; page tests over a fixture.

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

#include "app/foundation/models/CaptureFolderOpening.h"
#include "platform/UserFolders.h"

namespace tavrinox {

class CaptureFolders : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString saveDirectory READ saveDirectory NOTIFY saveDirectoryChanged)
public:
    using QObject::QObject;

    // The save folder in use, an absolute path.
    virtual QString saveDirectory() const = 0;
    // The user's folders; none: read afresh from the system.
    virtual std::optional<UserFolders> userFolders() const = 0;
    // The user's home folder, from userFolders when known.
    QString homeFolder() const;
    // The save folder with the home folder written "~".
    QString saveDirectoryDisplayPath() const;
    // Captures can be saved there: the folder, or the folder it would be created in, is writable.
    bool isSaveDirectoryWritable() const;
    // The stored save-folder bookmark resolves (the setup's folder step is done).
    virtual bool hasSaveDirectoryBookmark() const = 0;

    // Opens the folder captures go to; a missing one is only reported, for the page to ask
    // whether to make it (MissingFolderSheet).
    virtual CaptureFolderOpening openCaptureFolder(const QString& folder) = 0;
    // Makes the missing `folder` and opens it.
    virtual void createCaptureFolder(const QString& folder) = 0;
    // The folder chooser; a chosen folder becomes the save folder and the local preset.
    virtual void chooseAnotherCaptureFolder() = 0;
    // Asks the user for a save folder; true when one was chosen and stored. `createsAppSubfolder`:
    // the folder chosen gets the program's own subfolder (the setup's folder step).
    virtual QCoro::Task<bool> chooseSaveDirectory(bool createsAppSubfolder) = 0;

signals:
    void saveDirectoryChanged();
};

} // namespace tavrinox
