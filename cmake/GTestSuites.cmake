# Lists a GoogleTest program's suites and writes one CTest test per suite,
# run after each link of the program (see worm_add_gtest in tests/):
#   cmake -DEXE=<program> -DOUT=<tests file> -DSETTINGS=<settings file> -P GTestSuites.cmake
# SETTINGS sets prefix (a name prefix), long (a GoogleTest filter naming the
# long cases, or nothing), props and long_props (the tests' properties as
# set_tests_properties arguments) and workdir.
# A suite runs as one process: under the sanitizers a process's start and
# leak check cost more than most cases, so a test per case spent more time
# starting programs than testing. A long case is a test of its own.
cmake_minimum_required(VERSION 3.25)
include("${SETTINGS}")

# list_cases(<filter> <out>): "Suite.Case" for every case the filter selects.
function(list_cases filter out)
  execute_process(COMMAND "${EXE}" --gtest_list_tests "--gtest_filter=${filter}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(cases)
  foreach(line IN LISTS lines)
    # Parameterised cases carry a comment with their parameter; drop it.
    string(REGEX REPLACE " *#.*" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  (.+)$")
      list(APPEND cases "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${cases}" PARENT_SCOPE)
endfunction()

set(text "")
if(long)
  list_cases("-${long}" cases)
else()
  list_cases("*" cases)
endif()
set(suites)
foreach(case IN LISTS cases)
  string(REGEX REPLACE "\\.[^.]*$" "" suite "${case}")
  list(APPEND suites "${suite}")
endforeach()
list(REMOVE_DUPLICATES suites)
foreach(suite IN LISTS suites)
  set(filter "${suite}.*")
  if(long)
    string(APPEND filter "-${long}")
  endif()
  string(APPEND text "add_test([=[${prefix}${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${prefix}${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${workdir}]=] ${props})\n")
endforeach()
if(long)
  list_cases("${long}" long_cases)
  foreach(case IN LISTS long_cases)
    string(APPEND text "add_test([=[${prefix}${case}]=] [=[${EXE}]=] [=[--gtest_filter=${case}]=])\n"
      "set_tests_properties([=[${prefix}${case}]=] PROPERTIES WORKING_DIRECTORY [=[${workdir}]=] ${long_props})\n")
  endforeach()
endif()
file(WRITE "${OUT}" "${text}")
