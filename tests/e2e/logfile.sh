#!/usr/bin/env bash
# TK560Probe's SetupProbe.log where the file system makes it hard: long current directories, a full
# disk, a read-only log, a log held open by another process, folder names outside the ANSI code page.
# Every log is compared byte for byte with the block built from the window's lines (the date line
# taken from the file), and every earlier byte must stay. The full disk and the read-only log need
# root (mount, chattr); without it those cases say SKIPPED.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
tk_e2e_begin || exit 1

TITLE="Installation check tool"
PROGRAM='C:\TK560\TK560Probe.exe'
FULL_MOUNT=
IMMUTABLE=
undo_file_system() {
  if [ -n "$IMMUTABLE" ]; then chattr -i "$IMMUTABLE" 2>/dev/null; IMMUTABLE=; fi
  if [ -n "$FULL_MOUNT" ]; then
    tk_end_scenario  # nothing of Wine may keep a file open there
    umount "$FULL_MOUNT" 2>/dev/null || umount -l "$FULL_MOUNT"
    rmdir "$FULL_MOUNT" 2>/dev/null
    FULL_MOUNT=
  fi
}
trap 'undo_file_system; tk_end_scenario; tk_discard_prefix; tk_stop_display' EXIT
trap 'exit 130' INT TERM

as_root() { [ "$(id -u)" = 0 ]; }

# An earlier protocol as a file holds it, padded with lines of dots to SIZE bytes when given.
earlier_log() {  # FILE [SIZE]
  printf '%s\r\n\r\nOctober 04 2006, 14:05 PM\r\n\r\nAn earlier run\r\n\r\n%s\r\n' "$STARS" "$STARS" >"$1"
  if [ $# -gt 1 ]; then
    local pad=$(($2 - $(wc -c <"$1")))
    while [ "$pad" -ge 80 ]; do printf '%078d\r\n' 0 | tr 0 . >>"$1"; pad=$((pad - 80)); done
    [ "$pad" -ge 2 ] && { printf "%0$((pad - 2))d\r\n" 0 | tr 0 . >>"$1"; pad=0; }
    [ "$pad" -eq 1 ] && printf '.' >>"$1"
  fi
}

# expected_log OUT LOG LINES STORED [EARLIER]: what LOG must hold: EARLIER and two empty lines when
# given, then the block of the window's LINES (without the three storage lines when STORED is 1),
# its date line read from LOG where the block puts it.
expected_log() {
  local out=$1 log=$2 lines=$3 stored=$4 earlier=${5:-} offset=0 n date
  : >"$out"
  if [ -n "$earlier" ]; then cat "$earlier" >"$out"; printf '\r\n\r\n' >>"$out"; offset=$(($(wc -c <"$earlier") + 4)); fi
  date=$(tail -c +$((offset + 78 + 2 + 1)) "$log" | head -n 1 | tr -d '\r\n')
  n=$(wc -l <"$lines")
  [ "$stored" = 1 ] && n=$((n - 3))
  {
    printf '%s\r\n\r\n%s\r\n\r\n' "$STARS" "$date"
    head -n "$n" "$lines" | sed 's/$/\r/'
    printf '\r\n%s\r\n' "$STARS"
  } >>"$out"
}

# The date line's form, for a log whose date line expected_log copied.
date_line_ok() { grep -qaE "^[A-Z][a-z]+ [0-9]{2} [0-9]{4}, [0-9]{2}:[0-9]{2} [AP]M"$'\r'"\$" "$1"; }

setup_installation() {
  tk_windows_xp
  cp "$TK_ROOT"/tests/e2e/fixtures/Inst*.ini "$PROGDIR/"
}

# Starts the program in the Unix folder DIR and waits for its main window; the window's lines in NAME.txt.
run_in() {  # DIR NAME
  tk_start "$1" "$PROGRAM"
  tk_check "$2: main window appears" tk_wintool wait-window "$TITLE" 60000
  tk_wintool lines "$TITLE" 1001 >"$SCENARIO_DIR/$2.txt"
}

close_program() {  # NAME
  tk_wintool close "$TITLE" >/dev/null
  tk_check "$1: program ends with its window" tk_wait_exit 20
}

# The message box the program shows now: its text (Windows-1252) and the button that answers it.
answer_box() {  # NAME EXPECTED_TEXT BUTTON
  tk_check "$1: message box appears" tk_wintool wait-window TK560Probe 60000
  local text
  text=$(tk_wintool text TK560Probe 0xffff | iconv -f CP1252 -t UTF-8)
  printf '%s\n' "$text" >>"$SCENARIO_DIR/boxes.txt"
  tk_check "$1: message reads \"$(printf '%s' "$2" | head -n 1)...\"" test "$text" = "$2"
  tk_wintool click TK560Probe "$3" >/dev/null
  tk_wintool wait-gone TK560Probe 10000 || sleep 1
}

stored_lines_ok() {  # LINES_FILE WINDOWS_PATH
  test "$(tail -n 2 "$1")" = "The protocol is stored in:
    $2"
}

# 1. Long current directories with an existing log: the log path at the existence probe's limit
#    (127 characters), one beyond it and near the longest current directory (250).
tk_scenario logfile-long-paths
setup_installation
for length in 127 128 250; do
  rel=len$length- remaining=$((length - 18 - 7))  # C:\ + rel + \SetupProbe.log
  while [ "$remaining" -gt 0 ]; do
    if [ "$remaining" -le 60 ]; then part=$remaining; else part=50; fi
    if [ "$part" -eq "$remaining" ]; then rel+=$(printf "%0${part}d" 0 | tr 0 l); remaining=0
    else rel+=$(printf "%0${part}d" 0 | tr 0 l)/; remaining=$((remaining - part - 1)); fi
  done
  dir="$DRIVE_C/$rel" winpath="C:\\${rel//\//\\}\\SetupProbe.log"
  mkdir -p "$dir"
  tk_check "long $length: the log path is $length characters" test "${#winpath}" -eq "$length"
  earlier_log "$SCENARIO_DIR/earlier-$length.log"
  cp "$SCENARIO_DIR/earlier-$length.log" "$dir/SetupProbe.log"
  run_in "$dir" "long-$length"
  tk_check "long $length: the window names the log" stored_lines_ok "$SCENARIO_DIR/long-$length.txt" "$winpath"
  close_program "long $length"
  cp "$dir/SetupProbe.log" "$SCENARIO_DIR/log-$length.log"
  expected_log "$SCENARIO_DIR/expected-$length.log" "$dir/SetupProbe.log" "$SCENARIO_DIR/long-$length.txt" 1 \
    "$SCENARIO_DIR/earlier-$length.log"
  tk_check "long $length: earlier bytes, two empty lines and the block, byte for byte" \
    tk_same_file "$SCENARIO_DIR/expected-$length.log" "$dir/SetupProbe.log"
  tk_check "long $length: date line form" date_line_ok "$SCENARIO_DIR/expected-$length.log"
done
tk_end_scenario

# 2. A full disk: a file system of 8 KiB as drive F:, its log 300 bytes short of full. The first run
#    finds room for part of its block, the test button's run for nothing: both report the write error,
#    the window goes on working and the earlier bytes stay.
if ! as_root; then
  echo "SKIPPED full disk: mounting a small file system needs root"
else
  tk_scenario logfile-full-disk
  setup_installation
  FULL_MOUNT="$TK_WINE_TIER_ROOT/logfile-full-disk.mnt"
  mkdir -p "$FULL_MOUNT"
  if ! mount -t tmpfs -o size=8k,mode=0777 tk560-full "$FULL_MOUNT"; then
    rmdir "$FULL_MOUNT"; FULL_MOUNT=
    tk_check "full: a small file system can be mounted" false
  else
    ln -sfn "$FULL_MOUNT" "$WINEPREFIX/dosdevices/f:"
    earlier_log "$SCENARIO_DIR/earlier.log" $((8192 - 300))
    cp "$SCENARIO_DIR/earlier.log" "$FULL_MOUNT/SetupProbe.log"
    tk_start "$FULL_MOUNT" "$PROGRAM"
    answer_box "full, part of the block" "An error occurred while writing the file F:\\SetupProbe.log." 1
    tk_check "full: main window appears after the error" tk_wintool wait-window "$TITLE" 30000
    tk_wintool lines "$TITLE" 1001 >"$SCENARIO_DIR/full-1.txt"
    cp "$FULL_MOUNT/SetupProbe.log" "$SCENARIO_DIR/log-after-part.log"
    size=$(wc -c <"$SCENARIO_DIR/log-after-part.log")
    written=$((size - 8192 + 300))
    echo "full: the first run wrote $written of the block's bytes before the disk was full"
    tk_check "full: the earlier bytes stay" cmp -s -n $((8192 - 300)) "$SCENARIO_DIR/earlier.log" "$SCENARIO_DIR/log-after-part.log"
    tk_check "full: part of the block was written, no more than there was room for" \
      test "$written" -gt 0 -a "$written" -le 300
    expected_log "$SCENARIO_DIR/expected-full.log" "$SCENARIO_DIR/log-after-part.log" "$SCENARIO_DIR/full-1.txt" 0 \
      "$SCENARIO_DIR/earlier.log"
    tk_check "full: the part written is the block's beginning, byte for byte" \
      cmp -s -n "$size" "$SCENARIO_DIR/expected-full.log" "$SCENARIO_DIR/log-after-part.log"
    tk_check "full: the window holds no storage lines" test "$(tail -n 1 "$SCENARIO_DIR/full-1.txt")" != "    F:\\SetupProbe.log"
    tk_wintool click "$TITLE" 1000 >/dev/null
    answer_box "full, no room" "An error occurred while writing the file F:\\SetupProbe.log." 1
    tk_wintool lines "$TITLE" 1001 >"$SCENARIO_DIR/full-2.txt"
    tk_check "full: the test button's run shows its protocol" \
      test "$(head -n 1 "$SCENARIO_DIR/full-2.txt")" = "Microsoft Windows XP"
    tk_check "full: the run with no room changed no byte" tk_same_file "$SCENARIO_DIR/log-after-part.log" "$FULL_MOUNT/SetupProbe.log"
    tk_screenshot full-disk
    close_program "full"
    undo_file_system
  fi
fi

# 3. The log held open by another process without sharing, then made read-only (immutable: root is
#    not stopped by permissions). Neither can be opened, so the questions follow; nothing earlier changes.
tk_scenario logfile-locked
setup_installation
held="$DRIVE_C/Held"
mkdir -p "$held"
earlier_log "$SCENARIO_DIR/earlier.log"
cp "$SCENARIO_DIR/earlier.log" "$held/SetupProbe.log"
tk_wine "$TK_TEST_TOOLS/wintool.exe" hold-file "$(tk_escaped 'C:\Held\SetupProbe.log')" 60000 >"$SCENARIO_DIR/hold.out" 2>&1 &
holder=$!
for _ in $(seq 1 100); do grep -q held "$SCENARIO_DIR/hold.out" 2>/dev/null && break; sleep 0.1; done
tk_check "held: another process holds the log" grep -q held "$SCENARIO_DIR/hold.out"
tk_start "$held" "$PROGRAM"
answer_box "held, the folder question" "Error during opening the file: C:\\Held\\SetupProbe.log
Do you wish to create the folder C:\\TK560 Logs ?" 7
answer_box "held, the other location question" "
Do you wish to open the file SetupProbe.log in another location?" 7
tk_check "held: main window appears" tk_wintool wait-window "$TITLE" 30000
tk_wintool lines "$TITLE" 1001 >"$SCENARIO_DIR/held.txt"
tk_check "held: the window holds no storage lines" test "$(tail -n 2 "$SCENARIO_DIR/held.txt" | head -n 1)" != "The protocol is stored in:"
close_program "held"
touch "$held/SetupProbe.log.release"
wait "$holder"
tk_check "held: the log is unchanged" tk_same_file "$SCENARIO_DIR/earlier.log" "$held/SetupProbe.log"
tk_check "held: no fallback folder was made" test ! -e "$DRIVE_C/TK560 Logs"

readonly_dir="$DRIVE_C/ReadOnly"
mkdir -p "$readonly_dir"
cp "$SCENARIO_DIR/earlier.log" "$readonly_dir/SetupProbe.log"
if ! as_root; then
  echo "SKIPPED read-only: setting the immutable flag needs root"
elif ! chattr +i "$readonly_dir/SetupProbe.log" 2>"$SCENARIO_DIR/chattr.err"; then
  echo "SKIPPED read-only: this file system has no immutable flag ($(cat "$SCENARIO_DIR/chattr.err"))"
else
  IMMUTABLE="$readonly_dir/SetupProbe.log"
  tk_start "$readonly_dir" "$PROGRAM"
  answer_box "read-only, the folder question" "Error during opening the file: C:\\ReadOnly\\SetupProbe.log
Do you wish to create the folder C:\\TK560 Logs ?" 6
  tk_check "read-only: main window appears" tk_wintool wait-window "$TITLE" 30000
  tk_wintool lines "$TITLE" 1001 >"$SCENARIO_DIR/read-only.txt"
  tk_check "read-only: the window names the log in the new folder" \
    stored_lines_ok "$SCENARIO_DIR/read-only.txt" 'C:\TK560 Logs\SetupProbe.log'
  close_program "read-only"
  undo_file_system
  tk_check "read-only: the log is unchanged" tk_same_file "$SCENARIO_DIR/earlier.log" "$readonly_dir/SetupProbe.log"
  fallback_log="$DRIVE_C/TK560 Logs/SetupProbe.log"
  expected_log "$SCENARIO_DIR/expected-read-only.log" "$fallback_log" "$SCENARIO_DIR/read-only.txt" 1
  tk_check "read-only: the new log holds the block alone, byte for byte" \
    tk_same_file "$SCENARIO_DIR/expected-read-only.log" "$fallback_log"
fi
tk_end_scenario

# 4. Folder names with letters outside the ANSI code page (Windows-1252 here). A program folder so
#    named cannot find the description beside it: the program says so. Started with the description
#    named by the registry list and from a current directory so named, it stores its block in the
#    fallback folder; no damaged path reaches the log or the disk.
tk_scenario logfile-non-ansi
setup_installation
odd_program="$DRIVE_C/Programm Ω漢字"
mkdir -p "$odd_program"
cp "$TK_DIST/TK560Probe.exe" "$PROGDIR"/Inst*.ini "$odd_program/"
tk_start "$odd_program" 'C:\Programm Ω漢字\TK560Probe.exe'
answer_box "non-ANSI program folder" "$(printf 'No TK560 Reader information available. \nInstall the reader and try again')" 1
tk_check "non-ANSI program folder: the program ends" tk_wait_exit 20

tk_reg 'HKLM\SOFTWARE\SmartCardReader Installation\InstallationTest' Reader REG_SZ 'C:\TK560\Inst360.ini'
odd_current="$DRIVE_C/Daten Ω漢字"
mkdir -p "$odd_current"
tk_start "$odd_current" 'C:\Programm Ω漢字\TK560Probe.exe'
tk_check "non-ANSI: a question or the window appears" tk_wintool wait-window TK560Probe 60000
box=$(tk_wintool text TK560Probe 0xffff | iconv -f CP1252 -t UTF-8)
printf '%s\n' "$box" >"$SCENARIO_DIR/boxes.txt"
tk_check "non-ANSI: the question is the folder question for the current directory's log" \
  test "$(printf '%s' "$box" | sed -n 2p)" = 'Do you wish to create the folder C:\TK560 Logs ?'
tk_wintool click TK560Probe 6 >/dev/null
tk_check "non-ANSI: main window appears" tk_wintool wait-window "$TITLE" 30000
tk_wintool lines "$TITLE" 1001 >"$SCENARIO_DIR/non-ansi.txt"
tk_check "non-ANSI: the window names the log in the fallback folder" \
  stored_lines_ok "$SCENARIO_DIR/non-ansi.txt" 'C:\TK560 Logs\SetupProbe.log'
tk_screenshot non-ansi
close_program "non-ANSI"
fallback_log="$DRIVE_C/TK560 Logs/SetupProbe.log"
expected_log "$SCENARIO_DIR/expected-non-ansi.log" "$fallback_log" "$SCENARIO_DIR/non-ansi.txt" 1
tk_check "non-ANSI: the log holds the block, byte for byte" tk_same_file "$SCENARIO_DIR/expected-non-ansi.log" "$fallback_log"
tk_check "non-ANSI: nothing was written in the oddly named folders" \
  test -z "$(ls -A "$odd_current")" -a "$(ls "$odd_program" | sort | tr '\n' ' ')" = "Inst360.ini TK560Probe.exe "
tk_check "non-ANSI: no file name on the disk took a replacement character" \
  test -z "$(find "$DRIVE_C" -name '*\?*' -print -quit)"
tk_end_scenario

tk_e2e_result
