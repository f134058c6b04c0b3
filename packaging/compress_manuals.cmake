# Run by CPack in the package's staging folder before the package is made:
# Debian keeps manual pages compressed (gzip -9n, no name or time stamp in
# the header), whichever way the install rules put them there. A link to a
# page becomes a link to the compressed page.
file(GLOB_RECURSE manuals LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/*")
foreach(manual IN LISTS manuals)
  if(NOT manual MATCHES "\\.[0-9][a-z]*$")
    continue()
  endif()
  if(IS_SYMLINK "${manual}")
    file(READ_SYMLINK "${manual}" target)
    file(REMOVE "${manual}")
    file(CREATE_LINK "${target}.gz" "${manual}.gz" SYMBOLIC)
  else()
    execute_process(COMMAND gzip -9nf "${manual}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "could not compress ${manual}")
    endif()
  endif()
endforeach()
