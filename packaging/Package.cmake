# `cpack -G DEB` in the build folder makes tesvar_<version>_<arch>.deb: the program in
# /usr/bin, its libraries' packages found by dpkg-shlibdeps, and what the program needs beyond
# them.
set(CPACK_PACKAGE_NAME tesvar)
set(CPACK_PACKAGE_VENDOR "The Tesvar developers")
set(CPACK_PACKAGE_CONTACT "The Tesvar developers <support@tesvar.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "repairs and recodes Russian and Latin text")
set(CPACK_PACKAGE_DESCRIPTION
    "Tesvar repairs text typed in the wrong keyboard layout (QWERTY and ЙЦУКЕН)
or with Caps Lock on, transliterates it, writes it in lookalike Latin letters
and recodes it between the DOS 866 and Windows 1251 code pages, in its own
window or on the clipboard, with a tray icon that gives the same commands.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStrip.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tesvar.example.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its X11 platform plugin at run time, where dpkg-shlibdeps cannot see it. The window is
# laid out for the metrics of the Liberation fonts: with others its captions are cut.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
# Qt's own texts in the user's language; the native Wayland plugin (without it a Wayland session
# without XWayland cannot start the program); xdg-open, which opens the help document.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, xdg-utils")

include(CPack)
