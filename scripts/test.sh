#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build and
# once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)
# The end-to-end tests spend most of their time waiting on the simulated device's
# real-time answers, so more of them run at once than there are processors.
test_jobs=$((jobs * 2))

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$test_jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKS936_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j"$test_jobs")

# Some checks cannot fail for root (it opens, reads and writes whatever the modes say), so
# those tests skip them when run as root. Run them once more as an ordinary user, so that
# their checks count there too; they are copied where that user may run them, since the
# clone may stand in a folder only root can enter.
if [ "$(id -u)" -eq 0 ]; then
    as_user=$(mktemp -d)
    chmod 755 "$as_user"
    for test in tst_startup tst_portopenfailure tst_portcheck tst_inifile tst_wholefile; do
        cp "build/tests/$test" "$as_user/"
        echo "$test as the user nobody"
        (cd "$as_user" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env HOME="$as_user" XDG_RUNTIME_DIR="$as_user" QT_QPA_PLATFORM=offscreen \
            "./$test" -silent)
    done
    rm -rf "$as_user"
fi
