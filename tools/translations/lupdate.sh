#!/bin/sh
# Brings the program's translation sources up to date with its texts: every tr() text of a Qt
# object, every QCoreApplication::translate, TrText and QT_TRANSLATE_NOOP text under app/.
#   tools/translations/lupdate.sh [LUPDATE] [TS_FILE]
# The build runs it as the target update_translations; the translation test runs it on a copy.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
lupdate=${1:-/usr/lib/qt6/bin/lupdate}
ts=${2:-$root/app/translations/quorvel_en.ts}
# Without locations the file changes only where texts change; without guesses a new text is
# empty until someone translates it, and the translation of a text the program no longer has goes.
exec "$lupdate" -silent -source-language ru -target-language en -locations none \
  -tr-function-alias translate+=TrText -extensions cpp,h \
  -disable-heuristic sametext -disable-heuristic similartext -no-obsolete \
  "$root/app/ui" "$root/app/services" "$root/app/settings" -ts "$ts"
