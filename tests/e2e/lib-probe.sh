# TK560Probe's runs in a scenario's prefix (sourced after lib.sh by description.sh and versions.sh):
# files with chosen file versions, one run up to its stored log, and its end.

# probe_place VERSION|none PATH: a file with that file version (none: one without a version resource).
probe_place() {
  mkdir -p "$(dirname "$2")"
  if [ "$1" = none ]; then
    cp "$TK_STANDINS/versioned-files/no-version.dll" "$2"
  else
    cp "$TK_STANDINS/versioned-files/v${1//./-}.dll" "$2"
  fi
}

# probe_run TITLE ARGS...: one run of $PROGDIR/TK560Probe.exe; its window titled TITLE appears and the
# stored block, without its date, lands in $SCENARIO_DIR/log.txt.
probe_run() {
  local title=$1; shift
  tk_start "$PROGDIR" 'C:\TK560\TK560Probe.exe' "$@"
  tk_check "$TK_SCENARIO: main window appears" tk_wintool wait-window "$title" 60000
  tk_check "$TK_SCENARIO: SetupProbe.log written" tk_wait_file "$PROGDIR/SetupProbe.log" 20
  tk_log_without_dates "$PROGDIR/SetupProbe.log" >"$SCENARIO_DIR/log.txt"
}

# probe_close TITLE: closes the window, checks that the program ends with it, ends the scenario.
probe_close() {
  tk_wintool close "$1" >/dev/null
  tk_check "$TK_SCENARIO: program ends with its window" tk_wait_exit 20
  tk_end_scenario
}
