# The client on the user's desktop: launcher, icons in the hicolor theme and AppStream metadata,
# installed with the program; a Debian package of it all with CPack (see scripts/package).
include(GNUInstallDirs)

# Desktops look for launchers and icons in the folders of $XDG_DATA_DIRS, /usr/local/share and
# /usr/share by default: a program on a prefix of its own puts them in /usr/local/share.
if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
  set(_zandrel_desktop_data_default "${CMAKE_INSTALL_DATADIR}")
else()
  set(_zandrel_desktop_data_default "/usr/local/share")
endif()
set(ZANDREL_DESKTOP_DATA_DIR "${_zandrel_desktop_data_default}" CACHE STRING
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
install(FILES "${ZANDREL_DESKTOP_FILE}" DESTINATION "${ZANDREL_DESKTOP_DATA_DIR}/applications")
install(FILES "${ZANDREL_METAINFO_FILE}" DESTINATION "${ZANDREL_DESKTOP_DATA_DIR}/metainfo")
# Every size the artwork generator draws.
install(DIRECTORY resources/artwork/hicolor/ DESTINATION "${ZANDREL_DESKTOP_DATA_DIR}/icons/hicolor")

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
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, xdg-utils")
include(CPack)
