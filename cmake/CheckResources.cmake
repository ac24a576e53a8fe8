# Fails when building the application's target does not lay out everything the
# application carries. In the Ninja build graph, these must all be among the
# inputs of the application's target (what building it alone builds):
#   - every target that the resources folder builds ("resources/all");
#   - every target registered with tt_add_resources (REGISTERED, as the graph
#     names them, <folder>/<name>, separated by commas);
#   - every file that the build writes below "bin/resources", whatever declares it.
#
#   cmake -DNINJA=<ninja> -DBUILD=<build folder> -DAPP=<target> [-DREGISTERED=<a,b,...>] -P CheckResources.cmake
# Prints one line per fault and fails when there is any.

cmake_minimum_required(VERSION 3.25)

foreach(var NINJA BUILD APP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckResources: ${var} is required")
  endif()
endforeach()

function(ninja_tool out)
  execute_process(COMMAND "${NINJA}" -C "${BUILD}" -t ${ARGN}
    OUTPUT_VARIABLE text ERROR_VARIABLE error RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "CheckResources: ninja -t ${ARGN} failed: ${error}")
  endif()
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The inputs (kind "input", after its rule) or the outputs (kind "outputs") of one
# node of the graph.
function(voisins out node kind)
  ninja_tool(query query "${node}")
  set(found)
  set(reading FALSE)
  foreach(line IN LISTS query)
    if(line MATCHES "^  (input|outputs):")
      set(reading FALSE)
      if(CMAKE_MATCH_1 STREQUAL kind)
        set(reading TRUE)
      endif()
    elseif(reading AND line MATCHES "^    (\\|\\| |\\| )?(.+)$")
      list(APPEND found "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# What building the application's target builds. The tool lists the sources and
# the phony targets reached (a path it must quote comes between quotes); the files
# the build makes are found through the targets that use them (below).
ninja_tool(lignes inputs "${APP}")
set(inputs "${APP}")
foreach(line IN LISTS lignes)
  if(line MATCHES "^'(.*)'$")
    set(line "${CMAKE_MATCH_1}")
  endif()
  list(APPEND inputs "${line}")
endforeach()

# The targets of the resources folder: the inputs of its "all", folders below it
# followed down.
string(REPLACE "," ";" expected "${REGISTERED}")
set(todo resources/all)
while(todo)
  list(POP_FRONT todo node)
  voisins(found "${node}" input)
  foreach(item IN LISTS found)
    if(item MATCHES "/all$")
      list(APPEND todo "${item}")
    else()
      list(APPEND expected "${item}")
    endif()
  endforeach()
endwhile()

# Every file laid out beside the executable: needed when what uses it is.
ninja_tool(outputs targets all)
foreach(line IN LISTS outputs)
  if(line MATCHES "^(bin/resources/[^:]+): ")
    list(APPEND fichiers "${CMAKE_MATCH_1}")
  endif()
endforeach()
function(atteint out file)
  set(todo "${file}")
  set(seen "${file}")
  while(todo)
    list(POP_FRONT todo node)
    voisins(users "${node}" outputs)
    foreach(user IN LISTS users)
      if(user IN_LIST inputs)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
      if(NOT user IN_LIST seen)
        list(APPEND seen "${user}")
        list(APPEND todo "${user}")
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

list(REMOVE_DUPLICATES expected)
set(faults)
foreach(item IN LISTS expected)
  if(NOT item IN_LIST inputs)
    list(APPEND faults "${item}")
  endif()
endforeach()
foreach(file IN LISTS fichiers)
  atteint(ok "${file}")
  if(NOT ok)
    list(APPEND faults "${file}")
  endif()
endforeach()

list(SORT faults)
foreach(item IN LISTS faults)
  message("${item}: not built with ${APP}")
endforeach()
list(LENGTH faults count)
if(count GREATER 0)
  message(FATAL_ERROR "${count} resource(s) that ${APP} does not lay out (tt_add_resources, tt_carry_resources)")
endif()
list(LENGTH expected targets)
list(LENGTH fichiers files)
message("${APP} lays out its ${targets} resource targets and ${files} resource files")
