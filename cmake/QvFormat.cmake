# The sources' layout, kept by clang-format and the repository's .clang-format:
# the target 'format' rewrites them; the test Format (tests/) fails on a file
# it would change. Debian's clang-format, as scripts/setup-deps installs it:
# another version may lay out some lines differently.
find_program(QV_CLANG_FORMAT clang-format)
set(QV_FORMAT_DIRS "src,tests,bench")
set(QV_FORMAT_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/FormatSources.cmake)
add_custom_target(format
                  COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${QV_CLANG_FORMAT} -DMODE=fix
                          -DROOT=${PROJECT_SOURCE_DIR} -DDIRS=${QV_FORMAT_DIRS} -P ${QV_FORMAT_SCRIPT}
                  COMMENT "clang-format -i on ${QV_FORMAT_DIRS}" VERBATIM)
