# Fails when a source file includes a header of a library that its own
# library must not use. Run as: cmake -DROOT=<source folder> -P CheckLayers.cmake
#
# The libraries, lowest first, each with the libraries it may use besides
# itself. A library's folder is the longest folder name that a path starts
# with; an include is read the same way ("platform/forms/picture.h" is forms).
set(_layers resources platform forms report camera cards help archive browse output shell testsupport)

set(_folder_resources src/resources)
set(_folder_platform src/platform)
set(_folder_forms src/platform/forms)
set(_folder_report src/platform/report)
set(_folder_camera src/platform/camera)
set(_folder_cards src/cards)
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
set(_uses_help platform forms resources)
set(_uses_archive platform forms camera cards help resources)
set(_uses_browse platform forms report camera cards help archive resources)
set(_uses_output platform forms report camera cards help archive resources)
set(_uses_shell platform forms report camera cards help archive browse output resources)
set(_uses_testsupport platform forms camera cards)

# Other places and the libraries they may use: the program's entry point
# hands over to the shell; the installer prepares the program folder; the
# fuzz targets read with the libraries without windows (of the shell only
# its password store, the one part of it they link) and hold the lists
# against the test support's plain reference.
set(_extra_main src/main.cpp shell)
set(_extra_installer tools/installer platform help shell)
set(_extra_fuzz fuzz/ platform cards resources shell testsupport)
# The fault-injection suite drives every writer, from the card file to the
# password change, so it may use every library and the test support.
set(_extra_faults tests/faults platform forms report camera cards help archive browse output shell resources testsupport)

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source folder>")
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

set(_faults 0)
foreach(file IN LISTS _sources)
  _allowed_for("${file}" layer allowed)
  if(NOT layer)
    continue()
  endif()
  file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue() # a file beside it, or a generated one
    endif()
    _layer_of("${header}" target)
    if(NOT target)
      continue() # not one of ours (a build setting)
    endif()
    list(FIND allowed "${target}" found)
    if(found EQUAL -1)
      string(REPLACE ";" ", " may "${allowed}")
      if(NOT may)
        set(may "nothing of ours")
      endif()
      message(SEND_ERROR "${file}: includes \"${header}\": ${layer} must not use ${target} (${layer} may use: ${may})")
      math(EXPR _faults "${_faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH _sources _count)
if(_faults GREATER 0)
  message(FATAL_ERROR "${_faults} include(s) break the order of the libraries")
endif()
message(STATUS "Includes of ${_count} files follow the order of the libraries")
