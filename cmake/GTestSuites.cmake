# One CTest test per suite of a GoogleTest program, listed when CTest reads
# the tests, not when the program is built: a cross build without an emulator
# builds its tests and never runs a program of the target's (GoogleTest's
# DISCOVERY_MODE PRE_TEST does the same). The file that worm_add_gtest (in
# tests/) generates for each program sets these and includes this script:
#   EXE        the program ($<TARGET_FILE>)
#   OUT        where the list of tests is kept while the program is unchanged
#   NOT_BUILT  the name and command of the test that stands in for the
#              program until it is built (a command that is not there)
#   prefix     the program's name prefix ("rules." say)
#   long_suite the pattern of the suite names that mark long runs
#   props, long_props  the tests' properties, as set_tests_properties arguments
#   workdir    the tests' working directory
#   emulator   a cross build's CMAKE_CROSSCOMPILING_EMULATOR (Wine,
#              qemu-aarch64), which runs the program for its list and its tests
# The list is made again when the program is another (by time and size), or
# it, that file or this script is newer than the list. A listing that fails stops CTest with its output (no test runs).
# A suite runs as one process: under the sanitizers a process's start and
# leak check cost more than most cases, so a test per case spent more time
# starting programs than testing.
# A suite named Long<Name> (LongStorm, LongQtStorm) holds long runs: each of
# its cases is a test of its own, labelled long, left out of the test
# command. The name is the mark, so a renamed case stays long; and a case
# that reads a long run's size (WORM_LONG_*) outside such a suite fails
# (tests/storm/StormKit.cpp).

# A function, so that what it works with stays out of the tests' file.
function(worm_gtest_suites)
  if(NOT EXISTS "${EXE}")
    add_test(${NOT_BUILT})
    return()
  endif()
  # The list's first line names the program it came from by time and size:
  # a program put back from elsewhere may be older than the list.
  file(TIMESTAMP "${EXE}" built "%s" UTC)
  file(SIZE "${EXE}" size)
  set(from "# ${built} ${size}")
  set(listed "")
  if(EXISTS "${OUT}")
    file(STRINGS "${OUT}" listed LIMIT_COUNT 1)
  endif()
  if(NOT listed STREQUAL from OR NOT "${OUT}" IS_NEWER_THAN "${EXE}" OR
     NOT "${OUT}" IS_NEWER_THAN "${generated}" OR
     NOT "${OUT}" IS_NEWER_THAN "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
    worm_gtest_list()
  endif()
  include("${OUT}")
endfunction()

function(worm_gtest_list)
  if(NOT long_suite)
    message(FATAL_ERROR "${generated} names no pattern of long suites (long_suite)")
  endif()
  # A hang must fail in bounded time (worm_add_gtest gives each label's timeout).
  foreach(properties props long_props)
    if(NOT "${${properties}}" MATCHES "TIMEOUT [0-9]+")
      message(FATAL_ERROR "${generated}: ${properties} sets no TIMEOUT")
    endif()
  endforeach()

  execute_process(COMMAND ${emulator} "${EXE}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  set(long_cases)
  foreach(line IN LISTS lines)
    # Parameterised cases carry a comment with their parameter; drop it.
    string(REGEX REPLACE " *#.*" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite MATCHES "${long_suite}")
        list(APPEND suites "${suite}")
      endif()
    elseif(line MATCHES "^  (.+)$")
      set(case "${CMAKE_MATCH_1}")
      if(suite MATCHES "${long_suite}")
        list(APPEND long_cases "${suite}.${case}")
      endif()
    endif()
  endforeach()

  # GoogleTest keeps suite and case names unique within a program, and the
  # prefix is the program's own (worm_add_gtest checks that at configure time).
  set(run "")
  foreach(word IN LISTS emulator)
    string(APPEND run "[=[${word}]=] ")
  endforeach()
  string(APPEND run "[=[${EXE}]=]")
  set(text "${from}\n")
  foreach(suite IN LISTS suites)
    string(APPEND text "add_test([=[${prefix}${suite}]=] ${run} [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${prefix}${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${workdir}]=] ${props})\n")
  endforeach()
  foreach(case IN LISTS long_cases)
    string(APPEND text "add_test([=[${prefix}${case}]=] ${run} [=[--gtest_filter=${case}]=])\n"
      "set_tests_properties([=[${prefix}${case}]=] PROPERTIES WORKING_DIRECTORY [=[${workdir}]=] ${long_props})\n")
  endforeach()
  # Written aside and renamed: two CTest runs in one build folder never read
  # a half-written list.
  string(RANDOM LENGTH 8 tag)
  file(WRITE "${OUT}.${tag}" "${text}")
  file(RENAME "${OUT}.${tag}" "${OUT}")
endfunction()

# The file that set the variables above, and included this one.
set(generated "${CMAKE_PARENT_LIST_FILE}")
worm_gtest_suites()
