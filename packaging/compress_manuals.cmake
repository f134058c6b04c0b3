# Run by CPack in the package's staging folder before the package is made:
# Debian keeps manual pages compressed (gzip -9n, no name or time stamp in
# the header), whichever way the install rules put them there.
file(GLOB_RECURSE manuals "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/*")
foreach(manual IN LISTS manuals)
  if(manual MATCHES "\\.[0-9][a-z]*$" AND NOT IS_SYMLINK "${manual}")
    execute_process(COMMAND gzip -9nf "${manual}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "could not compress ${manual}")
    endif()
  endif()
endforeach()
