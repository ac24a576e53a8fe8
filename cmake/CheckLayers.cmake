# Fails when a source file includes a layer it must not (see the README's
# developer notes):
#   - nothing in src/ but src/app includes "app/...": the executable is on top and
#     nothing depends on it;
#   - src/widgets includes only itself and the platform ("widgets/...",
#     "platform/..."): the shared look knows no state and no logic library;
#   - the tests of the state include no "app/...", the tests of the widgets no
#     "state/..." and no "app/...", so that each builds without the layers above.
# Tests and programs that start the whole application (tests/app, the pictures of
# the main window, the start-up benchmark) may include "app/...".
#
#   cmake -DROOT=<source folder> -P CheckLayers.cmake
# Prints one line per fault and fails when there is any.

if(NOT DEFINED ROOT OR NOT IS_DIRECTORY "${ROOT}/src")
  message(FATAL_ERROR "CheckLayers: ROOT must name the source folder (holding src/)")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}"
  "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/src/*.mm"
  "${ROOT}/tests/state/*.h" "${ROOT}/tests/state/*.cpp"
  "${ROOT}/tests/widgets/*.h" "${ROOT}/tests/widgets/*.cpp")
list(SORT files)

set(faults 0)
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(why "")
    if(file MATCHES "^src/" AND NOT file MATCHES "^src/app/" AND header MATCHES "^app/")
      set(why "nothing outside src/app includes the executable")
    elseif(file MATCHES "^src/widgets/" AND header MATCHES "/" AND NOT header MATCHES "^(widgets|platform)/")
      set(why "src/widgets includes only itself and the platform")
    elseif(file MATCHES "^tests/state/" AND header MATCHES "^app/")
      set(why "the state's tests build without the executable")
    elseif(file MATCHES "^tests/widgets/" AND header MATCHES "^(state|app)/")
      set(why "the widgets' tests build without the state and the executable")
    endif()
    if(why)
      message("${file}: includes \"${header}\": ${why}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) cross the layers")
endif()
list(LENGTH files count)
message("${count} files checked, the layers hold")
