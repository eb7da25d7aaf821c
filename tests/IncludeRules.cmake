# Fails when a source file includes a folder its layer must not know: lower
# layers never include higher ones, the proof after the copy shares nothing
# with the copy or the run, and only db/ sees the engine: its client's
# headers and db/firebird/ stay behind db/'s own headers, and the MySQL
# client is cloud/'s alone. Run as cmake -DSRC=<src folder> -P.
set(rules
    "common|db,addressing,crypto,diagnosis,migration,cloud,pricing,sample,gui,cli"
    "addressing|db/firebird,db/mysql"
    "crypto|db/firebird,db/mysql"
    "diagnosis|db/firebird,db/mysql"
    "migration|db/firebird,db/mysql"
    "cloud|db/firebird"
    "pricing|db/firebird,db/mysql"
    "sample|db/firebird,db/mysql"
    "gui|db/firebird,db/mysql"
    "cli|db/firebird,db/mysql"
    "db/catalogue|db/mysql"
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

# The engine's and MySQL's client headers, outside db/.
file(GLOB_RECURSE all_files "${SRC}/*.h" "${SRC}/*.cpp")
foreach(file IN LISTS all_files)
  file(RELATIVE_PATH name "${SRC}" "${file}")
  if(name MATCHES "^db/")
    continue()
  endif()
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*<(ibase\\.h|iberror\\.h|firebird/|mysql)")
  foreach(line IN LISTS includes)
    string(STRIP "${line}" line)
    list(APPEND broken "${name}: ${line} (only db/ sees the database clients)")
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
message(STATUS "Includes follow the layers")
