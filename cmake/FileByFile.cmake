# Builds the whole tree file by file, out of the unity batches:
#   cmake -DSOURCE=<tree> -DBINARY=<folder> -DGENERATOR=<generator>
#         -DCXX=<C++ compiler> [-DC=<C compiler>] -P FileByFile.cmake
# In a batch a file also sees what the files before it included, so a missing
# include of its own goes unnoticed until the batches change. Compiled alone,
# every file shows it. The benchmarks come too, and warnings fail the build.
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE BINARY GENERATOR CXX)
  if(NOT ${var})
    message(FATAL_ERROR "FileByFile.cmake: -D${var}=... is missing")
  endif()
endforeach()
set(compilers -DCMAKE_CXX_COMPILER=${CXX})
if(C)
  list(APPEND compilers -DCMAKE_C_COMPILER=${C})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
          -DCMAKE_UNITY_BUILD=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DWORM_BENCH=ON
          ${compilers}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring ${BINARY} failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building ${BINARY} file by file failed (${status}): above, the first file that breaks")
endif()
message(STATUS "Every file of the tree compiles on its own")
