# Sourced by the scripts that run Windows programs under Wine.
#
# Three Wine tiers, each with its own loader and prefixes:
#   win32  the PE32 deliverables and their i686 test build, under the 32-bit loader in 32-bit
#          prefixes (needs a kernel that runs 32-bit programs)
#   win64  the x86_64 test build of the same sources, under wine64 (runs on every machine)
#   wow64  the same PE32 programs as win32, under the 32-bit loader in 64-bit prefixes made by wine64
#          (WOW64: system32 is the 64-bit folder, syswow64 the one 32-bit programs see as system32),
#          reporting Windows 10 (needs what win32 and win64 need)
# The tier is TK_WINE_TIER (win32 unless set); tk_wine_tier TIER switches to another.
#
# Gives: tk_wine_tier TIER, tk_wine ARGS (the tier's loader), tk_pe_tier FILE (the tier a Windows
# program belongs to), tk_wine_usable [TIER], tk_choose_wine_tier [TIER] (the tier scripts/demo and
# scripts/bench show), tk_wine_template (a prepared prefix of the tier, made once), tk_wine_prefix DIR
# (a fresh copy), tk_start_display (an Xvfb of our own unless DISPLAY is set), tk_stop_display.

TK_WINE_ROOT=${TK_WINE_ROOT:-/tmp/tk560-wine-$(id -u)}
mkdir -p "$TK_WINE_ROOT"
export WINEDEBUG=${WINEDEBUG:--all}
# An English system locale: the log file's month names and the date pictures follow it. The texts
# themselves never pass through it (they are Windows-1252 bytes; see tests/tools/wintool).
export LANG=${TK_WINE_LANG:-en_US.UTF-8}
export LC_ALL=$LANG
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# tk_wine_tier TIER: the loader, prefix architecture and prefix folder of TIER. TK_WINE_BOOT_LOADER
# makes the tier's prefixes (wine64 for a 64-bit prefix, also on the wow64 tier).
tk_wine_tier() {
  case $1 in
    win32) TK_WINE_LOADER=/usr/lib/wine/wine TK_WINE_BOOT_LOADER=/usr/lib/wine/wine WINEARCH=win32 ;;
    win64) TK_WINE_LOADER=/usr/lib/wine/wine64 TK_WINE_BOOT_LOADER=/usr/lib/wine/wine64 WINEARCH=win64 ;;
    wow64) TK_WINE_LOADER=/usr/lib/wine/wine TK_WINE_BOOT_LOADER=/usr/lib/wine/wine64 WINEARCH=win64 ;;
    *) echo "wine-env: no Wine tier '$1' (win32, win64 or wow64)" >&2; return 1 ;;
  esac
  export TK_WINE_TIER=$1 WINEARCH WINELOADER=$TK_WINE_LOADER
  TK_WINE_TIER_ROOT="$TK_WINE_ROOT/$1"
  mkdir -p "$TK_WINE_TIER_ROOT"
}
tk_wine_tier "${TK_WINE_TIER:-win32}" || return 1 2>/dev/null || exit 1

# tk_wine ARGS...: runs a Windows program (or a Wine tool such as reg) with the tier's loader.
tk_wine() { "$TK_WINE_LOADER" "$@"; }

# tk_pe_tier FILE: win32 for an i386 Windows program, win64 for an x86_64 one; false otherwise.
tk_pe_tier() {
  local offset machine
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$offset" ] || return 1
  machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')
  case $machine in
    014c) echo win32 ;;
    8664) echo win64 ;;
    *) return 1 ;;
  esac
}

# Windows 10 (22H2, 64-bit) as Wine reports it to every program and as both registry views tell it:
# a 32-bit program reads HKLM\SOFTWARE through Wow6432Node. CurrentVersion stays 6.3 there, and there
# is no service pack.
tk_windows10_registry() {
  local key='HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion' view value name type data
  "$TK_WINE_BOOT_LOADER" reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f >/dev/null 2>&1 || return 1
  for view in /reg:64 /reg:32; do
    for value in "ProductName REG_SZ Windows 10 Pro" "CurrentVersion REG_SZ 6.3" "CurrentBuild REG_SZ 19045" \
      "CurrentBuildNumber REG_SZ 19045" "CurrentMajorVersionNumber REG_DWORD 10" "CurrentMinorVersionNumber REG_DWORD 0"; do
      read -r name type data <<<"$value"
      "$TK_WINE_BOOT_LOADER" reg add "$key" /v "$name" /t "$type" /d "$data" /f $view >/dev/null 2>&1 || return 1
    done
    "$TK_WINE_BOOT_LOADER" reg delete "$key" /v CSDVersion /f $view >/dev/null 2>&1 || true
  done
}

# A prepared prefix of the current tier, made once (wineboot costs about 15 s). The marker names what
# the template holds, so that a template made by an older recipe is made anew.
TK_TEMPLATE_MARK=.ready-2
tk_wine_template() {
  local template="$TK_WINE_TIER_ROOT/template"
  (
    flock 9
    if [ ! -f "$template/$TK_TEMPLATE_MARK" ]; then
      rm -rf "$template"
      local made=1
      WINEPREFIX="$template" "$TK_WINE_BOOT_LOADER" wineboot.exe -i >/dev/null 2>&1 || true
      if [ "$TK_WINE_TIER" = wow64 ] && ! WINEPREFIX="$template" tk_windows10_registry; then
        echo "wine-env: could not write the Windows 10 values" >&2
        made=0
      fi
      # Without a window manager Wine waits about 2 s whenever a managed window hides.
      WINEPREFIX="$template" tk_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
        >/dev/null 2>&1
      # A program that crashes ends with a backtrace on stderr instead of waiting in a crash dialog.
      WINEPREFIX="$template" tk_wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1
      WINEPREFIX="$template" wineserver -w
      [ "$made" = 1 ] && [ -f "$template/system.reg" ] && touch "$template/$TK_TEMPLATE_MARK"
    fi
  ) 9>"$TK_WINE_TIER_ROOT/.lock"
  [ -f "$template/$TK_TEMPLATE_MARK" ] || { echo "wine-env: could not prepare a $TK_WINE_TIER prefix" >&2; return 1; }
  echo "$template"
}

# A fresh prefix at DIR, copied from the template.
tk_wine_prefix() {
  local dir=$1 template
  template=$(tk_wine_template) || return 1
  rm -rf "$dir"
  mkdir -p "$(dirname "$dir")"
  cp -a "$template" "$dir"
  rm -f "$dir/$TK_TEMPLATE_MARK"
}

TK_OWN_XVFB_PID=
tk_start_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  # Xvfb picks a free display number itself and writes it once it accepts connections, so that
  # several runs at once never race for one number.
  local number_file i
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  TK_OWN_XVFB_PID=$!
  for i in $(seq 1 100); do
    if [ -s "$number_file" ]; then
      export DISPLAY=":$(head -n 1 "$number_file")"
      rm -f "$number_file"
      return 0
    fi
    kill -0 "$TK_OWN_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  echo "wine-env: could not start Xvfb" >&2
  return 1
}

tk_stop_display() {
  if [ -n "$TK_OWN_XVFB_PID" ]; then
    kill "$TK_OWN_XVFB_PID" 2>/dev/null || true
    wait "$TK_OWN_XVFB_PID" 2>/dev/null || true
    TK_OWN_XVFB_PID=
    unset DISPLAY
  fi
}

# tk_wine_usable [TIER]: true when this machine can run TIER's programs (the current tier by default);
# otherwise says why in TK_WINE_UNUSABLE_REASON. Some kernels are booted without 32-bit emulation:
# there the 32-bit loader fails with "Exec format error" while wine64 works. The wow64 tier needs
# both: wine64 makes its prefixes, the 32-bit loader runs its programs.
tk_wine_usable() {
  local tier=${1:-$TK_WINE_TIER} loader loaders
  TK_WINE_UNUSABLE_REASON=
  case $tier in
    win32) loaders=/usr/lib/wine/wine ;;
    win64) loaders=/usr/lib/wine/wine64 ;;
    wow64) loaders="/usr/lib/wine/wine64 /usr/lib/wine/wine" ;;
    *) TK_WINE_UNUSABLE_REASON="no Wine tier '$tier'"; return 1 ;;
  esac
  for loader in $loaders; do
    if [ ! -x "$loader" ]; then
      TK_WINE_UNUSABLE_REASON="$loader is not installed"
      return 1
    fi
    if ! "$loader" --version >/dev/null 2>&1; then
      TK_WINE_UNUSABLE_REASON="$loader cannot run here ($("$loader" --version 2>&1 | head -n 1))"
      [ "$loader" = /usr/lib/wine/wine ] && TK_WINE_UNUSABLE_REASON+="; the kernel runs no 32-bit programs (ia32_emulation)"
      return 1
    fi
  done
  return 0
}

# tk_choose_wine_tier [TIER]: the tier scripts/demo and scripts/bench show the programs on, in
# TK_CHOSEN_TIER: TIER when given, else win32 where 32-bit programs run, else win64 (the 64-bit test
# build). TK_CHOSEN_BECAUSE says why it is not win32 (empty when it is, or when TIER was given).
# False, with TK_WINE_UNUSABLE_REASON, when no such tier runs here.
# A TIER other than win32 or win64 is refused (status 2, the reason in TK_WINE_UNUSABLE_REASON).
tk_choose_wine_tier() {
  TK_CHOSEN_TIER= TK_CHOSEN_BECAUSE=
  case ${1:-} in
    '' | win32 | win64) ;;
    *) TK_WINE_UNUSABLE_REASON="the tier to show on is win32 or win64, not '$1'"; return 2 ;;
  esac
  if [ -n "${1:-}" ]; then
    tk_wine_usable "$1" || return 1
    TK_CHOSEN_TIER=$1
    return 0
  fi
  if tk_wine_usable win32; then
    TK_CHOSEN_TIER=win32
    return 0
  fi
  TK_CHOSEN_BECAUSE=$TK_WINE_UNUSABLE_REASON
  tk_wine_usable win64 || return 1
  TK_CHOSEN_TIER=win64
}
