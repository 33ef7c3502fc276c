#!/bin/sh
# Runs a test program on an X server of its own with a window manager:
# Xvfb picks a free display number, openbox manages its screen, the program
# runs there with Qt's X platform and VZ_WINDOW_MANAGER=openbox, and all
# three are stopped afterwards, by pid, whatever the program's result, also
# when this script is stopped by a signal or killed outright.
#   on-xvfb.sh <program> [arguments...]
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/vz-xvfb-XXXXXX") || exit 1
server=
manager=
program=
guard=
stop() {
    trap - EXIT INT TERM HUP
    for pid in $program $manager $server $guard; do
        kill "$pid" 2>/dev/null
    done
    for pid in $program $manager $server $guard; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT TERM HUP

# Starts a guard that stops what this script started should the script be
# killed without running its traps.
guard() {
    shell=$$
    (
        while kill -0 "$shell" 2>/dev/null; do sleep 1; done
        kill $* 2>/dev/null
        rm -rf "$dir"
    ) >/dev/null 2>&1 &
    [ -n "$guard" ] && kill "$guard" 2>/dev/null && wait "$guard" 2>/dev/null
    guard=$!
}

# Waits up to ten seconds until the command succeeds while process pid
# lives; otherwise prints what the log holds and fails.
await() { # pid log what command...
    pid=$1 log=$2 what=$3
    shift 3
    tries=0
    until "$@"; do
        if ! kill -0 "$pid" 2>/dev/null || [ "$tries" -ge 100 ]; then
            echo "$what did not start:" >&2
            cat "$log" >&2 2>/dev/null
            exit 1
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
}

# -displayfd writes the display number once the server takes connections.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
guard "$server"
numbered() { grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; }
await "$server" "$dir/xvfb.log" Xvfb numbered
display=":$(sed -n 1p "$dir/display")"

# openbox runs its start-up command once it manages the screen.
DISPLAY=$display openbox --sm-disable --startup "touch $dir/managed" >"$dir/openbox.log" 2>&1 &
manager=$!
guard "$server" "$manager"
await "$manager" "$dir/openbox.log" openbox test -e "$dir/managed"

# The program runs in the background so that a signal stops it at once.
DISPLAY=$display QT_QPA_PLATFORM=xcb VZ_WINDOW_MANAGER=openbox "$@" &
program=$!
guard "$server" "$manager" "$program"
wait "$program"
status=$?
program=
exit "$status"
