#pragma once

// The capture folders of the program's state, for the pages.

#include "app/foundation/models/CaptureFolders.h"

namespace tavrinox {

class AppState;

class AppStateCaptureFolders : public CaptureFolders {
    Q_OBJECT
public:
    // `state` must outlive this object.
    explicit AppStateCaptureFolders(AppState& state);

    QString saveDirectory() const override;
    std::optional<UserFolders> userFolders() const override;
    bool hasSaveDirectoryBookmark() const override;
    CaptureFolderOpening openCaptureFolder(const QString& folder) override;
    void createCaptureFolder(const QString& folder) override;
    void chooseAnotherCaptureFolder() override;
    QCoro::Task<bool> chooseSaveDirectory(bool createsAppSubfolder) override;

private:
    AppState& state_;
};

} // namespace tavrinox
