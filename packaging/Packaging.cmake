# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration, the icon, and the Debian package.
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

set(icon_sizes 16 22 24 32 48 64 128 256)
talvex_icon_pngs(icon_pngs ${PROJECT_BINARY_DIR}/icons ${icon_sizes})
foreach(size png IN ZIP_LISTS icon_sizes icon_pngs)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TALVEX_APP_ID}.png)
endforeach()
add_custom_target(theme_icons ALL DEPENDS ${icon_pngs})
install(FILES ${TALVEX_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Named by the program's id, and naming it; the tests validate these.
set(TALVEX_DESKTOP_ENTRY ${PROJECT_BINARY_DIR}/packaging/${TALVEX_APP_ID}.desktop)
set(TALVEX_METAINFO ${PROJECT_BINARY_DIR}/packaging/${TALVEX_APP_ID}.metainfo.xml)
configure_file(${packaging_dir}/talvex.desktop.in ${TALVEX_DESKTOP_ENTRY} @ONLY)
configure_file(${packaging_dir}/talvex.metainfo.xml.in ${TALVEX_METAINFO} @ONLY)
install(FILES ${TALVEX_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TALVEX_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants the manual pages and the changelog compressed, without
# timestamps. The Russian page goes where `man -L ru` looks.
find_program(GZIP gzip REQUIRED)
set(package_docs)
foreach(pair talvex.1=man1/talvex.1.gz talvex.ru.1=ru/man1/talvex.1.gz changelog=changelog.Debian.gz)
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 target)
    set(gz ${PROJECT_BINARY_DIR}/docs/${target})
    get_filename_component(gz_dir ${gz} DIRECTORY)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${gz_dir}
        COMMAND ${GZIP} -9nc ${packaging_dir}/${source} > ${gz}
        DEPENDS ${packaging_dir}/${source})
    list(APPEND package_docs ${gz})
endforeach()
add_custom_target(package_docs ALL DEPENDS ${package_docs})
install(FILES ${PROJECT_BINARY_DIR}/docs/man1/talvex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/docs/ru/man1/talvex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
install(FILES ${PROJECT_BINARY_DIR}/docs/changelog.Debian.gz ${packaging_dir}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${packaging_dir}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME talvex)

# The compilers' version notes (.comment) go too, as Debian's own packages
# strip them; this runs after the program is installed and stripped.
if(CMAKE_OBJCOPY)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/talvex\"
                  COMMAND_ERROR_IS_FATAL ANY)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvex)
set(CPACK_PACKAGE_VENDOR "Talvex developers")
# A placeholder until the project has an address of its own.
set(CPACK_PACKAGE_CONTACT "Talvex developers <talvex@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drill in converting units of information")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A test of four questions for school pupils: each gives an amount of
information in bits, bytes, kilobytes or megabytes, and the pupil works out
the same amount in the other three units. A check shows the right amounts
and the score; after the fourth question a grade from 2 to 5 is shown.
The program speaks Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Debian revision: 1.0.0-1.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The layout is drawn for Arial and Times New Roman, and these are their
# metric-compatible faces; without the translations the fields' menu
# speaks English.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
