#!/usr/bin/env bash
# The start screen: white text on black in the middle, gone after Space past the first
# second (the arena takes its place), and a close request ends the game cleanly.
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# The text appears with the screen's first frame; Space counts after its first second.
text_shown() { [ "$(e2e_brightest "$1" 600 120 660 480)" -ge 200 ]; }
e2e_until 60 start text_shown || e2e_fail "no white text around the centre"
sleep 1.2
[ "$(e2e_size start)" = "1920 1080" ] || e2e_fail "screenshot is $(e2e_size start), not 1920 1080"
text=$(e2e_brightest start 600 120 660 480)
corner=$(e2e_brightest start 300 200 0 0)
[ "$text" -ge 200 ] || e2e_fail "no white text around the centre (brightest $text)"
[ "$corner" -le 10 ] || e2e_fail "the screen is not black away from the text (brightest $corner)"

# Space leads into the arena, which covers the screen; the white start text is gone.
WHITE='r>0.85 && g>0.85 && b>0.85'
before=$(e2e_share start 600 120 660 480 "$WHITE")
[ "$before" -ge 5 ] || e2e_fail "too little white text to compare ($before per mille)"
text_gone() { [ "$(e2e_share "$1" 600 120 660 480 "$WHITE")" -le 2 ]; }
e2e_key space
e2e_until 60 after_space text_gone ||
    e2e_fail "the start text is still shown after Space ($(e2e_share after_space 600 120 660 480 "$WHITE") per mille white)"

e2e_end
echo "start screen: ok"
