#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/annotation/AnnotationEditRequest.h"
#include "app/annotation/AnnotationOverlayKeyboardCoordinator.h"
#include "app/annotation/AnnotationOverlayWindow.h"
#include "app/capture/FrozenScreenCapture.h"
#include "app/capture/overlay/OverlaySessionRegistry.h"
#include "platform/ScreenCaptureProvider.h"

namespace tavrinox {

class GlobalHotkeyRegistrar;
class KeyboardLayout;
class OverlayEscapeKeyMonitor;

class AnnotationOverlayError : public std::exception {
public:
    enum class Code { noScreen };
    explicit AnnotationOverlayError(Code code) : code_(code) {}
    Code code() const { return code_; }
    QString description() const;
    const char* what() const noexcept override;

private:
    Code code_;
};

// The editor's own screen colour picker, apart from the application's.
class AnnotationColorPicking {
public:
    virtual ~AnnotationColorPicking() = default;
    // The confirmed colour; throws when the pick is cancelled or no pixel could be read.
    // `screens`: the frozen screens the editor showed. The pick shows and reads them rather than
    // photographing the screens again, where (without a compositor) the windows below the
    // editor may not have repainted yet; none: a new photograph.
    virtual QCoro::Task<ColorSample> selectColor(ColorEncoding encoding, AppStrings strings,
                                                 std::optional<FrozenScreenCapture> screens) = 0;
    // Ends a running pick, whose selectColor then throws; nothing when none runs.
    virtual void cancelActiveSession() = 0;
};

// A screen as the editor covers it: its window-system frame and where Qt places a window on it.
struct AnnotationOverlayScreen {
    WindowSystemScreen screen;
    QRect qtGeometry;
};

// Opens the annotation editor over every screen and waits for its outcome. One session at a
// time: a new edit cancels the waiting one. Main thread only.
class AnnotationOverlayController : public QObject {
    Q_OBJECT
public:
    struct Environment {
        // The platform's screen list, in its order; defaults to Qt's screens.
        std::function<QList<AnnotationOverlayScreen>()> screens;
        // The error a cancelled session ends with (the overlay's "cancelled").
        std::function<std::exception_ptr()> cancellationError;
        // For the system-wide Escape key; none leaves Escape to the editor windows.
        GlobalHotkeyRegistrar* hotkeyRegistrar = nullptr;
        // Takes panels off the screen; defaults to the shared overlay dismissal.
        std::function<void(const QList<QWidget*>&, bool animated)> dismiss;
        // Picks colours from the screen for the editor; none leaves the pick unavailable.
        std::shared_ptr<AnnotationColorPicking> colorPicker;
        // The floating panels built by other parts of the editor; an absent one is left out.
        AnnotationEditorPanelFactories panels;
        // The active keyboard layout, for the undo key on layouts without a Latin z; none: undo
        // only with the key that types z.
        std::shared_ptr<KeyboardLayout> keyboardLayout;
        // Whether see-through window areas show what lies beneath (a compositing manager runs),
        // asked at each edit; none or false: the panels are drawn opaque.
        std::function<bool()> translucencyComposited;
    };

    explicit AnnotationOverlayController(Environment environment, QObject* parent = nullptr);
    ~AnnotationOverlayController() override;

    // Returns how the user finished; throws the cancellation error when cancelled or replaced,
    // and AnnotationOverlayError at once when there is no screen to show the editor on.
    QCoro::Task<AnnotationOverlayResult> edit(AnnotationEditRequest request);
    // Closes whatever shows; a waiting edit keeps waiting until the next edit replaces it.
    void closeWindows(bool animated);

    QList<AnnotationOverlayWindow*> windows() const;
    const std::optional<QString>& activeSourceName() const { return activeSourceName_; }
    OverlaySessionRegistry& sessions() { return sessions_; }
    AnnotationOverlayKeyboardCoordinator& keyboardCoordinator() { return keyboardCoordinator_; }
    OverlayEscapeKeyMonitor* escapeKeyMonitor() const { return escapeKeyMonitor_.get(); }

    // The screen that holds the largest part of the selection; the first on ties or no overlap.
    static std::optional<qsizetype> primaryScreenIndex(const QList<AnnotationOverlayScreen>& screens,
                                                       const Rect& selectionRect);
    // Qt's screens in window-system coordinates (origin at the primary's bottom-left, y up).
    static QList<AnnotationOverlayScreen> qtScreens();

private:
    void finish(const QUuid& sessionID, AnnotationOverlayResult result);
    void cancel(const QUuid& sessionID);
    void postEscapeCommand(const QUuid& sessionID);
    QList<quint32> overlayWindowNumbers() const;
    QCoro::Task<std::optional<ColorSample>> sampleScreenColor(QUuid sessionID, ColorEncoding encoding,
                                                              AppStrings strings,
                                                              std::optional<FrozenScreenCapture> screens);
    void hideWindowsForColorSampling(const QUuid& sessionID);
    void restoreWindowsAfterColorSampling(const QUuid& sessionID);
    void armEscape(const QUuid& sessionID);
    QCoro::Task<QString> recognizeText(QUuid sessionID,
                                       std::function<QCoro::Task<QString>(QList<quint32>, Rect)> recognize, Rect rect);
    std::exception_ptr cancellationError() const;
    std::unique_ptr<AnnotationEditorModel> makeModel(const QUuid& sessionID, const AnnotationEditRequest& request,
                                                     const AnnotationOverlayScreen& screen, bool primary,
                                                     bool translucentPanels);

    Environment environment_;
    QList<QPointer<AnnotationOverlayWindow>> windows_;
    // Closed windows until their deferred deletion.
    QList<QPointer<AnnotationOverlayWindow>> closingWindows_;
    std::optional<QString> activeSourceName_;
    OverlaySessionRegistry sessions_;
    std::unique_ptr<OverlayEscapeKeyMonitor> escapeKeyMonitor_;
    AnnotationOverlayKeyboardCoordinator keyboardCoordinator_;
};

} // namespace tavrinox
