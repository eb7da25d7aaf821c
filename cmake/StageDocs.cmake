# Stages the installed documentation into one folder: as Debian policy asks,
# files over 4 kB are compressed with gzip -9n (no name or time stored),
# except pictures, which are compressed already.
# Run as cmake -DGZIP=<gzip> -DFILES=<file,file...> -DDEST=<folder> -P StageDocs.cmake
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}")
string(REPLACE "," ";" files "${FILES}")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  file(SIZE "${file}" size)
  if(size LESS_EQUAL 4096 OR name MATCHES "\\.(png|jpg|svg)$")
    file(COPY_FILE "${file}" "${DEST}/${name}")
  else()
    execute_process(COMMAND "${GZIP}" -9nc "${file}" OUTPUT_FILE "${DEST}/${name}.gz"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
