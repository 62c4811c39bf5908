# Fails when a manual page's OPTIONS section and the program's --help list
# different options: the page is written by hand, --help is what the program
# takes.
#
# cmake -DPROGRAM=path/to/program -DPAGE=path/to/page.1.in -P CheckManPage.cmake

execute_process(COMMAND ${PROGRAM} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help ended with ${rc}")
endif()
# --help lists an option at the start of an indented line.
string(REGEX MATCHALL "\n  --[a-z][a-z-]*" in_help "\n${help}")
list(TRANSFORM in_help STRIP)
list(SORT in_help)

# The page gives each option a tagged paragraph under .SH OPTIONS:
# ".TP" then ".B \-\-name" (or ".BR \-\-name ...").
file(READ ${PAGE} page)
string(FIND "${page}" "\n.SH OPTIONS\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no OPTIONS section")
endif()
math(EXPR start "${start} + 12")  # from the newline that ends the heading
string(SUBSTRING "${page}" ${start} -1 options)
string(REGEX REPLACE "\n\\.SH [^\n]*\n.*" "" options "${options}")
string(REPLACE "\\-" "-" options "${options}")
string(REGEX MATCHALL "\n\\.TP\n\\.BR? --[a-z][a-z-]*" in_page "${options}")
list(TRANSFORM in_page REPLACE "^.*(--[a-z][a-z-]*)$" "\\1")
list(SORT in_page)

if(NOT in_help)
  message(FATAL_ERROR "${PROGRAM} --help lists no options")
endif()
if(NOT in_help STREQUAL in_page)
  message(FATAL_ERROR "${PAGE} lists the options [${in_page}], ${PROGRAM} --help [${in_help}]")
endif()
message(STATUS "${PAGE} and --help list the same options: ${in_help}")
