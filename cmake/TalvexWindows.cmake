# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows side of the build, cross-compiled with mingw-w64 (one of the
# toolchain files in this folder) and run under Wine.
enable_language(C RC)

set(TALVEX_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)
# TALVEX_WINDOWS_ARCH, win32 or win64, comes from the toolchain file.
if(TALVEX_WINDOWS_ARCH STREQUAL win64)
    set(TALVEX_MANIFEST_ARCH amd64)
else()
    set(TALVEX_MANIFEST_ARCH x86)
endif()
# Runs a Windows program in this build's Wine prefix (cmake/wine-run.sh),
# which cmake/wine-prefix.sh makes, starts and stops.
set(TALVEX_WINE_RUN ${CMAKE_CROSSCOMPILING_EMULATOR})
set(TALVEX_WINE_PREFIX ${PROJECT_SOURCE_DIR}/cmake/wine-prefix.sh ${TALVEX_WINDOWS_ARCH} ${PROJECT_BINARY_DIR}/wine)

include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)

# A windowed program (-mwindows) with a plain main.
function(talvex_windows_gui target)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()

# The program's icon (MAINICON), version information and manifest (visual
# styles, per-monitor DPI awareness, Windows 7 to 11), compiled into target.
#   talvex_add_windows_resources(target [FILE_NAME talvex.exe] [DESCRIPTION text])
find_program(ICOTOOL icotool REQUIRED)
set(TALVEX_WINDOWS_ICON ${PROJECT_BINARY_DIR}/windows/talvex.ico)
talvex_icon_pngs(icon_png_files ${PROJECT_BINARY_DIR}/windows/icons 16 24 32 48 256)
# Windows Vista and later take the largest size as PNG, uncompressed bitmaps for the rest.
list(TRANSFORM icon_png_files REPLACE "^(.*/256\\.png)$" "--raw=\\1" OUTPUT_VARIABLE icon_pngs)
add_custom_command(OUTPUT ${TALVEX_WINDOWS_ICON}
    COMMAND ${ICOTOOL} -c -o ${TALVEX_WINDOWS_ICON} ${icon_pngs}
    DEPENDS ${icon_png_files} VERBATIM)
add_custom_target(windows_icon DEPENDS ${TALVEX_WINDOWS_ICON})

function(talvex_add_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILE_NAME;DESCRIPTION" "")
    if(NOT arg_FILE_NAME)
        set(arg_FILE_NAME ${target}.exe)
    endif()
    if(NOT arg_DESCRIPTION)
        set(arg_DESCRIPTION "Тренажёр по единицам информации")
    endif()
    set(TALVEX_FILE_NAME ${arg_FILE_NAME})
    set(TALVEX_FILE_DESCRIPTION ${arg_DESCRIPTION})
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
    configure_file(${TALVEX_WINDOWS_DIR}/talvex.manifest.in ${dir}/talvex.manifest @ONLY)
    configure_file(${TALVEX_WINDOWS_DIR}/talvex.rc.in ${dir}/talvex.rc @ONLY)
    target_sources(${target} PRIVATE ${dir}/talvex.rc)
    set_source_files_properties(${dir}/talvex.rc PROPERTIES
        OBJECT_DEPENDS "${TALVEX_WINDOWS_ICON};${dir}/talvex.manifest")
    add_dependencies(${target} windows_icon)
endfunction()

# Waits for a program's window: the package test's eye on the screen.
add_executable(wait_window ${TALVEX_WINDOWS_DIR}/wait_window.cpp)
target_link_options(wait_window PRIVATE -municode)
target_link_libraries(wait_window PRIVATE user32 talvex_compile_options)

if(TALVEX_BUILD_TESTS)
    # GoogleTest from the source Debian ships, built with the cross compiler.
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

    # Every test in this architecture's prefix needs it made and its server
    # running first, and stopped at the end.
    enable_testing()
    add_test(NAME wine_prefix_start COMMAND ${TALVEX_WINE_PREFIX} start)
    add_test(NAME wine_prefix_stop COMMAND ${TALVEX_WINE_PREFIX} stop)
    set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
    set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine)
endif()

# The program's Windows side and what goes with it on Windows; called at the
# end of the top-level CMakeLists.txt, where the program's target is made.
function(talvex_add_windows_targets)
    if(TALVEX_BUILD_WINDOW)
        talvex_windows_gui(talvex)
        talvex_add_windows_resources(talvex)
    endif()
    # The MSI and the portable .zip, with their test under Wine.
    include(packaging/windows/Packaging.cmake)
    # The start-up benchmark's programs, built always so that they keep building.
    add_subdirectory(bench/win32)
endfunction()
