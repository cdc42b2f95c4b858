#!/usr/bin/env bash
# The user's program folder outside the build:
#   test_install.sh SOURCE_DIR BUILD_DIR
# "make install" builds only what it installs, installs the program stripped
# with a menu entry the desktops accept and its icon, and leaves files already
# in place alone; installing again after a rebuild keeps the password and the
# collection, a failed copy leaves the installed program whole, no folder of
# the build or the sources is accepted, "make clean" leaves a program folder
# byte for byte, and the program without a display says so and ends.
set -euo pipefail

src=$(realpath -e "$1")
build=$(realpath -e "$2")
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
# Whatever goes wrong, nothing reaches the real home folder.
export HOME="$scratch/home"
mkdir -p "$HOME"
unset CALVETRA_HOME MAKEFLAGS MFLAGS MAKELEVEL BUILD_TYPE CMAKE_FLAGS XDG_DATA_HOME
install="$src/scripts/install-program.sh"
built="$build/Calvetra"
entry="$HOME/.local/share/applications/calvetra.desktop"
icon="$HOME/.local/share/icons/hicolor/scalable/apps/calvetra.svg"
export ASAN_OPTIONS=detect_leaks=0

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Every entry under FOLDER (type, mode, size, link target) and every file's bytes.
snapshot() {
  (cd "$1" && find . -printf '%p %y %m %s %l\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum)
}

# Temporary names the installer left behind.
leftovers() {
  find "$1" -maxdepth 1 -name '.*' ! -name .
}

# The built program and module without their symbols, as they are installed.
mkdir -p "$scratch/stripped"
strip --strip-all -o "$scratch/stripped/calvetra" "$built/calvetra"
strip --strip-unneeded -o "$scratch/stripped/calvetra-camera.so" "$built/calvetra-camera.so"
cp "$built/Guida.pdf" "$scratch/stripped/"

same_as_built() {
  local home=$1 name
  for name in calvetra calvetra-camera.so Guida.pdf; do
    cmp -s "$scratch/stripped/$name" "$home/$name" || fail "$home/$name differs from the built one"
  done
  [ -x "$home/calvetra" ] || fail "$home/calvetra is not executable"
}

# Whether an ELF file still holds symbols or debugging information. The
# section list is read whole first: "grep -q" stops at the first match, and
# readelf writing on into the closed pipe would fail the pipeline.
has_symbols() {
  local sections
  sections=$(readelf -S -W "$1") || return 1
  grep -qE ' \.(symtab|debug_[a-z]+) ' <<<"$sections"
}

# The Exec key's one argument as a desktop reads it: the entry's escapes
# (\s \n \t \r \\), then the double quotes and the \" \` \$ \\ inside them,
# then %% for %.
exec_program() {
  local value=$1 unescaped="" i c
  for ((i = 0; i < ${#value}; i++)); do
    c=${value:i:1}
    if [ "$c" = '\' ]; then
      i=$((i + 1))
      case ${value:i:1} in
        s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; '\') c='\' ;;
        *) echo "bad escape in $value" >&2; return 1 ;;
      esac
    fi
    unescaped+=$c
  done
  case $unescaped in
    \"*\") unescaped=${unescaped:1:${#unescaped}-2} ;;
    *[[:space:]\"\'\\\>\<~\|\&\;\$\*\?\#\(\)\`]*) echo "unquoted reserved character in $value" >&2; return 1 ;;
  esac
  local program=""
  for ((i = 0; i < ${#unescaped}; i++)); do
    c=${unescaped:i:1}
    if [ "$c" = '\' ]; then
      i=$((i + 1))
      c=${unescaped:i:1}
    elif [ "$c" = '%' ]; then
      i=$((i + 1))
      [ "${unescaped:i:1}" = '%' ] || { echo "field code in $value" >&2; return 1; }
    fi
    program+=$c
  done
  printf '%s' "$program"
}

key() { # key NAME FILE: the value of the entry's key
  sed -n "s/^$1=//p" "$2"
}

# Device and inode, change time and bytes of each installed file.
installed_state() {
  stat -c '%n %d %i %Z %s' "$1"/calvetra "$1"/calvetra-camera.so "$1"/Guida.pdf "$1"/unins000.dll "$entry" "$icon"
}

echo "== make install builds the program folder's files only"
# Every command that building it from nothing would run.
built_by_install=$(ninja -C "$build" -t commands calvetra_program_folder)
grep -qE ' -o Calvetra/calvetra ' <<<"$built_by_install" || fail "make install does not build the program"
if grep -qE ' -o (tests|bench)/' <<<"$built_by_install"; then
  fail "make install builds tests or the benchmark: $(grep -oE ' -o (tests|bench)/[^ ]*' <<<"$built_by_install" | head -3)"
fi

# check_entry FOLDER: the menu entry and icon that installing into FOLDER wrote.
check_entry() {
  local home=$1 report program
  [ -f "$entry" ] || { fail "installing into $home wrote no menu entry"; return; }
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate refuses the entry for $home: $report"
  [ -z "$report" ] || fail "desktop-file-validate warns about the entry for $home: $report"
  program=$(exec_program "$(key Exec "$entry")") || fail "the entry's Exec cannot be read: $(key Exec "$entry")"
  [ "$program" = "$home/calvetra" ] || fail "the entry runs '$program', not $home/calvetra"
  [ "$(key TryExec "$entry" | sed 's/\\\\/\\/g')" = "$home/calvetra" ] || fail "the entry's TryExec is not $home/calvetra"
  [ "$(key Icon "$entry")" = calvetra ] || fail "the entry's icon is not calvetra"
  cmp -s "$src/src/resources/pictures/calvetra_icon.svg" "$icon" || fail "the icon is not the program's window icon"
}

echo "== make install: the program stripped, its menu entry and icon"
configured=$(stat -c %Y "$build/build.ninja" "$build/CMakeCache.txt")
home="$scratch/menu/Calvetra"
# The suite runs after the build: there is nothing left to build or configure.
output=$(make -s -C "$src" install BUILD_DIR="$build" CALVETRA_HOME="$home" 2>&1) || fail "make install failed: $output"
grep -q 'ninja: no work to do' <<<"$output" || fail "make install built again what the build had built: $output"
[ "$(stat -c %Y "$build/build.ninja" "$build/CMakeCache.txt")" = "$configured" ] || fail "make install configured the build again"
same_as_built "$home"
check_entry "$home"
has_symbols "$built/calvetra" || fail "the build's program has no debugging information left"
for name in calvetra calvetra-camera.so; do
  ! has_symbols "$home/$name" || fail "the installed $name is not stripped"
done

echo "== make install again changes nothing that is up to date"
before=$(installed_state "$home")
sleep 1
make -s -C "$src" install BUILD_DIR="$build" CALVETRA_HOME="$home" >/dev/null || fail "the second make install failed"
[ "$(installed_state "$home")" = "$before" ] || fail "a second make install wrote files again"

echo "== the menu entry names a folder whose name needs quoting or escapes"
home="$scratch/"'my coins/$HOME "q" `x` 100% \ back'"/Calvetra"
rm -f -- "$entry" "$icon"
bash "$install" "$build" "$home" >/dev/null || fail "installing into $home failed"
check_entry "$home"
# The program the entry names starts and keeps running (until stopped).
status=0
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch" timeout 5 "$(exec_program "$(key Exec "$entry")")" >/dev/null 2>&1 ||
  status=$?
[ $status -eq 124 ] || fail "the program of the menu entry ended at once (status $status)"

echo "== without a display the program says so"
for display in "" ":4711"; do
  status=0
  message=$(env -u QT_QPA_PLATFORM DISPLAY="$display" WAYLAND_DISPLAY=calvetra-none XDG_SESSION_TYPE=wayland \
    XDG_RUNTIME_DIR="$scratch" timeout 20 "$home/calvetra" 2>&1 >/dev/null) || status=$?
  [ $status -eq 1 ] || fail "without a display (DISPLAY='$display') the program ended with status $status"
  grep -q "Calvetra cannot start: it found no display" <<<"$message" ||
    fail "without a display (DISPLAY='$display') the program did not say why: $message"
done

# A collection as the program writes it, with a changed password.
write_collection() {
  local home=$1
  printf '[Accesso]\r\nValore=2B3C4D5E6F7A8B9C\r\n' >"$home/unins000.dll"
  head -c $((3224 * 3)) /dev/urandom >"$home/Archivio_Monete_Euro_02.pro"
  printf '<html><table></table></html>' >"$home/Archivio_Monete_Euro_02.xls"
  mkdir -p "$home/Foto_Monete" "$home/Documenti_Allegati"
  head -c 5000 /dev/urandom >"$home/Foto_Monete/Moneta_Euro_02_1.jpg"
  printf 'fattura' >"$home/Documenti_Allegati/fattura.pdf"
}

collection() {
  (cd "$1" && find unins000.dll ./*.pro ./*.xls Foto_Monete Documenti_Allegati -printf '%p %y %m %s\n' &&
    find unins000.dll ./*.pro ./*.xls Foto_Monete Documenti_Allegati -type f -exec sha256sum {} +)
}

echo "== install into a new folder, then again after a rebuild"
home="$scratch/user/Calvetra"
bash "$install" "$build" "$home" >/dev/null || fail "the first install failed"
same_as_built "$home"
cmp -s "$built/unins000.dll" "$home/unins000.dll" || fail "a new folder did not get the first-access password file"
write_collection "$home"
before=$(collection "$home")
# An older program and manual in place, as before a rebuild.
printf 'old program' >"$home/calvetra"
printf 'old manual' >"$home/Guida.pdf"
bash "$install" "$build" "$home" >/dev/null || fail "the second install failed"
same_as_built "$home"
[ "$(collection "$home")" = "$before" ] || fail "the second install changed the password or the collection"
[ -z "$(leftovers "$home")" ] || fail "temporary files left: $(leftovers "$home")"

echo "== a copy that fails leaves the installed program whole"
printf 'old program' >"$home/calvetra"
before=$(snapshot "$home")
# Past the file-size limit the copy of the program fails halfway.
if (ulimit -f 64 && bash "$install" "$build" "$home") >/dev/null 2>&1; then
  fail "an install past the file-size limit reported success"
fi
[ "$(snapshot "$home")" = "$before" ] || fail "a failed install changed the program folder"
[ -z "$(leftovers "$home")" ] || fail "a failed install left temporary files: $(leftovers "$home")"

echo "== folders of the build or the sources are refused"
# A source tree and a build of its own in the scratch folder, so that a
# refusal that fails writes nowhere else.
mkdir -p "$scratch/tree/scripts" "$scratch/tree/build"
cp "$install" "$scratch/tree/scripts/"
cp -r "$built" "$scratch/tree/build/"
mkdir -p "$scratch/elsewhere-build"
cp -r "$built" "$scratch/elsewhere-build/"
ln -s "$scratch/tree/build" "$scratch/link-to-build"
for case in "tree/build:tree/build" "tree/build:tree/build/Calvetra" "tree/build:tree/build/home" \
  "tree/build:tree" "tree/build:tree/home" "tree/build:link-to-build/home" \
  "elsewhere-build:elsewhere-build" "elsewhere-build:elsewhere-build/home"; do
  from="$scratch/${case%%:*}"
  target="$scratch/${case##*:}"
  existed=no
  [ -e "$target" ] && existed=yes
  if bash "$scratch/tree/scripts/install-program.sh" "$from" "$target" >/dev/null 2>&1; then
    fail "installed into ${case##*:} from ${case%%:*}"
  fi
  if [ $existed = no ] && [ -e "$target" ]; then
    fail "a refused install made ${case##*:}"
  fi
done
if bash "$install" "$scratch/no-build" "$scratch/other/Calvetra" >/dev/null 2>&1; then
  fail "installed from a folder with no build"
fi
[ ! -e "$scratch/other/Calvetra" ] || fail "an install with no build made its folder"

echo "== make clean removes the build folders only"
default="$HOME/Calvetra"
elsewhere="$scratch/elsewhere/Calvetra"
for folder in "$default" "$elsewhere"; do
  bash "$install" "$build" "$folder" >/dev/null
  write_collection "$folder"
done
before_default=$(snapshot "$default")
before_elsewhere=$(snapshot "$elsewhere")
for named in "" "$elsewhere"; do
  for dir in b a f; do
    mkdir -p "$scratch/$dir/Calvetra"
    printf 'built' >"$scratch/$dir/Calvetra/calvetra"
  done
  CALVETRA_HOME=$named make -s -C "$src" clean \
    BUILD_DIR="$scratch/b" ASAN_DIR="$scratch/a" FUZZ_DIR="$scratch/f" >/dev/null ||
    fail "make clean failed (CALVETRA_HOME='$named')"
  for dir in b a f; do
    [ ! -e "$scratch/$dir" ] || fail "make clean left the build folder $scratch/$dir"
  done
  [ "$(snapshot "$default")" = "$before_default" ] || fail "make clean changed $default"
  [ "$(snapshot "$elsewhere")" = "$before_elsewhere" ] || fail "make clean changed $elsewhere"
done

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
