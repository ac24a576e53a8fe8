# Helpers that declare the project's libraries, their translations and their tests.

# tt_add_library(<name> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# One static library per source folder; its headers are included as "<folder>/<file>.h".
function(tt_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# tt_add_translations(<target> <basename> [<basename> ...])
# Compiles <folder>/translations/<basename>_en.ts and _es.ts into :/i18n/<basename>_<lang>.qm.
# French is the source language: it needs no file. A library may keep several
# basenames (one per area) so that separate changes do not touch the same file;
# call this once per target, with every basename.
function(tt_add_translations target)
  set(ts_files)
  foreach(base IN LISTS ARGN)
    list(APPEND ts_files
      ${CMAKE_CURRENT_SOURCE_DIR}/translations/${base}_en.ts
      ${CMAKE_CURRENT_SOURCE_DIR}/translations/${base}_es.ts)
  endforeach()
  set_source_files_properties(${ts_files} PROPERTIES OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  qt_add_lrelease(${target} TS_FILES ${ts_files} QM_FILES_OUTPUT_VARIABLE qm_files OPTIONS -silent)
  qt_add_resources(${target} "${target}_i18n" PREFIX "/i18n" BASE ${CMAKE_CURRENT_BINARY_DIR}/i18n FILES ${qm_files})
endfunction()

# tt_add_gtest(<name> SOURCES ... DEPS ...)
# A test binary linked with the shared test main; each test case is its own CTest test.
function(tt_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tt_testsupport ${ARG_DEPS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # One variable only: discovery before the test (CMake 3.25) splits a list value
    # into separate properties. The test main makes the platform offscreen itself.
    PROPERTIES ENVIRONMENT "TT_SHARED_DIR=${PROJECT_SOURCE_DIR}/../shared"
               TIMEOUT 120)
endfunction()
