# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build: the program as WebAssembly in one self-contained HTML
# page, built with emscripten (emcmake cmake ...).

# Exceptions are part of the program's ABI: StrToInt throws, the layer
# catches. One model for every object of a tree: WebAssembly's own, which
# cost least, or emscripten's in JavaScript, for the tests' page, whose
# driver waits for the browser with Asyncify, which binaryen 108 cannot
# combine with WebAssembly's.
set(TALVEX_WEB_EXCEPTIONS wasm CACHE STRING "How the page's program throws: wasm or js")
if(TALVEX_WEB_EXCEPTIONS STREQUAL wasm)
    add_compile_options(-fwasm-exceptions)
    add_link_options(-fwasm-exceptions)
else()
    add_compile_options(-fexceptions)
    add_link_options(-fexceptions)
endif()

# Debian's emscripten links with Debian's acorn, which a node from
# elsewhere finds only when told where it is.
if(EXISTS /usr/share/nodejs/acorn)
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# Debian's python3, with fontTools and brotli, even where another python
# comes first on the search path.
find_program(TALVEX_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(TALVEX_PYTHON NAMES python3 REQUIRED)
# The script emscripten writes keeps its long names; the page carries and
# parses it shorter. Debian's terser, which a node from elsewhere finds only
# with Debian's module folder.
find_program(TALVEX_TERSER NAMES terser REQUIRED)
# The program run at build time for the window the page draws first.
find_program(TALVEX_NODE NAMES node nodejs REQUIRED)
set(TALVEX_FONT_DIR /usr/share/fonts/truetype/liberation2 CACHE PATH "Where the Liberation fonts are")
set(TALVEX_WEB_DIR ${PROJECT_SOURCE_DIR}/vcl/web/page)

# Link options every page's program shares: a browser page only, the wasm
# handed over by the page (which carries it inside), no file system, memory
# that grows for a long paste.
set(TALVEX_WEB_LINK_OPTIONS
    -sENVIRONMENT=web -sINCOMING_MODULE_JS_API=[instantiateWasm] -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1 -sDYNAMIC_EXECUTION=0
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sTEXTDECODER=2 -sMALLOC=emmalloc -sSUPPORT_LONGJMP=0)

# talvex_web_page(TARGET target OUTPUT file.html TITLE title LANGUAGE code
#                 UNABLE text NOSCRIPT text ERROR_ICON name NOTICE file.in
#                 [DRAWN]):
# the page around the target's script, its fonts and licences inlined. The
# rest is the program's: the page's title and language before it starts,
# what a browser too old for it or without scripts shows, the name a
# screen reader gives an error box's icon, and its notice (@VERSION@ filled
# in), which the page carries before the fonts' licence. DRAWN: the page
# draws the window as the program first shows it before the program runs,
# from the program itself run at build time.
function(talvex_web_page)
    cmake_parse_arguments(PAGE "DRAWN" "TARGET;OUTPUT;TITLE;LANGUAGE;UNABLE;NOSCRIPT;ERROR_ICON;NOTICE" "" ${ARGN})
    set(VERSION ${PROJECT_VERSION})
    set(notice ${CMAKE_CURRENT_BINARY_DIR}/${PAGE_TARGET}.NOTICE.txt)
    configure_file(${PAGE_NOTICE} ${notice} @ONLY)
    set(script $<TARGET_FILE:${PAGE_TARGET}>)
    set(wasm $<TARGET_FILE_DIR:${PAGE_TARGET}>/$<TARGET_FILE_BASE_NAME:${PAGE_TARGET}>.wasm)
    # The page's own script declares Module before this one runs: it keeps
    # its name; the rest are the script's own.
    set(short_script ${CMAKE_CURRENT_BINARY_DIR}/${PAGE_TARGET}.short.js)
    add_custom_command(OUTPUT ${short_script}
        COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                ${TALVEX_TERSER} ${script} --compress --mangle toplevel,reserved=[Module] --output ${short_script}
        DEPENDS ${PAGE_TARGET}
        VERBATIM)
    set(fonts
        "Talvex Sans:normal:${TALVEX_FONT_DIR}/LiberationSans-Regular.ttf"
        "Talvex Sans:italic:${TALVEX_FONT_DIR}/LiberationSans-Italic.ttf"
        # Only the grade is drawn in the serif face (and a space, where it is empty).
        "Talvex Serif:italic:${TALVEX_FONT_DIR}/LiberationSerif-Italic.ttf: 0123456789")
    set(form_args)
    set(form_depends)
    if(PAGE_DRAWN)
        set(form ${CMAKE_CURRENT_BINARY_DIR}/${PAGE_TARGET}.form.html)
        add_custom_command(OUTPUT ${form}
            COMMAND ${TALVEX_NODE} ${PROJECT_SOURCE_DIR}/tools/web_prerender.mjs ${script} ${wasm} ${form}
            DEPENDS ${PAGE_TARGET} ${PROJECT_SOURCE_DIR}/tools/web_prerender.mjs
            VERBATIM)
        set(form_args --form ${form})
        set(form_depends ${form})
    endif()
    set(font_args)
    set(font_files)
    foreach(font IN LISTS fonts)
        list(APPEND font_args --font ${font})
        string(REGEX REPLACE "^[^:]*:[^:]*:([^:]*).*" "\\1" file "${font}")
        list(APPEND font_files ${file})
    endforeach()
    add_custom_command(OUTPUT ${PAGE_OUTPUT}
        COMMAND ${TALVEX_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web_page.py
                --shell ${TALVEX_WEB_DIR}/shell.html --style ${TALVEX_WEB_DIR}/talvex.css
                --script ${short_script} --wasm ${wasm} --title ${PAGE_TITLE} --language ${PAGE_LANGUAGE}
                --unable ${PAGE_UNABLE} --noscript ${PAGE_NOSCRIPT} --error-icon ${PAGE_ERROR_ICON} --icon ${TALVEX_ICON_SVG}
                --licence ${notice} --licence /usr/share/doc/fonts-liberation2/copyright
                ${font_args} ${form_args} --output ${PAGE_OUTPUT}
        DEPENDS ${PAGE_TARGET} ${short_script} ${form_depends} ${PROJECT_SOURCE_DIR}/tools/web_page.py ${TALVEX_WEB_DIR}/shell.html
                ${TALVEX_WEB_DIR}/talvex.css ${notice} ${TALVEX_ICON_SVG} ${font_files}
        VERBATIM)
    add_custom_target(${PAGE_TARGET}_page ALL DEPENDS ${PAGE_OUTPUT})
endfunction()

# talvex_scorm_package(PAGE file.html OUTPUT file.zip TITLE title ID id):
# the page as a SCORM 1.2 package for a learning platform, the page itself
# its one SCO, under the title the platform lists it by, with its licence.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)
function(talvex_scorm_package)
    cmake_parse_arguments(PACKAGE "" "PAGE;OUTPUT;TITLE;ID" "" ${ARGN})
    set(VERSION ${PROJECT_VERSION})
    set(TITLE ${PACKAGE_TITLE})
    set(ID ${PACKAGE_ID})
    get_filename_component(PAGE ${PACKAGE_PAGE} NAME)
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/scorm12/imsmanifest.xml)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/scorm/imsmanifest.xml.in ${manifest} @ONLY)
    add_custom_command(OUTPUT ${PACKAGE_OUTPUT}
        COMMAND ${TALVEX_PYTHON} ${PROJECT_SOURCE_DIR}/tools/scorm_package.py --epoch ${TALVEX_SOURCE_DATE_EPOCH}
                --output ${PACKAGE_OUTPUT} ${manifest} ${PACKAGE_PAGE} ${PROJECT_SOURCE_DIR}/COPYING
        DEPENDS ${manifest} ${PACKAGE_PAGE} ${PROJECT_SOURCE_DIR}/COPYING ${PROJECT_SOURCE_DIR}/tools/scorm_package.py
        VERBATIM)
    add_custom_target(scorm12 ALL DEPENDS ${PACKAGE_OUTPUT})
endfunction()

# The smallest code: the page's size is most of its start-up.
string(REPLACE "-Os" "-Oz" CMAKE_CXX_FLAGS_MINSIZEREL "${CMAKE_CXX_FLAGS_MINSIZEREL}")
