# Install rules and packages. The layout is the usual one for a Linux game:
#   bin/polyrun                                   the game
#   share/polyrun/                                its data: dialog.tsv, audio/, fonts/
#   share/applications/polyrun.desktop            the menu entry
#   share/icons/hicolor/NxN/apps/polyrun.png      the icon at each size
#   share/doc/polyrun/                            README and the carried font's licence
# The game finds share/polyrun/ from its own location (content/Assets.cpp), so an installed
# copy works wherever the prefix is and never looks into this build tree.

install(TARGETS polyrun RUNTIME DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/assets/dialog.tsv DESTINATION share/polyrun)
install(DIRECTORY ${POLYRUN_ASSET_DIR}/audio DESTINATION share/polyrun)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/polyrun.desktop DESTINATION share/applications)
foreach(size ${POLYRUN_ICON_SIZES})
  install(FILES ${POLYRUN_ASSET_DIR}/icons/polyrun-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME polyrun.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/polyrun)

# The font fallback: the game draws every text in DejaVu Sans, which most desktops have but
# a bare system may not. The packages carry a copy (with its licence); the system's face is
# still preferred when it is there.
find_path(POLYRUN_DEJAVU_DIR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
if(POLYRUN_DEJAVU_DIR)
  install(FILES ${POLYRUN_DEJAVU_DIR}/DejaVuSans.ttf ${POLYRUN_DEJAVU_DIR}/DejaVuSans-Bold.ttf
          DESTINATION share/polyrun/fonts)
  if(EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
    install(FILES /usr/share/doc/fonts-dejavu-core/copyright
            DESTINATION share/doc/polyrun RENAME LICENSE.DejaVu)
  endif()
else()
  message(WARNING "DejaVu fonts not found (fonts-dejavu-core): packages will carry no font fallback")
endif()

# ---- CPack: a .deb with computed dependencies, and a .tar.gz -----------------------------
set(CPACK_PACKAGE_NAME polyrun)
set(CPACK_PACKAGE_VENDOR "Polyrun developers")
set(CPACK_PACKAGE_CONTACT "Polyrun developers <developers@polyrun.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling action game with three geometric figures")
set(CPACK_PACKAGE_DESCRIPTION
  "Steer a small circle, triangle or square along a scrolling floor: jump, dash through\n"
  "obstacles, collect hearts and super dashes, and survive holes, earthquakes, doubled\n"
  "gravity, darkness and ice across seven stages that open by score.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME polyrun-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Everything under the prefix; the .tar.gz unpacks into one folder named after the package.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
