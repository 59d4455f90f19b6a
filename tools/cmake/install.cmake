# Desktop distribution. `make install` (PREFIX honoured, DESTDIR for staging)
# puts the game where the XDG conventions expect it:
#   <prefix>/bin/nitroway
#   <prefix>/share/applications/nitroway.desktop
#   <prefix>/share/icons/hicolor/scalable/apps/nitroway.svg
# `make package` builds a Debian package of the same files with CPack, its
# library dependencies found by dpkg-shlibdeps. Included for the desktop
# build only (CMakeLists.txt).
include(GNUInstallDirs)
install(TARGETS nitroway RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/nitroway.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/icon/nitroway.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nitroway)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Nitroway")
set(CPACK_PACKAGE_CONTACT "Nitroway developers <nitroway@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "motorbike game on an endless highway")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Ride down an endless highway through traffic, steer by tilt or touch, collect coins, fuel, magnets and "
       "nitrous, dodge dynamite, and spend the coins on bikes and upgrades.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links (GLFW, GLES, OpenAL, SQLite, the C++ runtime)...
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ...and the drivers behind GLES, which are loaded rather than linked: without
# them the game says so and runs headless.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libglx-mesa0, libgl1-mesa-dri")
include(CPack)
