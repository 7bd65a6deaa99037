#!/usr/bin/env bash
# Paints the manor's collection, build, production (with its batch popup), warehouse and shop screens of a
# manor some hours into the game (tests/e2e/fixtures/manor_progress.sql) with the headless runner, into
# docs/screenshots/. Run from anywhere after a build.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=build/bin/headless
now='2015-06-01 08:30:00'
export TZ=UTC
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$bin" --data-dir "$work/base" --now "$now" --seconds 3 >/dev/null
sqlite3 "$work/base/save.db" <tests/e2e/fixtures/manor_progress.sql

# shot NAME STEPS...: a fresh copy of the grown save, 12 s on the main panel, the steps, then the picture.
shot() {
    local name="$1"
    shift
    rm -rf "$work/run"
    cp -r "$work/base" "$work/run"
    "$bin" --data-dir "$work/run" --now "$now" --seconds 12 "$@" --screenshot "docs/screenshots/$name.png" >/dev/null
    echo "docs/screenshots/$name.png"
}

shot collection --tap collectionTextArea --seconds 14
shot build --tap buildBtnArea --seconds 14
shot produce --tap produceBtnArea --seconds 14
shot warehouse --tap warehouseBtnArea --seconds 14
shot shop --tap storeBtnArea --seconds 14
if "$bin" --help | grep -q -- '--long-press'; then
    shot produce-batch --tap produceBtnArea --seconds 14 --long-press namebackArea 1.2 --seconds 15
fi
