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
  # Relative, as links within /usr are (the program's tree and the link's folder are both there).
  file(RELATIVE_PATH _zandrel_link_target "${ZANDREL_LAUNCH_LINK_DIR}" "${CMAKE_INSTALL_PREFIX}/bin/zandrel-mini")
  file(CREATE_LINK "${_zandrel_link_target}" "${PROJECT_BINARY_DIR}/link/zandrel-mini" SYMBOLIC)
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

# The script for Orca, the screen reader, that reads the window's page as in a browser. Orca looks
# a program's script up by the program's name in the user's folder of scripts, then among its own
# (orca.scripts.apps): a package puts it there, in /usr/lib/python3/dist-packages/orca/scripts/apps
# (scripts/package); a user may copy it to ~/.local/share/orca/orca-scripts/Zandrel迷你版/__init__.py.
set(ZANDREL_ORCA_SCRIPTS_DIR "" CACHE STRING
    "Orca's folder of program scripts, absolute (packages: /usr/lib/python3/dist-packages/orca/scripts/apps); empty for none")
if(ZANDREL_ORCA_SCRIPTS_DIR)
  install(FILES resources/linux/orca/zandrel_mini_script.py
    DESTINATION "${ZANDREL_ORCA_SCRIPTS_DIR}/Zandrel迷你版" RENAME __init__.py)
  install(FILES resources/package/lintian-overrides
    DESTINATION "${ZANDREL_DESKTOP_DATA_DIR}/lintian/overrides" RENAME zandrel-mini)
endif()

# The copyright of everything the package holds (Ruffle's among it) and the release's changelog,
# where Debian keeps them.
set(ZANDREL_DOC_DIR "${ZANDREL_DESKTOP_DATA_DIR}/doc/zandrel-mini")
set(RUFFLE_VERSION "")
if(EXISTS "${ZANDREL_RUFFLE_DIR}/package.json")
  file(READ "${ZANDREL_RUFFLE_DIR}/package.json" _ruffle_package)
  string(JSON RUFFLE_VERSION GET "${_ruffle_package}" version)
endif()
configure_file(resources/package/copyright.in "${PROJECT_BINARY_DIR}/package/copyright" @ONLY)
execute_process(COMMAND date -R -u -d "${ZANDREL_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE ZANDREL_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(resources/package/changelog.in "${PROJECT_BINARY_DIR}/package/changelog" @ONLY)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/package/changelog.gz"
  COMMAND "${ZANDREL_GZIP}" -9 -n -c "${PROJECT_BINARY_DIR}/package/changelog"
          > "${PROJECT_BINARY_DIR}/package/changelog.gz"
  DEPENDS "${PROJECT_BINARY_DIR}/package/changelog" VERBATIM)
add_custom_target(package-changelog ALL DEPENDS "${PROJECT_BINARY_DIR}/package/changelog.gz")
install(FILES "${PROJECT_BINARY_DIR}/package/copyright" "${PROJECT_BINARY_DIR}/package/changelog.gz"
  DESTINATION "${ZANDREL_DOC_DIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zandrel-mini)
set(CPACK_PACKAGE_VENDOR "Zandrel")
set(CPACK_PACKAGE_CONTACT "Zandrel <support@zandrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zandrel trading site client in a small window")
# Lines of Debian's extended description, as the control file holds them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
The mini edition of the Zandrel trading site: the site's mini page, its
banner and a site search in a small fixed window that lives on in the
notification area. Pages of the site open in the default web browser, and
only one copy runs for each user.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZANDREL_SITE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# What the libraries do not say: Chinese glyphs, Qt's texts in the user's language, and the
# hand-over to the default browser; and, for Wayland desktops, Qt's platform for them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Its script for Orca reads the page as in a browser.
set(CPACK_DEBIAN_PACKAGE_ENHANCES "orca")
include(CPack)
