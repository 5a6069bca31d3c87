/*
 * Builds the alert, opens it without blocking and suspends until its finished signal, then turns
 * the clicked button into the result. The alert is held through a QPointer because it may be
 * destroyed during the wait.
 */
#include "app/output/flows/AnnotationOutputFailureAlert.h"

#include "app/foundation/errors/AppErrorKinds.h"
#include "app/output/flows/CaptureFlowTexts.h"
#include "app/ui/components/DesignedAlertSheet.h"

#include <QAbstractButton>
#include <QPointer>

#include <QCoro/QCoroSignal>

namespace tavrinox {

QCoro::Task<bool> presentAnnotationOutputFailureAlert(std::exception_ptr error, AppStrings strings,
                                                      std::stop_token stopToken)
{
    const OutputFailureAlertTexts texts = outputFailureAlertTexts(strings.language);
    QPointer<DesignedAlertSheet> alert = new DesignedAlertSheet(texts.message, errorDescription(error));
    alert->setObjectName(QStringLiteral("outputFailureAlert"));
    alert->addButton(texts.cancelButton, DesignedAlertSheet::Role::cancel, QStringLiteral("outputFailureCancel"));
    QAbstractButton* back =
        alert->addButton(texts.returnButton, DesignedAlertSheet::Role::action, QStringLiteral("outputFailureReturn"));
    alert->setDefaultButton(back);
    // Checked before the callback is registered: a callback on an already stopped token runs
    // inside its constructor, and the alert would still be opened below.
    if (stopToken.stop_requested()) {
        delete alert.data();
        co_return false;
    }
    // A newer capture ends this one: its question goes with it.
    std::stop_callback closeOnStop(stopToken, [alert] {
        if (alert) {
            // The stop may be requested on another thread, so the reject is queued to the alert's
            // thread; the finished signal it emits ends the wait.
            QMetaObject::invokeMethod(alert.data(), &QDialog::reject, Qt::QueuedConnection);
        }
    });
    alert->open();
    alert->raise();
    alert->activateWindow();
    co_await qCoro(alert.data(), &QDialog::finished);
    const bool returnToAnnotations = alert && alert->clickedButton() == back;
    if (alert) {
        alert->deleteLater();
    }
    co_return returnToAnnotations;
}

} // namespace tavrinox
