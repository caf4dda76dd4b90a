# End-to-end helpers: the real programs under Wine in a scratch prefix, driven from outside.
# Every scenario gets its own prefix copied from the tier's template.
#
# The caller names the tier and its build (scripts/test does, for each Wine tier that runs here):
#   TK_WINE_TIER  win32 (default), win64 or wow64 (the win32 build in 64-bit prefixes)
#   TK_DIST       the programs under test (win32, wow64: build/dist, win64: build/win64/dist)
#   TK_STANDINS   the stand-ins for outside components (build/<build>/stand-ins)
#   TK_TEST_TOOLS wintool.exe (build/<build>/tests/tools)
#   TK_STANDINS64 on the wow64 tier: the 64-bit stand-ins, whose versioned files stand for 64-bit
#                 drivers (build/win64/stand-ins)
#   TK_WINE_ROOT  where the prefixes live; TK_ARTIFACTS where screenshots and logs are kept

TK_ROOT=${TK_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
. "$TK_ROOT/scripts/wine-env.sh"
if [ "$TK_WINE_TIER" = win64 ]; then
  TK_DIST=${TK_DIST:-$TK_ROOT/build/win64/dist}
  tk_build=win64
else
  TK_DIST=${TK_DIST:-$TK_ROOT/build/dist}
  tk_build=win32
fi
TK_STANDINS=${TK_STANDINS:-$TK_ROOT/build/$tk_build/stand-ins}
TK_TEST_TOOLS=${TK_TEST_TOOLS:-$TK_ROOT/build/$tk_build/tests/tools}
TK_STANDINS64=${TK_STANDINS64:-$TK_ROOT/build/win64/stand-ins}
TK_ARTIFACTS=${TK_ARTIFACTS:-$TK_ROOT/artifacts/e2e/$TK_WINE_TIER}
TK_E2E_FAILURES=0
STARS=$(printf '%*s' 76 '' | tr ' ' '*')  # the log's block border

# tk_e2e_begin: the display for the scenarios, and the clean-up when the script ends. A build that
# is not there is said at once, instead of every scenario waiting out its windows.
tk_e2e_begin() {
  local file
  for file in "$TK_DIST/TK560Probe.exe" "$TK_DIST/Romgauge.exe" "$TK_DIST/Pinview.dll" \
    "$TK_TEST_TOOLS/wintool.exe" "$TK_STANDINS"; do
    [ -e "$file" ] || { echo "e2e: $file is missing (not built? see TK_DIST, TK_STANDINS, TK_TEST_TOOLS)" >&2; return 1; }
  done
  tk_start_display || return 1
  trap 'tk_end_scenario; tk_discard_prefix; tk_stop_display' EXIT
}

# A Windows prefix takes 0.6 to 1.3 GB: the previous scenario's prefix is removed when the next
# scenario starts and when the script ends (its artefacts stay in SCENARIO_DIR). TK_KEEP_PREFIXES=1
# keeps them for a look.
TK_SCENARIO_PREFIX=
tk_discard_prefix() {
  if [ -n "$TK_SCENARIO_PREFIX" ] && [ "${TK_KEEP_PREFIXES:-0}" != 1 ]; then
    WINEPREFIX="$TK_SCENARIO_PREFIX" wineserver -k 2>/dev/null || true
    WINEPREFIX="$TK_SCENARIO_PREFIX" wineserver -w 2>/dev/null || true
    rm -rf "$TK_SCENARIO_PREFIX"
  fi
  TK_SCENARIO_PREFIX=
}

# tk_scenario NAME: a fresh prefix; sets WINEPREFIX, DRIVE_C, PROGDIR (C:\TK560, with TK560Probe.exe),
# SYSTEM32 (the folder the programs see as C:\windows\system32: syswow64 on the wow64 tier), DRIVERS
# and DRIVER_FILES (the real system32\drivers and the versioned files that stand for drivers there:
# 64-bit ones on the wow64 tier) and SCENARIO_DIR (artefacts of this scenario).
tk_scenario() {
  TK_SCENARIO=$1
  tk_discard_prefix
  export WINEPREFIX="$TK_WINE_TIER_ROOT/e2e/$TK_SCENARIO"
  TK_SCENARIO_PREFIX=$WINEPREFIX
  tk_wine_prefix "$WINEPREFIX" || return 1
  DRIVE_C="$WINEPREFIX/drive_c"
  PROGDIR="$DRIVE_C/TK560"
  SYSTEM32="$DRIVE_C/windows/system32"
  DRIVERS="$SYSTEM32/drivers"
  DRIVER_FILES="$TK_STANDINS/versioned-files"
  if [ "$TK_WINE_TIER" = wow64 ]; then
    SYSTEM32="$DRIVE_C/windows/syswow64"
    DRIVER_FILES="$TK_STANDINS64/versioned-files"
    [ -d "$DRIVER_FILES" ] || echo "lib: no 64-bit versioned files in $DRIVER_FILES (build the win64 preset)" >&2
  fi
  SCENARIO_DIR="$TK_ARTIFACTS/$TK_SCENARIO"
  rm -rf "$SCENARIO_DIR"
  mkdir -p "$PROGDIR" "$SCENARIO_DIR"
  cp "$TK_DIST/TK560Probe.exe" "$PROGDIR/"
  echo "--- scenario $TK_SCENARIO ($TK_WINE_TIER)"
}

# tk_crlf < TEXT: the lines with Windows line ends (CR LF), as the setup writes its files.
tk_crlf() { sed 's/$/\r/'; }

# tk_reg KEY NAME TYPE DATA: sets a registry value in the scenario's prefix.
tk_reg() { tk_wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1; }

# Windows XP SP3 as the registry tells it, so that the version lines are known.
tk_windows_xp() {
  local key='HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion'
  tk_reg "$key" ProductName REG_SZ "Microsoft Windows XP"
  tk_reg "$key" CurrentVersion REG_SZ "5.1"
  tk_reg "$key" CurrentBuildNumber REG_SZ "2600"
  tk_reg "$key" CSDVersion REG_SZ "Service Pack 3"
}

# The Windows of the scenarios that run on every tier (tk_windows): XP SP3 on the win32 and win64 tiers,
# the wow64 tier's Windows 10 (its template has it); the two lines the programs report for it.
tk_windows() { [ "$TK_WINE_TIER" = wow64 ] || tk_windows_xp; }
if [ "$TK_WINE_TIER" = wow64 ]; then
  TK_WINDOWS_LINES="Windows 10 Pro
Version 6.3  ( Build 19045 )"
else
  TK_WINDOWS_LINES="Microsoft Windows XP
Version 5.1 Service Pack 3 ( Build 2600 )"
fi

# tk_demo_installation: the demo installation (demo/prepare.d) in the scenario's prefix on the tier's
# Windows: description, driver, reader simulator, interface libraries, launcher.
tk_demo_installation() {
  tk_windows
  export PREFIX=$WINEPREFIX STANDINS=$TK_STANDINS DEMO=$TK_ROOT/demo PROGDIR SYSTEM32 DRIVERS DRIVER_FILES
  local piece
  for piece in "$TK_ROOT"/demo/prepare.d/*.sh; do
    # shellcheck disable=SC1090
    [ -f "$piece" ] && . "$piece"
  done
}

# tk_reader_service < SCENARIO: the reader simulator beside the program, reading SCENARIO
# (stand-ins/winscard/README.md) and writing the calls made to $PROGDIR/winscard.log.
tk_reader_service() {
  cp "$TK_STANDINS/winscard.dll" "$PROGDIR/"
  cat >"$PROGDIR/reader.scenario"
  export TK560_SCARD_SCENARIO='C:\TK560\reader.scenario'
  export TK560_SCARD_LOG='C:\TK560\winscard.log'
}

# tk_start DIR PROGRAM ARGS...: starts a Windows program in DIR (a Unix path) in the background; TK_PID.
tk_start() {
  local dir=$1; shift
  (cd "$dir" && exec "$TK_WINE_LOADER" "$@") >"$SCENARIO_DIR/program.out" 2>&1 &
  TK_PID=$!
}

# tk_wait_exit [SECONDS]: waits for the program started last, its exit code then in TK_EXIT_CODE;
# false when it is still running after SECONDS.
tk_wait_exit() {
  local limit=${1:-30} i
  for i in $(seq 1 $((limit * 10))); do
    kill -0 "$TK_PID" 2>/dev/null || { wait "$TK_PID" 2>/dev/null; TK_EXIT_CODE=$?; return 0; }
    sleep 0.1
  done
  return 1
}

# tk_escaped TEXT: UTF-8 TEXT as wintool takes it: its Windows-1252 bytes, each one above 0x7F (and
# the backslash and control bytes) written \xHH. Wine turns arguments into Windows text through the
# Unix locale, which need not know these letters; plain ASCII passes any locale unchanged.
tk_escaped() {
  local byte out=
  for byte in $(printf '%s' "$1" | iconv -f UTF-8 -t CP1252 | od -An -v -tx1); do
    if (( 16#$byte >= 0x80 || 16#$byte < 0x20 || 16#$byte == 0x5c )); then
      out+="\\x$byte"
    else
      out+=$(printf "\\x$byte")
    fi
  done
  printf '%s' "$out"
}

# tk_wintool COMMAND TITLE ARGS...: the window driver (line ends turned into \n; texts it prints are
# Windows-1252 bytes).
tk_wintool() {
  local args=("$@")
  [ ${#args[@]} -ge 2 ] && args[1]=$(tk_escaped "${args[1]}")
  tk_wine "$TK_TEST_TOOLS/wintool.exe" "${args[@]}" 2>/dev/null | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# tk_wait_file PATH [SECONDS]
tk_wait_file() {
  local limit=${2:-30} i
  for i in $(seq 1 $((limit * 10))); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}

# A log with every block's date line replaced by <date>.
tk_log_without_dates() {
  awk -v stars="$STARS" '
    { line = $0; sub(/\r$/, "", line) }
    prev2 == stars && prev1 == "" && line != "" && line != stars { print "<date>\r"; prev2 = prev1; prev1 = line; next }
    { print; prev2 = prev1; prev1 = line }' "$1"
}

tk_screenshot() { import -window root "$SCENARIO_DIR/$1.png" 2>/dev/null && echo "screenshot: $SCENARIO_DIR/$1.png"; }

# tk_check DESCRIPTION COMMAND...: counts a failure without stopping the scenario.
tk_check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; TK_E2E_FAILURES=$((TK_E2E_FAILURES + 1)); fi
}

# tk_same_file EXPECTED ACTUAL: byte for byte, showing the difference.
tk_same_file() { cmp -s "$1" "$2" || { diff <(cat -A "$1") <(cat -A "$2") | head -40; return 1; }; }

# Ends whatever still runs in the scenario's prefix (only processes of this prefix's wineserver).
tk_end_scenario() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

tk_e2e_result() { [ "$TK_E2E_FAILURES" -eq 0 ]; }
