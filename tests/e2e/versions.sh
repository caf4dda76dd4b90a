#!/usr/bin/env bash
# The branches for old Windows versions, run for real: Wine reports to one program whatever version
# its AppDefaults name (win95, win98, winme, nt40, win2k), and the registry holds what such a system
# stores. TK560Probe's stored protocol is compared byte for byte: the version lines of each family
# (the 9x product name and split version number with its sub-version, the Windows 95 mark; the NT 4
# product name fallback, a missing service pack, a missing product name after NT 4), the 9x driver
# lookups of the installation check, the Plug-and-Play walk of Windows 98 and ME with its reboot
# request, and the ZKA gate on NT 4 and 2000. Romgauge's reboot report on Windows 98, a working reader
# on ME (no report; the registry's marks choose which readers are asked) and Windows 95 (no walk).
#
# wine64 reports the 9x versions to a 64-bit program as well, so every case runs on both tiers.
# What Wine gives differently from those systems, and so what the scenarios lay out:
# - the system directory is C:\windows\system32 under every version, where Windows 9x has
#   C:\WINDOWS\SYSTEM: the 9x lookups that start from it (the virtual driver in the system directory,
#   the WDM driver in the system directory followed by "32\drivers") land in system32 and
#   system3232\drivers here; the driver file of the 9x record is looked for in the Windows directory's
#   "system" folder either way. The native tests hold the 9x folders themselves.
# - the dynamic registry (HKEY_DYN_DATA) is held by the wineserver only, like Windows 9x keeps it only
#   until the next start: the scenario keeps its wineserver running and imports the devices with
#   regedit (reg.exe knows no HKEY_DYN_DATA) before the program starts.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/lib-probe.sh"
. "$here/lib-gauge.sh"
tk_e2e_begin || exit 1
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winscard=n"
unset ZKA_SIG_HOME

TITLE="Installation check tool"
TITLE_DE="Installationcheck-Programm"
GAUGE_TITLE="Checks the firmware version of the TK560 readers"
GAUGE_TITLE_DE="Überprüfung der Firmwareversion der TK560 Leser"
USB_ID='USB\\VID_2F1A&PID_C560'  # as a .reg file writes it
NINE_X='HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion'
NT='HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion'
READER_LIST='HKEY_LOCAL_MACHINE\SOFTWARE\SmartCardReader Installation\InstallationTest'

# machine_registry < LINES: a .reg file's lines (without its header) imported into the scenario's
# prefix. The wineserver stays up until the scenario ends, and with it the dynamic registry.
machine_registry() {
  { printf 'REGEDIT4\r\n\r\n'; tk_crlf; } >"$DRIVE_C/machine.reg"
  wineserver -p
  tk_wine regedit /s 'C:\machine.reg' >/dev/null 2>&1
}

# emulated PROGRAM VERSION: the .reg lines by which Wine reports VERSION to PROGRAM alone (reg,
# regedit and wintool run as the prefix's default version).
emulated() { printf '[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\%s]\n"Version"="%s"\n\n' "$1" "$2"; }

# The reader's description: one USB reader whose 9x record names the reader server's driver.
description() {  # FILE
  mkdir -p "$(dirname "$1")"
  tk_crlf >"$1" <<'INI'
[ReaderProperties]
ReaderEntriesCount=1
ReaderType=1
ReaderNameCount=1
Name1=TK560
HBCIInstall=0
[DriverProperties]
File9X=tkr_drv.vxd
FileNT=tkr_nt.sys
File2K=tkr_drv.sys
[RegistryKeys]
ServerNameW9x=TKR_DRV
[ReaderProperties1]
ReaderName=Kavrin TK560 USB
HardwareID=USB\VID_2F1A&PID_C560
INI
}

# The 9x drivers, each with its own version so that the protocol tells which lookup found which file:
# the 9x record's driver in the Windows directory's "system" folder, the reader server's virtual driver
# in the system directory and its WDM driver in the system directory followed by "32\drivers".
nine_x_drivers() {
  probe_place 4.30.0.17 "$DRIVE_C/windows/system/tkr_drv.vxd"
  probe_place 1.0.0.3 "$SYSTEM32/tkr_drv.vxd"
  probe_place 2.5.10.3 "$DRIVE_C/windows/system3232/drivers/tkr_drv.sys"
}

HEALTHY_READER='reader Kavrin TK560 USB 0
  reply 0x312004 00 00 00 00 02 03 05 10 00 00 00 00
  reply 0x3136B0 01 00 00 00 00'

# expect_block WHAT LINE...: the stored block must be exactly these lines (UTF-8 here, Windows-1252
# in the file).
expect_block() {
  local what=$1 line; shift
  {
    printf '%s\r\n\r\n<date>\r\n\r\n' "$STARS"
    for line in "$@"; do printf '%s\r\n' "$line"; done
    printf '\r\n%s\r\n' "$STARS"
  } | iconv -f UTF-8 -t CP1252 >"$SCENARIO_DIR/expected.txt"
  tk_check "$TK_SCENARIO: $what" tk_same_file "$SCENARIO_DIR/expected.txt" "$SCENARIO_DIR/log.txt"
}

# ---- Windows 95: the product name and the version number split after four characters; the
#      Windows 95 mark leaves out the WDM driver and the Plug-and-Play walk, although the registry
#      knows the reader.
tk_scenario versions-probe-win95
description "$PROGDIR/Inst560.ini"
nine_x_drivers
rm "$DRIVE_C/windows/system3232/drivers/tkr_drv.sys"
tk_reader_service </dev/null
machine_registry <<REG
$(emulated TK560Probe.exe win95)
[$NINE_X]
"ProductName"="Microsoft Windows 95"
"VersionNumber"="4.00.950"
"SubVersionNumber"=" B"

[HKEY_DYN_DATA\Config Manager\Enum\C29A0001]
"HardWareKey"="$USB_ID\\\\5&2B3"
REG
probe_run "$TITLE"
expect_block "version lines, the virtual driver only, no Plug-and-Play walk" \
  "Microsoft Windows 95" "Version  B 4.00 ( Build 950 )" " " \
  "Installation check:" \
  "    Device driver tkr_drv.vxd Version 4.30.0.17. is installed." \
  "    Device driver TKR_DRV.VxD Version 1.0.0.3. is installed." " " \
  "Driver check:" "    The Kavrin TK560 USB reader is not connected!" " " \
  "Result:" "    Some tests are failed!"
tk_screenshot main-window >/dev/null
probe_close "$TITLE"

# ---- Windows 98: the sub-version with its blanks; all three 9x drivers; a reader that Plug and Play
#      knows (its ID in other letter case, after another device) while the resource manager has no
#      reader at all: its answer (not connected) stands first, then the reboot request; no firmware
#      check.
tk_scenario versions-probe-win98
description "$PROGDIR/Inst560.ini"
nine_x_drivers
tk_reader_service </dev/null
machine_registry <<REG
$(emulated TK560Probe.exe win98)
[$NINE_X]
"ProductName"="Microsoft Windows 98"
"VersionNumber"="4.10.2222"
"SubVersionNumber"=" A "

[HKEY_DYN_DATA\Config Manager\Enum\C29A0000]
"HardWareKey"="ROOT\\\\*PNP0A03\\\\0000"

[HKEY_DYN_DATA\Config Manager\Enum\C29A0001]
"HardWareKey"="usb\\\\vid_2f1a&pid_c560\\\\5&2B3"
REG
probe_run "$TITLE"
expect_block "version lines, the three 9x drivers, the reboot request" \
  "Microsoft Windows 98" "Version  A  4.10 ( Build 2222 )" " " \
  "Installation check:" \
  "    Device driver tkr_drv.vxd Version 4.30.0.17. is installed." \
  "    Device driver TKR_DRV.VxD Version 1.0.0.3. is installed." \
  "    Device driver TKR_DRV.SYS Version 2.5.10.3. is installed." " " \
  "Driver check:" "    The Kavrin TK560 USB reader is not connected!" \
  "    The Kavrin TK560 USB reader is connected but not available for use with the Smart card resource manager." \
  "    Please reboot the PC!!!" " " \
  "Result:" "    Some tests are failed!"
tk_screenshot main-window >/dev/null
probe_close "$TITLE"

# ---- Windows ME, in German: a sub-version of one blank; the reader is listed and Plug and Play knows
#      it too, so the run goes on to the firmware check and passes.
tk_scenario versions-probe-winme
description "$PROGDIR/Inst560.ini"
nine_x_drivers
tk_reader_service <<<"$HEALTHY_READER"
machine_registry <<REG
$(emulated TK560Probe.exe winme)
[$NINE_X]
"ProductName"="Microsoft Windows ME"
"VersionNumber"="4.90.3000"
"SubVersionNumber"=" "

[HKEY_DYN_DATA\Config Manager\Enum\C29A0001]
"HardWareKey"="$USB_ID\\\\5&2B3"
REG
probe_run "$TITLE_DE" -d
expect_block "version lines, 9x drivers and a reader that both know, in German" \
  "Microsoft Windows ME" "Version   4.90 ( Build 3000 )" " " \
  "Check der Installation:" \
  "    Gerätetreiber tkr_drv.vxd Version 4.30.0.17. ist installiert." \
  "    Gerätetreiber TKR_DRV.VxD Version 1.0.0.3. ist installiert." \
  "    Gerätetreiber TKR_DRV.SYS Version 2.5.10.3. ist installiert." " " \
  "Check des Treibers:" "    Der Kavrin TK560 USB Gerätetreiber V2.03 ist gestartet." " " \
  "Check der Firmware:" "    Der Kavrin TK560 USB Leser hat die Firmwareversion V5.10." \
  "    Der Kavrin TK560 USB Leser hat die VTC9 Chip Rev C." " " \
  "Ergebnis:" "    Der Installationstest war erfolgreich."
probe_close "$TITLE_DE"

# ---- Windows NT 4 without a product name: named for it; the NT driver; the ZKA test that the
#      registry list asks for does not apply, so the missing library fails nothing.
tk_scenario versions-probe-nt40
description "$DRIVE_C/Setup/inst360.ini"
probe_place 5.1.2600.0 "$SYSTEM32/drivers/tkr_nt.sys"
tk_reader_service <<<"$HEALTHY_READER"
machine_registry <<REG
$(emulated TK560Probe.exe nt40)
[$NT]
"ProductName"=-
"CurrentVersion"="4.0"
"CurrentBuildNumber"="1381"
"CSDVersion"="Service Pack 6"

[$READER_LIST]
"Reader"="C:\\\\Setup\\\\inst360.ini"
"TestZKA"=dword:00000001
REG
probe_run "$TITLE"
expect_block "product name fallback, the NT driver, no ZKA test" \
  "Microsoft Windows NT" "Version 4.0 Service Pack 6 ( Build 1381 )" " " \
  "Installation check:" "    Device driver tkr_nt.sys Version 5.1.2600.0. is installed." " " \
  "Driver check:" "    The Kavrin TK560 USB driver V2.03 is started." " " \
  "Firmware Check:" "    The Kavrin TK560 USB reader has the firmware V5.10." \
  "    The Kavrin TK560 USB reader has the VTC9 Chip Rev C." " " \
  "Result:" "    The installation test is completed successfully."
probe_close "$TITLE"

# ---- Windows 2000 without a service pack: two blanks in the version line; the ZKA test applies and
#      its library is missing, so the run fails without a ZKA section.
tk_scenario versions-probe-win2k
description "$DRIVE_C/Setup/inst360.ini"
probe_place 4.30.0.17 "$SYSTEM32/drivers/tkr_drv.sys"
tk_reader_service <<<"$HEALTHY_READER"
machine_registry <<REG
$(emulated TK560Probe.exe win2k)
[$NT]
"ProductName"="Microsoft Windows 2000"
"CurrentVersion"="5.0"
"CurrentBuildNumber"="2195"
"CSDVersion"=-

[$READER_LIST]
"Reader"="C:\\\\Setup\\\\inst360.ini"
"TestZKA"=dword:00000001
REG
probe_run "$TITLE"
expect_block "version line without service pack, the missing ZKA library fails the run" \
  "Microsoft Windows 2000" "Version 5.0  ( Build 2195 )" " " \
  "Installation check:" "    Device driver tkr_drv.sys Version 4.30.0.17. is installed." \
  '    ERROR: \ZkaSigApi.dll is not installed!' "         Please start the Setup to install the DLL!" " " " " \
  "Driver check:" "    The Kavrin TK560 USB driver V2.03 is started." " " \
  "Firmware Check:" "    The Kavrin TK560 USB reader has the firmware V5.10." \
  "    The Kavrin TK560 USB reader has the VTC9 Chip Rev C." " " \
  "Result:" "    Some tests are failed!"
probe_close "$TITLE"

# ---- Windows 2000 without a product name: after NT 4 that is an error, and the version step stops.
tk_scenario versions-probe-win2k-unnamed
description "$PROGDIR/Inst560.ini"
tk_reader_service </dev/null
machine_registry <<REG
$(emulated TK560Probe.exe win2k)
[$NT]
"ProductName"=-
"CurrentVersion"="5.0"
"CurrentBuildNumber"="2195"
REG
probe_run "$TITLE"
tk_check "$TK_SCENARIO: the error line and no version line" \
  test "$(sed -n '5,6p' "$SCENARIO_DIR/log.txt" | tr -d '\r')" = "ERROR during read of Windows version!
 "
probe_close "$TITLE"

# ---- Romgauge

# start_gauge NAME VERSION < REG: Romgauge under VERSION with the registry lines given and no reader
# that the resource manager lists unless $GAUGE_READERS names some; its window up in English.
GAUGE_READERS=
start_gauge() {
  tk_scenario "versions-gauge-$1"
  cp "$TK_DIST/Romgauge.exe" "$PROGDIR/"
  tk_reader_service <<<"$GAUGE_READERS"
  { emulated Romgauge.exe "$2"; cat; } | machine_registry
  gauge_launch "$TK_SCENARIO" "$GAUGE_TITLE"
}

# Windows 98: the resource manager lists nothing, Plug and Play knows a reader of each kind: the reboot
# report in both languages (the language button checks again), and no firmware step.
start_gauge win98 win98 <<REG
[HKEY_DYN_DATA\Config Manager\Enum\C29A0000]
"HardWareKey"="SERENUM\\\\KVRC560\\\\1"

[HKEY_DYN_DATA\Config Manager\Enum\C29A0001]
"HardWareKey"="$USB_ID\\\\5&2B3"
REG
gauge_expect_message "$TK_SCENARIO: reboot report for both kinds" "$GAUGE_TITLE" \
  '\nThe TK560-Serial and TK560-USB readers are connected but not available for use with the Smart card resource manager.\nPlease reboot the PC!!!'
tk_screenshot gauge >/dev/null
tk_wintool click "$GAUGE_TITLE" 1001 >/dev/null
tk_check "$TK_SCENARIO: German title after the language button" tk_wintool wait-window "$GAUGE_TITLE_DE" 20000
gauge_expect_message "$TK_SCENARIO: German reboot report" "$GAUGE_TITLE_DE" \
  '\nDer TK560-Serial und TK560-USB Leser sind angeschlossen, aber wurde nicht vom Smart Card Resource Manager erkannt.\nBitte rebooten Sie den PC!!!'
gauge_stop "$TK_SCENARIO" "$GAUGE_TITLE_DE"
tk_check "$TK_SCENARIO: two checks, no reader asked" \
  test "$(grep -c '^SCardEstablishContext' "$SCENARIO_DIR/calls.txt"):$(grep -c '^SCardConnectA' "$SCENARIO_DIR/calls.txt")" = 2:0

# Windows ME: the resource manager lists a USB reader and Plug and Play knows both kinds: no report; the
# kinds that Plug and Play shows decide which readers are asked, so the serial names are tried too.
GAUGE_READERS='reader Kavrin Inc. TKx60 USB Smart Card Reader 0
  reply 0x312004 00 00 00 00 02 03 05 10 00 00 00 00'
start_gauge winme winme <<REG
[HKEY_DYN_DATA\Config Manager\Enum\C29A0000]
"HardWareKey"="SERENUM\\\\KVRC560\\\\1"

[HKEY_DYN_DATA\Config Manager\Enum\C29A0001]
"HardWareKey"="$USB_ID\\\\5&2B3"
REG
gauge_expect_message "$TK_SCENARIO: a listed reader is no reboot case" "$GAUGE_TITLE" '\nThe TK560-USB reader has the required firmware V5.10.\n'
gauge_stop "$TK_SCENARIO" "$GAUGE_TITLE"
tk_check "$TK_SCENARIO: the serial readers that Plug and Play shows are asked for" \
  grep -qxF "SCardConnectA(Kavrin Inc. TK160 Serial Smart Card Reader 0,3,0) -> 0x80100009" "$SCENARIO_DIR/calls.txt"

# Windows 95: Plug and Play is not consulted, whatever it knows.
GAUGE_READERS=
start_gauge win95 win95 <<REG
[HKEY_DYN_DATA\Config Manager\Enum\C29A0001]
"HardWareKey"="$USB_ID\\\\5&2B3"
REG
gauge_expect_message "$TK_SCENARIO: no walk on Windows 95" "$GAUGE_TITLE" '\n\n\nNo TK560 reader found!'
gauge_stop "$TK_SCENARIO" "$GAUGE_TITLE"

tk_e2e_result
