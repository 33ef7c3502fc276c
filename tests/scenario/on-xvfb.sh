#!/bin/sh
# Runs a test program on an X server of its own: Xvfb picks a free display
# number, the program runs there with Qt's X platform, and the server is
# stopped afterwards whatever the program's result.
#   on-xvfb.sh <program> [arguments...]
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/vz-xvfb-XXXXXX") || exit 1
server=
stop() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT TERM

# -displayfd writes the display number once the server takes connections.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
tries=0
until [ "$(wc -l <"$dir/display")" -ge 1 ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 100 ]; then
        echo "Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
display=":$(sed -n 1p "$dir/display")"

DISPLAY=$display QT_QPA_PLATFORM=xcb "$@"
