#!/usr/bin/env bash
# TK560Probe with a smart-card service and driver that misbehave (reader simulator as winscard.dll):
# a reader list without its final NUL holding a name over 255 characters, replies longer than the
# buffer with a length beyond it, and a reader that arrives between the length query and the read.
# Each run goes on and reports the reader it found.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
tk_e2e_begin || exit 1

TITLE="Installation check tool"
VERSION_REPLY="00 00 00 00 02 03 05 10 00 00 00 00"

# An installation whose driver is found: description beside the program, driver with a version, no
# CT-API library and no ZKA test, so the run ends after the firmware check.
lay_out_installation() {
  tk_windows_xp
  sed 's/$/\r/' >"$PROGDIR/Inst560.ini" <<'INI'
[ReaderProperties]
ReaderEntriesCount=1
ReaderType=1
ReaderNameCount=1
Name1=TK560
HBCIInstall=0
[DriverProperties]
File9X=tkr_drv.vxd
FileNT=tkr_drv.sys
File2K=tkr_drv.sys
[ReaderProperties1]
ReaderName=Kavrin TK560 USB
HardwareID=USB\VID_2F1A&PID_C560
INI
  mkdir -p "$SYSTEM32/drivers"
  cp "$TK_STANDINS/versioned-files/v4-30-0-17.dll" "$SYSTEM32/drivers/tkr_drv.sys"
  cp "$TK_STANDINS/winscard.dll" "$PROGDIR/"
  export TK560_SCARD_SCENARIO='C:\TK560\reader.scenario'
  export TK560_SCARD_LOG='C:\TK560\winscard.log'
}
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winscard=n"

# run_scenario NAME < SCENARIO: one run of the program. Leaves in $SCENARIO_DIR the log's reader part
# (reader.txt: from the driver check's heading to the block's closing stars) and the calls (calls.txt).
run_scenario() {
  tk_scenario "reader-$1"
  lay_out_installation
  cat >"$PROGDIR/reader.scenario"
  tk_start "$PROGDIR" 'C:\TK560\TK560Probe.exe'
  tk_check "$1: main window appears" tk_wintool wait-window "$TITLE" 60000
  tk_check "$1: log written" tk_wait_file "$PROGDIR/SetupProbe.log" 20
  awk '/^Driver check:\r$/ { keep = 1 } keep { print } keep && /^\*+\r$/ { exit }' \
    "$PROGDIR/SetupProbe.log" >"$SCENARIO_DIR/reader.txt"
  tr -d '\r' <"$PROGDIR/winscard.log" >"$SCENARIO_DIR/calls.txt" 2>/dev/null || : >"$SCENARIO_DIR/calls.txt"
  tk_wintool close "$TITLE" >/dev/null
  tk_check "$1: program ends" tk_wait_exit 20
  tk_end_scenario
}

# expected_part < LINES: the lines, each ended by CR LF, then an empty line and the stars.

# reader_line TEXT: the protocol holds the line.
reader_line() { grep -qaxF "$1"$'\r' "$SCENARIO_DIR/reader.txt"; }
DRIVER_LINE="    The Kavrin TK560 USB driver V2.03 is started."
FIRMWARE_LINE="    The Kavrin TK560 USB reader has the firmware V5.10."

# ---- a list without its final NUL, with a name of 300 characters between two usable ones
LONG=$(printf '%300s' '' | tr ' ' L)
run_scenario damaged-list <<SCENARIO
raw-list Kavrin TK560 USB 0\\0$LONG\\0Other Reader 0\\0Cut
reader Kavrin TK560 USB 0
  reply 0x312004 $VERSION_REPLY
  reply 0x3136B0 01 00 00 00 00
SCENARIO
tk_check "damaged list: the TK560 is found" reader_line "$DRIVER_LINE"
tk_check "damaged list: its firmware is read" reader_line "$FIRMWARE_LINE"
tk_check "damaged list: the verdict follows" grep -qa '^Result:' "$SCENARIO_DIR/reader.txt"

# ---- replies longer than the buffer, with a length far beyond it
run_scenario long-replies <<SCENARIO
reader Kavrin TK560 USB 0
  reply 0x312004 $VERSION_REPLY $(printf 'EE %.0s' $(seq 1 40))
  reply-length 0x312004 4000
  reply 0x3136B0 01 00 00 00 00 $(printf 'EE %.0s' $(seq 1 40))
  reply-length 0x3136B0 4000
SCENARIO
tk_check "long replies: the driver version from the first bytes" reader_line "$DRIVER_LINE"
tk_check "long replies: the firmware version from the first bytes" reader_line "$FIRMWARE_LINE"

# ---- a reader arrives between the length query and the read: the list is read again
run_scenario arriving-reader <<SCENARIO
reader Other Reader 0
arriving-reader Kavrin TK560 USB 0
  reply 0x312004 $VERSION_REPLY
  reply 0x3136B0 01 00 00 00 00
SCENARIO
tk_check "arriving reader: found" reader_line "$DRIVER_LINE"
tk_check "arriving reader: the first read found the list grown, the second one read it" \
  grep -qxE 'SCardListReadersA\([0-9]+\) -> 0x80100008' "$SCENARIO_DIR/calls.txt"
tk_check "arriving reader: no listing error" test -z "$(grep -a 'SCardListReaders' "$SCENARIO_DIR/reader.txt")"

tk_e2e_result
