# The manual pages, and the helper that compresses a document as Debian
# wants it: gzip -9 without the file's name and time, so every build makes
# the same bytes.
include(GNUInstallDirs)
find_program(TORLUND_GZIP gzip REQUIRED)

# torlund_install_gzipped(<source> <name> <destination>): installs <source>
# compressed as <destination>/<name>.gz.
function(torlund_install_gzipped source name destination)
    set(copy ${CMAKE_BINARY_DIR}/gzipped/${destination}/${name})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND ${TORLUND_GZIP} -9nf ${copy}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "torlund_gzip_${destination}_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${copy}.gz)
    install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

set(torlund_man_pages trb)
if(TORLUND_GUI)
    list(APPEND torlund_man_pages quillmark)
endif()
foreach(page IN LISTS torlund_man_pages)
    torlund_install_gzipped(${PROJECT_SOURCE_DIR}/data/man/${page}.1 ${page}.1 ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# trb --service runs trb-service, which trb(1) describes.
set(torlund_service_page ${CMAKE_BINARY_DIR}/gzipped/trb-service.1.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/gzipped)
file(CREATE_LINK trb.1.gz ${torlund_service_page} SYMBOLIC)
install(FILES ${torlund_service_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
