# The files a distribution wants besides the program: the manual page (made from the README), the
# Debian changelog and copyright, and the Debian package itself (cpack -G DEB). Included from the top
# CMakeLists.txt after the install rules.

set(HEXPOP_MAINTAINER "The Hexpop developers <hexpop@users.noreply.github.com>"
    CACHE STRING "Maintainer of the Debian package (name <address>)")
# HEXPOP_URL and HEXPOP_RELEASE_DATE are set with the software-centre entry in CMakeLists.txt.
set(HEXPOP_RELEASE_DATE_RFC "Mon, 04 Jan 2027 00:00:00 +0000") # the same day, as the changelog writes it

find_program(HEXPOP_GZIP gzip REQUIRED)

# hexpop(6), from the usage lines and the options table of the README.
set(HEXPOP_MAN "${CMAKE_BINARY_DIR}/man/hexpop.6")
add_custom_command(OUTPUT "${HEXPOP_MAN}" "${HEXPOP_MAN}.gz"
  COMMAND ${CMAKE_COMMAND} -DREADME=${CMAKE_CURRENT_SOURCE_DIR}/README.md -DOUT=${HEXPOP_MAN}
          -DVERSION=${PROJECT_VERSION} -DDATE=${HEXPOP_RELEASE_DATE}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/ReadmeManPage.cmake
  COMMAND ${HEXPOP_GZIP} -9nf -k "${HEXPOP_MAN}"
  DEPENDS README.md cmake/ReadmeManPage.cmake
  COMMENT "Writing the manual page from the README")

# The Debian changelog and copyright (also installed by cmake --install, as docs of the game).
configure_file(cmake/debian/changelog.in "${CMAKE_BINARY_DIR}/doc/changelog" @ONLY)
configure_file(cmake/debian/copyright.in "${CMAKE_BINARY_DIR}/doc/copyright" @ONLY)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/doc/changelog.gz"
  COMMAND ${HEXPOP_GZIP} -9nf -k "${CMAKE_BINARY_DIR}/doc/changelog"
  DEPENDS "${CMAKE_BINARY_DIR}/doc/changelog"
  COMMENT "Compressing the changelog")
add_custom_target(hexpop_docs ALL DEPENDS "${HEXPOP_MAN}.gz" "${CMAKE_BINARY_DIR}/doc/changelog.gz")

install(FILES "${HEXPOP_MAN}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CMAKE_BINARY_DIR}/doc/changelog.gz" "${CMAKE_BINARY_DIR}/doc/copyright"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# cpack -G DEB: a Debian package of the above, installed under /usr, the program in /usr/games.
set(CPACK_PACKAGE_NAME hexpop)
set(CPACK_PACKAGE_VENDOR "The Hexpop developers")
set(CPACK_PACKAGE_CONTACT "${HEXPOP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bubble shooter: aim, bounce and burst groups of one colour")
set(CPACK_PACKAGE_DESCRIPTION "Aim the launcher, bounce shots off the walls and burst groups of three
or more bubbles of one colour; balls cut loose fall into the pots for
extra points. One hundred levels in three modes (clear the top, rescue
the Big Cherry Monster, free the animals) on a scrolling level map, with
special balls, boosts, lives that refill over time, help pages, music
and sound made by code, and house ads for the game's own levels and
boosts. Play with the mouse, a touch screen, the keyboard or a gamepad;
every colour has its own shape, and a high-contrast setting makes the
shapes larger.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${HEXPOP_URL}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/games-path.cmake")
include(CPack)

# The software-centre entry passes the AppStream validator's strictest level where the validator is
# installed (without the network: the project's addresses are checked by the software centres).
find_program(HEXPOP_APPSTREAMCLI appstreamcli)
if(HEXPOP_TESTS AND HEXPOP_APPSTREAMCLI)
  enable_testing()
  add_test(NAME AppStream.Validates
           COMMAND ${HEXPOP_APPSTREAMCLI} validate --pedantic --no-net --explain
                   "${CMAKE_BINARY_DIR}/desktop/io.github.hexpop.hexpop.metainfo.xml")
  set_tests_properties(AppStream.Validates PROPERTIES FAIL_REGULAR_EXPRESSION "(^|\n)[EWIP]: ")
endif()
