# Lists a GoogleTest program's suites and writes one CTest test per suite,
# run after each link of the program (see worm_add_gtest in tests/):
#   cmake -DEXE=<program> -DOUT=<tests file> -DSETTINGS=<settings file> -P GTestSuites.cmake
# SETTINGS sets prefix (the program's name prefix, "rules." say), long_suite
# (the pattern of the suite names that mark long runs), props and long_props
# (the tests' properties as set_tests_properties arguments), workdir, and
# emulator (a cross build's CMAKE_CROSSCOMPILING_EMULATOR, which runs the
# program both here and in its tests: Wine, qemu-aarch64).
# A suite runs as one process: under the sanitizers a process's start and
# leak check cost more than most cases, so a test per case spent more time
# starting programs than testing.
# A suite named Long<Name> (LongStorm, LongQtStorm) holds long runs: each of
# its cases is a test of its own, labelled long, left out of the test
# command. The name is the mark, so a renamed case stays long; and a case
# that reads a long run's size (WORM_LONG_*) outside such a suite fails
# (tests/storm/StormKit.cpp).
cmake_minimum_required(VERSION 3.25)
include("${SETTINGS}")
if(NOT long_suite)
  message(FATAL_ERROR "${SETTINGS} names no pattern of long suites (long_suite)")
endif()
# A hang must fail in bounded time (worm_add_gtest gives each label's timeout).
foreach(properties props long_props)
  if(NOT "${${properties}}" MATCHES "TIMEOUT [0-9]+")
    message(FATAL_ERROR "${SETTINGS}: ${properties} sets no TIMEOUT")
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
set(text "")
foreach(suite IN LISTS suites)
  string(APPEND text "add_test([=[${prefix}${suite}]=] ${run} [=[--gtest_filter=${suite}.*]=])\n"
    "set_tests_properties([=[${prefix}${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${workdir}]=] ${props})\n")
endforeach()
foreach(case IN LISTS long_cases)
  string(APPEND text "add_test([=[${prefix}${case}]=] ${run} [=[--gtest_filter=${case}]=])\n"
    "set_tests_properties([=[${prefix}${case}]=] PROPERTIES WORKING_DIRECTORY [=[${workdir}]=] ${long_props})\n")
endforeach()
file(WRITE "${OUT}" "${text}")
