#!/usr/bin/env bash
# The arena with real input: entering it from the start screen, walking, casting, the
# help and title screens and back, and a clean end on a close request.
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
player_at_centre() {
    local health cooldown
    health=$(e2e_share "$1" 80 6 920 552 "$BAR")
    cooldown=$(e2e_share "$1" 80 6 920 562 "$COOLDOWN")
    [ "$health" -ge 900 ] || e2e_fail "$1: no health bar under the centre ($health)"
    [ "$cooldown" -ge 900 ] || e2e_fail "$1: no ready cooldown bar under the centre ($cooldown)"
}

# A new player has full health.
full_health() {
    local health
    health=$(e2e_share "$1" 80 6 920 552 "$HEALTH")
    [ "$health" -ge 900 ] || e2e_fail "$1: the player's health is not full ($health)"
}

# How far (per mille) a screenshot's 100 x 100 square above the centre is from itself with
# the archer's picture laid over it: small when the archer is drawn there.
archer_distance() {
    convert "$E2E_WORK/$1.png" -crop 100x100+910+440 +repage "$E2E_WORK/_crop.png"
    convert "$E2E_WORK/_crop.png" "$ASSETS/archer.png" -compose over -composite \
        "$E2E_WORK/_over.png"
    compare -metric RMSE "$E2E_WORK/_crop.png" "$E2E_WORK/_over.png" null: 2>&1 |
        sed -E 's/.*\((.*)\).*/\1/' | awk '{ printf "%d\n", $1 * 1000 }'
}

sleep 1.5
e2e_mouse 960 540 # at the centre nothing is aimed
e2e_key space
sleep 2
e2e_shot arena
player_at_centre arena
full_health arena
lit=$(e2e_share arena 1920 1080 0 0 'r+g+b>0.15')
[ "$lit" -ge 900 ] || e2e_fail "the map does not cover the screen ($lit per mille lit)"
archer=$(archer_distance arena)
echo "archer distance $archer"
[ "$archer" -le 60 ] || e2e_fail "the archer is not at the centre (distance $archer)"

# Walking right for a second moves the view; the player stays at its centre.
e2e_key d 1
sleep 0.5
e2e_shot walked
player_at_centre walked
moved=$(e2e_changed arena walked 1920 400 0 0)
[ "$moved" -ge 300 ] || e2e_fail "the view did not move ($moved per mille changed)"

# Aim right of the player and cast: the ability's area appears beside the player.
e2e_mouse 1300 540
sleep 0.5
e2e_shot aimed
xdotool keydown --window "$E2E_WINDOW" e
sleep 0.3
e2e_shot casting
xdotool keyup --window "$E2E_WINDOW" e
# The area burns in the player's colour, a cyan veil: blue well above red.
CYAN='b > r + 0.15'
before=$(e2e_share aimed 400 80 1020 500 "$CYAN")
area=$(e2e_share casting 400 80 1020 500 "$CYAN")
echo "cyan share right of the player: $before before, $area while casting"
[ "$area" -ge $((before + 400)) ] || e2e_fail "no ability area right of the player ($before -> $area)"
cooldown=$(e2e_share casting 80 6 920 562 "$COOLDOWN")
[ "$cooldown" -le 600 ] || e2e_fail "the cooldown bar did not empty after the cast ($cooldown)"

# F11 shows the help picture; Space, after the screen's first second, starts a new match.
sleep 1
e2e_key F11
sleep 1.5
e2e_shot help
help=$(e2e_distance help 1800 1000 50 40 "$ASSETS/controller.png" 60 40)
[ "$help" -le 40 ] || e2e_fail "the help picture is not shown (distance $help)"
e2e_mouse 960 540
e2e_key space
sleep 1.5
e2e_shot again
player_at_centre again
full_health again
help=$(e2e_distance again 1800 1000 50 40 "$ASSETS/controller.png" 60 40)
[ "$help" -gt 40 ] || e2e_fail "still on the help screen after Space"

# Escape leads to the title picture and the trace line.
e2e_key Escape
sleep 1.5
e2e_shot title
titled=$(e2e_distance title 1800 1000 50 40 "$ASSETS/title.png" 60 40)
[ "$titled" -le 40 ] || e2e_fail "the title picture is not shown (distance $titled)"
grep -qx TITLESTATE "$E2E_WORK/game.log" || e2e_fail "no TITLESTATE line"

e2e_end
echo "arena: ok"
