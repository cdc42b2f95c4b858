# Fails when a source file includes a header of a library that its own
# library must not use, a header of ours named through <...> or ../, or a
# header of Qt's window, printing or media modules in a library without
# windows. Run as:
#   cmake -DROOT=<source folder> -DQT_HEADERS=<Qt's header folder> -P CheckLayers.cmake
#
# The libraries, lowest first, each with the libraries it may use besides
# itself. A library's folder is the longest folder name that a path starts
# with; an include is read the same way ("platform/forms/picture.h" is forms).
cmake_minimum_required(VERSION 3.25)

set(_layers resources platform forms report camera cards passwords help archive browse output shell testsupport)

set(_folder_resources src/resources)
set(_folder_platform src/platform)
set(_folder_forms src/platform/forms)
set(_folder_report src/platform/report)
set(_folder_camera src/platform/camera)
set(_folder_cards src/cards)
set(_folder_passwords src/passwords)
set(_folder_help src/help)
set(_folder_archive src/archive)
set(_folder_browse src/browse)
set(_folder_output src/output)
set(_folder_shell src/shell)
set(_folder_testsupport tests/testsupport)

set(_uses_resources "")
set(_uses_platform "")
set(_uses_forms platform resources)
set(_uses_report platform forms resources)
set(_uses_camera platform)
set(_uses_cards platform resources)
set(_uses_passwords platform)
set(_uses_help platform forms resources)
set(_uses_archive platform forms camera cards help resources)
set(_uses_browse platform forms report camera cards help archive resources)
set(_uses_output platform forms report camera cards help archive resources)
set(_uses_shell platform forms report camera cards passwords help archive browse output resources)
set(_uses_testsupport platform forms camera cards)

# Other places and the libraries they may use: the program's entry point
# hands over to the shell; the installer prepares the program folder; the
# fuzz targets read with the libraries without windows and hold the lists
# against the test support's plain reference.
set(_extra_main src/main.cpp shell)
set(_extra_installer tools/installer platform help passwords)
set(_extra_fuzz fuzz/ platform cards resources passwords testsupport)
# The fault-injection suite drives every writer, from the card file to the
# password change, so it may use every library and the test support.
set(_extra_faults tests/faults platform forms report camera cards passwords help archive browse output shell resources testsupport)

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
  foreach(extra IN ITEMS main installer fuzz faults)
    list(GET _extra_${extra} 0 place)
    string(FIND "${file}" "${place}" at)
    if(at EQUAL 0)
      set(layer "${place}")
      set(allowed "${_extra_${extra}}")
      list(REMOVE_AT allowed 0)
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
  message(FATAL_ERROR "${_faults} fault(s) in the includes: see above")
endif()
message(STATUS "Includes of ${_count} files follow the order of the libraries")
