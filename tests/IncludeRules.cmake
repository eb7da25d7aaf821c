# Fails when a source file includes a folder its layer must not know: lower
# layers never include higher ones, and the proof after the copy shares
# nothing with the copy or the run. Run as cmake -DSRC=<src folder> -P.
set(rules
    "common|db,addressing,crypto,diagnosis,migration,cloud,pricing,sample,gui,cli"
    "db|diagnosis,migration,cloud,pricing,sample,gui,cli"
    "addressing|diagnosis,migration,cloud,pricing,sample,gui,cli"
    "crypto|db,addressing,diagnosis,migration,cloud,pricing,sample,gui,cli"
    "diagnosis|crypto,migration,cloud,pricing,sample,gui,cli"
    "migration|gui,cli,cloud,pricing,sample"
    "cloud|diagnosis,migration,pricing,sample,gui,cli"
    "pricing|diagnosis,migration,cloud,sample,gui,cli"
    "sample|diagnosis,migration,cloud,pricing,gui,cli"
    "migration/report|migration/guards,migration/copy,migration/verify,migration/run"
    "migration/guards|migration/report,migration/copy,migration/verify,migration/run"
    "migration/copy|migration/verify,migration/run"
    "migration/verify|migration/copy,migration/run"
    "gui|cli"
    "cli|gui")

set(broken "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 from)
  list(GET parts 1 forbidden)
  string(REPLACE "," ";" forbidden "${forbidden}")
  file(GLOB_RECURSE files "${SRC}/${from}/*.h" "${SRC}/${from}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
      foreach(to IN LISTS forbidden)
        if(included MATCHES "^${to}/")
          file(RELATIVE_PATH name "${SRC}" "${file}")
          list(APPEND broken "${name} includes ${included} (${from}/ must not include ${to}/)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
message(STATUS "Includes follow the layers")
