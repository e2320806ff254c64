# `cpack` in the build folder makes torlund_<version>_<arch>.deb of the
# install rules, for /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torlund)
set(CPACK_PACKAGE_VENDOR "Torlund developers")
set(CPACK_PACKAGE_CONTACT "Torlund developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "home automation for X10 modules through a FireCracker")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Torlund switches X10 lamp and appliance modules through an X10\n"
    "FireCracker, a radio transmitter driven through the RTS and DTR lines\n"
    "of a serial port. TRB, the controller, switches units, records macros\n"
    "and groups and plays macros from daily timers; it also sends from\n"
    "scripts without a window. Quillmark edits and prints the macro files.\n"
    "Without a FireCracker, TRB sends to a simulated one.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from dpkg-shlibdeps; what Qt loads as plugins does not
# show there: the SQLite driver holds trb.tbz.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# The per-user macro file association runs these tools.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, desktop-file-utils")
# No maintainer scripts: the triggers of shared-mime-info, desktop-file-utils
# and hicolor-icon-theme refresh their caches when dpkg adds or removes our
# files under /usr/share/mime/packages, applications and icons/hicolor.

include(CPack)
