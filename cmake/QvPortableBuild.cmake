# The build tree is a portable copy: a config.ini beside its executables keeps
# their settings, databases and reports there, away from the user's own
# folders. Made once; a file already there is left as the developer left it.
function(qv_portable_build_folder)
  set(ini ${CMAKE_CURRENT_BINARY_DIR}/config.ini)
  if(NOT EXISTS ${ini})
    file(WRITE ${ini} "; Settings of the programs in this build folder.\n")
  endif()
endfunction()
