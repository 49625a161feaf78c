# What a layer's files may include, checked by the build (see
# worm_check_includes in the top CMakeLists.txt), and by its own test:
#   cmake -DRULE=<rule> [-DSTAMP=<file>] -P LayerIncludes.cmake <file>...
# Rules:
#   own-folder       the rules, the seam and the key codes below them:
#                    "Sibling.h" by bare name, <name> of the standard library
#                    (no folder, no dot, no capital), and "keys/Name.h", the
#                    one folder below them; so neither a path nor an include
#                    directory leads to another layer
#   core:A,B,...     the game: "A/Name.h" of the folders named, and the
#                    standard library; nothing else, Qt and the system included
#   uses:A,B,...     a library above the game: of the folders of src/, only
#                    those named, in quotes or brackets; anything else (Qt, the
#                    system, its own moc file)
# Lists every wrong include and fails; on success touches STAMP.
cmake_minimum_required(VERSION 3.25)

set(directive "^[ \t]*#[ \t]*include[ \t]*")
if(RULE STREQUAL "own-folder")
  set(wrong "${directive}(\"[^\"]*/|<[^>]*[^a-z0-9_>])")
  # The key codes, a header of the folder below, no deeper and no way round.
  set(allowed "${directive}\"keys/[A-Za-z0-9_]+\\.h\"")
  set(why "reaches out of its layer (only its folder's headers by bare name, keys/, and the standard library)")
elseif(RULE MATCHES "^core:([a-z,]+)$")
  string(REPLACE "," "|" folders "${CMAKE_MATCH_1}")
  set(wrong "${directive}[\"<]")
  set(allowed "${directive}(\"(${folders})/[A-Za-z0-9_]+\\.h\"|<[a-z0-9_]+>)")
  set(why "reaches out of its layer (only ${CMAKE_MATCH_1} and the standard library)")
elseif(RULE MATCHES "^uses:([a-z,]+)$")
  # The folders of src/, each a library.
  set(layers "keys|rules|platform|game|qt|cmdline|program|web")
  string(REPLACE "," "|" folders "${CMAKE_MATCH_1}")
  set(wrong "${directive}[\"<]([ \t]*(${layers})/|[^\">]*[.][.]/)")
  set(allowed "${directive}[\"<](${folders})/[A-Za-z0-9_]+\\.h[\">]")
  set(why "reaches into a layer it does not use (only ${CMAKE_MATCH_1} of src/)")
else()
  message(FATAL_ERROR "RULE must be own-folder, core:<folders> or uses:<folders>, not \"${RULE}\"")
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
