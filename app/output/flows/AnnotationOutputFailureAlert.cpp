#include "app/output/flows/AnnotationOutputFailureAlert.h"

#include "app/foundation/errors/AppErrorKinds.h"
#include "app/output/flows/CaptureFlowTexts.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <QCoro/QCoroSignal>

namespace tavrinox {

QCoro::Task<bool> presentAnnotationOutputFailureAlert(std::exception_ptr error, AppStrings strings,
                                                      std::stop_token stopToken)
{
    const OutputFailureAlertTexts texts = outputFailureAlertTexts(strings.language);
    QPointer<QMessageBox> alert = new QMessageBox(QMessageBox::Warning, QString(), texts.message);
    alert->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    alert->setInformativeText(errorDescription(error));
    QPushButton* back = alert->addButton(texts.returnButton, QMessageBox::AcceptRole);
    alert->addButton(texts.cancelButton, QMessageBox::RejectRole);
    alert->setDefaultButton(back);
    if (stopToken.stop_requested()) {
        delete alert.data();
        co_return false;
    }
    // A newer capture ends this one: its question goes with it.
    std::stop_callback closeOnStop(stopToken, [alert] {
        if (alert) {
            QMetaObject::invokeMethod(alert.data(), &QDialog::reject, Qt::QueuedConnection);
        }
    });
    alert->open();
    alert->raise();
    alert->activateWindow();
    co_await qCoro(alert.data(), &QMessageBox::finished);
    const bool returnToAnnotations = alert && alert->clickedButton() == back;
    if (alert) {
        alert->deleteLater();
    }
    co_return returnToAnnotations;
}

} // namespace tavrinox
