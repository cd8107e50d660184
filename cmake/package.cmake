# The Debian package: `cmake --build build --target package` writes
# zarn_VERSION_ARCH.deb in the build directory. It holds whatever the
# install() rules install (the programs, their manual pages, their bash
# completions and the documents below), under /usr. The manual pages, the
# changelog and the README are compressed in the package's staging directory
# only, by packaging/compress_docs.cmake, so `cmake --install` installs them
# as they are in the tree.

install(FILES ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/packaging/changelog
              ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION share/doc/zarn)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION share/lintian/overrides RENAME zarn)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT
    "zarn maintainers <maintainers@users.noreply.c-seed-3c616bca.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "turn a sampled x-y curve into LaTeX picture code")
# CPack puts the summary first and wraps the paragraphs as the control file
# wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "zarn fits a natural cubic spline through the points of a curve, cuts it
at its extrema and inflections (or into equal runs), and writes each run as
one quadratic Bezier curve of a LaTeX picture environment, which plain LaTeX
draws without any package.

The companion tools read data files as spreadsheets and instruments write
them (zarn-points), check a picture against TeX's limits and the data
(zarn-check), typeset it as an image (zarn-preview), and choose the size,
the segments and the smoothing in one command (zarn-fit).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION tex)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# zarn-preview runs pdflatex with pict2e, and pdftoppm for a PNG; the others
# need none of them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "texlive-latex-base, texlive-pictures, poppler-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/compress_docs.cmake)
set(CPACK_SOURCE_GENERATOR "")

include(CPack)
