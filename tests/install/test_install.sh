#!/usr/bin/env bash
# The user's program folder outside the build:
#   test_install.sh SOURCE_DIR BUILD_DIR
# installing again after a rebuild keeps the password and the collection,
# a failed copy leaves the installed program whole, no folder of the build or
# the sources is accepted, and "make clean" leaves a program folder byte for byte.
set -euo pipefail

src=$(realpath -e "$1")
build=$(realpath -e "$2")
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
# Whatever goes wrong, nothing reaches the real home folder.
export HOME="$scratch/home"
mkdir -p "$HOME"
unset CALVETRA_HOME MAKEFLAGS MFLAGS MAKELEVEL
install="$src/scripts/install-program.sh"
built="$build/Calvetra"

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

same_as_built() {
  local home=$1 name
  for name in calvetra calvetra-camera.so Guida.pdf; do
    cmp -s "$built/$name" "$home/$name" || fail "$home/$name differs from the built one"
  done
  [ -x "$home/calvetra" ] || fail "$home/calvetra is not executable"
}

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
