# Scenarios of TK560Probe's reader checks (sourced after lib.sh by reader.sh and
# readers-misbehaving.sh): an installation whose driver is found, and one run of the program on a
# reader simulator scenario.
TITLE="Installation check tool"
VERSION_REPLY="00 00 00 00 02 03 05 10 00 00 00 00"

# An installation whose driver is found: description beside the program, driver with a version, no
# CT-API library and no ZKA test, so the run ends after the firmware check.
lay_out_installation() {
  tk_windows_xp
  tk_crlf >"$PROGDIR/Inst560.ini" <<'INI'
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
}
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winscard=n"

# run_scenario NAME < SCENARIO: one run of the program. Leaves in $SCENARIO_DIR the log's reader part
# (reader.txt: from the driver check's heading to the block's closing stars) and the calls (calls.txt).
run_scenario() {
  tk_scenario "reader-$1"
  lay_out_installation
  tk_reader_service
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
expected_part() { sed 's/$/\r/'; printf '\r\n%s\r\n' "$STARS"; }
