# SPDX-License-Identifier: GPL-3.0-or-later
# The program's icon is drawn in one SVG; every picture of it is made from
# that at build time.
#   talvex_icon_pngs(VARIABLE DIRECTORY SIZE...)
# adds the rules that draw DIRECTORY/SIZE.png for each SIZE and sets
# VARIABLE to the files, for a target of the calling directory to depend on.
set(TALVEX_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/${TALVEX_APP_ID}.svg)

function(talvex_icon_pngs variable directory)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    set(pngs)
    foreach(size IN LISTS ARGN)
        set(png ${directory}/${size}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
            COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TALVEX_ICON_SVG}
            DEPENDS ${TALVEX_ICON_SVG} VERBATIM)
        list(APPEND pngs ${png})
    endforeach()
    set(${variable} ${pngs} PARENT_SCOPE)
endfunction()
