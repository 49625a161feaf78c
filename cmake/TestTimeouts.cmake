# Every test's time limit, for tests/ and for the fuzz preset, which builds
# tests/fuzz/ alone.
include_guard(DIRECTORY)

# A hang fails in bounded time: a test that names no TIMEOUT gets the largest
# of its labels', sized for the sanitizer build beside a full parallel run on
# a crowded machine (program.bad_level_files, 2 s alone, took 113 s at a load of 26),
# and worm_check_test_names refuses a test without one. CTest's own default
# is 1,500 s.
set(WORM_LABEL_TIMEOUTS unit=600 qt=600 storm=900 desktop=600 e2e=600 managers=600 outside=900
  long=3600 windows=1200 web=600 fuzz=600)
function(worm_label_timeout out)
  set(limit 0)
  foreach(label IN LISTS ARGN)
    foreach(pair IN LISTS WORM_LABEL_TIMEOUTS)
      if(pair MATCHES "^${label}=([0-9]+)$" AND CMAKE_MATCH_1 GREATER limit)
        set(limit ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endforeach()
  if(limit EQUAL 0)
    message(FATAL_ERROR "No timeout for the labels ${ARGN}: add them to WORM_LABEL_TIMEOUTS")
  endif()
  # Under an emulator (qemu, Wine) a Qt test runs ten to twenty times slower.
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    math(EXPR limit "${limit} * 4")
  endif()
  set(${out} ${limit} PARENT_SCOPE)
endfunction()

# Refuses a test of the current folder that has no TIMEOUT.
function(worm_check_timeouts)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT limit)
    if(NOT limit)
      message(FATAL_ERROR "The test ${test} has no TIMEOUT: a hang would hold the run for 1,500 s")
    endif()
  endforeach()
endfunction()
