# The Debian package: `cpack -G DEB` in the build folder makes
# quorvane_<version>_amd64.deb from what the install rules install, with its
# dependencies read from the programs by dpkg-shlibdeps.
include(GNUInstallDirs)

# The files every Debian package carries: the copyright, and the changelog
# compressed as Debian keeps it.
set(QUORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quorvane)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${QUORVANE_DOC_DIR})
set(changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(quorvane_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${QUORVANE_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_CONTACT "The Quorvane developers <quorvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find which amounts add up to a total")
# The synopsis above is the first line of the Description field, this its body.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvane reconciles a total: given up to 30 amounts, a target sum and a
tolerance, it finds which of the amounts add up to the sum, one match at a
time, exactly as the totals are rounded after every addition.

The package holds the desktop program (quorvane), the same search for
terminals and scripts (quorvane-cli) and, for Python 3, the module
quorvane (with pandas DataFrames in and out, and batches on Dask).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The packages of the programs' shared libraries come from dpkg-shlibdeps;
# without it (dpkg-dev) or file, CPack would make a package that installs
# and then does not start, so packaging/require_shlibdeps.cmake stops it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/require_shlibdeps.cmake)
# What the window needs that no library dependency brings: the fonts
# ui/fonts.cpp puts in for the ones it asks for (Liberation Sans and Serif
# for Arial, Times New Roman, MS Sans Serif and System; without them the
# captions run into their fields). scripts/package-depends.sh checks the
# built package against all it needs.
# The window's fonts come from either package of the Liberation fonts (a
# system with LibreOffice has fonts-liberation2, which fontconfig prefers).
if(QUORVANE_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation")
endif()
# quorvane-cli's shell completion needs bash-completion to be loaded; its
# manual page needs man. The Python module is for the interpreter it was
# built for; pandas and Dask's distributed scheduler serve two of its calls
# only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "man-db")
if(quorvane_python)
  string(APPEND CPACK_DEBIAN_PACKAGE_SUGGESTS
         ", python3 (>= ${QUORVANE_PYTHON_VERSION}~), python3-pandas, python3-distributed")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/compress_manuals.cmake)
include(CPack)
