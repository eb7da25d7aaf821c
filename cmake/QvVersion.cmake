# The program's version, one text for every program, report and document:
# PROJECT_VERSION, plus the commit when built from a git checkout. Worked out
# on every build, not only when configuring, so that a new commit shows in
# the next build; only src/common/ProgramVersion.cpp includes the header.
set(QV_VERSION_DIR ${PROJECT_BINARY_DIR}/version)
set(QV_VERSION_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QvVersionHeader.cmake)
add_custom_target(
  qv_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBASE=${PROJECT_VERSION}
          -DOUT=${QV_VERSION_DIR}/QvVersion.h -P ${QV_VERSION_SCRIPT}
  BYPRODUCTS ${QV_VERSION_DIR}/QvVersion.h
  COMMENT "Program version"
  VERBATIM)
