#!/usr/bin/env bash
# The start screen: white text on black in the middle, gone after Space past the first
# second, and a close request ends the game cleanly.
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

sleep 1.5
e2e_shot start
[ "$(e2e_size start)" = "1920 1080" ] || e2e_fail "screenshot is $(e2e_size start), not 1920 1080"
text=$(e2e_brightest start 600 120 660 480)
corner=$(e2e_brightest start 300 200 0 0)
[ "$text" -ge 200 ] || e2e_fail "no white text around the centre (brightest $text)"
[ "$corner" -le 10 ] || e2e_fail "the screen is not black away from the text (brightest $corner)"

e2e_key space
sleep 1
e2e_shot after_space
text=$(e2e_brightest after_space 600 120 660 480)
[ "$text" -le 10 ] || e2e_fail "the start screen is still shown after Space (brightest $text)"

e2e_end
echo "start screen: ok"
