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

# Debian wants the changelog and the manual pages compressed without a timestamp, so
# that builds are repeatable.
set(packaging_build_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(changelog_gz ${packaging_build_dir}/changelog.Debian.gz)
set(manual_pages orvane-cli.1)
if(ORVANE_GUI)
  list(APPEND manual_pages orvane.1)
endif()
set(compressed_files ${changelog_gz})
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_build_dir}
  COMMAND gzip -9nc ${ORVANE_PACKAGING_DIR}/debian/changelog > ${changelog_gz}
  DEPENDS ${ORVANE_PACKAGING_DIR}/debian/changelog VERBATIM)
foreach(page ${manual_pages})
  add_custom_command(OUTPUT ${packaging_build_dir}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_build_dir}
    COMMAND gzip -9nc ${ORVANE_PACKAGING_DIR}/man/${page} > ${packaging_build_dir}/${page}.gz
    DEPENDS ${ORVANE_PACKAGING_DIR}/man/${page} VERBATIM)
  list(APPEND compressed_files ${packaging_build_dir}/${page}.gz)
  install(FILES ${packaging_build_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(orvane_package_files ALL DEPENDS ${compressed_files})

install(FILES ${changelog_gz} ${ORVANE_PACKAGING_DIR}/debian/copyright
  ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${ORVANE_DOC_DIR})
install(FILES ${ORVANE_PACKAGING_DIR}/mime/orvane.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_CONTACT "Orvane developers <orvane-developers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "surface-compensated G-code for uneven work")
# CPack puts the summary above this as the synopsis.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Orvane prepares G-code for a CNC machine whose work surface is not flat. It\n"
  "writes a probing program that visits a grid of points over the work, reads\n"
  "the probe results and rewrites the G-code program so that the tool follows\n"
  "the measured surface. The desktop program shows the original path, the probe\n"
  "points and the compensated path in 3D; orvane-cli does the same from the\n"
  "command line.")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORVANE_DEBIAN_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
