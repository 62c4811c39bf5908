# Fails when a tracked C++ source differs from what .clang-format makes of it.
execute_process(COMMAND git ls-files -- "*.cpp" "*.h"
  WORKING_DIRECTORY ${ROOT} OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR files STREQUAL "")
  message(FATAL_ERROR "no sources found to check")
endif()
string(REPLACE "\n" ";" files "${files}")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sources are not formatted; run: git ls-files '*.cpp' '*.h' | xargs ${CLANG_FORMAT} -i")
endif()
