# The layering check: reads the dependency table of a tree's CMakeLists.txt
# (VORN_SUBSYSTEMS and one VORN_DEPS_<folder> line per folder), fails when the
# table holds a cycle, and fails for every file of src/<folder>/ or
# tests/<folder>/ that includes a header of a folder <folder> does not build
# on, directly or through the folders it builds on, or that opens a
# `namespace X {` block of such a folder X (a forward declaration of another
# folder's type is a dependency as much as an include is). It also fails for
# an edge of the table that no include of the folder needs: one whose folder
# no file includes, nor any folder reached only through it. The test support
# folder builds on what vorn_testsupport links.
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

# The line of `body` at which `text` first stands.
function(line_of body text out)
  string(FIND "${body}" "${text}" at)
  string(SUBSTRING "${body}" 0 ${at} before)
  string(REGEX MATCHALL "\n" ends "${before}")
  list(LENGTH ends line)
  math(EXPR line "${line} + 1")
  set(${out} ${line} PARENT_SCOPE)
endfunction()

# Reports every include in `dir` of a folder of ours outside `allowed`, and
# every namespace block of such a folder, as FILE:LINE: and what stands
# there. The folders included are added to the list `used_<owner>`.
function(check_folder dir owner allowed)
  file(GLOB files ${dir}/*.h ${dir}/*.cpp)
  set(used ${used_${owner}})
  foreach(path IN LISTS files)
    file(READ ${path} body)
    file(RELATIVE_PATH shown ${ROOT} ${path})
    string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[a-z_]+/[^\"\n]*\"" includes "${body}")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([a-z_]+)/.*$" "\\1" folder "${include}")
      list(APPEND used ${folder})
      if(NOT folder IN_LIST subsystems OR folder STREQUAL owner OR folder IN_LIST allowed)
        continue()
      endif()
      line_of("${body}" "${include}" line)
      fault("${shown}:${line}: ${include}: ${owner} does not build on ${folder}")
    endforeach()
    string(REGEX MATCHALL "namespace[ \t]+[a-z_]+[a-z_:]*[ \t\n]*{" blocks "${body}")
    foreach(block IN LISTS blocks)
      string(REGEX REPLACE "^namespace[ \t]+([a-z_]+).*$" "\\1" folder "${block}")
      if(NOT folder IN_LIST subsystems OR folder STREQUAL owner OR folder IN_LIST allowed)
        continue()
      endif()
      line_of("${body}" "${block}" line)
      fault("${shown}:${line}: namespace ${folder}: ${owner} does not build on ${folder}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES used)
  set(used_${owner} "${used}" PARENT_SCOPE)
endfunction()

foreach(sub IN LISTS subsystems)
  check_folder(${ROOT}/src/${sub} ${sub} "${below_${sub}}")
  check_folder(${ROOT}/tests/${sub} ${sub} "${below_${sub}}")
endforeach()

# An edge sub -> dep is needed when a file of sub includes dep, or a folder
# below dep that none of sub's other edges reaches.
foreach(sub IN LISTS subsystems)
  foreach(dep IN LISTS deps_${sub})
    if(NOT dep IN_LIST subsystems)
      continue()  # reported with the table
    endif()
    set(others "")
    foreach(other IN LISTS deps_${sub})
      if(NOT other STREQUAL dep)
        list(APPEND others ${other} ${below_${other}})
      endif()
    endforeach()
    set(needed FALSE)
    foreach(folder IN LISTS used_${sub})
      if(folder STREQUAL dep OR (folder IN_LIST below_${dep} AND NOT folder IN_LIST others))
        set(needed TRUE)
      endif()
    endforeach()
    if(NOT needed)
      fault("${table}: VORN_DEPS_${sub} names vorn_${dep}, which no include of ${sub} needs")
    endif()
  endforeach()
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
