# The include rules catch what they are for: each planted file below, alone
# in a tree of its own, must make IncludeRules.cmake fail. Run as
# cmake -DRULES=<IncludeRules.cmake> -DWORK=<scratch folder> -P.
set(plants
    "migration/copy/Planted.cpp|#include \"db/firebird/FbApi.h\""
    "gui/Planted.cpp|#include <ibase.h>"
    "diagnosis/Planted.h|  #  include <firebird/Interface.h>"
    "migration/run/Planted.cpp|#include \"db/mysql/MySqlQuery.h\""
    "db/Planted.cpp|#include \"migration/run/ImportModule.h\"")

set(missed "")
set(n 0)
foreach(plant IN LISTS plants)
  string(FIND "${plant}" "|" bar)
  string(SUBSTRING "${plant}" 0 ${bar} path)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${plant}" ${after} -1 line)
  math(EXPR n "${n} + 1")
  set(tree "${WORK}/plant${n}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${path}" "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${tree} -P ${RULES} RESULT_VARIABLE result
                  OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0)
    list(APPEND missed "${path}: ${line}")
  endif()
endforeach()

# A clean tree passes, so the failures above are the plants' doing.
set(tree "${WORK}/clean")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/migration/copy/Clean.cpp" "#include \"db/Query.h\"\n#include <QString>\n")
file(WRITE "${tree}/db/firebird/Clean.cpp" "#include <ibase.h>\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${tree} -P ${RULES} RESULT_VARIABLE clean
                OUTPUT_QUIET ERROR_QUIET)
if(NOT clean EQUAL 0)
  list(APPEND missed "a clean tree was refused")
endif()

if(missed)
  list(JOIN missed "\n  " text)
  message(FATAL_ERROR "The include rules let through:\n  ${text}")
endif()
message(STATUS "Every planted include was caught")
