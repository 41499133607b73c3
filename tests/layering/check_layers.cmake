# The layering check: reads the dependency table of a tree's CMakeLists.txt
# (VORN_SUBSYSTEMS and one VORN_DEPS_<folder> line per folder), fails when the
# table holds a cycle, and fails for every file of src/<folder>/ or
# tests/<folder>/ that includes a header of a folder <folder> does not build
# on, directly or through the folders it builds on. The test support folder
# builds on what vorn_testsupport links.
#
#   cmake -DROOT=<tree> -P check_layers.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "check_layers: ROOT (the tree to check) is not set")
endif()
set(table CMakeLists.txt)
file(READ ${ROOT}/${table} text)

# Each fault is one line, FILE:LINE: or FILE: and what is wrong.
function(fault line)
  message(NOTICE "${line}")
  set_property(GLOBAL APPEND PROPERTY layers_faults "${line}")
endfunction()

if(NOT text MATCHES "(^|\n)set\\(VORN_SUBSYSTEMS([^)]*)\\)")
  message(FATAL_ERROR "${table}: no set(VORN_SUBSYSTEMS ...) line")
endif()
separate_arguments(subsystems UNIX_COMMAND "${CMAKE_MATCH_2}")

# The folders a list of link items names (vorn_<folder>); other items, such
# as the libraries of the system, are not folders of ours.
function(folders_of items out)
  set(found "")
  foreach(item IN LISTS items)
    if(item MATCHES "^vorn_(.+)$")
      if(NOT CMAKE_MATCH_1 IN_LIST subsystems)
        fault("${table}: ${item} is not a folder of VORN_SUBSYSTEMS")
      endif()
      list(APPEND found ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

foreach(sub IN LISTS subsystems)
  set(deps_${sub} "")
  if(text MATCHES "(^|\n)set\\(VORN_DEPS_${sub}[ \t]([^)]*)\\)")
    separate_arguments(items UNIX_COMMAND "${CMAKE_MATCH_2}")
    folders_of("${items}" deps_${sub})
  endif()
endforeach()

# Everything a folder builds on, directly or not. A folder found below
# itself is part of a cycle.
foreach(sub IN LISTS subsystems)
  set(below "")
  set(queue ${deps_${sub}})
  while(queue)
    list(POP_FRONT queue dep)
    if(NOT dep IN_LIST below)
      list(APPEND below ${dep})
      list(APPEND queue ${deps_${dep}})
    endif()
  endwhile()
  set(below_${sub} ${below})
  if(sub IN_LIST below)
    fault("${table}: the dependency table holds a cycle: ${sub} builds on itself")
  endif()
endforeach()

# Reports every include in `dir` of a folder of ours outside `allowed`, as
# FILE:LINE: and the include.
function(check_folder dir owner allowed)
  file(GLOB files ${dir}/*.h ${dir}/*.cpp)
  foreach(path IN LISTS files)
    file(READ ${path} body)
    string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[a-z_]+/[^\"\n]*\"" includes "${body}")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([a-z_]+)/.*$" "\\1" folder "${include}")
      if(NOT folder IN_LIST subsystems OR folder STREQUAL owner OR folder IN_LIST allowed)
        continue()
      endif()
      string(FIND "${body}" "${include}" at)
      string(SUBSTRING "${body}" 0 ${at} before)
      string(REGEX MATCHALL "\n" ends "${before}")
      list(LENGTH ends line)
      math(EXPR line "${line} + 1")
      file(RELATIVE_PATH shown ${ROOT} ${path})
      fault("${shown}:${line}: ${include}: ${owner} does not build on ${folder}")
    endforeach()
  endforeach()
endfunction()

foreach(sub IN LISTS subsystems)
  check_folder(${ROOT}/src/${sub} ${sub} "${below_${sub}}")
  check_folder(${ROOT}/tests/${sub} ${sub} "${below_${sub}}")
endforeach()

# The test support library, shared by every test program, sits just above
# the folders it links.
set(support "")
if(text MATCHES "target_link_libraries\\(vorn_testsupport PUBLIC([^)]*)\\)")
  separate_arguments(items UNIX_COMMAND "${CMAKE_MATCH_1}")
  folders_of("${items}" linked)
  foreach(dep IN LISTS linked)
    list(APPEND support ${dep} ${below_${dep}})
  endforeach()
endif()
check_folder(${ROOT}/tests/support support "${support}")

get_property(faults GLOBAL PROPERTY layers_faults)
list(LENGTH faults count)
if(count GREATER 0)
  message(FATAL_ERROR "check_layers: ${count} faults in the layers of ${ROOT}")
endif()
