# Helpers for end-to-end tests: a private virtual display, the real game in it, real
# input through xdotool, and screenshots read by pixel. Every wait is bounded.
# Usage: source lib.sh; e2e_begin "$@"; ...; e2e_end

e2e_fail() {
    echo "FAIL: $*" >&2
    [ -f "$E2E_WORK/game.log" ] && { echo "--- game output ---" >&2; cat "$E2E_WORK/game.log" >&2; }
    exit 1
}

e2e_cleanup() {
    [ -n "${E2E_GAME_PID:-}" ] && kill "$E2E_GAME_PID" 2>/dev/null
    [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null
    [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_WORK"
}

# e2e_begin <game> <sendclose>: starts a display of its own and the game in it.
e2e_begin() {
    E2E_GAME=$1
    E2E_SENDCLOSE=$2
    E2E_WORK=$(mktemp -d)
    trap e2e_cleanup EXIT
    # -noreset: without it the server resets when SFML's first connection closes and
    # the game's start-up intermittently fails to open the display.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$E2E_WORK/display" \
        >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$E2E_WORK/display" ] && break
        sleep 0.1
    done
    [ -s "$E2E_WORK/display" ] || e2e_fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$E2E_WORK/display")"
    # The driver is preloaded for the game alone (see tests/CMakeLists.txt).
    LD_PRELOAD="${BRIMHOLD_DRIVER_PRELOAD:-}" "$E2E_GAME" >"$E2E_WORK/game.log" 2>&1 &
    E2E_GAME_PID=$!
    E2E_WINDOW=""
    for _ in $(seq 200); do
        E2E_WINDOW=$(xdotool search --name '^Brimhold$' 2>/dev/null | head -n1) && [ -n "$E2E_WINDOW" ] && break
        kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game exited during start-up"
        sleep 0.1
    done
    [ -n "$E2E_WINDOW" ] || e2e_fail "no window named Brimhold"
}

# e2e_shot <name>: screenshot of the game window into $E2E_WORK/<name>.png
e2e_shot() {
    import -window "$E2E_WINDOW" "$E2E_WORK/$1.png" 2>/dev/null || e2e_fail "screenshot $1"
}

# e2e_until <seconds> <name> <check> [args...]: takes screenshots named <name> until
# `<check> [args...] <name>` succeeds; fails after the timeout. For waits whose length
# depends on the machine's load (a screen change, a map load).
e2e_until() {
    local timeout=$1 name=$2
    shift 2
    local end=$((SECONDS + timeout))
    while :; do
        e2e_shot "$name"
        "$@" "$name" && return 0
        [ "$SECONDS" -ge "$end" ] && return 1
        kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game exited"
        sleep 0.3
    done
}

# e2e_size <name>: "W H" of a screenshot
e2e_size() { identify -format '%w %h' "$E2E_WORK/$1.png"; }

# e2e_brightest <name> <w> <h> <x> <y>: the highest channel value (0-255) in a region.
e2e_brightest() {
    convert "$E2E_WORK/$1.png" -crop "$2x$3+$4+$5" +repage -format '%[fx:int(255*maxima)]' info:
}

# e2e_mean <name> <w> <h> <x> <y>: the mean value (0-255) of a region.
e2e_mean() {
    convert "$E2E_WORK/$1.png" -crop "$2x$3+$4+$5" +repage -format '%[fx:int(255*mean)]' info:
}

# e2e_key <key> [hold seconds]: a real key press and release. The key is held for a
# while (0.25 s by default): the game samples keys once a frame, and a press and release
# that both land within one slow frame are never seen.
e2e_key() {
    xdotool keydown --window "$E2E_WINDOW" "$1"
    sleep "${2:-0.25}"
    xdotool keyup --window "$E2E_WINDOW" "$1"
}

# e2e_end: a close request must end the game with status 0.
e2e_end() {
    "$E2E_SENDCLOSE" "$E2E_WINDOW" || e2e_fail "sendclose"
    for _ in $(seq 150); do
        kill -0 "$E2E_GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$E2E_GAME_PID" 2>/dev/null && e2e_fail "the game did not end after the close request"
    wait "$E2E_GAME_PID"
    local status=$?
    E2E_GAME_PID=""
    [ "$status" -eq 0 ] || e2e_fail "the game ended with status $status"
}

# e2e_share <name> <w> <h> <x> <y> <condition>: how many of a region's pixels, per mille,
# meet an fx condition on r, g and b (each 0 to 1), e.g. 'g>0.6 && r<0.3'.
e2e_share() {
    convert "$E2E_WORK/$1.png" -crop "$2x$3+$4+$5" +repage -alpha off -fx "($6) ? 1 : 0" \
        -format '%[fx:int(1000*mean)]' info:
}

# e2e_distance <name> <w> <h> <x> <y> <picture> <px> <py>: how far, per mille (RMSE), a
# region of a screenshot is from the same-sized region at (px, py) of a picture file.
e2e_distance() {
    convert "$E2E_WORK/$1.png" -crop "$2x$3+$4+$5" +repage -alpha off "$E2E_WORK/_a.png"
    convert "$6" -crop "$2x$3+$7+$8" +repage -background black -alpha remove -alpha off \
        "$E2E_WORK/_b.png"
    compare -metric RMSE "$E2E_WORK/_a.png" "$E2E_WORK/_b.png" null: 2>&1 |
        sed -E 's/.*\((.*)\).*/\1/' | awk '{ printf "%d\n", $1 * 1000 }'
}

# e2e_changed <name1> <name2> <w> <h> <x> <y>: per mille of a region's pixels that differ
# between two screenshots.
e2e_changed() {
    convert "$E2E_WORK/$1.png" -crop "$3x$4+$5+$6" +repage -alpha off "$E2E_WORK/_a.png"
    convert "$E2E_WORK/$2.png" -crop "$3x$4+$5+$6" +repage -alpha off "$E2E_WORK/_b.png"
    local differing
    differing=$(compare -metric AE -fuzz 5% "$E2E_WORK/_a.png" "$E2E_WORK/_b.png" null: 2>&1)
    echo $(( ${differing%%.*} * 1000 / ($3 * $4) ))
}

# e2e_mouse <x> <y>: moves the pointer to a place in the game window.
e2e_mouse() {
    xdotool mousemove --window "$E2E_WINDOW" "$1" "$2"
}
