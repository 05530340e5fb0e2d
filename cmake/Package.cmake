# The Debian package, made by CPack from the install rules (scripts/package.sh runs it). The
# dependencies are the runtime libraries the program links, found by dpkg-shlibdeps, and the
# font it draws its texts with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME holeshot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${HOLESHOT_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shot game and car race in one program")
# The extended description, below the summary; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "In the shot game the player drags to aim a ball and launches it over an
endless generated terrain with one hole and its own wind in every segment.
In the race the player drives on fixed tracks against three computer
drivers, with a friend on a split screen, or alone against the clock.

Coins, characters to unlock, a daily gift, achievements and leaderboards
keep the progress; keyboard, mouse, gamepads and touch screens all play.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGames.cmake)
# Only the game: the icon tool and the tests stay out of the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};holeshot;ALL;/")
include(CPack)
