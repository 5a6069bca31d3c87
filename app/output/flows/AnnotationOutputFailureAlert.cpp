#include "app/output/flows/AnnotationOutputFailureAlert.h"

#include "app/foundation/state/AppErrorKinds.h"
#include "app/output/flows/CaptureFlowTexts.h"

#include <QMessageBox>
#include <QPushButton>

namespace tavrinox {

bool presentAnnotationOutputFailureAlert(const std::exception_ptr& error, const AppStrings& strings)
{
    const OutputFailureAlertTexts texts = outputFailureAlertTexts(strings.language);
    QMessageBox alert(QMessageBox::Warning, QString(), texts.message);
    alert.setInformativeText(errorDescription(error));
    QPushButton* back = alert.addButton(texts.returnButton, QMessageBox::AcceptRole);
    alert.addButton(texts.cancelButton, QMessageBox::RejectRole);
    alert.setDefaultButton(back);
    alert.exec();
    return alert.clickedButton() == back;
}

} // namespace tavrinox
