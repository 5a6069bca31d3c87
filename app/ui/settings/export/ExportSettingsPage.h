#pragma once

// The Export page: where captures are saved, how files are named, what happens after a capture
// and, behind "More export options", the format and the lossy quality. It writes the export
// settings under their keys as the user changes them and is rebuilt when they change elsewhere,
// the language or the save folder changes. The quality slider edits a draft that is stored when
// a press ends, or at once for a keyboard or accessibility change.

#include <optional>

#include "app/output/ExportPreferences.h"
#include "app/ui/components/ObservingPage.h"
#include "app/ui/settings/export/ExportSettingsValues.h"

#include <QCoro/QCoroTask>

class QLabel;
class QLineEdit;

namespace tavrinox {

class AppState;
class TokenLabel;
class WindowSafeSlider;

class ExportSettingsPage : public ObservingPage {
public:
    // `sandboxed`: none reads the process environment.
    explicit ExportSettingsPage(AppState& state, std::optional<bool> sandboxed = std::nullopt,
                                QWidget* parent = nullptr);
    ~ExportSettingsPage() override;

    // Once "export.deviceFrame.v1" exists nothing is written; before that, the older switch
    // "export.macFrame.v1" on becomes "macBook".
    static void migrateLegacyDeviceFrame(UserDefaults& defaults);

    ExportPageSettings settings() const;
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
    void settingChanged(const QString& key);
    void storeQuality(double quality);
    void refreshQualityViews();

    AppState& state_;
    bool sandboxed_;
    double draftQuality_ = 0.9;
    QLineEdit* templateField_ = nullptr;
    QLabel* exampleLabel_ = nullptr;
    QLabel* percentLabel_ = nullptr;
    WindowSafeSlider* slider_ = nullptr;
    // Last, so it ends first.
    UserDefaults::Observation observation_;
};

} // namespace tavrinox
