# Writes the header that holds the program's version: BASE, plus the commit
# ("+g1234abc", then "-dirty" when tracked or new files differ from it) when
# SOURCE_DIR is the top of a git checkout. A source tarball, even one
# unpacked inside some other checkout, adds nothing. The header is rewritten
# only when the text changes, so that a build without a new commit compiles
# nothing again. Run as cmake -DSOURCE_DIR= -DBASE= -DOUT= -P.
set(version "${BASE}")
find_program(QV_GIT git)
if(QV_GIT)
  execute_process(COMMAND "${QV_GIT}" rev-parse --show-toplevel WORKING_DIRECTORY "${SOURCE_DIR}"
                  RESULT_VARIABLE failed OUTPUT_VARIABLE top ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
  endif()
  if(NOT failed AND top STREQUAL source)
    execute_process(COMMAND "${QV_GIT}" rev-parse --short HEAD WORKING_DIRECTORY "${SOURCE_DIR}"
                    RESULT_VARIABLE failed OUTPUT_VARIABLE commit ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT failed)
      string(APPEND version "+g${commit}")
      # Without the index lock, which a commit under way may hold.
      execute_process(COMMAND "${QV_GIT}" --no-optional-locks status --porcelain
                      WORKING_DIRECTORY "${SOURCE_DIR}"
                      RESULT_VARIABLE failed OUTPUT_VARIABLE changes ERROR_QUIET)
      if(failed OR NOT changes STREQUAL "")
        string(APPEND version "-dirty")
      endif()
    endif()
  endif()
endif()

set(text "// Written by cmake/QvVersionHeader.cmake at build time.\n#define QV_VERSION \"${version}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
