# Runs the layering check on a small tree of tests/fixtures/layering/ and
# compares the faults it reports, line by line, with the tree's expected.txt
# (empty: the tree is sound and the check must pass).
#
#   cmake -DCHECK=<check_layers.cmake> -DTREE=<fixture tree> -P expect_faults.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${TREE} -P ${CHECK}
  RESULT_VARIABLE status ERROR_VARIABLE output OUTPUT_QUIET)
file(READ ${TREE}/expected.txt expected)
# The fault lines come before CMake's own report of the failure.
string(FIND "${output}" "CMake Error" end)
if(end GREATER_EQUAL 0)
  string(SUBSTRING "${output}" 0 ${end} output)
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "faults reported for ${TREE}:\n${output}expected:\n${expected}")
endif()
if(expected STREQUAL "" AND NOT status EQUAL 0)
  message(FATAL_ERROR "the check failed on ${TREE} without naming a fault")
endif()
if(NOT expected STREQUAL "" AND status EQUAL 0)
  message(FATAL_ERROR "the check named the faults of ${TREE} but passed")
endif()
