# What an installation holds besides the two programs (apps/CMakeLists.txt)
# and their manual pages (TorlundDocs.cmake): the application-menu entries,
# their icons, the macro file type, the help pages, licence and changelog as
# documentation, and the sound effects plugin the programs load from
# ../lib/torlund/. Nothing else of the build installs.
include(GNUInstallDirs)

# Menu entries and icons under ids of their own: the per-user association
# writes torlund-trb.desktop and the icon torlund-trb, and must not replace
# or hide these.
set(TORLUND_TRB_ID org.torlund.TRB)
set(TORLUND_QUILLMARK_ID org.torlund.Quillmark)
set(TORLUND_ICON_SIZES 16 24 32 48 64 128 256)

install(FILES
    ${PROJECT_SOURCE_DIR}/data/desktop/${TORLUND_TRB_ID}.desktop
    ${PROJECT_SOURCE_DIR}/data/desktop/${TORLUND_QUILLMARK_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

install(TARGETS torlund_sound_effects LIBRARY DESTINATION lib/torlund)

install(FILES ${PROJECT_SOURCE_DIR}/data/mime/torlund.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The programs seed these into the program folder from their resources; the
# installed copies are for reading without starting them.
file(GLOB torlund_help_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/help/*.html)
set(torlund_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/torlund)
install(FILES ${PROJECT_SOURCE_DIR}/data/agree.txt ${torlund_help_pages} DESTINATION ${torlund_doc_dir})
# The licence in the machine-readable form and the changelog, where Debian
# looks for them.
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright DESTINATION ${torlund_doc_dir})
torlund_install_gzipped(${PROJECT_SOURCE_DIR}/data/debian/changelog changelog.Debian ${torlund_doc_dir})
# Warnings about the package that do not apply to it, with the reasons.
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME torlund)

# Painted at build time at every size a menu or file manager asks for; TRB's
# by the code that paints its window icon.
add_executable(torlund_render_icons
    ${PROJECT_SOURCE_DIR}/data/icons/rendericons.cpp
    ${PROJECT_SOURCE_DIR}/src/shell/pictures.cpp
)
target_include_directories(torlund_render_icons PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(torlund_render_icons PRIVATE Qt6::Gui)

set(torlund_icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
set(torlund_icons)
foreach(size IN LISTS TORLUND_ICON_SIZES)
    set(folder ${size}x${size}/apps)
    set(icons ${torlund_icon_dir}/${folder}/${TORLUND_TRB_ID}.png ${torlund_icon_dir}/${folder}/${TORLUND_QUILLMARK_ID}.png)
    list(APPEND torlund_icons ${icons})
    install(FILES ${icons} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${folder})
endforeach()
add_custom_command(OUTPUT ${torlund_icons}
    COMMAND torlund_render_icons ${torlund_icon_dir} ${TORLUND_TRB_ID} ${TORLUND_QUILLMARK_ID} ${TORLUND_ICON_SIZES}
    DEPENDS torlund_render_icons
    COMMENT "Painting the application icons"
    VERBATIM)
add_custom_target(torlund_icons ALL DEPENDS ${torlund_icons})
