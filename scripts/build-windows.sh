#!/usr/bin/env bash
# Cross-builds the Windows programs on Debian with MinGW-w64 and packages them.
#
# Qt for Windows is built once from Debian's own source of Qt's base module into a cache
# outside the repository (KS936_WINDOWS_CACHE, by default ~/.cache/ks936-windows) and
# reused while it is complete. Then ks936-config.exe and ks936-cli.exe are built in
# build-windows/ and collected with the DLLs they need into
#   build-windows/package/ks936-config-VERSION-win64/        (the portable folder)
#   build-windows/package/ks936-config-VERSION-win64.zip
#   build-windows/package/ks936-config-VERSION-setup.exe      (the NSIS installer)
#
# --qt-only stops after the Qt cache; --tests also builds the unit tests that run under
# Wine (scripts/test-windows.sh uses it).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

qt_only=0
with_tests=0
for arg in "$@"; do
    case "$arg" in
    --qt-only) qt_only=1 ;;
    --tests) with_tests=1 ;;
    *)
        echo "Usage: $0 [--qt-only] [--tests]" >&2
        exit 2
        ;;
    esac
done

cache="${KS936_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ks936-windows}"
jobs=$(nproc)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# The host's Qt tools (moc, rcc, uic) serve the cross-build, so the host Qt comes too.
scripts/install-deps.sh g++-mingw-w64-x86-64-posix ninja-build qt6-base-dev-tools \
    nsis zip imagemagick librsvg2-bin

# --- Qt for Windows -------------------------------------------------------------------

# Only what the programs and their tests use is built: Core, Gui, Widgets, Network and
# Test, the Windows platform plugin (with the offscreen one the tests draw on) and the
# Windows styles. Modules left out are ones the programs do not use; tablet events need a source
# folder that Debian's repackaged source lacks. OpenGL is off with its dynamic variant
# named too: with only the feature off, the Windows plugin still expects dynamic OpenGL.
# DirectWrite 3's font database is built only with Direct2D, which is off, so the
# Windows plugin must not ask for it (it uses the GDI font database, Qt 6.4's default).
# Without HarfBuzz, text is laid out without OpenType shaping, which Latin and Chinese
# text do not need. The widgets, dialogs and text formats below are ones the window does
# not use; leaving them out makes the build a fifth shorter and the DLLs smaller. Qt
# Network is built for the APRS-IS login test, and QWizard for the set-up assistant.
qt_features=(
    -DQT_BUILD_TOOLS_BY_DEFAULT=OFF
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DINPUT_opengl=no
    -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_harfbuzz=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF
    -DFEATURE_fontcombobox=OFF -DFEATURE_fontdialog=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_splashscreen=OFF -DFEATURE_toolbox=OFF
    -DFEATURE_columnview=OFF -DFEATURE_keysequenceedit=OFF
    -DFEATURE_undoview=OFF -DFEATURE_undogroup=OFF -DFEATURE_undostack=OFF
    -DFEATURE_undocommand=OFF -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF
)

have_deb_src() {
    apt-get source --print-uris qt6-base >/dev/null 2>&1
}

# Adds a deb-src entry for every Debian archive the machine already uses for binaries.
enable_deb_src() {
    local list=/etc/apt/sources.list.d/ks936-deb-src.sources
    local entries=""
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] && [ "$file" != "$list" ] || continue
        entries+=$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
            /(^|\n)Types:[^\n]*deb/ && /\/debian/ {
                sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
            }' "$file")
        entries+=$'\n\n'
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] || continue
        entries+=$(sed -e 's/\[[^]]*\]//' "$file" | sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*\/debian.*\)$/Types: deb-src\nURIs: \1/p' |
            awk '/^URIs:/ { n = split($0, f, " "); printf "URIs: %s\nSuites: %s\nComponents:", f[2], f[3];
                for (i = 4; i <= n; i++) printf " %s", f[i]; printf "\n\n"; next } { print }')
        entries+=$'\n\n'
    done
    if [ -z "${entries//[[:space:]]/}" ]; then
        echo "No Debian archive found in /etc/apt/sources.list*; add a deb-src line by hand." >&2
        exit 1
    fi
    echo "Enabling source packages: $list"
    printf '%s\n' "$entries" | cat -s | $sudo tee "$list" >/dev/null
    $sudo apt-get update -q >/dev/null
}

fetch_qt_source() {
    local dir="$cache/source"
    if [ -f "$dir/.complete" ]; then
        return
    fi
    have_deb_src || enable_deb_src
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "Fetching the source of Qt's base module"
    (cd "$dir" && apt-get source -q qt6-base >fetch.log 2>&1) || {
        cat "$dir/fetch.log" >&2
        exit 1
    }
    touch "$dir/.complete"
}

qt_source_dir() {
    local dirs=("$cache"/source/qt6-base-*/)
    echo "${dirs[0]%/}"
}

# What the cached Qt was built from and how: a cache built otherwise is built again.
qt_fingerprint() {
    {
        basename "$(qt_source_dir)"
        x86_64-w64-mingw32-g++-posix --version | head -1
        sha256sum <"$repo/packaging/windows/mingw-w64-x86_64.cmake"
        printf '%s\n' "${qt_features[@]}"
    } | sha256sum | cut -d' ' -f1
}

# The files the programs' build and package take from the cached Qt: a prefix that lacks
# one was damaged after it was made, and is made again.
qt_cache_is_whole() {
    local prefix=$1 file
    for file in lib/cmake/Qt6/qt.toolchain.cmake bin/Qt6Core.dll bin/Qt6Gui.dll \
        bin/Qt6Widgets.dll bin/Qt6Network.dll bin/Qt6Test.dll plugins/platforms/qwindows.dll; do
        [ -f "$prefix/$file" ] || return 1
    done
}

# Configures, builds and installs Qt in $1 (the build folder) into $2 (the prefix).
configure_build_install_qt() {
    local source=$1 build=$2 prefix=$3
    cmake -G Ninja -S "$source" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF "${qt_features[@]}" \
        >"$build/configure.log" 2>&1 || {
        tail -40 "$build/configure.log" >&2
        return 1
    }
    cmake --build "$build" --parallel "$jobs" &&
        cmake --install "$build" >"$build/install.log"
}

build_qt() {
    fetch_qt_source
    local source build prefix fingerprint
    source=$(qt_source_dir)
    build="$cache/qt-build"
    prefix="$cache/qt"
    fingerprint=$(qt_fingerprint)
    if [ "$(cat "$prefix/.complete" 2>/dev/null)" = "$fingerprint" ] && qt_cache_is_whole "$prefix"; then
        echo "Qt for Windows: $prefix (cached)"
        return
    fi
    # A prefix without the mark is a build or install that stopped half-way (or one made
    # otherwise): it goes. The build folder is kept when it was made the same way, so an
    # interrupted build goes on where it stopped; if going on fails, it starts afresh.
    rm -rf "$prefix"
    local resumed=1
    if [ "$(cat "$build/.fingerprint" 2>/dev/null)" != "$fingerprint" ]; then
        rm -rf "$build"
        resumed=0
    fi
    mkdir -p "$build"
    echo "$fingerprint" >"$build/.fingerprint"
    # The toolchain file is copied into the cache: Qt's own toolchain file refers to it.
    cp "$repo/packaging/windows/mingw-w64-x86_64.cmake" "$cache/mingw-w64-x86_64.cmake"
    echo "Building Qt for Windows in $build (about 23 minutes on two cores)"
    if ! configure_build_install_qt "$source" "$build" "$prefix"; then
        [ "$resumed" -eq 1 ] || exit 1
        echo "Going on with the half-built Qt failed; building it afresh"
        rm -rf "$build" "$prefix"
        mkdir -p "$build"
        echo "$fingerprint" >"$build/.fingerprint"
        configure_build_install_qt "$source" "$build" "$prefix" || exit 1
    fi
    qt_cache_is_whole "$prefix" || {
        echo "The Qt build installed no complete Qt into $prefix" >&2
        exit 1
    }
    echo "$fingerprint" >"$prefix/.complete"
}

build_qt
[ "$qt_only" -eq 1 ] && exit 0

# --- The programs -----------------------------------------------------------------------

qt="$cache/qt"
out=build-windows
echo "Building the Windows programs in $out"
test_options=(-DBUILD_TESTING=OFF)
# The tests run under Wine, which CTest puts before each test program.
[ "$with_tests" -eq 1 ] && test_options=(-DBUILD_TESTING=ON -DCMAKE_CROSSCOMPILING_EMULATOR=wine)
cmake -G Ninja -S . -B "$out" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/packaging/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DKS936_QT_LICENSES="$(qt_source_dir)/LICENSES" \
    "${test_options[@]}" >"$out.configure.log" 2>&1 || {
    cat "$out.configure.log" >&2
    exit 1
}
rm -f "$out.configure.log"
cmake --build "$out" --parallel "$jobs"

# --- The package ------------------------------------------------------------------------

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
name="ks936-config-$version-win64"
package="$repo/$out/package"
rm -rf "$package"
mkdir -p "$package"
cmake --install "$out" --prefix "$package/$name" --strip >/dev/null
(cd "$package" && zip -q -r -9 "$name.zip" "$name")

# The installer installs, and its uninstaller removes, exactly the files of the package,
# each by name: the folder the user installs into may hold other files.
install_list="$repo/$out/installer-files.nsh"
uninstall_list="$repo/$out/uninstaller-files.nsh"
: >"$install_list"
: >"$uninstall_list"
(cd "$package/$name" && find . -type d | sed 's|^\./\{0,1\}||' | sort) | while IFS= read -r folder; do
    windows_folder="\$INSTDIR${folder:+\\${folder//\//\\}}"
    echo "SetOutPath \"$windows_folder\"" >>"$install_list"
    (cd "$package/$name/${folder:-.}" && find . -maxdepth 1 -type f | sed 's|^\./||' | sort) |
        while IFS= read -r file; do
            echo "File \"$package/$name/${folder:+$folder/}$file\"" >>"$install_list"
            echo "Delete \"$windows_folder\\$file\"" >>"$uninstall_list"
        done
done
# Folders deepest first, and only when empty (RMDir without /r).
(cd "$package/$name" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while IFS= read -r folder; do
    echo "RMDir \"\$INSTDIR\\${folder//\//\\}\"" >>"$uninstall_list"
done
package_kib=$(du -sk "$package/$name" | cut -f1)
makensis -V2 -DPACKAGE_DIR="$package/$name" -DOUTFILE="$package/ks936-config-$version-setup.exe" \
    -DINSTALL_LIST="$install_list" -DUNINSTALL_LIST="$uninstall_list" -DPACKAGE_KIB="$package_kib" \
    "$out/installer.nsi"
echo "Windows package:"
ls -l "$package/$name.zip" "$package/ks936-config-$version-setup.exe" | awk '{print "  " $5 " bytes  " $9}'
