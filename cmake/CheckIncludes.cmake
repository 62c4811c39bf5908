# Fails when a source includes a header of a folder it may not depend on.
# Dependencies run one way: the foundation (app/) stands under everything, the
# converter needs nothing of ours, panels and dialogs never reach into the
# editor, and nothing includes the executable's folder.
#
# Each row: a folder, then the folders its sources may include. A file
# belongs to the longest folder that begins its path.
set(rules
  "app:app"
  "markup/converter:markup/converter"
  "markup:app markup"
  "protect:app markup protect"
  "smiles:app markup smiles"
  "tables:app markup tables"
  "editor:app markup protect smiles tables editor"
  "tools:app markup tools"
  "quillora:app markup protect smiles tables editor quillora"
  "tests:app markup protect smiles tables editor tools tests"
  "bench:app markup protect smiles tables editor bench tests"
  "fuzz:app markup protect smiles tables editor fuzz tests")

set(folders "")
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  list(APPEND folders "${folder}")
  set(allowed_${folder} "${allowed}")
endforeach()
# Longest first, so that markup/converter wins over markup.
list(SORT folders ORDER DESCENDING)

# The folder of a path, or "" when it lies in none of ours.
function(folder_of path out)
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${folder}/")
      set(${out} "${folder}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# An allowed folder admits its sub-folders too (markup admits markup/converter).
function(may_include from to out)
  foreach(allowed IN LISTS allowed_${from})
    if(to STREQUAL allowed)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    string(LENGTH "${allowed}/" n)
    string(SUBSTRING "${to}/" 0 ${n} head)
    if(head STREQUAL "${allowed}/")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

execute_process(COMMAND git ls-files -- "*.cpp" "*.h"
  WORKING_DIRECTORY ${ROOT} OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR files STREQUAL "")
  message(FATAL_ERROR "no sources found to check")
endif()
string(REPLACE "\n" ";" files "${files}")

set(faults "")
foreach(file IN LISTS files)
  folder_of("${file}" from)
  if(from STREQUAL "" OR NOT EXISTS "${ROOT}/${file}")
    continue()
  endif()
  file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    folder_of("${header}" to)
    if(to STREQUAL "")
      continue()
    endif()
    may_include("${from}" "${to}" ok)
    if(NOT ok)
      list(APPEND faults "${file}: includes \"${header}\" (${from}/ may include: ${allowed_${from}})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "forbidden includes:\n  ${text}")
endif()
