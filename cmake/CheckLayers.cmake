# The one table of the libraries' order, and its check. Fails when a
# library's link list differs from its row, when a row uses a library not
# below it, when a source file includes a header of a library that its own
# library does not link, a header of ours named through <...> or ../, or a
# header of Qt's window, printing or media modules in a library without
# windows. Run as (the build's test_layers does):
#   cmake -DROOT=<source folder> -DQT_HEADERS=<Qt's header folder>
#         -DLINKS=<the build's layer-links.cmake> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

# layer(NAME FOLDER folder TARGETS targets... USES libraries...)
# The libraries, lowest first: each with its folder, the targets built from
# it, and the libraries those targets link, which are the libraries whose
# headers it may include besides its own. A row uses only rows before it, so
# the order has no cycle. A library's folder is the longest folder name that
# a path starts with; an include is read the same way
# ("desktop/forms/picturebox.h" is forms).
set(_layers "")
set(_places "")
macro(_row list name)
  cmake_parse_arguments(_row "" "FOLDER" "TARGETS;USES" ${ARGN})
  set(_folder_${name} "${_row_FOLDER}")
  set(_targets_${name} ${_row_TARGETS})
  set(_uses_${name} ${_row_USES})
  list(APPEND ${list} ${name})
endmacro()
macro(layer name)
  _row(_layers ${name} ${ARGN})
endmacro()
# place(NAME FOLDER path TARGETS targets... USES libraries...)
# Other places, read by the start of their path, which are no library: what
# they use they link the same way.
macro(place name)
  _row(_places ${name} ${ARGN})
endmacro()

layer(resources   FOLDER src/resources       TARGETS calvetra_resources)
layer(platform    FOLDER src/platform        TARGETS calvetra_platform)
layer(forms       FOLDER src/desktop/forms   TARGETS calvetra_forms     USES platform resources)
layer(report      FOLDER src/desktop/report  TARGETS calvetra_report    USES platform forms)
layer(camera      FOLDER src/desktop/camera  TARGETS calvetra_camera calvetra-camera USES platform)
layer(cards       FOLDER src/cards           TARGETS calvetra_cards     USES platform resources)
layer(passwords   FOLDER src/passwords       TARGETS calvetra_passwords USES platform)
layer(help        FOLDER src/help            TARGETS calvetra_help      USES platform forms resources)
layer(archive     FOLDER src/archive         TARGETS calvetra_archive   USES platform forms camera cards help resources)
layer(browse      FOLDER src/browse          TARGETS calvetra_browse    USES platform forms report cards archive resources)
layer(output      FOLDER src/output          TARGETS calvetra_output    USES platform forms report cards help archive resources)
layer(shell       FOLDER src/shell           TARGETS calvetra_shell
      USES platform forms cards passwords help archive browse output resources)
layer(testsupport FOLDER tests/testsupport
      TARGETS calvetra_testbase calvetra_testsupport calvetra_listreference USES platform forms camera cards)

# The program's entry point hands over to the shell; the installer prepares
# the program folder; the fault-injection suite drives every writer, from the
# card file to the password change; the fuzz targets read with the libraries
# without windows and hold the lists against the test support's plain
# reference (they are built in a folder of their own, so their links are not
# seen here).
place(main      FOLDER src/main.cpp    TARGETS calvetra           USES shell)
place(installer FOLDER tools/installer TARGETS calvetra-install   USES platform help passwords)
place(faults    FOLDER tests/faults    TARGETS test_faults
      USES platform forms cards passwords archive browse output shell testsupport)
place(fuzz      FOLDER fuzz/           USES platform cards resources passwords testsupport)

# The libraries without windows: no header of a Qt module of windows,
# printing or media may reach them (Qt's Gui, with QImage, may).
set(_windowless platform cards passwords)
set(_qt_window_modules "^Qt(Widgets|PrintSupport|Multimedia.*|.*Widgets)$")

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source folder>")
endif()
if(NOT QT_HEADERS OR NOT IS_DIRECTORY "${QT_HEADERS}/QtCore" OR NOT IS_DIRECTORY "${QT_HEADERS}/QtWidgets")
  message(FATAL_ERROR "CheckLayers: pass -DQT_HEADERS=<Qt's header folder, holding QtCore, QtWidgets...>")
endif()
if(NOT LINKS OR NOT EXISTS "${LINKS}")
  message(FATAL_ERROR "CheckLayers: pass -DLINKS=<the build's layer-links.cmake>")
endif()
# _library_targets, and _links_<target> for every target of the build.
include("${LINKS}")

# The library of a path (relative to the source folder, or an include path
# as written, which lacks the "src/" or "tests/" in front).
function(_layer_of path out)
  set(best "")
  set(best_length 0)
  foreach(layer IN LISTS _layers)
    set(folder "${_folder_${layer}}")
    string(REGEX REPLACE "^(src|tests)/" "" short "${folder}")
    foreach(candidate IN ITEMS "${folder}" "${short}")
      string(LENGTH "${candidate}" length)
      string(FIND "${path}/" "${candidate}/" at)
      if(at EQUAL 0 AND length GREATER best_length)
        set(best "${layer}")
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# A test folder tests/<x> may use what the library of src/<x> may use, that
# library itself and the test support.
function(_allowed_for file out_layer out_allowed)
  set(layer "")
  set(allowed "")
  foreach(place IN LISTS _places)
    string(FIND "${file}" "${_folder_${place}}" at)
    if(at EQUAL 0)
      set(layer "${_folder_${place}}")
      set(allowed ${_uses_${place}})
    endif()
  endforeach()
  if(NOT layer)
    set(path "${file}")
    set(is_test FALSE)
    if(path MATCHES "^tests/" AND NOT path MATCHES "^tests/testsupport/")
      string(REGEX REPLACE "^tests/" "src/" path "${path}")
      set(is_test TRUE)
    endif()
    _layer_of("${path}" layer)
    if(layer)
      set(allowed ${_uses_${layer}} ${layer})
      if(is_test)
        list(APPEND allowed testsupport)
        set(layer "tests of ${layer}")
      endif()
    endif()
  endif()
  set(${out_layer} "${layer}" PARENT_SCOPE)
  set(${out_allowed} "${allowed}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _sources RELATIVE "${ROOT}"
  "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/src/*.h.in"
  "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp"
  "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp"
  "${ROOT}/fuzz/*.h" "${ROOT}/fuzz/*.cpp")

# The modules of the Qt installation, each a folder of its headers.
file(GLOB _qt_modules RELATIVE "${QT_HEADERS}" LIST_DIRECTORIES true "${QT_HEADERS}/Qt*")
list(FILTER _qt_modules INCLUDE REGEX "^Qt[A-Za-z0-9]+$")

# The Qt modules of a header as written: "QtWidgets/QWidget" and "QtWidgets"
# name theirs; a class header ("QWidget", "qwidget.h") belongs to every module
# whose folder holds it (a few old names stand in two modules).
function(_qt_modules_of header out)
  set(modules "")
  string(REGEX REPLACE "/.*" "" first "${header}")
  if(first IN_LIST _qt_modules)
    set(modules "${first}")
  elseif(NOT header MATCHES "/")
    foreach(module IN LISTS _qt_modules)
      if(EXISTS "${QT_HEADERS}/${module}/${header}" AND NOT IS_DIRECTORY "${QT_HEADERS}/${module}/${header}")
        list(APPEND modules "${module}")
      endif()
    endforeach()
  endif()
  set(${out} "${modules}" PARENT_SCOPE)
endfunction()

# What a file without windows is called in a message, or nothing for a file
# that may have windows.
function(_windowless_name file out)
  set(name "")
  foreach(layer IN LISTS _windowless)
    _layer_of("${file}" of)
    if(of STREQUAL layer)
      set(name "${layer}")
    endif()
  endforeach()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

set(_faults 0)
macro(_fault text)
  message(SEND_ERROR "${text}")
  math(EXPR _faults "${_faults} + 1")
endmacro()

# The table against itself and against the build: each row uses only the
# libraries before it, and its targets link exactly the libraries it names.
set(_seen "")
foreach(row IN LISTS _layers _places)
  foreach(used IN LISTS _uses_${row})
    if(NOT used IN_LIST _seen)
      _fault("the table: ${row} uses ${used}, which is no library before it")
    endif()
  endforeach()
  if(row IN_LIST _layers)
    list(APPEND _seen ${row})
  endif()
  foreach(target IN LISTS _targets_${row})
    set(_row_of_${target} ${row})
  endforeach()
endforeach()
foreach(target IN LISTS _library_targets)
  if(NOT DEFINED _row_of_${target})
    _fault("the library ${target} has no row in the table of cmake/CheckLayers.cmake")
  endif()
endforeach()
foreach(row IN LISTS _layers _places)
  set(linked "")
  set(built FALSE)
  foreach(target IN LISTS _targets_${row})
    if(NOT DEFINED _links_${target})
      continue() # not built here
    endif()
    set(built TRUE)
    foreach(library IN LISTS _links_${target})
      if(DEFINED _row_of_${library})
        if(NOT _row_of_${library} STREQUAL row)
          list(APPEND linked ${_row_of_${library}})
        endif()
      elseif(library MATCHES "^calvetra")
        _fault("${target} links ${library}, which has no row in the table")
      endif()
    endforeach()
  endforeach()
  if(NOT built)
    continue()
  endif()
  list(REMOVE_DUPLICATES linked)
  set(missing ${_uses_${row}})
  set(extra ${linked})
  if(linked)
    list(REMOVE_ITEM missing ${linked})
  endif()
  if(_uses_${row})
    list(REMOVE_ITEM extra ${_uses_${row}})
  endif()
  string(REPLACE ";" " " targets "${_targets_${row}}")
  if(missing)
    string(REPLACE ";" ", " named "${missing}")
    _fault("${row} (${targets}): its row uses ${named}, which it does not link")
  endif()
  if(extra)
    string(REPLACE ";" ", " named "${extra}")
    _fault("${row} (${targets}): links ${named}, which its row does not name")
  endif()
endforeach()

foreach(file IN LISTS _sources)
  _allowed_for("${file}" layer allowed)
  if(NOT layer)
    continue()
  endif()
  _windowless_name("${file}" windowless)
  file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^\">]+)[\">].*" "\\1" opening "${line}")
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^\">]+)[\">].*" "\\2" header "${line}")
    if(opening STREQUAL "<")
      set(written "<${header}>")
    else()
      set(written "\"${header}\"")
    endif()

    get_filename_component(folder "${file}" DIRECTORY)
    set(path "${header}")
    if(header MATCHES "(^|/)\\.\\.(/|$)")
      _fault("${file}: includes ${written}: a header of ours is named from the source folder, never through ../")
      # Read from where it leads, for the order below.
      get_filename_component(path "${ROOT}/${folder}/${header}" ABSOLUTE)
      file(RELATIVE_PATH path "${ROOT}" "${path}")
    elseif(opening STREQUAL "\"" AND EXISTS "${ROOT}/${folder}/${header}")
      continue() # a file beside it
    endif()

    if(windowless)
      _qt_modules_of("${header}" modules)
      set(others "${modules}")
      list(FILTER others EXCLUDE REGEX "${_qt_window_modules}")
      if(modules AND NOT others)
        string(REPLACE ";" ", " named "${modules}")
        _fault("${file}: includes ${written}: ${windowless} has no windows and must not use ${named}")
        continue()
      endif()
    endif()

    _layer_of("${path}" target)
    if(NOT target)
      continue() # not one of ours: Qt, the standard library, a build setting
    endif()
    if(opening STREQUAL "<")
      _fault("${file}: includes ${written}: a header of ours is included with quotes, as \"${header}\"")
    endif()
    list(FIND allowed "${target}" found)
    if(found EQUAL -1)
      string(REPLACE ";" ", " may "${allowed}")
      if(NOT may)
        set(may "nothing of ours")
      endif()
      _fault("${file}: includes ${written}: ${layer} must not use ${target} (${layer} may use: ${may})")
    endif()
  endforeach()
endforeach()

list(LENGTH _sources _count)
if(_faults GREATER 0)
  message(FATAL_ERROR "${_faults} fault(s) in the order of the libraries: see above")
endif()
message(STATUS "Every library links as its row says; includes of ${_count} files follow the order of the libraries")
