#!/usr/bin/env bash
# The release, checked as whoever hands it out would check it:
#  1. two clones of this commit at different paths make archives with the same SHA-256;
#  2. the archive holds exactly the files promised, and its SHA256SUMS holds for its deliverables;
#  3. a release signed with a throw-away certificate (made here) verifies against that certificate,
#     taking the signatures off gives back the unsigned deliverables byte for byte, and the signed
#     deliverables pass one Wine scenario of each: TK560Probe (probe.sh), Romgauge (gauge.sh) and
#     Pinview.dll in the host, on the win32 tier, else the wow64 one (said aloud when neither runs).
# Only the three deliverables are built, from clean clones of HEAD (what is not committed is not in
# them). The signed deliverables stay in build/release-check/signed. TK_RELEASE_WINE=0 leaves out
# the Wine runs (scripts/test runs its wow64 tier on those files instead).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
version=$(tr -d '\r\n' <VERSION)
name=TK560-tools-$version
failures=0
check() {  # WHAT COMMAND...: runs COMMAND, says whether WHAT held
  local what=$1; shift
  if "$@"; then echo "ok: $what"
  else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

scratch=$(mktemp -d /tmp/tk560-release.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
one=$scratch/one
two=$scratch/a/clone/at/another/path
git clone -q "$root" "$one" && git clone -q "$root" "$two" || { echo "FAILED: cloning $root"; exit 1; }

release() {  # CLONE [ENV...]: scripts/release in that clone, its output in CLONE.log
  local clone=$1; shift
  (cd "$clone" && env "$@" bash scripts/release "$version") >"$clone.log" 2>&1 ||
    { cat "$clone.log"; return 1; }
}
check "release from $one" release "$one"
check "release from $two" release "$two"
hash_one=$(cut -d' ' -f1 "$one/build/release/$name.zip.sha256" 2>/dev/null)
hash_two=$(cut -d' ' -f1 "$two/build/release/$name.zip.sha256" 2>/dev/null)
echo "archive sha256 from $one: $hash_one"
echo "archive sha256 from $two: $hash_two"
check "both clones give the same archive" test -n "$hash_one" -a "$hash_one" = "$hash_two"
check "the .sha256 file is the archive's" bash -c "cd '$one/build/release' && sha256sum -c --quiet '$name.zip.sha256'"
check "an unsigned release says so" grep -q 'the deliverables are UNSIGNED' "$one.log"

expected=$(printf "$name/%s\n" CHANGES.txt LIESMICH.txt Pinview.dll README.txt Romgauge.exe SHA256SUMS \
  THIRD-PARTY-NOTICES.txt TK560Probe.exe)
listing=$(unzip -Z1 "$one/build/release/$name.zip")
echo "$listing" | sed 's/^/  /'
check "the archive holds exactly the promised files, sorted" test "$listing" = "$expected"
unzip -q "$one/build/release/$name.zip" -d "$scratch/unsigned"
check "SHA256SUMS holds inside the archive" bash -c "cd '$scratch/unsigned/$name' && sha256sum -c SHA256SUMS"
user_texts() {  # every text for the Windows user: CRLF line ends only, Windows-1252, no build paths
  local f ok=0
  for f in README.txt LIESMICH.txt CHANGES.txt THIRD-PARTY-NOTICES.txt; do
    f=$scratch/unsigned/$name/$f
    if [ "$(tr -cd '\n' <"$f" | wc -c)" -ne "$(grep -c $'\r$' "$f")" ]; then echo "$f: a line ends without CR"; ok=1; fi
    if ! iconv -f CP1252 -t UTF-8 "$f" >/dev/null 2>&1; then echo "$f: not Windows-1252"; ok=1; fi
    if grep -q -e "$scratch" -e "$root" "$f"; then echo "$f: names a build path"; ok=1; fi
  done
  grep -q $'Prüfsumme' <(iconv -f CP1252 -t UTF-8 "$scratch/unsigned/$name/LIESMICH.txt") || { echo "LIESMICH.txt lost its umlauts"; ok=1; }
  return $ok
}
check "the user texts are CRLF Windows-1252 and name no build path" user_texts
no_build_paths() {
  local f ok=0
  for f in "$scratch/unsigned/$name"/*.exe "$scratch/unsigned/$name"/*.dll; do
    if grep -a -q -e "$one" -e "$two" -e "$root" "$f"; then echo "$f names a build path"; ok=1; fi
  done
  return $ok
}
check "no deliverable names the folder it was built in" no_build_paths

# A throw-away signing certificate, trusted only here.
keys=$scratch/keys
mkdir -p "$keys"
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 2 -subj "/CN=TK560 release test signer" \
  -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null &&
  openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/cert.pem" -passout pass:throw-away \
    -out "$keys/signer.p12" 2>/dev/null || { echo "FAILED: making a test certificate"; exit 1; }
check "signed release from $two" release "$two" TK_SIGN_PKCS12="$keys/signer.p12" TK_SIGN_PASSWORD=throw-away \
  TK_SIGN_CAFILE="$keys/cert.pem"
grep '^release: .*signed and verified' "$two.log"
unzip -q "$two/build/release/$name.zip" -d "$scratch/signed"
signed=$scratch/signed/$name
# Kept for the wow64 Wine tier of scripts/test, which runs the shipped build: these files.
rm -rf "$root/build/release-check"
mkdir -p "$root/build/release-check"
cp -r "$signed" "$root/build/release-check/signed"
check "SHA256SUMS holds for the signed deliverables" bash -c "cd '$signed' && sha256sum -c --quiet SHA256SUMS"
for f in TK560Probe.exe Romgauge.exe Pinview.dll; do
  osslsigncode verify -CAfile "$keys/cert.pem" -in "$signed/$f" >"$scratch/verify-$f.log" 2>&1
  check "$f: signature verifies against the test certificate" grep -q 'Signature verification: ok' "$scratch/verify-$f.log"
  grep -E 'Message digest algorithm|Subject:|Signature verification' "$scratch/verify-$f.log" | sed 's/^/  /'
  osslsigncode remove-signature -in "$signed/$f" -out "$scratch/bare-$f" >/dev/null 2>&1
  check "$f: without its signature it is the unsigned deliverable" cmp "$scratch/bare-$f" "$scratch/unsigned/$name/$f"
done
check "check-dist measures the signed deliverables without their signatures" \
  bash -c "TK_DIST='$signed' scripts/check-dist >'$scratch/check-dist.log'; cat '$scratch/check-dist.log';
    grep -q 'signed files, each measured without its signature' '$scratch/check-dist.log'"

if [ "${TK_RELEASE_WINE:-1}" = 1 ]; then
  . scripts/wine-env.sh
  tier=
  for candidate in win32 wow64; do
    if tk_wine_usable "$candidate" 2>/dev/null; then tier=$candidate; break; fi
  done
  if [ -z "$tier" ]; then
    echo "SKIPPED: the signed deliverables under Wine: no tier runs 32-bit programs here ($TK_WINE_UNUSABLE_REASON)"
  else
    echo "the signed deliverables under Wine, $tier tier"
    for scenario in probe gauge; do
      check "signed: $scenario.sh ($tier)" env TK_WINE_TIER="$tier" TK_DIST="$signed" \
        TK_STANDINS="$root/build/win32/stand-ins" TK_TEST_TOOLS="$root/build/win32/tests/tools" TK_ARTIFACTS="$root/artifacts/release/$tier" bash "tests/e2e/$scenario.sh"
    done
    host_signed() {
      tk_wine_tier "$tier" && tk_start_display || return 1
      scripts/wine-run "$root/build/win32/stand-ins/PinviewHost.exe" "$signed/Pinview.dll" \
        "$root/artifacts/release/$tier/pinview"
      local rc=$?
      tk_stop_display
      return $rc
    }
    check "signed: Pinview.dll in the host ($tier)" host_signed
  fi
fi

echo "release checks: $failures failed"
[ "$failures" -eq 0 ]
