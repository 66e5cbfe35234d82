#!/bin/bash
# The setup under Wine, one case per run (ctest: Setup.<case>), each in a prefix of its own: a
# copy of the build's test prefix with winemenubuilder off, and Desktop, Pictures, Documents and
# the other user folders as real folders (a plain prefix links them into the Unix home), so that
# nothing is written outside the prefix. Needs DISPLAY (tools/test.sh starts Xvfb).
# Usage: setup_test.sh CASE WINE_LOADER TEST_PREFIX WORK_DIR SETUP SHORT_WAIT_SETUP PROBE LAUNCHER
#                      CHANNEL APP_VERSION
set -euo pipefail
case_name=$1 loader=$2 base_prefix=$3 work_root=$4 setup=$5 short_setup=$6 probe_exe=$7
launcher=$8 channel=$9 app_version=${10}

work="$work_root/$case_name"
rm -rf "$work"
mkdir -p "$work/home"
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
export HOME="$work/home"  # whatever Wine would link into a home goes here, not into the real one
cp -a "$base_prefix" "$WINEPREFIX"
user=$(cd "$WINEPREFIX/drive_c/users" && ls | grep -vx Public | head -n 1)
profile="$WINEPREFIX/drive_c/users/$user"
for folder in Desktop Documents Pictures Downloads Music Videos Templates; do
  if [[ -L "$profile/$folder" ]]; then rm "$profile/$folder"; mkdir "$profile/$folder"; fi
done

started_pids=()
cleanup() {
  local p
  for p in "${started_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wineserver -k >/dev/null 2>&1 || true
  if [[ "${keep_work:-0}" != 1 ]]; then rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL ($case_name): $*"
  keep_work=1
  exit 1
}
step() { echo "--- $*"; }

wine_run() { "$loader" "$@"; }
probe() { "$loader" "$probe_exe" "$@" | tr -d '\r'; }

caption='KelmoOrvane登陆器'
caption_escaped='KelmoOrvane\u767b\u9646\u5668'
install_win="C:\\users\\$user\\AppData\\Local\\Programs\\Orvane"
install_dir="$profile/AppData/Local/Programs/Orvane"
desktop_lnk="$profile/Desktop/$caption.lnk"
desktop_lnk_win="C:\\users\\$user\\Desktop\\$caption_escaped.lnk"
menu_lnk="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$caption.lnk"
menu_lnk_win="C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\$caption_escaped.lnk"
uninst_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvaneLauncher'
emulation_key='HKCU\Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION'

# Runs a setup (or uninstaller) and leaves its exit code in $rc.
run_setup() {
  set +e
  "$loader" "$@" >/dev/null 2>&1
  rc=$?
  set -e
}
expect_rc() {  # WANT WHAT
  [[ "$rc" == "$1" ]] || fail "$2: exit code $rc, expected $1"
}

# Starts a program inside Wine; prints its Windows pid. (Through a file: the program started
# inherits Wine's output, and a pipe would stay open as long as it runs.)
start_program() {
  local out="$work/start-$RANDOM.txt"
  "$loader" "$probe_exe" start "$1" >"$out" 2>/dev/null || fail "could not start $1"
  tr -d '\r' <"$out" | sed -n 's/^pid=//p'
}

# Waits for a launcher start window; prints "pid exe".
launcher_window() {
  local out
  out=$(probe window TFFrmMain "${1:-30}") || return 1
  echo "$(sed -n 's/^pid=//p' <<<"$out") $(sed -n 's/^exe=//p' <<<"$out")"
}

# A window of the given class from a stand-in process, shown for SECONDS; prints its pid.
fake_window() {  # CLASS SECONDS
  local out="$work/fake-$1-$RANDOM.txt" i
  "$loader" "$probe_exe" fakewindow "$1" "$2" >"$out" 2>/dev/null &
  started_pids+=($!)
  for i in $(seq 100); do
    grep -q '^pid=' "$out" 2>/dev/null && break
    sleep 0.1
  done
  tr -d '\r' <"$out" | sed -n 's/^pid=//p'
}

# Registry key exported as UTF-8 text (reg export writes UTF-16; reg query shows "???" for
# Chinese).
reg_export() {  # KEY OUT
  rm -f "$2.utf16"
  wine_run reg export "$1" "$2.utf16" >/dev/null 2>&1 || return 1
  iconv -f UTF-16 -t UTF-8 "$2.utf16" | tr -d '\r' >"$2"
}
reg_has_key() { wine_run reg query "$1" >/dev/null 2>&1; }
reg_has_value() { wine_run reg query "$1" /v "$2" >/dev/null 2>&1; }

install_silently() {
  run_setup "$setup" /S
  expect_rc 0 "silent install"
  [[ -f "$install_dir/OrvaneLauncher.exe" ]] || fail "no launcher in $install_dir"
}

# The installed launcher made different from the setup's, so that a replacement shows.
mark_installed_launcher() {
  printf 'old-launcher' >>"$install_dir/OrvaneLauncher.exe"
  cmp -s "$install_dir/OrvaneLauncher.exe" "$launcher" && fail "marking the launcher failed"
  return 0
}
expect_launcher() {  # replaced|kept
  if [[ "$1" == replaced ]]; then
    cmp -s "$install_dir/OrvaneLauncher.exe" "$launcher" ||
      fail "the installed launcher is not the setup's"
  else
    cmp -s "$install_dir/OrvaneLauncher.exe" "$launcher" &&
      fail "the installed launcher was replaced"
    return 0
  fi
}

kill_windows_pid() { probe kill "$1" >/dev/null || fail "could not end process $1"; }

case_InstallShortcutsAndUninstall() {
  step "silent install: files and Config.ini"
  install_silently
  expect_launcher replaced
  [[ -f "$install_dir/uninst.exe" ]] || fail "no uninstaller"
  printf '[AppSet]\r\nSrcID=%s\r\n' "$channel" | cmp -s - "$install_dir/Config.ini" ||
    fail "Config.ini is not the channel's: $(od -c "$install_dir/Config.ini" | head -n 3)"
  local files
  files=$(cd "$install_dir" && ls | sort | tr '\n' ' ')
  [[ "$files" == "Config.ini OrvaneLauncher.exe uninst.exe " ]] || fail "installed files: $files"

  step "shortcuts: name, target, working folder"
  [[ -f "$desktop_lnk" ]] || fail "no desktop shortcut named $caption.lnk: $(ls "$profile/Desktop")"
  [[ -f "$menu_lnk" ]] || fail "no Start-menu entry $caption.lnk"
  local lnk
  for lnk in "$desktop_lnk_win" "$menu_lnk_win"; do
    local info
    info=$(probe lnk "$lnk") || fail "cannot read $lnk"
    grep -qxF "target=$install_win\\OrvaneLauncher.exe" <<<"$info" || fail "$lnk: $info"
    grep -qxF "workdir=$install_win" <<<"$info" || fail "$lnk: $info"
    grep -qx "args=" <<<"$info" || fail "$lnk: $info"
  done
  local desktop_count
  desktop_count=$(find "$profile/Desktop" "$WINEPREFIX/drive_c/users/Public/Desktop" -name '*.lnk' | wc -l)
  [[ "$desktop_count" == 1 ]] || fail "$desktop_count shortcuts on the desktop"

  step "Uninstall entry"
  reg_export "$uninst_key" "$work/uninstall.reg" || fail "no key $uninst_key"
  local esc_dir=${install_win//\\/\\\\}
  local want
  for want in "\"DisplayName\"=\"$caption\"" "\"DisplayVersion\"=\"$app_version\"" \
              "\"Publisher\"=\"Orvane\"" "\"DisplayIcon\"=\"$esc_dir\\\\OrvaneLauncher.exe\"" \
              "\"UninstallString\"=\"\\\"$esc_dir\\\\uninst.exe\\\"\"" \
              "\"QuietUninstallString\"=\"\\\"$esc_dir\\\\uninst.exe\\\" /S\""; do
    grep -qxF "$want" "$work/uninstall.reg" || fail "missing $want in: $(cat "$work/uninstall.reg")"
  done
  local size_kb files_kb
  size_kb=$(( 16#$(sed -n 's/^"EstimatedSize"=dword://p' "$work/uninstall.reg") ))
  files_kb=$(( $(cat "$install_dir"/* | wc -c) / 1024 ))
  (( size_kb >= files_kb && size_kb <= files_kb + 8 )) ||
    fail "EstimatedSize $size_kb KB for $files_kb KB of files"

  step "the launcher started from the desktop shortcut"
  probe open "$desktop_lnk_win" || fail "the shell did not open the shortcut"
  local found
  found=$(launcher_window 30) || fail "no start window after opening the shortcut"
  [[ "${found#* }" == "$install_win\\OrvaneLauncher.exe" ]] || fail "started: $found"
  kill_windows_pid "${found%% *}"

  step "uninstall: what the launcher wrote goes, the screenshots stay"
  wine_run reg add 'HKCU\Software\Orvane\Launcher' /v WindowLeft /t REG_DWORD /d 40 /f >/dev/null 2>&1
  reg_has_value "$emulation_key" OrvaneLauncher.exe ||
    wine_run reg add "$emulation_key" /v OrvaneLauncher.exe /t REG_DWORD /d 11001 /f >/dev/null 2>&1
  wine_run reg add "$emulation_key" /v Other.exe /t REG_DWORD /d 11001 /f >/dev/null 2>&1
  mkdir -p "$profile/Pictures/Orvane/$caption"
  printf 'png' >"$profile/Pictures/Orvane/$caption/shot.png"
  local quiet
  quiet=$(sed -n 's/^"QuietUninstallString"="\\"\(.*\)\\" \/S"$/\1/p' "$work/uninstall.reg")
  quiet=${quiet//\\\\/\\}
  local began=$SECONDS
  run_setup "$quiet" /S
  expect_rc 0 "quiet uninstaller"
  # It returns at once and finishes in a copy of itself: wait for every process of the prefix.
  timeout 90 wineserver -w || fail "the uninstaller did not finish"
  echo "uninstalled in $((SECONDS - began)) s"
  [[ ! -e "$install_dir" ]] || fail "left in the install folder: $(ls -A "$install_dir")"
  [[ ! -e "$desktop_lnk" && ! -e "$menu_lnk" ]] || fail "a shortcut is left"
  reg_has_key "$uninst_key" && fail "the Uninstall key is left"
  reg_has_key 'HKCU\Software\Orvane' && fail "HKCU\\Software\\Orvane is left"
  reg_has_value "$emulation_key" OrvaneLauncher.exe && fail "the page-mode value is left"
  reg_has_value "$emulation_key" Other.exe || fail "another program's page-mode value went"
  [[ -f "$profile/Pictures/Orvane/$caption/shot.png" ]] || fail "the screenshot went"
  local left
  left=$(find "$WINEPREFIX/drive_c" \( -iname '*orvane*' -o -name "$caption*" \) -not -path "$profile/Pictures/Orvane*")
  [[ -z "$left" ]] || fail "left behind: $left"
}

case_RefusedUpgradeAndLockedFile() {
  install_silently
  printf '[AppSet]\r\nSrcID=players-own\r\n; kept\r\n' >"$install_dir/Config.ini"
  cp "$install_dir/Config.ini" "$work/config-before"
  mark_installed_launcher

  step "refused while a launcher runs (each of its window classes)"
  local pid found cls
  pid=$(start_program "$install_win\\OrvaneLauncher.exe")
  found=$(launcher_window 30) || fail "the installed launcher did not start"
  run_setup "$setup" /S
  expect_rc 3 "setup beside a running launcher"
  expect_launcher kept
  kill_windows_pid "${found%% *}"
  probe nowindow TFFrmMain 10 || fail "the launcher did not end"
  for cls in TFFrmBrowser TFFrmDeskIcon; do
    pid=$(fake_window "$cls" 30)
    [[ -n "$pid" ]] || fail "no stand-in $cls window"
    run_setup "$setup" /S
    expect_rc 3 "setup beside a $cls window"
    run_setup "$install_dir/uninst.exe" /S "_?=$install_win"
    expect_rc 3 "uninstaller beside a $cls window"
    kill_windows_pid "$pid"
  done
  expect_launcher kept
  [[ -f "$install_dir/uninst.exe" ]] || fail "the refused uninstaller removed itself"

  step "a file that cannot be replaced fails the setup"
  local out="$work/lock.txt" i
  "$loader" "$probe_exe" lock "$install_win\\OrvaneLauncher.exe" 60 >"$out" 2>/dev/null &
  local lock_job=$!
  started_pids+=($lock_job)
  for i in $(seq 100); do grep -q '^locked=' "$out" 2>/dev/null && break; sleep 0.1; done
  grep -q '^locked=' "$out" || fail "could not hold the launcher open"
  run_setup "$setup" /S
  expect_rc 4 "setup with the launcher held open"
  expect_launcher kept
  kill "$lock_job" 2>/dev/null || true
  wait "$lock_job" 2>/dev/null || true

  step "upgrade: the launcher replaced, Config.ini kept"
  run_setup "$setup" /S
  expect_rc 0 "upgrade"
  expect_launcher replaced
  cmp -s "$work/config-before" "$install_dir/Config.ini" || fail "the upgrade changed Config.ini"
}

case_UpdateInPlace() {
  install_silently
  printf '[AppSet]\r\nSrcID=players-own\r\n' >"$install_dir/Config.ini"
  cp "$install_dir/Config.ini" "$work/config-before"
  wine_run reg add 'HKCU\Software\Orvane\Launcher' /v WindowLeft /t REG_DWORD /d 40 /f >/dev/null 2>&1
  rm -f "$desktop_lnk"  # removed by the player: an update does not bring it back
  mark_installed_launcher

  step "/UPDATE waits for the launcher that asked, installs in place, starts the new one"
  local pid found
  pid=$(start_program "$install_win\\OrvaneLauncher.exe")
  found=$(launcher_window 30) || fail "the installed launcher did not start"
  [[ "${found%% *}" == "$pid" ]] || fail "start window of another process: $found (started $pid)"
  "$loader" "$setup" /S /UPDATE "/WAITPID=$pid" "/D=$install_win" >/dev/null 2>&1 &
  local setup_job=$!
  started_pids+=($setup_job)
  sleep 3
  kill -0 "$setup_job" 2>/dev/null || fail "the update did not wait for the launcher"
  expect_launcher kept
  kill_windows_pid "$pid"
  set +e
  wait "$setup_job"
  rc=$?
  set -e
  expect_rc 0 "update"
  expect_launcher replaced
  cmp -s "$work/config-before" "$install_dir/Config.ini" || fail "the update changed Config.ini"
  reg_has_value 'HKCU\Software\Orvane\Launcher' WindowLeft || fail "the update lost the placement"
  [[ ! -e "$desktop_lnk" ]] || fail "the update brought back the desktop shortcut"
  found=$(launcher_window 30) || fail "no new launcher after the update"
  [[ "${found%% *}" != "$pid" && "${found#* }" == "$install_win\\OrvaneLauncher.exe" ]] ||
    fail "after the update: $found"
  kill_windows_pid "${found%% *}"
  probe nowindow TFFrmMain 10 || fail "the new launcher did not end"

  step "/UPDATE beside another launcher: refused as in silent mode"
  mark_installed_launcher
  pid=$(start_program "$install_win\\OrvaneLauncher.exe")
  launcher_window 30 >/dev/null || fail "the installed launcher did not start"
  local other
  other=$(fake_window TFFrmDeskIcon 60)
  "$loader" "$setup" /S /UPDATE "/WAITPID=$pid" "/D=$install_win" >/dev/null 2>&1 &
  setup_job=$!
  started_pids+=($setup_job)
  sleep 1
  kill_windows_pid "$pid"
  set +e
  wait "$setup_job"
  rc=$?
  set -e
  expect_rc 3 "update beside another launcher"
  expect_launcher kept
  kill_windows_pid "$other"

  step "/UPDATE gives up when the launcher does not end (the test setup waits 3 s)"
  pid=$(start_program "$install_win\\OrvaneLauncher.exe")
  launcher_window 30 >/dev/null || fail "the installed launcher did not start"
  local began=$SECONDS
  run_setup "$short_setup" /S /UPDATE "/WAITPID=$pid" "/D=$install_win"
  expect_rc 5 "update whose launcher stays"
  (( SECONDS - began >= 2 )) || fail "gave up after $((SECONDS - began)) s"
  expect_launcher kept
  kill_windows_pid "$pid"
  probe nowindow TFFrmMain 10 || fail "the launcher did not end"

  step "/UPDATE does not wait for a process that is not a launcher, nor for a malformed pid"
  other=$(fake_window NotALauncher 60)
  local waitpid
  for waitpid in "$other" "${other}x" "-$other" "0x10" ""; do
    began=$SECONDS
    run_setup "$short_setup" /S /UPDATE "/WAITPID=$waitpid" "/D=$install_win"
    expect_rc 0 "update with /WAITPID=$waitpid"
    (( SECONDS - began < 3 )) || fail "/WAITPID=$waitpid: waited $((SECONDS - began)) s"
    probe window TFFrmMain 30 >/dev/null || fail "/WAITPID=$waitpid: no launcher started"
    found=$(launcher_window 5)
    kill_windows_pid "${found%% *}"
    probe nowindow TFFrmMain 10 || fail "the launcher did not end"
  done
  kill_windows_pid "$other"
}

case_UninstallerKeepsForeignFolder() {
  install_silently
  step "an uninstaller pointed at a folder that is not its install leaves it alone"
  local foreign="$WINEPREFIX/drive_c/Foreign"
  mkdir -p "$foreign"
  printf 'someone else' >"$foreign/OrvaneLauncher.exe"
  printf '[AppSet]\r\n' >"$foreign/Config.ini"
  run_setup "$install_dir/uninst.exe" /S '_?=C:\Foreign'
  expect_rc 4 "uninstaller in a foreign folder"
  [[ -f "$foreign/OrvaneLauncher.exe" && -f "$foreign/Config.ini" ]] ||
    fail "the uninstaller deleted files of a folder it did not install"
  reg_has_key "$uninst_key" || fail "the uninstaller in a foreign folder took the Uninstall entry"
  [[ -f "$desktop_lnk" ]] || fail "the uninstaller in a foreign folder took the shortcut"
  if ln -s "$install_dir" "$WINEPREFIX/drive_c/Linked" 2>/dev/null; then
    step "nor a link to the install"
    cp "$install_dir/uninst.exe" "$work/uninst-copy.exe"
    run_setup "$work/uninst-copy.exe" /S '_?=C:\Linked'
    expect_rc 4 "uninstaller in a linked folder"
    [[ -f "$install_dir/OrvaneLauncher.exe" ]] || fail "the uninstaller followed a link"
  fi
}

"case_$case_name"
echo "PASS ($case_name)"
