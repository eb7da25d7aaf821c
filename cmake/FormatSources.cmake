# clang-format over the C++ sources of some folders, with the repository's
# .clang-format: MODE=fix rewrites them in place, MODE=check fails naming each
# file it would change. Folders are read at run time, so a new file needs no
# new configure.
# Run as cmake -DCLANG_FORMAT=<program> -DMODE=check|fix -DROOT=<folder>
#              -DDIRS=<sub,folders> -P FormatSources.cmake
cmake_policy(VERSION 3.25)

if(NOT CLANG_FORMAT OR NOT EXISTS "${CLANG_FORMAT}")
  message(FATAL_ERROR "clang-format not found (scripts/setup-deps installs it)")
endif()
if(NOT MODE MATCHES "^(check|fix)$")
  message(FATAL_ERROR "MODE must be check or fix, not '${MODE}'")
endif()

string(REPLACE "," ";" dirs "${DIRS}")
set(files "")
foreach(dir IN LISTS dirs)
  file(GLOB_RECURSE found "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  list(APPEND files ${found})
endforeach()
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "No C++ sources under ${ROOT} in ${DIRS}")
endif()

if(MODE STREQUAL "fix")
  execute_process(COMMAND "${CLANG_FORMAT}" -i ${files} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang-format -i failed (${status})")
  endif()
  return()
endif()

# One run for all files; its diagnostics name each file that would change.
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${files} RESULT_VARIABLE status
                OUTPUT_QUIET ERROR_VARIABLE diagnostics)
if(status EQUAL 0)
  list(LENGTH files count)
  message(STATUS "${count} files formatted as .clang-format wants")
  return()
endif()

set(drifted "")
string(REPLACE "\n" ";" lines "${diagnostics}")
foreach(line IN LISTS lines)
  if(line MATCHES "^(.+):[0-9]+:[0-9]+: (error|warning): ")
    set(file "${CMAKE_MATCH_1}")
    if(file IN_LIST files)
      file(RELATIVE_PATH name "${ROOT}" "${file}")
      list(APPEND drifted "${name}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES drifted)
if(NOT drifted)
  message(FATAL_ERROR "clang-format failed (${status}):\n${diagnostics}")
endif()
list(JOIN drifted "\n  " text)
message(FATAL_ERROR "clang-format would change these files (the build target 'format' "
                    "rewrites them):\n  ${text}")
