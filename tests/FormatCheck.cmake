# The format check itself, on a scratch folder: a planted misformatted line
# fails it and is named, a formatted file and a file that is not C++ are not,
# and the fix leaves nothing for the check to find.
# Run as cmake -DCLANG_FORMAT=<program> -DSCRIPT=<FormatSources.cmake>
#              -DSTYLE=<.clang-format> -DWORK=<scratch folder> -P.
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src/inner" "${WORK}/tests")
file(COPY "${STYLE}" DESTINATION "${WORK}")

set(formatted "int Answer() {\n    return 42;\n}\n")
file(WRITE "${WORK}/src/Formatted.cpp" "${formatted}")
file(WRITE "${WORK}/tests/Formatted.h" "#pragma once\n\n${formatted}")
file(WRITE "${WORK}/src/inner/Planted.h" "#pragma once\n\n${formatted}int  Planted( ) {return 1;}\n")
file(WRITE "${WORK}/src/inner/Notes.txt" "int  NotCpp( ) {return 1;}\n")

function(run_check mode out_status out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${CLANG_FORMAT} -DMODE=${mode}
                          -DROOT=${WORK} -DDIRS=src,tests -P ${SCRIPT}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_status} "${status}" PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")
run_check(check status text)
if(status EQUAL 0)
  list(APPEND failures "the check passed a planted misformatted line")
endif()
if(NOT text MATCHES "src/inner/Planted\\.h")
  list(APPEND failures "the check did not name src/inner/Planted.h")
endif()
if(text MATCHES "Formatted|Notes\\.txt")
  list(APPEND failures "the check named a file that needs no change")
endif()

run_check(fix status fix_text)
if(NOT status EQUAL 0)
  list(APPEND failures "the fix failed: ${fix_text}")
endif()
file(READ "${WORK}/src/inner/Planted.h" planted)
if(NOT planted MATCHES "int Planted\\(\\) {\n    return 1;\n}")
  list(APPEND failures "the fix did not lay out the planted line")
endif()
file(READ "${WORK}/src/inner/Notes.txt" notes)
if(NOT notes STREQUAL "int  NotCpp( ) {return 1;}\n")
  list(APPEND failures "the fix touched a file that is not C++")
endif()
run_check(check status after_fix)
if(NOT status EQUAL 0)
  list(APPEND failures "the check still fails after the fix: ${after_fix}")
endif()

file(REMOVE_RECURSE "${WORK}")
if(failures)
  list(JOIN failures "\n  " listed)
  message(FATAL_ERROR "Format check:\n  ${listed}\nFirst check said:\n${text}")
endif()
message(STATUS "The format check names a planted misformatted file, and the fix clears it")
