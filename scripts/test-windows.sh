#!/usr/bin/env bash
# Tests the Windows programs by running them under Wine (64-bit), after
# scripts/build-windows.sh has built them:
#  - the unit tests built for Windows, on Xvfb (the window model on the fake serial line,
#    what ends the Win32 serial line, the line against ks936-sim on pseudo-terminals
#    linked to COM ports, the window model listing and reading COM23, a port above 16,
#    and the window's text fields drawn on Windows' own platform);
#  - ks936-cli.exe: --version, ports, read --port COM23 against ks936-sim (the setup file
#    must equal the one the Linux ks936-cli reads from the same device, and `read >
#    FILE` must give the same bytes as `read -o FILE`);
#  - ks936-config.exe: --help and --version from a console (wine cmd /c), and on Xvfb,
#    in English and in Chinese: the window must draw and close when asked;
#  - the manifests and version resources of both programs;
#  - the installer, run silently into the Wine prefix: the installed ks936-cli.exe, the
#    uninstall entry, an install over the earlier one that keeps the user's settings and
#    backups, and the uninstaller, which must leave a file of another program behind.
# Wine's output goes to files in build-windows/test/ (its helper processes would keep a
# pipe open). A step that fails is tried once more, since Wine's start-up is sometimes
# flaky; a second failure fails the run. Nothing is skipped. The screenshots are
# build-windows/test/window.png and window-zh_CN.png.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

scripts/install-deps.sh wine wine64 xvfb xauth x11-utils imagemagick unzip
scripts/build-windows.sh --tests

# The simulator and the Linux ks936-cli to compare with (scripts/test.sh builds them too).
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target ks936-sim ks936-cli

out="$repo/build-windows"
work="$out/test"
rm -rf "$work"
mkdir -p "$work/sim"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
package_name="ks936-config-$version-win64"

export WINEPREFIX="$work/wine"
export WINEARCH=win64
export WINEDEBUG=-all
# No prompt to install Wine's .NET or HTML engines: the programs need neither.
export WINEDLLOVERRIDES="mscoree=;mshtml="
qt="${KS936_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ks936-windows}/qt"
mingw_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
mingw_threads=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")

pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

# attempt NAME COMMAND...: runs the command with its output in $work/NAME.log; on a
# failure it says so, keeps that log as NAME.1.log and runs the command once more.
attempt() {
    local name=$1
    shift
    local status=0
    "$@" >"$work/$name.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] && return 0
    echo "  $name failed (status $status); trying once more (log: $work/$name.1.log)"
    mv "$work/$name.log" "$work/$name.1.log"
    if "$@" >"$work/$name.log" 2>&1; then
        return 0
    fi
    echo "$name failed again; its log follows:" >&2
    tail -40 "$work/$name.log" >&2
    return 1
}

# A simulator on a pseudo-terminal whose link $work/sim/NAME.tty the Wine prefix knows as
# a COM port. Its pid is in $sim_pid.
start_sim() {
    local name=$1
    shift
    local link="$work/sim/$name.tty"
    build/ks936-sim --link "$link" --log "$work/sim/$name.traffic.log" "$@" \
        >"$work/sim/$name.out" 2>&1 &
    sim_pid=$!
    pids+=("$sim_pid")
    for _ in $(seq 100); do
        [ -e "$link" ] && return 0
        sleep 0.1
    done
    echo "ks936-sim ($name) did not start" >&2
    return 1
}

stop_wineserver() {
    wineserver -k || true
    wineserver -w
}

# on_xvfb COMMAND...: runs the command with a Wine server of its own on a new Xvfb display
# (Wine's desktop takes its display from the first program that needs one), then goes
# on with a Wine server without a display.
on_xvfb() {
    local status=0
    stop_wineserver
    xvfb-run -a -s '-screen 0 1280x900x24' bash -c '
        log=$1
        shift
        wineserver -p >>"$log" 2>&1
        wine cmd /c exit >>"$log" 2>&1 # the services, which list the ports, are up first
        "$@"
        status=$?
        wineserver -k || true
        wineserver -w
        exit $status
    ' on_xvfb "$work/wineserver.log" "$@" || status=$?
    wineserver -p >>"$work/wineserver.log" 2>&1
    return $status
}

echo "== Wine prefix"
start=$(date +%s)
attempt wineboot wineboot --init
# COM23 and COM15 stand for the simulators' links: a port above 16, as Windows numbers a
# newly plugged adapter, and one that hangs up. Declared here, Wine also lists them under
# HARDWARE\DEVICEMAP\SERIALCOMM, where the programs look for ports.
for port in COM23:device COM15:hangup; do
    attempt "declare-${port%%:*}" wine reg add 'HKLM\Software\Wine\Ports' /v "${port%%:*}" \
        /t REG_SZ /d "$work/sim/${port#*:}.tty" /f
done
wineserver -k
wineserver -w
# From here one Wine server (and the services it starts, which read the ports declared
# above) stays up for the whole run, with no pipe of any test program open.
wineserver -p >"$work/wineserver.log" 2>&1
attempt services wine cmd /c exit
echo "  ready in $(($(date +%s) - start)) s"

echo "== Unit tests under Wine"
start_sim device
device_sim=$sim_pid
start_hangup_sim() {
    start_sim hangup --hang-up-after-lines 1
    hangup_sim=$sim_pid
}
start_hangup_sim
# The tests find Qt's and the compiler's DLLs through WINEPATH, and Qt's plugins beside
# its DLLs.
windows_path() { # Wine's drive Z: is the root folder
    local path
    path=$(realpath "$1")
    echo "Z:${path//\//\\}"
}
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$mingw_runtime");$(windows_path "$mingw_threads")"
export KS936_TEST_DEVICE_PORT=COM23 KS936_TEST_HANGUP_PORT=COM15
test_jobs=$(nproc)
# On Xvfb, so that a test can draw on Windows' own platform (tst_windowtext).
run_tests() {
    on_xvfb bash -c 'cd "$1" && shift 2 && ctest "$@" --output-on-failure >"$0" 2>&1' \
        "$work/ctest.log" "$out" ctest "$@"
}
if ! run_tests -j"$test_jobs"; then
    echo "  some tests failed under Wine; running those once more:"
    grep -E "^\s+[0-9]+ - " "$work/ctest.log" || true
    mv "$work/ctest.log" "$work/ctest.1.log"
    kill "$hangup_sim" 2>/dev/null || true
    start_hangup_sim # the hang-up simulator has ended once it dropped its line
    if ! run_tests --rerun-failed; then
        cat "$work/ctest.log" >&2
        grep -h -B2 -A2 "^FAIL" "$out"/tests/tst_*.txt >&2 || true
        exit 1
    fi
fi
grep -E "tests passed|tests failed" "$work/ctest.log"
unset WINEPATH

# The portable copy, as the zip unpacks it: PortSet.ini then lands beside it.
portable="$work/portable"
rm -rf "$portable"
(cd "$work" && unzip -q "$out/package/$package_name.zip" && mv "$package_name" portable)

echo "== ks936-cli.exe --version"
attempt cli-version wine "$portable/ks936-cli.exe" --version
# Windows ends its lines with CR LF.
[ "$(tr -d '\r' <"$work/cli-version.log")" = "ks936-cli $version" ] || {
    echo "Unexpected version: $(cat "$work/cli-version.log")" >&2
    exit 1
}
cat "$work/cli-version.log"

echo "== ks936-cli.exe ports"
attempt cli-ports wine "$portable/ks936-cli.exe" ports
# Every port of the system, in number order, each with its description (Wine adds COM1
# to COM4 for the machine's own serial ports, where it finds them).
numbers=$(tr -d '\r' <"$work/cli-ports.log" | cut -f1 | sed -n 's/^COM//p')
[ "$numbers" = "$(sort -n <<<"$numbers")" ] && grep -qx 15 <<<"$numbers" &&
    grep -qx 23 <<<"$numbers" || {
    echo "Unexpected port list: $(cat "$work/cli-ports.log")" >&2
    exit 1
}
tr -d '\r' <"$work/cli-ports.log" | sed 's/^/  /'

echo "== ks936-cli.exe read --port COM23 against ks936-sim"
# Linux first, on the same simulator: the two setup files must be the same bytes.
linux_start=$(date +%s%N)
build/ks936-cli read --port "$work/sim/device.tty" -o "$work/linux-setup.ini" 2>"$work/linux-read.log"
linux_ms=$((($(date +%s%N) - linux_start) / 1000000))
windows_read() {
    rm -f "$work/windows-setup.ini"
    (cd "$work" && wine "$portable/ks936-cli.exe" read --port COM23 -o windows-setup.ini)
}
windows_start=$(date +%s%N)
attempt cli-read windows_read
windows_ms=$((($(date +%s%N) - windows_start) / 1000000))
cmp "$work/linux-setup.ini" "$work/windows-setup.ini"
grep -q "^CALLSIGN:" "$work/windows-setup.ini"
echo "  setup file: $(wc -l <"$work/windows-setup.ini") lines, the same bytes as the Linux program's"
echo "  read took ${windows_ms} ms under Wine, ${linux_ms} ms for build/ks936-cli"
# A portable copy keeps the port it read from beside itself.
grep -q "^par5=COM23" "$portable/PortSet.ini"
echo "  PortSet.ini beside the portable copy names COM23"
# Standard output is binary: no CR is added before the setup file's LFs. The port's name
# is taken in lower case too, as Windows takes it.
stdout_read() {
    wine "$portable/ks936-cli.exe" read --port com23 >"$work/stdout-setup.ini" 2>"$work/stdout-read.err"
}
attempt cli-read-stdout stdout_read
cmp "$work/windows-setup.ini" "$work/stdout-setup.ini"
echo "  read > FILE gives the same bytes as read -o FILE"

echo "== ks936-config.exe --help and --version from a console"
# A window program has no console of its own: it answers on the console it was started
# from (cmd's, here), and names Windows' folders.
gui_answer() {
    wine cmd /c "$(windows_path "$portable/ks936-config.exe")" "$1" >"$work/gui$1.log" 2>&1
}
attempt gui-help gui_answer --help
tr -d '\r' <"$work/gui--help.log" | grep -q "^Usage: ks936-config" || {
    echo "ks936-config.exe --help printed: $(cat "$work/gui--help.log")" >&2
    exit 1
}
grep -q '%LOCALAPPDATA%\\ks936-config\\PortSet.ini' "$work/gui--help.log"
! grep -q "~/.config" "$work/gui--help.log"
attempt gui-version gui_answer --version
tr -d '\r' <"$work/gui--version.log" | grep -qx "ks936-config $version"
echo "  --help ($(wc -l <"$work/gui--help.log") lines) and --version reach cmd's console"

echo "== Manifests and version resources"
# Each program carries a manifest (run as the user, Windows 10 and 11, common controls 6)
# and a version resource naming it (its strings are UTF-16 there).
hex_of() { od -An -tx1 -v | tr -d ' \n'; }
utf16_hex() { printf '%s' "$1" | iconv -t UTF-16LE | hex_of; }
for program in ks936-config ks936-cli; do
    exe="$portable/$program.exe"
    grep -a -q 'requestedExecutionLevel level="asInvoker"' "$exe"
    grep -a -q '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' "$exe"
    grep -a -q 'Microsoft.Windows.Common-Controls' "$exe"
    exe_hex=$(hex_of <"$exe")
    for text in "OriginalFilename" "$program.exe" "$version"; do
        [[ "$exe_hex" == *"$(utf16_hex "$text")"* ]] || {
            echo "$program.exe has no version resource naming $text" >&2
            exit 1
        }
    done
    unset exe_hex
    echo "  $program.exe: manifest and version resource"
done

echo "== ks936-config.exe on Xvfb"
# gui_check SHOT [ARGUMENTS...]: the window, its screenshot in $work/SHOT.png.
gui_check() {
    local shot=$1
    shift
    on_xvfb bash -c '
        set -u
        work=$1 shot=$2
        shift 2
        wine "$@" >"$work/$shot.wine.log" 2>&1 &
        program=$!
        # The window is there once X knows a window by its caption.
        for _ in $(seq 120); do
            xwininfo -root -tree 2>/dev/null | grep -q "KS936" && break
            sleep 0.5
        done
        sleep 2 # let it paint
        import -window root "$work/$shot.png"
        xwininfo -root -tree >"$work/$shot.windows.txt" 2>&1
        # Closed as a user closes it: WM_CLOSE to its window.
        wine taskkill /IM ks936-config.exe >"$work/taskkill.log" 2>&1
        for _ in $(seq 60); do
            kill -0 "$program" 2>/dev/null || break
            sleep 0.5
        done
        if kill -0 "$program" 2>/dev/null; then
            echo "the window did not close"
            kill "$program"
            exit 1
        fi
        grep -q "KS936" "$work/$shot.windows.txt" || { echo "no window with the caption appeared"; exit 1; }
    ' gui "$work" "$shot" "$@"
}
check_screenshot() {
    local shot=$1 colours
    colours=$(convert "$work/$shot.png" -format %k info:)
    echo "  screenshot $work/$shot.png: $colours colours"
    if [ "$colours" -lt 16 ]; then
        echo "The window did not draw: the screenshot has only $colours colours" >&2
        exit 1
    fi
}
attempt gui gui_check window "$portable/ks936-config.exe"
check_screenshot window
attempt gui-zh_CN gui_check window-zh_CN "$portable/ks936-config.exe" --lang zh_CN
check_screenshot window-zh_CN

echo "== The installer, silently"
installer="$out/package/ks936-config-$version-setup.exe"
installed="$WINEPREFIX/drive_c/Program Files/KS936 Config"
# A file of another program in the folder the user installs into: no install or
# uninstall may touch it.
mkdir -p "$installed"
echo "another program's file" >"$installed/other-program.exe"
attempt install wine "$installer" /S
attempt installed-version wine "$installed/ks936-cli.exe" --version
[ "$(tr -d '\r' <"$work/installed-version.log")" = "ks936-cli $version" ]
echo "  $(cat "$work/installed-version.log") from $installed"
[ -f "$installed/uninstall.exe" ]
[ -f "$installed/translations/qtbase_zh_CN.qm" ]
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/KS936 Config.lnk" ]
echo "  Start-menu entry, uninstaller and Qt's Chinese translation are there"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ks936-config'
attempt uninstall-entry wine reg query "$uninstall_key"
for value in DisplayName Publisher DisplayVersion EstimatedSize DisplayIcon UninstallString; do
    grep -q "^ *$value " "$work/uninstall-entry.log" || {
        echo "The uninstall entry lacks $value:" >&2
        cat "$work/uninstall-entry.log" >&2
        exit 1
    }
done
echo "  the uninstall entry has a publisher, a version, a size and an icon"
# An installed copy keeps PortSet.ini in %LOCALAPPDATA%\ks936-config, not beside itself.
installed_read() {
    (cd "$work" && wine "$installed/ks936-cli.exe" read --port COM23 -o installed-setup.ini)
}
attempt installed-read installed_read
cmp "$work/linux-setup.ini" "$work/installed-setup.ini"
local_app_data=("$WINEPREFIX"/drive_c/users/*/AppData/Local/ks936-config)
settings="${local_app_data[0]}/PortSet.ini"
grep -q "^par5=COM23" "$settings"
[ ! -e "$installed/PortSet.ini" ]
echo "  the installed copy keeps PortSet.ini in ${settings#"$WINEPREFIX"/}"
backups_before=$(find "${local_app_data[0]}/backups" -type f | sort)
[ -n "$backups_before" ]

echo "== Installing over the earlier install"
cp "$settings" "$work/settings-before.ini"
attempt reinstall wine "$installer" /S
attempt reinstalled-version wine "$installed/ks936-cli.exe" --version
cmp "$work/settings-before.ini" "$settings"
[ "$(find "${local_app_data[0]}/backups" -type f | sort)" = "$backups_before" ]
[ -f "$installed/other-program.exe" ]
echo "  PortSet.ini, the backups and the other program's file are kept"

echo "== The uninstaller, silently"
# It copies itself away to remove the folder's files, and returns at once.
attempt uninstall wine "$installed/uninstall.exe" /S
for _ in $(seq 60); do
    [ -e "$installed/uninstall.exe" ] || break
    sleep 0.5
done
left=$(cd "$installed" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./other-program.exe " ] || {
    echo "The uninstaller left $left" >&2
    exit 1
}
[ ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/KS936 Config.lnk" ]
grep -q "^par5=COM23" "$settings"
! wine reg query "$uninstall_key" >"$work/uninstall-entry-after.log" 2>&1
echo "  it removed its own files and entry, and left the other program's file and the settings"

kill "$device_sim" 2>/dev/null || true
echo "The Windows programs pass under Wine."
