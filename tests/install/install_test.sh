#!/usr/bin/env bash
# The installed program as a machine's users get it:
#   tests/install/install_test.sh BUILD_DIR SOURCE_DIR
# installs the build into a temporary prefix and makes it read-only, runs the installed program
# offscreen with homes of its own (first start, a second start, two users, a home that cannot be
# written), builds the Debian package and runs the program unpacked from it, validates the
# desktop files, and builds a small C program against the installed parser library with
# pkg-config. Ends with the line "N passed, N failed".
set -uo pipefail

build=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
# Other users (the unprivileged run below) reach the replays and the prefix.
chmod 755 "$work"

passed=0
failed=0
# check DESCRIPTION COMMAND...: one check, told when it fails.
check() {
  local description=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $description"
  fi
}
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}
# The state of a tree: every path with its type, size, time and mode.
snapshot() { find "$1" -printf '%p %y %s %T@ %m\n' | sort; }
file_has() { grep -qxF -- "$2" "$1" 2>/dev/null; }
# No message of the program on standard error: nothing missing, nothing unwritable.
no_message() { ! grep -q 'Отсутствует\|Не удаётся\|cannot be loaded\|Ошибка' "$1"; }
same_text() { [ "$(snapshot "$1")" = "$2" ]; }
# The files of a home, less the run folder and what the test itself put there.
home_files() { (cd "$1" && find . -type f ! -path './run/*' ! -name 'out.txt' ! -name 'err.txt' \
  ! -name 'shot.png' | sort | tr '\n' ' '); }

replays="$work/replays"
mkdir -p "$replays"
cp "$source_dir/data/samples/sample.w3g" "$replays/"
chmod -R a+rX "$replays"

# run_program PREFIX HOME [ARGUMENT...]: the installed program, offscreen, with only HOME and
# its runtime folder set, saving a picture to HOME/shot.png and ending.
run_program() {
  local prefix=$1 home=$2
  shift 2
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
    QUORVEL_LANGUAGE=ru ${RUN_AS:+$RUN_AS} timeout 120 "$prefix/bin/quorvel" --screenshot "$home/shot.png" "$@" \
    >"$home/out.txt" 2>"$home/err.txt"
}
run_cli() {
  local prefix=$1 home=$2
  shift 2
  env -i PATH=/usr/bin:/bin HOME="$home" timeout 120 "$prefix/bin/quorvel-cli" "$@"
}

echo "== cmake --install into a read-only prefix"
prefix="$work/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  check "cmake --install" false
  finish
fi
chmod -R a-w "$prefix"
before=$(snapshot "$prefix")
for file in bin/quorvel bin/quorvel-cli include/vantrel.h share/quorvel/installed \
  share/quorvel/Quorvel.ini share/quorvel/quorvel.db3 share/quorvel/StandartMaps.qvh \
  share/quorvel/translations/quorvel_en.qm share/quorvel/help/en/quorvelHelp.htm \
  share/applications/quorvel.desktop share/mime/packages/quorvel.xml \
  share/metainfo/quorvel.metainfo.xml share/icons/hicolor/48x48/apps/quorvel.png \
  share/man/man1/quorvel.1.gz share/man/man1/quorvel-cli.1.gz; do
  check "installed $file" test -f "$prefix/$file"
done
for page in quorvel quorvel-cli; do
  check "the manual page $page is whole" sh -c "gzip -dc '$prefix/share/man/man1/$page.1.gz' | grep -q '^\.TH '"
done
libdir=$(dirname "$(find "$prefix" -name 'libvantrel.so.*.*' -print -quit)")
check "the library's soname" sh -c "readelf -d '$libdir'/libvantrel.so.*.* | grep -q 'SONAME.*libvantrel.so.1\]'"
check "the texture decoder beside the built-in data" test -f "$libdir/quorvel/ParserData/libostrak.so"
check "the installed MIME type is the one the association writes" \
  cmp -s "$prefix/share/mime/packages/quorvel.xml" "$build/packaging/share/mime/packages/quorvel.xml"

echo "== first start"
home_a="$work/home-a"
mkdir -p "$home_a"
run_program "$prefix" "$home_a" "$replays/sample.w3g"
check "the first start analyses and ends" test -s "$home_a/shot.png"
check "the user's files are in the XDG folders" [ "$(home_files "$home_a")" = \
  "./.cache/quorvel/qhint.qvh ./.config/quorvel/Quorvel.ini ./.config/quorvel/registry.ini ./.local/share/quorvel/Fav.qvf ./.local/share/quorvel/quorvel.db3 " ]
check "the state folder is made" test -d "$home_a/.local/state/quorvel"
check "the browser's folder is saved in the user's ini" \
  file_has "$home_a/.config/quorvel/Quorvel.ini" "Last_Directory=$replays/"
check "no message at a normal start" no_message "$home_a/err.txt"

echo "== second start"
sed -i 's/^parser_log=0$/parser_log=1/' "$home_a/.config/quorvel/Quorvel.ini"
run_program "$prefix" "$home_a"
check "the second start runs" test -s "$home_a/shot.png"
check "the second start keeps the setting of the first" \
  file_has "$home_a/.config/quorvel/Quorvel.ini" "Last_Directory=$replays/"
check "the log is in the state folder" grep -q "General: Load complete" \
  "$home_a/.local/state/quorvel/quorvel.log"

echo "== two users"
home_b="$work/home-b"
mkdir -p "$home_b"
run_program "$prefix" "$home_b"
check "a second user's start" test -s "$home_b/.local/share/quorvel/quorvel.db3"
run_cli "$prefix" "$home_a" collection import "$replays" >/dev/null 2>"$work/import.txt"
check "the first user's collection has the replay" \
  sh -c "[ \$(env -i HOME='$home_a' '$prefix/bin/quorvel-cli' collection search | wc -l) = 1 ]"
check "the second user's collection is their own" \
  sh -c "[ \$(env -i HOME='$home_b' '$prefix/bin/quorvel-cli' collection search | wc -l) = 0 ]"

echo "== a home that cannot be written"
home_c="$work/home-c"
mkdir -p "$home_c"
echo "not a folder" >"$home_c/.config"
run_program "$prefix" "$home_c" "$replays/sample.w3g"
check "it starts and analyses all the same" test -s "$home_c/shot.png"
check "it says so once" [ "$(grep -c "Не удаётся записать файлы пользователя: $home_c/.config/quorvel/" \
  "$home_c/err.txt")" = 1 ]
check "and asks nothing else" sh -c "! grep -q 'Отсутствует' '$home_c/err.txt'"
check "the collection is made in the folder that can be written" \
  test -f "$home_c/.local/share/quorvel/quorvel.db3"

# A home whose files exist but cannot be written: an unprivileged user, since root writes all.
home_d="$work/home-d"
mkdir -p "$home_d"
cp -a "$home_a/.config" "$home_a/.local" "$home_a/.cache" "$home_d/"
ini_before=$(cat "$home_d/.config/quorvel/Quorvel.ini")
db_before=$(md5sum <"$home_d/.local/share/quorvel/quorvel.db3")
if [ "$(id -u)" = 0 ]; then
  mkdir -p "$home_d/run"
  chown nobody "$home_d" "$home_d/run"
  chmod -R a+rX,a-w "$home_d/.config" "$home_d/.local" "$home_d/.cache"
  RUN_AS="setpriv --reuid=nobody --regid=nogroup --clear-groups" \
    run_program "$prefix" "$home_d" "$replays/sample.w3g"
else
  chmod -R a-w "$home_d/.config" "$home_d/.local" "$home_d/.cache"
  run_program "$prefix" "$home_d" "$replays/sample.w3g"
fi
check "a read-only home: it starts" test -s "$home_d/shot.png"
check "a read-only home: it says so once" [ "$(grep -c 'Не удаётся записать файлы пользователя' \
  "$home_d/err.txt")" = 1 ]
check "a read-only home: the settings are kept" [ "$(cat "$home_d/.config/quorvel/Quorvel.ini")" = "$ini_before" ]
check "a read-only home: the collection is kept" \
  [ "$(md5sum <"$home_d/.local/share/quorvel/quorvel.db3")" = "$db_before" ]

check "nothing was written below the prefix" same_text "$prefix" "$before"

echo "== desktop files"
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/quorvel.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$prefix/share/metainfo/quorvel.metainfo.xml"

echo "== a C program against the installed library"
cc -Wall -Wextra -Werror -o "$work/parse_replay" "$source_dir/tests/install/parse_replay.c" \
  $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs vantrel)
check "it builds with pkg-config" test -x "$work/parse_replay"
check "it parses a replay" [ "$(LD_LIBRARY_PATH="$libdir" "$work/parse_replay" "$replays/sample.w3g")" = \
  'Maps\FrozenThrone\(2)EchoIsles.w3x, 2 players' ]

echo "== the Debian package"
if cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1; then
  deb=$(find "$work/package" -maxdepth 1 -name 'quorvel_*.deb' -print -quit)
  check "the package is named quorvel_<version>_<arch>.deb" test -n "$deb"
  depends=$(dpkg-deb -f "$deb" Depends)
  check "its dependencies are computed ($depends)" sh -c "echo '$depends' | grep -q libqt6widgets6"
  check "StormLib is among them" sh -c "echo '$depends' | grep -q libstorm9"
  dpkg-deb -x "$deb" "$work/root"
  chmod -R a-w "$work/root"
  root_before=$(snapshot "$work/root")
  home_e="$work/home-e"
  mkdir -p "$home_e"
  run_program "$work/root/usr" "$home_e" "$replays/sample.w3g"
  check "the unpacked package runs" test -s "$home_e/shot.png"
  check "the unpacked package keeps the user's files in the XDG folders" \
    file_has "$home_e/.config/quorvel/Quorvel.ini" "Last_Directory=$replays/"
  check "the unpacked package finds all its files" no_message "$home_e/err.txt"
  check "nothing was written into the unpacked package" same_text "$work/root" "$root_before"
else
  tail -20 "$work/cpack.log"
  check "cpack -G DEB" false
fi

finish
