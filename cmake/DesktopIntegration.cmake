# The client on the user's desktop: launcher, icons in the hicolor theme and AppStream metadata,
# installed with the program; a Debian package of it all with CPack (see scripts/package).
include(GNUInstallDirs)

# Everything goes under the prefix by default, where whoever installs may write. Desktops look for
# launchers and icons in the folders of $XDG_DATA_DIRS (/usr/local/share and /usr/share unless
# set): a package puts them in /usr/share (scripts/package), a prefix of its own is added to
# XDG_DATA_DIRS by whoever chose it.
set(ZANDREL_DESKTOP_DATA_DIR "${CMAKE_INSTALL_DATADIR}" CACHE STRING
    "Where the launcher, icons and metadata go: relative to the prefix, or absolute (packages: /usr/share)")
set(ZANDREL_LAUNCH_LINK_DIR "" CACHE STRING
    "An absolute folder on the PATH that gets a zandrel-mini link (packages: /usr/bin); empty for none")

# The launcher starts the program by its name where a link puts it on the PATH, else by its path.
if(ZANDREL_LAUNCH_LINK_DIR)
  set(ZANDREL_LAUNCH_COMMAND "zandrel-mini")
  file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/link")
  file(CREATE_LINK "${CMAKE_INSTALL_PREFIX}/bin/zandrel-mini" "${PROJECT_BINARY_DIR}/link/zandrel-mini" SYMBOLIC)
  install(FILES "${PROJECT_BINARY_DIR}/link/zandrel-mini" DESTINATION "${ZANDREL_LAUNCH_LINK_DIR}")
else()
  set(ZANDREL_LAUNCH_COMMAND "${CMAKE_INSTALL_PREFIX}/bin/zandrel-mini")
endif()

set(ZANDREL_DESKTOP_FILE "${PROJECT_BINARY_DIR}/desktop/${ZANDREL_APP_ID}.desktop")
set(ZANDREL_METAINFO_FILE "${PROJECT_BINARY_DIR}/desktop/${ZANDREL_APP_ID}.metainfo.xml")
configure_file(resources/desktop/zandrel-mini.desktop.in "${ZANDREL_DESKTOP_FILE}" @ONLY)
configure_file(resources/desktop/zandrel-mini.metainfo.xml.in "${ZANDREL_METAINFO_FILE}" @ONLY)
# The launcher that is installed names the program where it is installed: `cmake --install
# --prefix` may choose another prefix than the build's, so it is written again then.
set(_zandrel_installed_desktop_file "${PROJECT_BINARY_DIR}/desktop/installed/${ZANDREL_APP_ID}.desktop")
if(ZANDREL_LAUNCH_LINK_DIR)
  set(_zandrel_installed_command "zandrel-mini")
else()
  set(_zandrel_installed_command "\${CMAKE_INSTALL_PREFIX}/bin/zandrel-mini")
endif()
install(CODE "
  set(ZANDREL_LAUNCH_COMMAND \"${_zandrel_installed_command}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/resources/desktop/zandrel-mini.desktop.in\"
    \"${_zandrel_installed_desktop_file}\" @ONLY)
")
install(FILES "${_zandrel_installed_desktop_file}" DESTINATION "${ZANDREL_DESKTOP_DATA_DIR}/applications")
install(FILES "${ZANDREL_METAINFO_FILE}" DESTINATION "${ZANDREL_DESKTOP_DATA_DIR}/metainfo")
# Every size the artwork generator draws.
install(DIRECTORY resources/artwork/hicolor/ DESTINATION "${ZANDREL_DESKTOP_DATA_DIR}/icons/hicolor")

# The manual page, compressed as Debian's are, without a time stamp of its own.
set(ZANDREL_MAN_PAGE "${PROJECT_BINARY_DIR}/man/zandrel-mini.1")
configure_file(resources/man/zandrel-mini.1.in "${ZANDREL_MAN_PAGE}" @ONLY)
find_program(ZANDREL_GZIP gzip REQUIRED)
add_custom_command(OUTPUT "${ZANDREL_MAN_PAGE}.gz"
  COMMAND "${ZANDREL_GZIP}" -9 -n -c "${ZANDREL_MAN_PAGE}" > "${ZANDREL_MAN_PAGE}.gz"
  DEPENDS "${ZANDREL_MAN_PAGE}" VERBATIM)
add_custom_target(man-page ALL DEPENDS "${ZANDREL_MAN_PAGE}.gz")
install(FILES "${ZANDREL_MAN_PAGE}.gz" DESTINATION "${ZANDREL_DESKTOP_DATA_DIR}/man/man1")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zandrel-mini)
set(CPACK_PACKAGE_VENDOR "Zandrel")
set(CPACK_PACKAGE_CONTACT "Zandrel <support@zandrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "The Zandrel trading site in a small window")
set(CPACK_PACKAGE_DESCRIPTION "The mini edition of the Zandrel trading site: the site's mini page, its banner and a site search in a small fixed window that lives on in the notification area.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not say: Chinese glyphs, and the hand-over to the default browser.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n, xdg-utils")
include(CPack)
