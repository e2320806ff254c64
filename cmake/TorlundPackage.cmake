# `cpack` in the build folder makes torlund_<version>-<release>_<arch>.deb of
# the install rules, for /usr. tests/package checks it with lintian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torlund)
set(CPACK_PACKAGE_VENDOR "Torlund developers")
# A placeholder that is a valid address: Debian's tools reject a maintainer
# without one.
set(CPACK_PACKAGE_CONTACT "Torlund developers <developers@torlund.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "home automation for X10 modules through a FireCracker")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Torlund switches X10 lamp and appliance modules through an X10\n"
    "FireCracker, a radio transmitter driven through the RTS and DTR lines\n"
    "of a serial port. TRB, the controller, switches units, records macros\n"
    "and groups and plays macros from daily timers; it also sends from\n"
    "scripts without a window. Quillmark edits and prints the macro files.\n"
    "Without a FireCracker, TRB sends to a simulated one.")
set(CPACK_STRIP_FILES ON)
# Folders and control files as dpkg expects them, whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The packaging's own revision of a version: with it the changelog is
# changelog.Debian, as dpkg's tools expect of a package with a revision.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# A new version or revision needs its entry at the top of the changelog.
set(torlund_package_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
file(STRINGS ${PROJECT_SOURCE_DIR}/data/debian/changelog torlund_changelog_top LIMIT_COUNT 1)
string(FIND "${torlund_changelog_top}" "torlund (${torlund_package_version}) " torlund_changelog_entry)
if(NOT torlund_changelog_entry EQUAL 0)
    message(FATAL_ERROR "data/debian/changelog has no entry for ${torlund_package_version} at its top")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from dpkg-shlibdeps; what is loaded at run time
# does not show there: the SQLite driver holds trb.tbz, and libmosquitto1 is
# loaded only when the bridge to a home hub is set up.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# The per-user macro file association runs these tools; the hub bridge
# loads libmosquitto1.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, shared-mime-info, desktop-file-utils, libmosquitto1")
# No maintainer scripts: the triggers of shared-mime-info, desktop-file-utils
# and hicolor-icon-theme refresh their caches when dpkg adds or removes our
# files under /usr/share/mime/packages, applications and icons/hicolor.

include(CPack)
