# Desktop integration, the icon, and the Debian package.
set(TALVEX_APP_ID org.talvex.Talvex)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(icon_svg ${packaging_dir}/${TALVEX_APP_ID}.svg)

# The PNG icons are drawn from the one SVG at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_sizes 16 22 24 32 48 64 128 256)
set(icon_pngs)
foreach(size IN LISTS icon_sizes)
    set(png ${PROJECT_BINARY_DIR}/icons/${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
        DEPENDS ${icon_svg} VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TALVEX_APP_ID}.png)
endforeach()
add_custom_target(theme_icons ALL DEPENDS ${icon_pngs})
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${packaging_dir}/${TALVEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${TALVEX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants the manual page and the changelog compressed, without timestamps.
find_program(GZIP gzip REQUIRED)
foreach(name talvex.1 changelog)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
        COMMAND ${GZIP} -9nc ${packaging_dir}/${name} > ${PROJECT_BINARY_DIR}/${name}.gz
        DEPENDS ${packaging_dir}/${name})
endforeach()
add_custom_target(package_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/talvex.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/talvex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz ${packaging_dir}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvex)
set(CPACK_PACKAGE_VENDOR "Talvex developers")
set(CPACK_PACKAGE_CONTACT "Talvex developers <maintainers@talvex.org>")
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
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://talvex.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The layout is drawn for Arial and Times New Roman; these are their
# metric-compatible faces.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
