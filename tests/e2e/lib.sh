# Helpers for end-to-end tests: a private virtual display, the real game in it, real
# input through xdotool, and screenshots read by pixel. Every wait is bounded.
# Usage: source lib.sh; e2e_begin "$@"; ...; e2e_end

# Seconds since the test began, for the notes and failures.
e2e_elapsed() { echo "+$((SECONDS - E2E_START))s"; }

# e2e_note <text>: a progress line with the time it was reached.
e2e_note() { echo "[$(e2e_elapsed)] $*"; }

# e2e_fail <text>: prints what was seen, the game's output and where the screenshots
# are kept, and ends the test.
e2e_fail() {
    echo "FAIL [$(e2e_elapsed)]: $*" >&2
    [ -f "$E2E_WORK/game.log" ] && { echo "--- game output ---" >&2; cat "$E2E_WORK/game.log" >&2; }
    E2E_FAILED=1
    echo "screenshots kept in $E2E_WORK" >&2
    exit 1
}

# Nothing stays running after the test, however it ends.
e2e_cleanup() {
    e2e_record_stop
    [ -n "${E2E_GAME_PID:-}" ] && kill "$E2E_GAME_PID" 2>/dev/null
    [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null
    [ -n "${E2E_KEEP:-}${E2E_FAILED:-}" ] || rm -rf "$E2E_WORK"
}

# e2e_begin <game> <sendclose>: starts a display of its own and the game in it.
e2e_begin() {
    # ImageMagick's worker threads only wait for each other on a loaded machine.
    export MAGICK_THREAD_LIMIT=1
    E2E_GAME=$1
    E2E_SENDCLOSE=$2
    E2E_WORK=$(mktemp -d)
    E2E_START=$SECONDS
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM
    # -noreset: without it the server resets when SFML's first connection closes and
    # the game's start-up intermittently fails to open the display.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$E2E_WORK/display" \
        >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    local end=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$end" ]; do
        [ -s "$E2E_WORK/display" ] && break
        sleep 0.1
    done
    [ -s "$E2E_WORK/display" ] || e2e_fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$E2E_WORK/display")"
    # The driver is preloaded for the game alone (see tests/CMakeLists.txt).
    LD_PRELOAD="${BRIMHOLD_DRIVER_PRELOAD:-}" "$E2E_GAME" >"$E2E_WORK/game.log" 2>&1 &
    E2E_GAME_PID=$!
    E2E_WINDOW=""
    local end=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$end" ]; do
        E2E_WINDOW=$(xdotool search --name '^Brimhold$' 2>/dev/null | head -n1) && [ -n "$E2E_WINDOW" ] && break
        kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game exited during start-up"
        sleep 0.1
    done
    [ -n "$E2E_WINDOW" ] || e2e_fail "no window named Brimhold"
}

# e2e_shot <name>: screenshot of the game window into $E2E_WORK/<name>.png, with the
# fastest compression: a loaded machine spends seconds on the default one.
e2e_shot() {
    import -window "$E2E_WINDOW" -quality 10 "$E2E_WORK/$1.png" 2>/dev/null ||
        e2e_fail "screenshot $1"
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

# e2e_record <name>: takes screenshots <name>-000, <name>-001 ... in the background, one
# after the other, until e2e_record_stop (at most 200). Checks that may be slow read them
# later with e2e_scan: what they see is what the screen showed when each was taken.
e2e_record() {
    e2e_record_stop
    (
        for i in $(seq -f '%03g' 0 199); do
            import -window "$E2E_WINDOW" -quality 10 "$E2E_WORK/_shot.png" 2>/dev/null &&
                mv "$E2E_WORK/_shot.png" "$E2E_WORK/$1-$i.png"
            sleep 0.1
        done
    ) &
    E2E_RECORDER=$!
}

e2e_record_stop() {
    [ -n "${E2E_RECORDER:-}" ] || return 0
    kill "$E2E_RECORDER" 2>/dev/null
    wait "$E2E_RECORDER" 2>/dev/null
    E2E_RECORDER=""
}

# e2e_scan <seconds> <name> <check> [args...]: runs `<check> [args...] <shot>` on the
# screenshots of e2e_record <name> in the order they were taken, until one passes; its
# name is then in E2E_SHOT. A further scan of the same recording goes on after that one.
# Fails after the timeout. Screenshots that did not pass are removed as the scan goes,
# but for the last; E2E_SCANNED counts those looked at.
e2e_scan() {
    local timeout=$1 name=$2
    shift 2
    local end=$((SECONDS + timeout)) i=0 shot previous=""
    [ "$name" = "${E2E_SCAN_NAME:-}" ] && i=$E2E_SCAN_NEXT
    E2E_SCAN_NAME=$name
    E2E_SHOT=""
    E2E_SCANNED=0
    while :; do
        shot=$name-$(printf '%03d' "$i")
        while [ ! -f "$E2E_WORK/$shot.png" ]; do
            [ "$SECONDS" -ge "$end" ] && return 1
            kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "the game exited"
            sleep 0.1
        done
        [ -n "$previous" ] && [ -z "${E2E_KEEP:-}" ] && rm -f "$E2E_WORK/$previous.png"
        E2E_SCANNED=$((E2E_SCANNED + 1))
        i=$((i + 1))
        E2E_SCAN_NEXT=$i
        if "$@" "$shot"; then
            E2E_SHOT=$shot
            return 0
        fi
        [ "$SECONDS" -ge "$end" ] && return 1
        previous=$shot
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

# e2e_key <key> [hold seconds]: a real key press and release, a quick tap by default: the
# game must see a press even when its release comes within the same slow frame.
e2e_key() {
    xdotool keydown --window "$E2E_WINDOW" "$1"
    sleep "${2:-0.05}"
    xdotool keyup --window "$E2E_WINDOW" "$1"
}

# e2e_end: a close request must end the game with status 0.
e2e_end() {
    "$E2E_SENDCLOSE" "$E2E_WINDOW" || e2e_fail "sendclose"
    local end=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$end" ]; do
        kill -0 "$E2E_GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$E2E_GAME_PID" 2>/dev/null && e2e_fail "the game did not end after the close request"
    wait "$E2E_GAME_PID"
    local status=$?
    E2E_GAME_PID=""
    [ "$status" -eq 0 ] || e2e_fail "the game ended with status $status"
}

# _e2e_grid <w> <h>: a -sample size that keeps every n-th pixel of a w x h region in each
# direction, so that at most 40,000 are left. Per-pixel fx checks of a whole screen take
# half a minute on a loaded machine; a grid of exact pixels answers the same shares.
_e2e_grid() {
    local n=1
    while [ $(( ($1 / n) * ($2 / n) )) -gt 40000 ]; do n=$((n + 1)); done
    echo "$(($1 / n))x$(($2 / n))!"
}

# e2e_shares <name> <w> <h> <x> <y> <condition> [<w> <h> <x> <y> <condition> ...]: for
# each region, how many of its pixels, per mille, meet an fx condition on r, g and b (each
# 0 to 1), e.g. 'g>0.6 && r<0.3'; the answers on one line, in order. One process reads the
# screenshot once for all regions: on a loaded machine every process start costs seconds.
e2e_shares() {
    local name=$1
    shift
    local regions=()
    while [ $# -ge 5 ]; do
        regions+=('(' +clone -crop "$1x$2+$3+$4" +repage -sample "$(_e2e_grid "$1" "$2")"
                  -fx "($5) ? 1 : 0" -format '%[fx:int(1000*mean)] ' -write info: +delete ')')
        shift 5
    done
    convert "$E2E_WORK/$name.png" -alpha off "${regions[@]}" null:
    echo
}

# e2e_share <name> <w> <h> <x> <y> <condition>: e2e_shares for one region.
e2e_share() { e2e_shares "$@" | tr -d ' '; }

# e2e_distance <name> <w> <h> <x> <y> <picture> <px> <py>: how far, per mille (RMSE), a
# region of a screenshot is from the same-sized region at (px, py) of a picture file.
e2e_distance() {
    local grid
    grid=$(_e2e_grid "$2" "$3")
    convert "$E2E_WORK/$1.png" -crop "$2x$3+$4+$5" +repage -alpha off -sample "$grid" \
        "$E2E_WORK/_a.png"
    convert "$6" -crop "$2x$3+$7+$8" +repage -background black -alpha remove -alpha off \
        -sample "$grid" "$E2E_WORK/_b.png"
    compare -metric RMSE "$E2E_WORK/_a.png" "$E2E_WORK/_b.png" null: 2>&1 |
        sed -E 's/.*\((.*)\).*/\1/' | awk '{ printf "%d\n", $1 * 1000 }'
}

# e2e_changed <name1> <name2> <w> <h> <x> <y>: per mille of a region's pixels that differ
# between two screenshots.
e2e_changed() {
    local grid
    grid=$(_e2e_grid "$3" "$4")
    convert "$E2E_WORK/$1.png" -crop "$3x$4+$5+$6" +repage -alpha off -sample "$grid" "$E2E_WORK/_a.png"
    convert "$E2E_WORK/$2.png" -crop "$3x$4+$5+$6" +repage -alpha off -sample "$grid" "$E2E_WORK/_b.png"
    local differing pixels
    differing=$(compare -metric AE -fuzz 5% "$E2E_WORK/_a.png" "$E2E_WORK/_b.png" null: 2>&1)
    pixels=$(identify -format '%[fx:w*h]' "$E2E_WORK/_a.png")
    echo $(( ${differing%%.*} * 1000 / pixels ))
}

# e2e_mouse <x> <y>: moves the pointer to a place in the game window.
e2e_mouse() {
    xdotool mousemove --window "$E2E_WINDOW" "$1" "$2"
}
