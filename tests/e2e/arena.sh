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
# Both are drawn over every character, ability and projectile, so no enemy can hide them.
# Enemies may have hurt the player: a health bar is green, then dark gray.
HEALTH='g>0.7 && r<0.45 && b<0.45'
BAR="($HEALTH) || (r<0.3 && g<0.3 && b<0.3)"
COOLDOWN='g>0.35 && b>0.45 && r<0.3'
# The player's ability area is a cyan veil (blue well above red) reaching right of the
# player when aimed there; the map has no such colour.
CYAN='b > r + 0.15'

# look <name>: measures a screenshot in one go: the shares of the health colour, of any
# health bar colour and of the cooldown colour under the centre, of the screen the map
# covers, and of cyan right of the player.
look() {
    read -r health bar cooldown cover cyan <<<"$(e2e_shares "$1" \
        80 6 920 552 "$HEALTH" 80 6 920 552 "$BAR" 80 6 920 562 "$COOLDOWN" \
        1920 1080 0 0 'r+g+b>0.15' 400 80 1020 500 "$CYAN")"
    seen="health $health, bar $bar, cooldown $cooldown, map $cover, cyan $cyan"
}

# How far (per mille) a screenshot's 100 x 100 square above the centre is from itself with
# the archer's picture laid over it: small when the archer is drawn there (about 25 on
# whole pixels, 70 a pixel off them, as after walking), about 170 when it is not.
archer_distance() {
    convert "$E2E_WORK/$1.png" -crop 100x100+910+440 +repage "$E2E_WORK/_crop.png"
    convert "$E2E_WORK/_crop.png" "$ASSETS/archer.png" -compose over -composite \
        "$E2E_WORK/_over.png"
    compare -metric RMSE "$E2E_WORK/_crop.png" "$E2E_WORK/_over.png" null: 2>&1 |
        sed -E 's/.*\((.*)\).*/\1/' | awk '{ printf "%d\n", $1 * 1000 }'
}

# A match has begun: the map covers the screen and the archer stands at its centre,
# unhurt, its bars under its feet.
in_match() {
    look "$1"
    [ "$cover" -ge 900 ] && [ "$health" -ge 900 ] && [ "$bar" -ge 900 ] &&
        [ "$(archer_distance "$1")" -le 100 ]
}

# A fresh match: as above, and the ability ready (cooldown bar full).
in_new_match() { in_match "$1" && [ "$cooldown" -ge 900 ]; }

# Casting in a fresh match: the area beside the unhurt player, the cooldown bar emptied.
casting_in_new_match() { in_match "$1" && [ "$cyan" -ge 400 ] && [ "$cooldown" -le 600 ]; }

# The player's bars under the centre, whatever its health.
bars_at_centre() { look "$1" && [ "$bar" -ge 900 ] && [ "$cooldown" -ge 900 ]; }

# A full-screen picture of the asset folder is shown.
showing() { [ "$(e2e_distance "$2" 1800 1000 50 40 "$ASSETS/$1" 60 40)" -le 40 ]; }
not_showing() { ! showing "$@"; }

# The start screen's white line of text around the centre.
start_text_shown() { [ "$(e2e_brightest "$1" 600 120 660 480)" -ge 200 ]; }

# The match runs on real time while the test works: enemies set out from the passes at
# once and reach the player in some twenty seconds, sooner than slow checks on a loaded
# machine would get there. So the test acts from the match's first frame, with the keys
# held before it begins, records the screen, and checks the screenshots afterwards in the
# order they were taken: a check may take long, the screenshot it reads does not.

# enter_holding <key> <name>: holds a key down, starts recording screenshots <name>-NNN and
# presses Space, which starts a match from the start, help or title screen.
enter_holding() {
    xdotool keydown --window "$E2E_WINDOW" "$1"
    e2e_record "$2"
    e2e_key space
}

# Wait for the start screen, then its first second.
e2e_until 60 start_screen start_text_shown || e2e_fail "no start screen"
sleep 1.2

# Aim right and hold E, then Space: the player casts in its first update and then once
# per cooldown, so the area shows right of the player from the match's first frames.
e2e_mouse 1300 540
enter_holding e arena
e2e_scan 90 arena casting_in_new_match
cast=$?
e2e_record_stop
xdotool keyup --window "$E2E_WINDOW" e
[ "$cast" -eq 0 ] ||
    e2e_fail "in $E2E_SCANNED screenshots, no ability area right of the unhurt player with the cooldown bar emptied (last: $seen)"
e2e_note "casting in a new match ($E2E_SHOT): $seen"
start_view=$E2E_SHOT

# F11, after the arena's first second, shows the help picture; Space, after the help
# screen's first second, starts a new match.
sleep 1.2
e2e_key F11
e2e_until 30 help showing controller.png || e2e_fail "the help picture is not shown"
e2e_note "help shown"

# Walk right from the new match's first frame: the view moves with the player, who stays
# at its centre. Nothing is aimed, so nothing is cast. On a loaded machine the first
# screenshot of the match may come after the player has walked a long way (up to the
# mountains east of the start, which stop it), so the view is compared with the first
# match's, which began at the same place.
e2e_mouse 960 540
sleep 1.2
enter_holding d again
e2e_scan 90 again in_new_match ||
    e2e_fail "in $E2E_SCANNED screenshots after the help screen, no new match (last: $seen)"
e2e_note "a new match ($E2E_SHOT): $seen"
# Without a cast, nothing right of the player has the ability's colour.
[ "$cyan" -le 100 ] || e2e_fail "cyan right of the player without a cast ($cyan)"
moved_on() { bars_at_centre "$1" && moved=$(e2e_changed "$start_view" "$1" 1920 400 0 0) && [ "$moved" -ge 300 ]; }
moved=0
# The screenshot of the new match itself may already show the walk.
E2E_SCAN_NEXT=$((E2E_SCAN_NEXT - 1))
e2e_scan 90 again moved_on
walked=$?
e2e_record_stop
xdotool keyup --window "$E2E_WINDOW" d
[ "$walked" -eq 0 ] ||
    e2e_fail "in $E2E_SCANNED screenshots, the view did not move with the player's bars at its centre (last: $seen, $moved per mille moved)"
e2e_note "walked ($E2E_SHOT): $moved per mille of the upper screen changed, $seen"

# Escape, after the arena's first second, leads to the title picture and the trace line.
sleep 1.2
e2e_key Escape
e2e_until 30 title showing title.png || e2e_fail "the title picture is not shown"
grep -qx TITLESTATE "$E2E_WORK/game.log" || e2e_fail "no TITLESTATE line"
e2e_note "title shown"

e2e_end
echo "arena: ok"
