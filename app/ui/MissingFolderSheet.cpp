/*
 * Tries to open a capture folder and, when it is missing, asks what to do instead. The call
 * returns as soon as the sheet is open; the answer arrives later through the sheet's finished
 * signal and goes to the same CaptureFolders object. The texts are picked once, in the page's
 * language at that moment.
 */
#include "app/ui/MissingFolderSheet.h"

#include <QAbstractButton>

#include "app/foundation/localization/AppStrings.h"
#include "app/foundation/models/CaptureFolders.h"
#include "app/ui/components/DesignedAlertSheet.h"
#include "app/ui/components/ObservingPage.h"

namespace tavrinox {

namespace {

const LocalizedText kTitle{"Folder not found", "找不到文件夹", "フォルダが見つかりません", "No se encuentra la carpeta",
                           "폴더를 찾을 수 없음"};
const LocalizedText kMessage{
    "%1 does not exist, so it cannot be opened. Create it, or choose another folder for your captures.",
    "文件夹 %1 不存在，无法打开。可以创建该文件夹，或为截图选择其他文件夹。",
    "%1 が存在しないため開けません。このフォルダを作成するか、撮影の保存先に別のフォルダを選択してください。",
    "La carpeta %1 no existe, así que no se puede abrir. Créala o elige otra carpeta para tus capturas.",
    "%1 폴더가 없어 열 수 없습니다. 폴더를 만들거나 캡처를 저장할 다른 폴더를 선택하세요."};
const LocalizedText kCreate{"Create Folder", "创建文件夹", "フォルダを作成", "Crear carpeta", "폴더 만들기"};
const LocalizedText kChooseAnother{"Choose Another Folder…", "选择其他文件夹…", "別のフォルダを選択…",
                                   "Elegir otra carpeta…", "다른 폴더 선택…"};
const LocalizedText kCancel{"Cancel", "取消", "キャンセル", "Cancelar", "취소"};

} // namespace

void openCaptureFolderOrAsk(ObservingPage& page, CaptureFolders& folders, const QString& folder,
                            const QString& shownPath)
{
    // Only a missing folder raises the question; every other outcome ends here without a sheet.
    if (folders.openCaptureFolder(folder) != CaptureFolderOpening::missing) {
        return;
    }
    const AppLanguage language = page.strings().language;
    // The message's %1 takes shownPath, while the create action below works on folder, so the two
    // may differ in form.
    auto* sheet = new DesignedAlertSheet(kTitle.in(language), kMessage.in(language).arg(shownPath), &page);
    sheet->setObjectName(QStringLiteral("missingFolderSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setSymbol(QStringLiteral("folder"), TavrinoxColor::warning());
    sheet->addButton(kCancel.in(language), DesignedAlertSheet::Role::cancel, QStringLiteral("missingFolderCancel"));
    QAbstractButton* choose = sheet->addButton(kChooseAnother.in(language), DesignedAlertSheet::Role::alternative,
                                               QStringLiteral("missingFolderChooseAnother"));
    QAbstractButton* create =
        sheet->addButton(kCreate.in(language), DesignedAlertSheet::Role::action, QStringLiteral("missingFolderCreate"));
    sheet->setDefaultButton(create);
    // The answer runs once the sheet has closed: the folder chooser is modal too.
    QObject::connect(sheet, &QDialog::finished, &page, [sheet, choose, create, &folders, folder] {
        // With WA_DeleteOnClose the sheet is deleted only back in the event loop, so its clicked
        // button can still be read here. The folder is captured by copy because the caller's
        // string may be gone by now. Cancel matches neither branch and changes nothing.
        QAbstractButton* answer = sheet->clickedButton();
        if (answer == create) {
            folders.createCaptureFolder(folder);
        } else if (answer == choose) {
            folders.chooseAnotherCaptureFolder();
        }
    });
    page.holdRebuildsWhileOpen(sheet);
    sheet->open();
}

} // namespace tavrinox
