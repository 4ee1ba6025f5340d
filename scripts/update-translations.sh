#!/usr/bin/env bash
# Brings translations/*.ts up to date with the window's texts: new texts are added as
# unfinished, texts no longer used are dropped. Translate the new entries (Qt Linguist,
# or by hand in the XML), then build: the .qm files are made from the .ts files.
# ks936-cli's texts stay English and are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate6 || command -v lupdate)
sources=()
for folder in src/*/; do
    [ "$folder" = src/cli/ ] || sources+=("$folder")
done
for ts in translations/*.ts; do
    "$lupdate" -no-obsolete -locations none -extensions cpp,h "${sources[@]}" -ts "$ts"
done
