# Run by CPack before it packs the Debian package: Debian keeps games in /usr/games, so the
# package links the program there too (the game finds its data from either place).
file(MAKE_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games")
file(CREATE_LINK ../bin/holeshot "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/holeshot" SYMBOLIC)
