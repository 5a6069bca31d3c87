#include "app/capture/overlay/OverlayDismissal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QVariantAnimation>
#include <QWindow>

#include "app/foundation/PerformanceSignposts.h"

namespace tavrinox {

namespace {

std::function<bool()>& reduceMotionProvider()
{
    static std::function<bool()> provider;
    return provider;
}

bool reducesMotion()
{
    const auto& provider = reduceMotionProvider();
    return provider ? provider() : systemReducesMotion();
}

void setTakesMouse(QWidget* window, bool takesMouse)
{
    window->setAttribute(Qt::WA_TransparentForMouseEvents, !takesMouse);
    if (QWindow* handle = window->windowHandle()) {
        handle->setFlag(Qt::WindowTransparentForInput, !takesMouse);
    }
}

QList<QPointer<QWidget>> guarded(const QList<QWidget*>& windows)
{
    QList<QPointer<QWidget>> result;
    result.reserve(windows.size());
    for (QWidget* window : windows) {
        result.append(window);
    }
    return result;
}

QList<QWidget*> alive(const QList<QPointer<QWidget>>& windows)
{
    QList<QWidget*> result;
    for (const auto& window : windows) {
        if (window) {
            result.append(window.data());
        }
    }
    return result;
}

} // namespace

bool systemReducesMotion()
{
    // The folder GTK itself reads, whatever Qt's own settings locations are.
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome)) {
        configHome = QDir::homePath() + QStringLiteral("/.config");
    }
    for (const char* folder : {"gtk-4.0", "gtk-3.0"}) {
        const QString path = QDir(configHome).filePath(QString::fromLatin1(folder) + QStringLiteral("/settings.ini"));
        if (!QFileInfo::exists(path)) {
            continue;
        }
        const QSettings settings(path, QSettings::IniFormat);
        const QVariant value = settings.value(QStringLiteral("Settings/gtk-enable-animations"));
        if (value.isValid()) {
            const QString text = value.toString().trimmed().toLower();
            return text == QStringLiteral("false") || text == QStringLiteral("0");
        }
    }
    return false;
}

void setReduceMotionProvider(std::function<bool()> provider) { reduceMotionProvider() = std::move(provider); }

void closeOverlayWindowsImmediately(const QList<QWidget*>& windows)
{
    auto& signposter = performanceSignposter();
    const auto interval = signposter.beginInterval(SignpostInterval::overlayDismiss, signposter.makeSignpostID());
    for (QWidget* window : windows) {
        if (auto* preparing = dynamic_cast<OverlayWindowDismissalPreparing*>(window)) {
            preparing->prepareForImmediateDismissal();
        }
        window->hide();
        // Frees the content (often a full-screen image) even when the window itself is kept.
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->hide();
            child->deleteLater();
        }
        window->setWindowOpacity(1.0);
        window->close();
        // A window that is shown again later takes the mouse again.
        setTakesMouse(window, true);
    }
    signposter.endInterval(SignpostInterval::overlayDismiss, interval);
}

void dismissOverlayWindows(const QList<QWidget*>& windows, bool animated, std::function<void()> completion)
{
    if (windows.isEmpty()) {
        if (completion) {
            completion();
        }
        return;
    }
    for (QWidget* window : windows) {
        setTakesMouse(window, false);
    }
    if (!animated || reducesMotion()) {
        closeOverlayWindowsImmediately(windows);
        if (completion) {
            completion();
        }
        return;
    }

    // One animation drives every window, so a window deleted during the fade is simply skipped.
    const auto targets = guarded(windows);
    auto* fade = new QVariantAnimation();
    fade->setDuration(kOverlayDismissFadeMilliseconds);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QVariantAnimation::valueChanged, [targets](const QVariant& value) {
        for (QWidget* window : alive(targets)) {
            window->setWindowOpacity(value.toDouble());
        }
    });
    QObject::connect(fade, &QVariantAnimation::finished, [targets, completion = std::move(completion)] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [targets, completion] {
                closeOverlayWindowsImmediately(alive(targets));
                if (completion) {
                    completion();
                }
            },
            Qt::QueuedConnection);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace tavrinox
