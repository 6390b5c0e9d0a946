# The Debian package, built by `make package` (cpack in the release build).
# Install paths come from the install() rules; this file only describes the package.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_CONTACT "The Quorvane developers <quorvane@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lottery number picker for Lotto 649 and Super 7")
set(CPACK_PACKAGE_DESCRIPTION
"Quorvane is a small desktop program that proposes numbers for two lottery
games: Lotto 649, six different numbers from 1 to 49, and Super 7, seven
different numbers from 1 to 47.

Each game has a Generate button that draws a fresh set, sorts it, shows it
and adds it to a plain-text winners log, which can be printed along with any
other text file. Quitting removes the log again.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_STRIP_PROGRAM ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_notes.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps works out the Depends line from the libraries the binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own French (qtbase_fr.qm), which the program loads for its dialogs, and
# Liberation Sans, the stand-in the window's texts are made to fit (a wider face
# clips two French buttons at the smallest readable size); no library links
# either, so dpkg-shlibdeps cannot know of them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation | fonts-liberation2")
# xdg-open, through which Qt hands the desktop the links that leave the
# program, the About window's e-mail address among them; it runs without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
