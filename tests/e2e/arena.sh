#!/usr/bin/env bash
# The arena with real input: entering it from the start screen, walking, casting, the
# help and title screens and back, and a clean end on a close request. The game's frame
# time depends on the machine's load, so every check polls (bounded) for what it expects.
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
ASSETS=../assets

# The player stands at the centre of the view: its health bar (opaque green) and its
# cooldown bar (half-transparent cyan over gray) lie right under its feet, x 910 to 1010.
# Enemies may have hurt the player: a health bar is green, then dark gray.
HEALTH='g>0.7 && r<0.45 && b<0.45'
BAR="($HEALTH) || (r<0.3 && g<0.3 && b<0.3)"
COOLDOWN='g>0.35 && b>0.45 && r<0.3'
bars_at_centre() {
    [ "$(e2e_share "$1" 80 6 920 552 "$BAR")" -ge 900 ] &&
        [ "$(e2e_share "$1" 80 6 920 562 "$COOLDOWN")" -ge 900 ]
}

# A new player has full health.
full_health() { [ "$(e2e_share "$1" 80 6 920 552 "$HEALTH")" -ge 900 ]; }

# How far (per mille) a screenshot's 100 x 100 square above the centre is from itself with
# the archer's picture laid over it: small when the archer is drawn there.
archer_distance() {
    convert "$E2E_WORK/$1.png" -crop 100x100+910+440 +repage "$E2E_WORK/_crop.png"
    convert "$E2E_WORK/_crop.png" "$ASSETS/archer.png" -compose over -composite \
        "$E2E_WORK/_over.png"
    compare -metric RMSE "$E2E_WORK/_crop.png" "$E2E_WORK/_over.png" null: 2>&1 |
        sed -E 's/.*\((.*)\).*/\1/' | awk '{ printf "%d\n", $1 * 1000 }'
}

# A fresh match: the map covers the screen and the archer stands at its centre, unhurt.
in_new_match() {
    bars_at_centre "$1" && full_health "$1" &&
        [ "$(e2e_share "$1" 1920 1080 0 0 'r+g+b>0.15')" -ge 900 ] &&
        [ "$(archer_distance "$1")" -le 60 ]
}

# A full-screen picture of the asset folder is shown.
showing() { [ "$(e2e_distance "$2" 1800 1000 50 40 "$ASSETS/$1" 60 40)" -le 40 ]; }
not_showing() { ! showing "$@"; }

# The start screen's white line of text around the centre.
start_text_shown() { [ "$(e2e_brightest "$1" 600 120 660 480)" -ge 200 ]; }

# new_match <name>: waits for a fresh match, aiming at nothing meanwhile.
new_match() {
    e2e_mouse 960 540 # at the centre nothing is aimed
    e2e_until 60 "$1" in_new_match ||
        e2e_fail "$1: no map with the unhurt archer at the centre (archer distance $(archer_distance "$1"))"
    e2e_note "$1: a new match"
}

# The match runs on real time while the test works: enemies set out from the passes at
# once, and on a loaded machine a slow step would let them reach the player. So each
# check of the player runs right at the start of a match of its own, before the first
# enemy can be near, and the screen changes in between start new matches.

# Wait for the start screen, then its first second, then Space.
e2e_until 60 start_screen start_text_shown || e2e_fail "no start screen"
sleep 1.2
e2e_key space
new_match arena

# Aim right of the player and cast: the ability's area appears beside the player, in the
# player's colour, a cyan veil (blue well above red), and the cooldown bar empties.
CYAN='b > r + 0.15'
e2e_mouse 1300 540
e2e_shot aimed
before=$(e2e_share aimed 400 80 1020 500 "$CYAN")
area_shown() { [ "$(e2e_share "$1" 400 80 1020 500 "$CYAN")" -ge $((before + 400)) ]; }
xdotool keydown --window "$E2E_WINDOW" e
e2e_until 30 casting area_shown
cast=$?
xdotool keyup --window "$E2E_WINDOW" e
area=$(e2e_share casting 400 80 1020 500 "$CYAN")
e2e_note "cyan share right of the player: $before before, $area while casting"
[ "$cast" -eq 0 ] || e2e_fail "no ability area right of the player ($before -> $area)"
cooldown=$(e2e_share casting 80 6 920 562 "$COOLDOWN")
[ "$cooldown" -le 600 ] || e2e_fail "the cooldown bar did not empty after the cast ($cooldown)"

# F11 shows the help picture (the arena has run for more than its first second by now);
# Space, after the help screen's first second, starts a new match.
e2e_key F11
e2e_until 30 help showing controller.png || e2e_fail "the help picture is not shown"
e2e_note "help shown"
sleep 1.2
e2e_key space
e2e_until 30 left_help not_showing controller.png || e2e_fail "still on the help screen after Space"
new_match again

# Walking right for a second moves the view; the player stays at its centre.
e2e_key d 1
e2e_until 30 walked bars_at_centre || e2e_fail "walked: the player's bars are not under the centre"
moved=$(e2e_changed again walked 1920 400 0 0)
e2e_note "walked: $moved per mille of the upper screen changed"
[ "$moved" -ge 300 ] || e2e_fail "the view did not move ($moved per mille changed)"

# Escape, after the arena's first second, leads to the title picture and the trace line.
sleep 1.2
e2e_key Escape
e2e_until 30 title showing title.png || e2e_fail "the title picture is not shown"
grep -qx TITLESTATE "$E2E_WORK/game.log" || e2e_fail "no TITLESTATE line"
e2e_note "title shown"

e2e_end
echo "arena: ok"
