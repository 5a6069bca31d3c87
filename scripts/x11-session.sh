# shellcheck shell=bash
# X11 test session: Xvfb, a private D-Bus session bus, an EWMH window manager,
# an XEmbed tray host and a notification server.
#   source scripts/x11-session.sh
#   x11_session_start [WxHxD] [extra Xvfb args...]   # exports DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR,
#                                                     # XDG_SESSION_TYPE=x11 (and unsets WAYLAND_DISPLAY)
#   x11_session_stop
# Knobs: X11_SESSION_WM=openbox|none  X11_SESSION_TRAY=trayer|none  X11_SESSION_NOTIFY=dunst|none
#        X11_SESSION_MONITORS="1920x1080+0+0 1920x1080+1920+0"  RandR monitors carved out of the
#        one Xvfb screen, which must be their bounding box. The first one is the primary.
#        X11_SESSION_XFT_DPI=192  the desktop's Xft.dpi resource (a toolkit scales by it / 96).

x11_session_start() {
    local geom=${1:-1920x1080x24}
    if [ $# -gt 0 ]; then shift; fi
    local wm=${X11_SESSION_WM:-openbox} tray=${X11_SESSION_TRAY:-trayer} notif=${X11_SESSION_NOTIFY:-dunst}
    local dir i
    X11_SESSION_PIDS=()
    dir=$(mktemp -d -t x11session.XXXXXX)
    chmod 700 "$dir"
    X11_SESSION_DIR=$dir
    # -displayfd: Xvfb picks a free display and writes its number once it accepts connections.
    Xvfb -displayfd 3 -screen 0 "$geom" -nolisten tcp -noreset +extension RANDR "$@" \
        3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    X11_SESSION_PIDS+=($!)
    for i in $(seq 200); do [ -s "$dir/display" ] && break; sleep 0.05; done
    if [ ! -s "$dir/display" ]; then cat "$dir/xvfb.log" >&2; x11_session_stop; return 1; fi
    export DISPLAY=":$(cat "$dir/display")"
    export XDG_RUNTIME_DIR="$dir"
    # An X11 session, whatever session the tests were started from: under Wayland the program
    # refuses to read the screen.
    export XDG_SESSION_TYPE=x11
    unset WAYLAND_DISPLAY
    # A private bus: dbus-launch autolaunch would leave stray daemons behind. It starts on demand
    # only the accessibility bus and dconf, never what else the machine happens to have (a desktop
    # portal that a test brings as a stub, a notification server in a session that has none).
    mkdir "$dir/services"
    for i in org.a11y.Bus ca.desrt.dconf; do
        if [ -f "/usr/share/dbus-1/services/$i.service" ]; then
            ln -s "/usr/share/dbus-1/services/$i.service" "$dir/services/"
        fi
    done
    cat >"$dir/bus.conf" <<EOF_CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$dir/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF_CONF
    dbus-daemon --config-file="$dir/bus.conf" --nofork --print-address=4 \
        4>"$dir/bus.addr" >/dev/null 2>&1 &
    X11_SESSION_PIDS+=($!)
    for i in $(seq 200); do [ -s "$dir/bus.addr" ] && break; sleep 0.05; done
    export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$dir/bus.addr")"
    if [ -n "${X11_SESSION_XFT_DPI:-}" ]; then
        echo "Xft.dpi: $X11_SESSION_XFT_DPI" | xrdb -merge
    fi
    if [ -n "${X11_SESSION_MONITORS:-}" ]; then
        local m n=0 w h out=screen
        for m in $X11_SESSION_MONITORS; do   # WxH+X+Y; physical size for 96 dpi
            w=${m%%x*}; h=${m#*x}; h=${h%%+*}
            xrandr --setmonitor "MON$n" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+${m#*+}" "$out" >/dev/null
            out=none; n=$((n + 1))
        done
    fi
    if [ "$wm" = openbox ]; then
        openbox --sm-disable >"$dir/wm.log" 2>&1 &
        X11_SESSION_PIDS+=($!)
        # EWMH is ready once _NET_SUPPORTING_WM_CHECK is set on the root window.
        for i in $(seq 200); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            sleep 0.05
        done
    fi
    if [ "$tray" = trayer ]; then
        trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
            --SetPartialStrut true --transparent false >"$dir/tray.log" 2>&1 &
        X11_SESSION_PIDS+=($!)
        timeout 5 xdotool search --sync --limit 1 --class trayer >/dev/null 2>&1 || true
    fi
    if [ "$notif" = dunst ]; then
        dunst >"$dir/dunst.log" 2>&1 &
        X11_SESSION_PIDS+=($!)
        for i in $(seq 200); do
            dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null \
                | grep -q true && break
            sleep 0.05
        done
    fi
    echo "x11 session: DISPLAY=$DISPLAY pids=${X11_SESSION_PIDS[*]}" >&2
}

x11_session_stop() {
    local i pid
    for (( i=${#X11_SESSION_PIDS[@]}-1; i>=0; i-- )); do
        pid=${X11_SESSION_PIDS[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    X11_SESSION_PIDS=()
    if [ -n "${X11_SESSION_DIR:-}" ]; then rm -rf "$X11_SESSION_DIR"; fi
    unset X11_SESSION_DIR DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
}
