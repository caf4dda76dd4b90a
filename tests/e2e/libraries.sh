#!/usr/bin/env bash
# TK560Probe with outside libraries and a launcher that misbehave, on the demo installation
# (demo/prepare.d): each run goes on, its protocol says what the library answered, nothing crashes.
#   CT-API: a version text of 400 bytes without terminator and a response written and reported past
#           its buffer; a changed floating-point control state; CT_data missing; a dependency missing.
#   ZKA:    a 1000-byte error written and reported into the 128-byte area with an over-long version
#           text; a changed floating-point control state; a dependency planted in the current
#           directory (never loaded) and one beside the library (loaded).
#   Launcher: a -CHECK that is not answered: after 60 s the run goes on and the launcher runs on.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
tk_e2e_begin || exit 1

title="Installation check tool"


script() { tk_crlf >"$1"; }  # a stand-in script with Windows line ends, from stdin
repeat() { printf "%${2}s" '' | tr ' ' "$1"; }
has_line() { grep -qaxF "$1"$'\r' "$2"; }

# run_probe NAME DIR LOG: starts the program in DIR (a Unix path), waits for its window and its log,
# keeps a screenshot, closes it and checks that it ended.
run_probe() {
  local name=$1 dir=$2 log=$3 wait=${4:-60000}
  tk_start "$dir" 'C:\TK560\TK560Probe.exe'
  tk_check "$name: main window appears" tk_wintool wait-window "$title" "$wait"
  tk_check "$name: log written" tk_wait_file "$log" 20
  tk_check "$name: verdict in the log" grep -qaE '^    (The installation test is completed successfully\.|Some tests are failed!)' "$log"
  tk_screenshot "$name" >/dev/null
  tk_wintool close "$title" >/dev/null
  tk_check "$name: program ends" tk_wait_exit 20
}

# ---- CT-API: over-long version text without terminator, response past the buffer, length 1000
tk_scenario libraries-ctapi-overrun
tk_demo_installation
script "$PROGDIR/ctapi.script" <<SCRIPT
overrun
version $(repeat V 400)
data 2010000000 0 9000$(repeat A 596) 1000
log C:\TK560\ctapi.log
SCRIPT
run_probe ctapi-overrun "$PROGDIR" "$PROGDIR/SetupProbe.log"
tk_check "ctapi-overrun: the version line holds the 120 bytes asked for" \
  has_line "    CT-API DLL $(repeat V 120) successful loaded!" "$PROGDIR/SetupProbe.log"
tk_check "ctapi-overrun: the reset line shows 60 bytes of the response" \
  has_line "        CT_Data (Command 'Reset CT'): OK! Response: 9000$(repeat A 116)" "$PROGDIR/SetupProbe.log"
tk_check "ctapi-overrun: the library saw the sizes as always" \
  grep -qF "command=2010000000 lenr=100 response=cleared -> 0 lenr=1000" "$PROGDIR/ctapi.log"
tk_end_scenario

# ---- CT-API and ZKA: a library that changes rounding and unmasks floating-point exceptions
tk_scenario libraries-fpu
tk_demo_installation
printf 'fpu\r\n' >>"$PROGDIR/ctapi.script"
printf 'fpu\r\n' >>"$DRIVE_C/ZKA/zka.script"
run_probe fpu "$PROGDIR" "$PROGDIR/SetupProbe.log"
tk_check "fpu: both interfaces pass" has_line "    The installation test is completed successfully." "$PROGDIR/SetupProbe.log"
tk_check "fpu: the ZKA library was closed" grep -qF "zka_sig_close handle=257 -> 0" "$DRIVE_C/ZKA/zka.log"
tk_end_scenario

# ---- CT-API: CT_data missing; then a library whose own dependency is missing, then present
for variant in nodata dependent; do
  tk_scenario "libraries-ctapi-$variant"
  tk_demo_installation
  cp "$TK_STANDINS/$variant/ctk560.dll" "$SYSTEM32/ctk560.dll"
  run_probe "ctapi-$variant" "$PROGDIR" "$PROGDIR/SetupProbe.log"
  tk_check "ctapi-$variant: reported as not found" has_line "CT-API DLL not found!" "$PROGDIR/SetupProbe.log"
  tk_check "ctapi-$variant: never called" test ! -s "$PROGDIR/ctapi.log"
  tk_end_scenario
done
tk_scenario libraries-ctapi-dependency-beside
tk_demo_installation
cp "$TK_STANDINS/dependent/ctk560.dll" "$TK_STANDINS/dependency/tkdepend.dll" "$SYSTEM32/"
run_probe ctapi-dependency-beside "$PROGDIR" "$PROGDIR/SetupProbe.log"
tk_check "ctapi-dependency-beside: loaded with its dependency" \
  has_line "    CT-API DLL KV-CTAPI 3.1 (stand-in) successful loaded!" "$PROGDIR/SetupProbe.log"
tk_end_scenario

# ---- ZKA: an error of 1000 bytes written and reported into the 128-byte area, version text of 300
tk_scenario libraries-zka-overrun
tk_demo_installation
script "$DRIVE_C/ZKA/zka.script" <<SCRIPT
overrun
version $(repeat Z 300)
open 5 $(repeat E 2000)
log C:\ZKA\zka.log
SCRIPT
run_probe zka-overrun "$PROGDIR" "$PROGDIR/SetupProbe.log"
line="        zka_sig_open: ERROR! Returncode: 5 Errorcode: $(for _ in $(seq 1 26); do printf 'EE '; done)"
tk_check "zka-overrun: the error line is cut to 127 characters" has_line "${line:0:127}" "$PROGDIR/SetupProbe.log"
tk_check "zka-overrun: the run fails on the ZKA test" has_line "    Some tests are failed!" "$PROGDIR/SetupProbe.log"
tk_check "zka-overrun: the library reported 1000" grep -qF -- "-> 5 errlen=1000" "$DRIVE_C/ZKA/zka.log"
tk_end_scenario

# ---- ZKA: its dependency planted in the current directory is never loaded; beside the library it is
tk_scenario libraries-zka-planted
tk_demo_installation
cp "$TK_STANDINS/dependent/ZkaSigApi.dll" "$DRIVE_C/ZKA/ZkaSigApi.dll"
mkdir -p "$DRIVE_C/Work"
cp "$TK_STANDINS/dependency/tkdepend.dll" "$DRIVE_C/Work/"
export TK_DEPENDENCY_LOG='C:\dependency.log'
run_probe zka-planted "$DRIVE_C/Work" "$DRIVE_C/Work/SetupProbe.log"
tk_check "zka-planted: the planted library was not loaded" test ! -e "$DRIVE_C/dependency.log"
tk_check "zka-planted: the ZKA library is reported as not found" \
  has_line "    ZkaSigApi DLL not found!" "$DRIVE_C/Work/SetupProbe.log"
cp "$TK_STANDINS/dependency/tkdepend.dll" "$DRIVE_C/ZKA/"
run_probe zka-beside "$DRIVE_C/Work" "$DRIVE_C/Work/SetupProbe.log"
tk_check "zka-beside: the dependency came from the library's folder" \
  grep -qxF 'loaded C:\ZKA\tkdepend.dll'$'\r' "$DRIVE_C/dependency.log"
tk_check "zka-beside: the ZKA test ran" grep -qF "zka_sig_close handle=257 -> 0" "$DRIVE_C/ZKA/zka.log"
unset TK_DEPENDENCY_LOG
tk_end_scenario

# ---- The launcher does not answer -CHECK: 60 s at start-up, 60 s after the first run, then the window
tk_scenario libraries-launcher-hangs
tk_demo_installation
script "$DRIVE_C/USBDFU/romloader.script" <<'SCRIPT'
exit 1
hang 150
log C:\USBDFU\romloader.log
SCRIPT
started=$(date +%s)
tk_start "$PROGDIR" 'C:\TK560\TK560Probe.exe'
tk_check "launcher-hangs: main window appears" tk_wintool wait-window "$title" 170000
waited=$(( $(date +%s) - started ))
echo "    window after ${waited} s"
tk_check "launcher-hangs: after the two bounded waits (about 120 s)" test "$waited" -ge 115 -a "$waited" -le 170
tk_check "launcher-hangs: no hand-off message" test -z "$(tk_wintool windows | grep -x 'SetupProbe Tool')"
tk_check "launcher-hangs: the run went on" \
  has_line "    The installation test is completed successfully." "$PROGDIR/SetupProbe.log"
tk_check "launcher-hangs: the launcher still runs (no end logged)" \
  test "$(grep -c '^end ' "$DRIVE_C/USBDFU/romloader.log")" = 0
tk_screenshot launcher-hangs >/dev/null
tk_wintool close "$title" >/dev/null
tk_check "launcher-hangs: program ends" tk_wait_exit 20
tk_end_scenario

tk_e2e_result
