#!/usr/bin/env bash
# TK560Probe's test button pressed many times in one window on the demo installation (healthy reader
# simulator, CT-API and ZKA stand-ins loaded and freed on every run, the launcher asked after every run),
# counting the process's handles, GDI objects, windows and working set with proccount.exe. First the
# counter is shown to catch a deliberate leak (the CT-API stand-in's "leak": one event and one brush
# per run).
#   TK_SOAK_PRESSES (default 300), TK_SOAK_LEAK_PRESSES (default 30); tier variables as in tests/e2e/lib.sh.
#   TK_SOAK_WITHOUT="ctapi zka launcher": the healthy soak without those components, to tell which one
#   a growth comes with.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/lib.sh"
tk_e2e_begin || exit 1
presses=${TK_SOAK_PRESSES:-300}
leak_presses=${TK_SOAK_LEAK_PRESSES:-30}
title="Installation check tool"


count() { tk_wine "$TK_TEST_TOOLS/proccount.exe" "$title" 2>/dev/null | tr -d '\r'; }
runs_logged() { grep -caxF "$STARS"$'\r' "$PROGDIR/SetupProbe.log" 2>/dev/null | awk '{ print int($1 / 2) }'; }
value() { sed -n "s/.*$1=\([0-9-]*\).*/\1/p" <<<"$2"; }

# press N: presses the test button N times, each after the previous run was logged; prints the
# counts after each press number in SAMPLES (and after the last).
press() {
  local n=$1 i done target
  for i in $(seq 1 "$n"); do
    target=$(( $(runs_logged) + 1 ))
    tk_wintool click "$title" 1000 >/dev/null
    for _ in $(seq 1 600); do
      done=$(runs_logged)
      [ "${done:-0}" -ge "$target" ] && break
      sleep 0.1
    done
    [ "${done:-0}" -ge "$target" ] || { echo "press $i: no run logged"; return 1; }
    if [[ " $SAMPLES " == *" $i "* ]] || [ "$i" = "$n" ]; then echo "press $i: $(count)"; fi
  done
}

# ---- the counter catches a leak
tk_scenario soak-leak
tk_demo_installation
printf 'leak\r\n' >>"$PROGDIR/ctapi.script"
tk_start "$PROGDIR" 'C:\TK560\TK560Probe.exe'
tk_check "leak: main window appears" tk_wintool wait-window "$title" 60000
tk_wait_file "$PROGDIR/SetupProbe.log" 20
start=$(count); echo "start: $start"
SAMPLES="10 20" press "$leak_presses" | tee "$SCENARIO_DIR/counts.txt"
last=$(tail -n 1 "$SCENARIO_DIR/counts.txt")
grown=$(( $(value handles "$last") - $(value handles "$start") ))
gdi_grown=$(( $(value gdi "$last") - $(value gdi "$start") ))
echo "leak: handles grew by $grown, GDI objects by $gdi_grown over $leak_presses presses"
tk_check "leak: the counter sees at least one handle a press" test "$grown" -ge "$leak_presses"
tk_check "leak: GDI objects are counted" test "$(value gdi "$start")" -gt 0
tk_check "leak: the counter sees at least one GDI object a press" test "$gdi_grown" -ge "$leak_presses"
tk_wintool close "$title" >/dev/null
tk_wait_exit 20
tk_end_scenario

# ---- the healthy soak
tk_scenario soak-healthy
tk_demo_installation
for piece in ${TK_SOAK_WITHOUT:-}; do
  case $piece in
    ctapi) rm -f "$SYSTEM32/ctk560.dll" ;;
    ctapi-plain) cp "$TK_STANDINS/versioned-files/no-version.dll" "$SYSTEM32/ctk560.dll" ;;  # C, no entry points
    zka) rm -f "$DRIVE_C/ZKA/ZkaSigApi.dll" ;;
    launcher) rm -f "$DRIVE_C/USBDFU/Romloader.exe" ;;
  esac
done
tk_start "$PROGDIR" 'C:\TK560\TK560Probe.exe'
tk_check "healthy: main window appears" tk_wintool wait-window "$title" 60000
tk_wait_file "$PROGDIR/SetupProbe.log" 20
echo "start: $(count)"
SAMPLES="5 10 25 50 100 150 200 250" press "$presses" | tee "$SCENARIO_DIR/counts.txt"
tk_screenshot soak-healthy >/dev/null
base=$(grep "^press $(( presses < 25 ? 5 : 25 )):" "$SCENARIO_DIR/counts.txt")
last=$(tail -n 1 "$SCENARIO_DIR/counts.txt")
handles=$(( $(value handles "$last") - $(value handles "$base") ))
gdi=$(( $(value gdi "$last") - $(value gdi "$base") ))
windows=$(( $(value windows "$last") - $(value windows "$base") ))
memory=$(( $(value workingset "$last") - $(value workingset "$base") ))
echo "healthy: after press $(( presses < 25 ? 5 : 25 )) to press $presses: handles $handles, GDI objects $gdi, windows $windows, working set $memory KiB"
tk_check "healthy: handles flat after the first rounds" test "$handles" -le 2
tk_check "healthy: GDI objects flat" test "$gdi" -le 0
tk_check "healthy: windows flat" test "$windows" -eq 0
tk_check "healthy: working set within 2 MiB" test "$memory" -le 2048
tk_wintool close "$title" >/dev/null
tk_check "healthy: program ends" tk_wait_exit 20
tk_end_scenario

tk_e2e_result
