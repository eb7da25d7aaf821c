# Optimised builds take the hardening flags Debian gives its own packages
# (stack protector, _FORTIFY_SOURCE, format checks, relro and BIND_NOW; PIE is
# the compiler's default), so the package and the build the tests run are the
# same program. The build type keeps choosing optimisation and debug info;
# the source-path mapping is left out so that ccache's relative paths still
# share objects between checkouts. FORTIFY needs optimisation and fights the
# sanitizers, so Debug and QV_SANITIZE builds go without.
option(QV_HARDENING "Build optimised builds with dpkg-buildflags' hardening=+all" ON)
find_program(QV_DPKG_BUILDFLAGS dpkg-buildflags)

if(QV_HARDENING AND QV_DPKG_BUILDFLAGS AND NOT QV_SANITIZE
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${QV_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-g[0-9]*|-O[0-9sgz]?|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
    set(QV_HARDENING_${kind} ${flags})
  endforeach()
  add_compile_options(${QV_HARDENING_CPPFLAGS} ${QV_HARDENING_CXXFLAGS})
  add_link_options(${QV_HARDENING_LDFLAGS})
  list(JOIN QV_HARDENING_CPPFLAGS " " cppflags)
  list(JOIN QV_HARDENING_CXXFLAGS " " cxxflags)
  list(JOIN QV_HARDENING_LDFLAGS " " ldflags)
  message(STATUS "Hardening flags: ${cppflags} ${cxxflags} ${ldflags}")
endif()
