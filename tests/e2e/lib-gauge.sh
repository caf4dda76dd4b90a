# Romgauge's window in a scenario's prefix (sourced after lib.sh by gauge.sh and versions.sh): started,
# its message area compared, closed. The checks are named WHO: ... (a scenario's name).

# gauge_launch WHO TITLE: starts $PROGDIR/Romgauge.exe; its window titled TITLE appears.
gauge_launch() {
  tk_start "$PROGDIR" 'C:\TK560\Romgauge.exe'
  tk_check "$1: window appears" tk_wintool wait-window "$2" 60000
}

# gauge_expect_message WHAT TITLE TEXT: the message area of the window titled TITLE holds TEXT (a
# printf format, \n for the line breaks); both kept in $SCENARIO_DIR as UTF-8.
gauge_expect_message() {
  # shellcheck disable=SC2059
  printf "$3\n" >"$SCENARIO_DIR/expected-message.txt"
  tk_wintool text "$2" 1000 | iconv -f CP1252 -t UTF-8 >"$SCENARIO_DIR/message.txt"
  tk_check "$1" tk_same_file "$SCENARIO_DIR/expected-message.txt" "$SCENARIO_DIR/message.txt"
}

# gauge_stop WHO TITLE: closes the window and ends the scenario; the simulator's calls end up in
# $SCENARIO_DIR/calls.txt.
gauge_stop() {
  tk_wintool close "$2" >/dev/null
  tk_check "$1: program ends" tk_wait_exit 20
  tr -d '\r' <"$PROGDIR/winscard.log" >"$SCENARIO_DIR/calls.txt" 2>/dev/null || : >"$SCENARIO_DIR/calls.txt"
  tk_end_scenario
}
