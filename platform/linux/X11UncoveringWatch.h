#pragma once

// The place of this process's windows on an X server without a compositing manager is repainted
// by the windows under them only after the server has told them (Expose) and they have drawn; a
// window with no background keeps showing the hidden window's pixels until then, one with a
// background shows that plain colour. The watch makes the place recognisable before the windows
// go (the least significant bit of blue flipped in the windows' own pixels, which no repaint
// reproduces), asks each window under it that can answer for an answer sent after the Expose (the
// window manager's ping, which a client answers from its event queue), and compares the place with
// what it showed.

#include "platform/UncoveringWatch.h"
#include "platform/linux/XcbReply.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QSet>

#include <cstdint>
#include <memory>

namespace tavrinox {

class X11UncoveringWatch final : public UncoveringWatch {
public:
    // Marks the place of `windows` (this process's, still shown) on the screen; none without a
    // server, on a screen whose pixels are not 32-bit true colour, or when none of them shows.
    static std::unique_ptr<X11UncoveringWatch> start(const QList<std::uint32_t>& windows);

    bool isUncovered() override;

    // The part of the screen watched (root pixels): the windows' frames less what covers them.
    const QRegion& place() const { return place_; }

private:
    X11UncoveringWatch() = default;

    bool framesShown() const;
    // The windows under the place that take the window manager's ping, asked once.
    void pingWindowsBelow();
    void readAnswers();
    QByteArray readPlace() const;
    bool differsEverywhereFromReference(const QByteArray& pixels) const;
    bool samePlace(const QByteArray& a, const QByteArray& b) const;

    XcbConnection owner_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t wmProtocols_ = 0;
    xcb_atom_t netWmPing_ = 0;
    QList<xcb_window_t> frames_;  // the windows' top-level frames
    QRegion place_;
    QRect bounds_;
    QByteArray reference_;  // the place as the marked windows showed it
    QByteArray previous_;   // the place at the last call
    bool pinged_ = false;
    QSet<xcb_window_t> awaitingAnswer_;
};

} // namespace tavrinox
