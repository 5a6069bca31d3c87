#pragma once

// The Export page: where captures are saved, how files are named, what happens after a capture
// and, behind "More export options", the format and the lossy quality. It writes the export
// settings as the user changes them and is rebuilt when they change elsewhere, the language or
// the save folder changes. The quality slider edits a draft that is stored when
// a press ends, or at once for a keyboard or accessibility change.

#include <optional>

#include "app/output/ExportPreferences.h"
#include "app/ui/components/ObservingPage.h"
#include "app/ui/settings/export/ExportSettingsValues.h"

#include <QCoro/QCoroTask>

class QLabel;
class QLineEdit;

namespace tavrinox {

class CaptureFolders;
class LineLimitedText;
class TokenLabel;
class WindowSafeSlider;

class ExportSettingsPage : public ObservingPage {
public:
    // `folders` (where captures go, and the folder actions) must outlive the page. `sandboxed`:
    // none reads the process environment.
    ExportSettingsPage(AppSettings& settings, CaptureFolders& folders, std::optional<bool> sandboxed = std::nullopt,
                       QWidget* parent = nullptr);
    ~ExportSettingsPage() override;

    // Once a device frame is stored nothing is written; before that, the older Mac-frame switch
    // on becomes "macBook".
    static void migrateLegacyDeviceFrame(AppSettings& settings);

    ExportPageSettings storedSettings() const;
    ExportSavePreset effectiveSavePreset() const;
    // The folder captures go to now, home written "~".
    QString saveLocationPath() const;
    QString saveFolder() const;
    QString fileNamePreview() const;
    double draftCompressionQuality() const { return draftQuality_; }

    void selectSavePreset(ExportSavePreset preset);
    // Asks for a folder; a chosen one becomes the save folder and selects the local preset.
    // Cancelling or a failure leaves the preset as it was. True when a folder was chosen.
    QCoro::Task<bool> chooseSaveFolder();
    void openSaveFolder();
    void insertTemplateToken(const QString& token);
    void resetFilenameTemplate();
    void selectFormat(ExportFileFormat format);
    void qualityEditingChanged(bool editing);
    void setDraftQuality(double quality);

private:
    QWidget* build() override;
    QWidget* buildSaveLocationCard();
    QWidget* buildFileNameCard();
    QWidget* buildAfterCaptureCard();
    QWidget* buildAdvancedCard();
    QWidget* buildQualitySection(ExportFileFormat format);
    void qualitySettingChanged();
    void templateSettingChanged();
    void storeQuality(double quality);
    void refreshQualityViews();

    CaptureFolders& folders_;
    bool sandboxed_;
    double draftQuality_ = 0.9;
    QLineEdit* templateField_ = nullptr;
    LineLimitedText* exampleLabel_ = nullptr;
    QLabel* percentLabel_ = nullptr;
    WindowSafeSlider* slider_ = nullptr;
};

} // namespace tavrinox
