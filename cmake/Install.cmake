# What `cmake --install` puts where (GNUInstallDirs): the program in bin/, its data in
# share/holeshot/ (found from the program as ../share/holeshot), the desktop entry, the icons,
# the AppStream metadata, the manual page and the licence.
include(GNUInstallDirs)

set(HOLESHOT_APP_ID "org.holeshot.Holeshot" CACHE STRING "Reverse-DNS id of the desktop entry and the AppStream component")
# The Debian package's maintainer: the one who builds it, as Debian's tools name them
# (DEBFULLNAME and DEBEMAIL), else git's user; there is no project address yet.
if(NOT HOLESHOT_MAINTAINER)
  set(name "$ENV{DEBFULLNAME}")
  set(mail "$ENV{DEBEMAIL}")
  find_package(Git QUIET)
  if(GIT_FOUND AND NOT name)
    execute_process(COMMAND ${GIT_EXECUTABLE} config user.name WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(GIT_FOUND AND NOT mail)
    execute_process(COMMAND ${GIT_EXECUTABLE} config user.email WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE mail OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(name AND mail)
    set(HOLESHOT_MAINTAINER "${name} <${mail}>")
  else()
    set(HOLESHOT_MAINTAINER "The Holeshot developers <holeshot@localhost>")
    message(STATUS "No maintainer address (set DEBFULLNAME and DEBEMAIL): the package names ${HOLESHOT_MAINTAINER}")
  endif()
endif()
set(HOLESHOT_MAINTAINER "${HOLESHOT_MAINTAINER}" CACHE STRING "Maintainer of the Debian package: name <address>")
set(HOLESHOT_SCREENSHOT_URL "" CACHE STRING
    "Address the store screenshots are served from (NAME.png below it); empty: the metadata lists none")
set(HOLESHOT_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(pkg ${CMAKE_SOURCE_DIR}/packaging)
set(out ${CMAKE_BINARY_DIR}/packaging)

# The icon's PNGs, drawn by the same code as the window's icon.
add_executable(holeshot_icons ${pkg}/MakeIcons.cpp)
target_link_libraries(holeshot_icons PRIVATE holeshot_engine)
set(icon_pngs)
foreach(size ${HOLESHOT_ICON_SIZES})
  list(APPEND icon_pngs ${out}/icons/${size}x${size}/apps/holeshot.png)
endforeach()
add_custom_command(OUTPUT ${icon_pngs} COMMAND holeshot_icons ${out}/icons ${HOLESHOT_ICON_SIZES}
                   DEPENDS holeshot_icons COMMENT "Drawing the icon's PNGs")

# The store screenshots' captions, listed only where the pictures are served.
set(HOLESHOT_SCREENSHOTS "")
if(HOLESHOT_SCREENSHOT_URL)
  file(STRINGS ${pkg}/screenshots.txt shots REGEX "^[^#]")
  string(APPEND HOLESHOT_SCREENSHOTS "  <screenshots>\n")
  set(kind default)
  foreach(line ${shots})
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 name)
    list(GET fields 2 caption)
    string(APPEND HOLESHOT_SCREENSHOTS "    <screenshot type=\"${kind}\">\n      <caption>${caption}</caption>\n"
           "      <image>${HOLESHOT_SCREENSHOT_URL}/${name}.png</image>\n    </screenshot>\n")
    set(kind extra)
  endforeach()
  string(APPEND HOLESHOT_SCREENSHOTS "  </screenshots>\n")
endif()
configure_file(${pkg}/holeshot.metainfo.xml.in ${out}/${HOLESHOT_APP_ID}.metainfo.xml @ONLY)
configure_file(${pkg}/holeshot.desktop.in ${out}/${HOLESHOT_APP_ID}.desktop @ONLY)
configure_file(${pkg}/holeshot.6.in ${out}/holeshot.6 @ONLY)
configure_file(${pkg}/changelog.in ${out}/changelog @ONLY)

# Compressed without a time stamp, so the same sources give the same files.
foreach(doc holeshot.6 changelog)
  add_custom_command(OUTPUT ${out}/${doc}.gz COMMAND gzip -9nf -k ${out}/${doc} DEPENDS ${out}/${doc})
endforeach()
add_custom_target(holeshot_packaging ALL DEPENDS ${icon_pngs} ${out}/holeshot.6.gz ${out}/changelog.gz)

install(TARGETS holeshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/holeshot)
install(FILES ${out}/${HOLESHOT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${out}/${HOLESHOT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg}/icons/holeshot.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${out}/holeshot.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${pkg}/copyright ${out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
