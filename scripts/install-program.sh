#!/usr/bin/env bash
# Installs the built program into the user's program folder, where the
# collection lives:
#   install-program.sh BUILD_DIR PROGRAM_FOLDER
# Copies the program, its camera module and the manual from BUILD_DIR/Calvetra,
# and the password file only where the folder has none. Cards, photos,
# attachments and exports are never touched. Each file is copied to a
# temporary name in the folder and renamed into place, so a running program
# keeps the file it has open and a failed copy leaves the previous one whole.
set -euo pipefail

if [ $# -ne 2 ] || [ -z "$1" ] || [ -z "$2" ]; then
  echo "usage: install-program.sh BUILD_DIR PROGRAM_FOLDER" >&2
  exit 2
fi

source_dir=$(realpath -e "$(dirname "$0")/..")
build_dir=$(realpath -m "$1")
home=$(realpath -m "$2")
built="$build_dir/Calvetra"

inside() { # inside FOLDER TREE: FOLDER is TREE or below it
  case "$1/" in "$2"/*) return 0 ;; esac
  return 1
}
for tree in "$build_dir" "$source_dir"; do
  if inside "$home" "$tree"; then
    echo "install-program.sh: refusing to install into $home: it is inside $tree," >&2
    echo "which a rebuild or 'make clean' may remove. Choose a folder outside it (CALVETRA_HOME)." >&2
    exit 1
  fi
done

for name in calvetra calvetra-camera.so Guida.pdf unins000.dll; do
  if [ ! -f "$built/$name" ] || [ -L "$built/$name" ]; then
    echo "install-program.sh: $built/$name is missing: build first (make build)." >&2
    exit 1
  fi
done

mkdir -p -- "$home"

temporary=""
trap 'if [ -n "$temporary" ]; then rm -f -- "$temporary"; fi' EXIT

# stage NAME MODE: the built NAME copied, on the disk, under a temporary name.
stage() {
  temporary=$(mktemp -- "$home/.$1.XXXXXX")
  cp -- "$built/$1" "$temporary"
  chmod "$2" -- "$temporary"
  sync -- "$temporary"
}

for entry in calvetra:0755 calvetra-camera.so:0755 Guida.pdf:0644; do
  name=${entry%%:*}
  stage "$name" "${entry##*:}"
  # -T: a folder in the way is an error, never a place to move into.
  mv -f -T -- "$temporary" "$home/$name"
  temporary=""
done

# The password file holds the user's password once it has been changed: it is
# written only under a name that is free (a dangling link takes the name too),
# and never replaced.
if [ ! -e "$home/unins000.dll" ] && [ ! -L "$home/unins000.dll" ]; then
  stage unins000.dll 0644
  mv -n -T -- "$temporary" "$home/unins000.dll" || [ -e "$home/unins000.dll" ]
  rm -f -- "$temporary"
  temporary=""
fi
sync -- "$home"

# A collection kept by an earlier version beside the build's program would go
# with the build folder.
shopt -s nullglob
left=("$built"/*.pro "$built"/*.xls "$built"/Foto_Monete* "$built"/Documenti_Allegati*)
if [ ${#left[@]} -gt 0 ]; then
  echo "install-program.sh: warning: $built still holds cards, photos or attachments;" >&2
  echo "copy them (and unins000.dll) into $home before 'make clean' removes them." >&2
fi

echo "Calvetra installed in $home"
