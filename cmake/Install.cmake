# Installed like a desktop program: the two programs in bin, the shipped files in share/harmoz
# (where TAppPaths looks for them beside bin), a menu entry and its icon. An installed program
# keeps its data in the per-user data folder.
#   scripts/build.sh harmoz harmoz-admin && cmake --install build --prefix /usr/local
#   cd build && cpack -G DEB
# Installing and packaging take the programs as built: they do not build the test suites first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS harmoz harmoz-admin RUNTIME DESTINATION bin)
install(TARGETS harmoz_report_chart LIBRARY DESTINATION lib/harmoz)
install(DIRECTORY resources/help DESTINATION share/harmoz)
install(FILES resources/splash.jpg resources/tips.txt resources/readme.txt resources/whatsnew.txt
        resources/harmoz.png DESTINATION share/harmoz)
install(FILES resources/harmoz.desktop DESTINATION share/applications)
install(FILES resources/harmoz.png DESTINATION share/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME harmoz)
set(CPACK_PACKAGE_VENDOR "harmoz")
set(CPACK_PACKAGE_CONTACT "harmoz <support@harmoz.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Membership cards, top-ups, bills and gifts for the counter")
set(CPACK_PACKAGE_DESCRIPTION
    "A counter program for shops, clubs and service businesses that sell to members: members and \
their cards, top-ups, consumption bills with points, gift redemption, catalogues, operators with \
rights, backup, import and export. Chinese interface; SQLite or PostgreSQL.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY harmoz)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries come from the programs themselves (dpkg-shlibdeps); Qt's database drivers, Qt's
# Chinese catalogue (its file dialogs and print preview) and a font with Chinese characters are
# loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk")
# QtKeychain loads libsecret at run time to reach the desktop's Secret Service; without it the
# servers' passwords stay scrambled in cfg.ini.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-odbc, tdsodbc, xdg-utils, libsecret-1-0")
include(CPack)
