# cmake/QvVersionHeader.cmake adds the commit only at the top of a checkout,
# marks changes, and leaves an unchanged header untouched. Run as
# cmake -DSCRIPT=<QvVersionHeader.cmake> -DGIT=<git> -DWORK=<scratch folder> -P.
set(failures "")
set(out "${WORK}/QvVersion.h")

function(expect_version what folder pattern)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${folder} -DBASE=1.2.3 -DOUT=${out} -P
                          ${SCRIPT} RESULT_VARIABLE result)
  file(READ "${out}" text)
  if(NOT result EQUAL 0 OR NOT text MATCHES "#define QV_VERSION \"${pattern}\"\n")
    set(failures "${failures}\n  ${what}: expected ${pattern}, got: ${text}" PARENT_SCOPE)
  endif()
endfunction()

function(git folder)
  execute_process(COMMAND ${GIT} -c user.name=t -c user.email=t@example.org -c init.defaultBranch=main
                          ${ARGN} WORKING_DIRECTORY ${folder} RESULT_VARIABLE result OUTPUT_QUIET
                          ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "git ${ARGN}: ${error}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
set(repo "${WORK}/checkout")
file(MAKE_DIRECTORY "${repo}/tarball")
file(WRITE "${repo}/a.txt" "one\n")
file(WRITE "${repo}/tarball/b.txt" "two\n")

expect_version("not a checkout" "${repo}" "1\\.2\\.3")

git("${repo}" init -q)
git("${repo}" add a.txt)
git("${repo}" commit -q -m one)
execute_process(COMMAND ${GIT} rev-parse --short HEAD WORKING_DIRECTORY ${repo}
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE)
# tarball/ is new to the checkout: changes.
expect_version("a new file" "${repo}" "1\\.2\\.3\\+g${commit}-dirty")
# A source folder inside some other checkout is not one itself.
expect_version("a folder inside a checkout" "${repo}/tarball" "1\\.2\\.3")
git("${repo}" add tarball)
git("${repo}" commit -q -m two)
execute_process(COMMAND ${GIT} rev-parse --short HEAD WORKING_DIRECTORY ${repo}
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE)
expect_version("a clean checkout" "${repo}" "1\\.2\\.3\\+g${commit}")

# A tracked file changed.
file(APPEND "${repo}/a.txt" "more\n")
expect_version("a changed file" "${repo}" "1\\.2\\.3\\+g${commit}-dirty")
git("${repo}" commit -q -a -m three)
execute_process(COMMAND ${GIT} rev-parse --short HEAD WORKING_DIRECTORY ${repo}
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE)
expect_version("the next commit" "${repo}" "1\\.2\\.3\\+g${commit}")

# Unchanged: not written again, so that nothing is compiled again.
execute_process(COMMAND touch -d @1000000000 "${out}")
expect_version("built again" "${repo}" "1\\.2\\.3\\+g${commit}")
file(TIMESTAMP "${out}" written "%s" UTC)
if(NOT written STREQUAL "1000000000")
  set(failures "${failures}\n  an unchanged version was written again")
endif()

if(failures)
  message(FATAL_ERROR "Version header:${failures}")
endif()
message(STATUS "Version header follows the checkout")
