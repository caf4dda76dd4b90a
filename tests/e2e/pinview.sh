#!/usr/bin/env bash
# Pinview.dll (the deliverable in TK_DIST) in a host under Wine, as the reader software loads it: the
# prompt comes up with its first text, four key events give four marks, the outcome "PIN ok." shows,
# and both calls return 0 (stand-ins/pinview-host: the labels as read from the window).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
tk_e2e_begin || exit 1

tk_scenario pinview-pin-entry
cp "$TK_DIST/Pinview.dll" "$TK_STANDINS/PinviewDemoHost.exe" "$PROGDIR/"
tk_start "$PROGDIR" 'C:\TK560\PinviewDemoHost.exe' 'C:\TK560\Pinview.dll' 200
if tk_wait_exit 60; then rc=$TK_EXIT_CODE; else rc="still running after 60 s"; fi
tk_check "pin entry: the host ends, every step as expected (exit code $rc)" test "$rc" = 0
tr -d '\r' <"$SCENARIO_DIR/program.out" | iconv -f CP1252 -t UTF-8 >"$SCENARIO_DIR/steps.txt"
cat >"$SCENARIO_DIR/expected-steps.txt" <<'STEPS'
prompt: Please enter PIN.
after four key events: ....
outcome: PIN ok.
EndDlg(3) returned 0, StartDlg(1) returned 0
STEPS
tk_check "pin entry: prompt, four marks, outcome, results" \
  tk_same_file "$SCENARIO_DIR/expected-steps.txt" "$SCENARIO_DIR/steps.txt"
tk_check "pin entry: the library is the deliverable" cmp -s "$TK_DIST/Pinview.dll" "$PROGDIR/Pinview.dll"
tk_end_scenario

tk_e2e_result
