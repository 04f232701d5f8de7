# The Debian package (scripts/package.sh): orvane and orvane-cli in /usr/bin, the desktop
# entry, the G-code MIME type, the icons, the manual pages and the documents Debian asks
# for under /usr/share/doc/orvane. Dependencies come from dpkg-shlibdeps.
set(ORVANE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ORVANE_DEBIAN_RELEASE 1)
set(ORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orvane)

# The changelog's newest entry names the version the package is built as.
file(STRINGS ${ORVANE_PACKAGING_DIR}/debian/changelog changelog_head LIMIT_COUNT 1)
set(package_version ${PROJECT_VERSION}-${ORVANE_DEBIAN_RELEASE})
if(NOT changelog_head MATCHES "^orvane \\(${package_version}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog: the newest entry is not for ${package_version}:"
    " ${changelog_head}")
endif()

# Debian wants the changelog compressed without a timestamp, so that builds are repeatable.
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${ORVANE_PACKAGING_DIR}/debian/changelog > ${changelog_gz}
  DEPENDS ${ORVANE_PACKAGING_DIR}/debian/changelog VERBATIM)
add_custom_target(orvane_changelog ALL DEPENDS ${changelog_gz})

install(FILES ${changelog_gz} ${ORVANE_PACKAGING_DIR}/debian/copyright
  ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${ORVANE_DOC_DIR})
install(FILES ${ORVANE_PACKAGING_DIR}/mime/orvane.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${ORVANE_PACKAGING_DIR}/man/orvane-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(ORVANE_GUI)
  install(FILES ${ORVANE_PACKAGING_DIR}/man/orvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_CONTACT "Orvane developers <orvane-developers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "surface-compensated G-code for uneven work")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "surface-compensated G-code for uneven work\n"
  "Orvane prepares G-code for a CNC machine whose work surface is not flat. It\n"
  "writes a probing program that visits a grid of points over the work, reads\n"
  "the probe results and rewrites the G-code program so that the tool follows\n"
  "the measured surface. The desktop program shows the original path, the probe\n"
  "points and the compensated path in 3D; orvane-cli does the same from the\n"
  "command line.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORVANE_DEBIAN_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
