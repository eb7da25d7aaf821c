# Fails when a text marked for translation in the sources has no finished
# Italian translation. Runs lupdate on a copy of each translation file, so
# the check sees the sources as they are, not the file as last updated.
#   cmake -DLUPDATE=... -DSRC=<src> -DTS=<translations> -DWORK=<folder> -P TranslationsComplete.cmake
set(files
    "qvcore_it.ts|common,db,addressing,crypto,diagnosis,migration,pricing,cloud,sample"
    "qvimp_it.ts|cli")
file(MAKE_DIRECTORY ${WORK})
set(failures "")
foreach(entry IN LISTS files)
  string(REGEX REPLACE "[|,]" ";" parts "${entry}")
  list(GET parts 0 ts)
  list(SUBLIST parts 1 -1 dirs)
  set(paths "")
  foreach(dir IN LISTS dirs)
    list(APPEND paths ${SRC}/${dir})
  endforeach()
  file(COPY_FILE ${TS}/${ts} ${WORK}/${ts})
  execute_process(COMMAND ${LUPDATE} ${paths} -locations none -no-obsolete -target-language it_IT
                          -ts ${WORK}/${ts} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${ts}: ${err}")
  endif()
  file(READ ${WORK}/${ts} content)
  # Entities end in ';', which would split the list of matches below.
  string(REPLACE "&quot;" "\"" content "${content}")
  string(REPLACE "&apos;" "'" content "${content}")
  string(REPLACE "&amp;" "&" content "${content}")
  # One message per match: its source and the translation's opening tag.
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation type=\"unfinished\""
         missing "${content}")
  foreach(m IN LISTS missing)
    string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" text "${m}")
    string(APPEND failures "\n  ${ts}: ${text}")
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Texts without an Italian translation (add them to translations/, "
                      "e.g. `cmake --build build --target update_translations`, then translate):${failures}")
endif()
