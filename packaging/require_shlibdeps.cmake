# Read by CPack before it makes the Debian package. The package's library
# dependencies are read from the programs by dpkg-shlibdeps (dpkg-dev), which
# CPack runs on the files that `file` finds to be programs. Without either,
# CPack would stop on `file` or, without dpkg-shlibdeps, warn in one line and
# make a package without them, which installs and then does not start: the
# package is not made.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(QUORVANE_SHLIBDEPS dpkg-shlibdeps)
  find_program(QUORVANE_FILE file)
  if(NOT QUORVANE_SHLIBDEPS OR NOT QUORVANE_FILE)
    message(FATAL_ERROR
      "The package's dependencies need dpkg-shlibdeps and file: install them "
      "(apt-get install dpkg-dev file), or make the package with `bash scripts/package.sh`, "
      "which installs them.")
  endif()
endif()
