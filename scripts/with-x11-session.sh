#!/usr/bin/env bash
# Runs one command inside a fresh X11 test session and stops the session afterwards.
#   with-x11-session.sh [--geometry WxHxD] [--monitors "WxH+X+Y ..."] -- command args...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x11-session.sh
source "$here/x11-session.sh"
geometry=1920x1080x24
while [ $# -gt 0 ]; do
    case $1 in
        --geometry) geometry=$2; shift 2 ;;
        --monitors) export X11_SESSION_MONITORS=$2; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
x11_session_start "$geometry" || exit 1
trap x11_session_stop EXIT
"$@"
status=$?
exit $status
