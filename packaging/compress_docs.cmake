# Run by CPack in the package's staging directory before the package is made:
# compresses the manual pages, the changelog and the README (the documents
# larger than 4 kB) with gzip -9n (no name and no time stamp in the header,
# so that the same tree gives the same package), as Debian's policy asks.
# `cmake --install` leaves them uncompressed.
file(GLOB_RECURSE zarn_docs
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man1/*.1"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/zarn/changelog"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/zarn/README.md")
if(NOT zarn_docs)
  message(FATAL_ERROR "no manual page, changelog or README in "
                      "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(doc IN LISTS zarn_docs)
  execute_process(COMMAND gzip -9nf ${doc} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9nf ${doc} failed: ${status}")
  endif()
endforeach()
