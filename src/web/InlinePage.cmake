# Puts the program's script into the page, so that the page is one file.
#   cmake -DTEMPLATE=worm.html.in -DSCRIPT=worm.js -DOUTPUT=worm.html -P InlinePage.cmake
file(READ "${TEMPLATE}" page)
file(READ "${SCRIPT}" script)
# The browser would end the script at the first "</script" inside it.
string(TOLOWER "${script}" lower)
string(FIND "${lower}" "</script" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} holds \"</script\", which would end the page's script early")
endif()
string(FIND "${page}" "/*worm.js*/" slot)
if(slot EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no /*worm.js*/ for the script")
endif()
string(REPLACE "/*worm.js*/" "${script}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
