# What an installed copy holds, and the Debian package made of it with CPack
# (scripts/package). The sample schemas and our own translations travel
# inside the programs; Qt's Italian texts and the embedded Firebird engine are
# loaded at run time from the packages named in the dependencies.
include(GNUInstallDirs)

set(QV_RELEASE_DATE "2026-12-13" CACHE STRING "Release date of this version (YYYY-MM-DD)")
set(QV_PACKAGE_MAINTAINER "QVImpKardelo developers <qvimpkardelo@example.org>"
    CACHE STRING "Maintainer of the Debian package: name <address>")
set(QV_PACKAGE_NAME qvimpkardelo)
set(QV_PACKAGE_RELEASE 1)
# The project's version alone: commits do not sort, versions must. The
# programs inside say the commit they were built from (cmake/QvVersion.cmake).
set(QV_PACKAGE_VERSION ${PROJECT_VERSION}-${QV_PACKAGE_RELEASE})
set(QV_APP_ID it.qvimpkardelo.QVImpKardelo)
string(SUBSTRING "${QV_RELEASE_DATE}" 0 4 QV_RELEASE_YEAR)
execute_process(COMMAND date -u -R -d "${QV_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE QV_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${PROJECT_BINARY_DIR}/packaging)
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${QV_PACKAGE_NAME})

configure_file(${packaging}/${QV_APP_ID}.metainfo.xml.in ${staged}/${QV_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/copyright.in ${staged}/copyright @ONLY)
configure_file(${packaging}/changelog.Debian.in ${staged}/changelog.Debian @ONLY)
set(VERSION ${PROJECT_VERSION})
set(man_pages qvimp.1 QVImpKardelo.1 it/qvimp.1 it/QVImpKardelo.1)
foreach(page IN LISTS man_pages)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${staged}/${page} @ONLY)
endforeach()

# Debian wants manual pages and changelogs compressed, without the name and
# time gzip would otherwise store.
find_program(QV_GZIP gzip REQUIRED)
set(compressed "")
foreach(file ${man_pages} changelog.Debian)
  add_custom_command(OUTPUT ${staged}/${file}.gz
                     COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${QV_GZIP} ${staged}/${file}
                             ${staged}/${file}.gz
                     DEPENDS ${staged}/${file} VERBATIM)
  list(APPEND compressed ${staged}/${file}.gz)
endforeach()

# The operator's documents; the developers' README and development.md stay in
# the sources.
file(GLOB operator_docs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md
     ${PROJECT_SOURCE_DIR}/docs/*.png)
list(REMOVE_ITEM operator_docs ${PROJECT_SOURCE_DIR}/docs/development.md)
list(JOIN operator_docs "," operator_docs_arg)
add_custom_command(OUTPUT ${staged}/doc.stamp
                   COMMAND ${CMAKE_COMMAND} -DGZIP=${QV_GZIP} -DFILES=${operator_docs_arg}
                           -DDEST=${staged}/doc -P ${PROJECT_SOURCE_DIR}/cmake/StageDocs.cmake
                   COMMAND ${CMAKE_COMMAND} -E touch ${staged}/doc.stamp
                   DEPENDS ${operator_docs} ${PROJECT_SOURCE_DIR}/cmake/StageDocs.cmake VERBATIM)

# The menu's icon at the sizes icon themes look for, drawn from the one SVG.
find_program(QV_RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_sizes 16 24 32 48 64 128 256)
set(icons "")
foreach(size IN LISTS icon_sizes)
  set(icon ${staged}/icons/${size}x${size}/${QV_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icons/${size}x${size}
                     COMMAND ${QV_RSVG_CONVERT} --width ${size} --height ${size} --output ${icon}
                             ${packaging}/${QV_APP_ID}.svg
                     DEPENDS ${packaging}/${QV_APP_ID}.svg VERBATIM)
  list(APPEND icons ${icon})
endforeach()
add_custom_target(qv_packaging_files ALL DEPENDS ${compressed} ${staged}/doc.stamp ${icons})

# Installing and packaging never build: scripts/package builds first, and the
# test Package must not rebuild the tree the other tests are running from.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS QVImpKardelo qvimp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging}/${QV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${staged}/${QV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${packaging}/${QV_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS icon_sizes)
  install(FILES ${staged}/icons/${size}x${size}/${QV_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${staged}/qvimp.1.gz ${staged}/QVImpKardelo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${staged}/it/qvimp.1.gz ${staged}/it/QVImpKardelo.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1)
install(FILES ${staged}/copyright ${staged}/changelog.Debian.gz DESTINATION ${doc_dir})
install(DIRECTORY ${staged}/doc/ DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QV_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QVImpKardelo developers")
set(CPACK_PACKAGE_CONTACT "${QV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "move a dental practice's data from Kardelo to Quelvar")
set(CPACK_PACKAGE_DESCRIPTION
    "QVImpKardelo moves a dental practice's patient file (patients, charts,
clinical treatments, accounting entries, images and notes) and its price
lists from the Firebird databases of Kardelo into those of Quelvar. Every
row that cannot arrive is reported, never dropped in silence.

The package holds the window QVImpKardelo, in Italian, for the practice's
operator, and the command qvimp, which runs the same imports without a
window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QV_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the embedded engine
# with its character sets, and Qt's own Italian texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-translations-l10n, fonts-dejavu-core")
# "Apri cartella rapporti" starts the desktop's file manager through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
