#!/usr/bin/env bash
# TK560Probe with a smart-card service and driver that misbehave (reader simulator as winscard.dll):
# a reader list without its final NUL holding a name over 255 characters, replies longer than the
# buffer with a length beyond it, and a reader that arrives between the length query and the read.
# Each run goes on and reports the reader it found.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
tk_e2e_begin || exit 1

. "$here/lib-reader.sh"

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
