#!/usr/bin/env bash
# Installs the built program into the user's program folder, where the
# collection lives, and puts it into the desktop's menu:
#   install-program.sh BUILD_DIR PROGRAM_FOLDER
# Copies the program and its camera module (stripped: the build keeps the
# copy with the debugging information) and the manual from BUILD_DIR/Calvetra,
# and the password file only where the folder has none. Cards, photos,
# attachments and exports are never touched. Each file is copied to a
# temporary name in the folder and renamed into place, so a running program
# keeps the file it has open and a failed copy leaves the previous one whole;
# a file already as it would be is left alone. Then the menu entry
# (calvetra.desktop, naming this folder's program) and its icon go into the
# user's data folder ($XDG_DATA_HOME, by default ~/.local/share).
set -euo pipefail

if [ $# -ne 2 ] || [ -z "$1" ] || [ -z "$2" ]; then
  echo "usage: install-program.sh BUILD_DIR PROGRAM_FOLDER" >&2
  exit 2
fi

source_dir=$(realpath -e "$(dirname "$0")/..")
build_dir=$(realpath -m "$1")
home=$(realpath -m "$2")
built="$build_dir/Calvetra"
icon="$source_dir/src/resources/pictures/calvetra_icon.svg"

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

for file in "$built/calvetra" "$built/calvetra-camera.so" "$built/Guida.pdf" "$built/unins000.dll" "$icon"; do
  if [ ! -f "$file" ] || [ -L "$file" ]; then
    echo "install-program.sh: $file is missing: build first (make build)." >&2
    exit 1
  fi
done

mkdir -p -- "$home"

temporary=""
trap 'if [ -n "$temporary" ]; then rm -f -- "$temporary"; fi' EXIT

# stage FOLDER NAME: a new temporary file in FOLDER, named after NAME.
stage() {
  temporary=$(mktemp -- "$1/.$2.XXXXXX")
}

# place TARGET MODE: the staged file becomes TARGET, on the disk, unless
# TARGET is already a regular file with the same bytes and mode.
place() {
  chmod "$2" -- "$temporary"
  if [ -f "$1" ] && [ ! -L "$1" ] && [ "$(stat -c %a -- "$1")" = "$(stat -c %a -- "$temporary")" ] &&
    cmp -s -- "$temporary" "$1"; then
    rm -f -- "$temporary"
  else
    sync -- "$temporary"
    # -T: a folder in the way is an error, never a place to move into.
    mv -f -T -- "$temporary" "$1"
  fi
  temporary=""
}

# The program and its module without their symbols and debugging
# information; only what the dynamic loader needs stays.
stage "$home" calvetra
strip --strip-all -o "$temporary" "$built/calvetra"
place "$home/calvetra" 0755
stage "$home" calvetra-camera.so
strip --strip-unneeded -o "$temporary" "$built/calvetra-camera.so"
place "$home/calvetra-camera.so" 0755
stage "$home" Guida.pdf
cp -- "$built/Guida.pdf" "$temporary"
place "$home/Guida.pdf" 0644

# The password file holds the user's password once it has been changed: it is
# written only under a name that is free (a dangling link takes the name too),
# and never replaced.
if [ ! -e "$home/unins000.dll" ] && [ ! -L "$home/unins000.dll" ]; then
  stage "$home" unins000.dll
  cp -- "$built/unins000.dll" "$temporary"
  chmod 0644 -- "$temporary"
  sync -- "$temporary"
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

# The menu entry and its icon. The data folder is $XDG_DATA_HOME where that
# is an absolute path, as the desktops read it.
data_home=${XDG_DATA_HOME:-}
case $data_home in
  /*) ;;
  *) data_home="${HOME:?HOME is not set}/.local/share" ;;
esac

# The program's path as a desktop entry's Exec key takes it: in double
# quotes, with \ " ` $ escaped inside them, then every \ doubled once more
# for the entry's own escapes, and % doubled (it starts a field code).
exec_argument() {
  local s=$1
  s=${s//\\/\\\\}
  s=${s//\"/\\\"}
  s=${s//\`/\\\`}
  s=${s//\$/\\\$}
  s=${s//\\/\\\\}
  s=${s//%/%%}
  printf '"%s"' "$s"
}

# An entry is UTF-8 text of one line a key: a folder whose name is not, or
# holds a control character, cannot be named in one.
if ! printf '%s' "$home" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 || [[ $home == *[[:cntrl:]]* ]]; then
  echo "install-program.sh: warning: no menu entry: the folder's name $home cannot be written in one;" >&2
  echo "start the program as $home/calvetra." >&2
else
  applications="$data_home/applications"
  icons="$data_home/icons/hicolor/scalable/apps"
  mkdir -p -- "$applications" "$icons"
  stage "$icons" calvetra.svg
  cp -- "$icon" "$temporary"
  place "$icons/calvetra.svg" 0644
  stage "$applications" calvetra.desktop
  cat >"$temporary" <<EOF
[Desktop Entry]
Type=Application
Name=Calvetra
GenericName=Catalogo numismatico
Comment=Catalogo fotografico delle monete euro della collezione
Exec=$(exec_argument "$home/calvetra")
TryExec=${home//\\/\\\\}/calvetra
Icon=calvetra
Terminal=false
Categories=Office;Database;
StartupWMClass=Calvetra
EOF
  place "$applications/calvetra.desktop" 0644
  sync -- "$icons" "$applications"
fi

echo "Calvetra installed in $home"
