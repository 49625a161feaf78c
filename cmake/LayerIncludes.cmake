# What a layer's files may include, checked by the build (see
# worm_check_includes in the top CMakeLists.txt), and by its own test:
#   cmake -DRULE=<rule> [-DSTAMP=<file>] -P LayerIncludes.cmake <file>...
# Rules:
#   own-folder  the rules, the seam and the key codes below them: "Sibling.h"
#               by bare name, <name> of the standard library (no folder, no
#               dot, no capital), and "keys/Name.h", the one folder below
#               them; so neither a path nor an include directory leads to
#               another layer
#   no-rules    the Qt shell: nothing from the rules, in quotes or brackets
# Lists every wrong include and fails; on success touches STAMP.
cmake_minimum_required(VERSION 3.25)

set(directive "^[ \t]*#[ \t]*include[ \t]*")
if(RULE STREQUAL "own-folder")
  set(wrong "${directive}(\"[^\"]*/|<[^>]*[^a-z0-9_>])")
  # The key codes, a header of the folder below, no deeper and no way round.
  set(allowed "${directive}\"keys/[A-Za-z0-9_]+\\.h\"")
  set(why "reaches out of its layer (only its folder's headers by bare name, keys/, and the standard library)")
elseif(RULE STREQUAL "no-rules")
  set(wrong "${directive}[\"<][ \t]*rules/")
  set(why "reaches into the rules")
else()
  message(FATAL_ERROR "RULE must be own-folder or no-rules, not \"${RULE}\"")
endif()

set(failed FALSE)
# Arguments after the script's name are the files.
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(found_script)
    set(file "${CMAKE_ARGV${i}}")
    file(STRINGS "${file}" lines REGEX "${wrong}")
    foreach(line IN LISTS lines)
      if(allowed AND line MATCHES "${allowed}")
        continue()
      endif()
      message(SEND_ERROR "${file} ${why}: ${line}")
      set(failed TRUE)
    endforeach()
  elseif("${CMAKE_ARGV${i}}" STREQUAL "-P")
    set(next_is_script TRUE)
  elseif(next_is_script)
    set(found_script TRUE)
  endif()
endforeach()

if(NOT failed AND STAMP)
  file(TOUCH "${STAMP}")
endif()
