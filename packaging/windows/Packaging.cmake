# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows packages, one architecture per build tree: an MSI for schools
# (per-machine, Start menu, Add/Remove Programs, major upgrades) and a
# portable .zip, with tests that install, upgrade, start and remove the MSI
# under Wine and that build the packages twice.
# What the packages carry as talvex.exe, and its main window as the package
# test sees it, read from the program's own source: the window class the
# layer names after the program (its name and "Form", Desktop_talvex.cpp)
# and the form's designed client size (Unit_talvex.cpp).
set(TALVEX_WINDOWS_PACKAGE_TARGET talvex)
file(READ ${PROJECT_SOURCE_DIR}/Desktop_talvex.cpp program_source)
string(REGEX MATCH "TProgramIdentity identity{\"([^\"]+)\"" _ "${program_source}")
set(program_name ${CMAKE_MATCH_1})
file(READ ${PROJECT_SOURCE_DIR}/Unit_talvex.cpp program_source)
string(REGEX MATCH "SetPlaceAndClientSize\\(-?[0-9]+, -?[0-9]+, ([0-9]+), ([0-9]+)\\)" _ "${program_source}")
if(NOT program_name OR NOT CMAKE_MATCH_1 OR NOT CMAKE_MATCH_2)
    message(FATAL_ERROR "Desktop_talvex.cpp no longer names the program, or Unit_talvex.cpp no longer sizes its form, where the package test looks")
endif()
set(TALVEX_WINDOWS_PACKAGE_WINDOW ${program_name}Form ${CMAKE_MATCH_1}x${CMAKE_MATCH_2})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Desktop_talvex.cpp
             ${PROJECT_SOURCE_DIR}/Unit_talvex.cpp)

find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
find_program(FAKETIME faketime REQUIRED)
find_program(ZIP_PROGRAM zip REQUIRED)

if(TALVEX_WINDOWS_ARCH STREQUAL win64)
    set(msi_arch x64)
else()
    set(msi_arch x86)
endif()
set(packages_dir ${PROJECT_BINARY_DIR}/packages)
set(package_name talvex-${PROJECT_VERSION}-${TALVEX_WINDOWS_ARCH})
set(TALVEX_MSI ${packages_dir}/${package_name}.msi)
set(TALVEX_ZIP ${packages_dir}/${package_name}.zip)
set(package_script ${TALVEX_WINDOWS_DIR}/build-packages.cmake)
# Everything but the version and where the packages go.
set(package_arguments -DARCH=${msi_arch} -DPROGRAM=$<TARGET_FILE:${TALVEX_WINDOWS_PACKAGE_TARGET}>
    -DSTRIP=${CMAKE_STRIP} -DICON=${TALVEX_WINDOWS_ICON} -DSOURCE=${TALVEX_WINDOWS_DIR}/talvex.wxs
    -DREADME=${TALVEX_WINDOWS_DIR}/README.txt.in -DLICENCE=${PROJECT_SOURCE_DIR}/COPYING
    -DEPOCH=${TALVEX_SOURCE_DATE_EPOCH} -DTITLE=${TALVEX_TITLE})
set(package_inputs ${TALVEX_WINDOWS_PACKAGE_TARGET} ${TALVEX_WINDOWS_ICON} ${TALVEX_WINDOWS_DIR}/talvex.wxs
    ${TALVEX_WINDOWS_DIR}/README.txt.in ${PROJECT_SOURCE_DIR}/COPYING ${package_script})
add_custom_command(OUTPUT ${TALVEX_MSI} ${TALVEX_ZIP}
    COMMAND ${CMAKE_COMMAND} ${package_arguments} -DVERSION=${PROJECT_VERSION} -DNAME=${package_name}
            -DOUT=${packages_dir} -P ${package_script}
    DEPENDS ${package_inputs} VERBATIM)
add_custom_target(windows_packages ALL DEPENDS ${TALVEX_MSI} ${TALVEX_ZIP})

if(TALVEX_BUILD_TESTS)
    add_test(NAME windows_program_is_hardened
             COMMAND ${TALVEX_WINDOWS_DIR}/check-program.sh ${CMAKE_OBJDUMP} ${CMAKE_NM} ${TALVEX_WINDOWS_ARCH}
                     $<TARGET_FILE:${TALVEX_WINDOWS_PACKAGE_TARGET}>)

    # Each installs, starts and removes MSIs in the prefix, one at a time.
    set(package_test ${TALVEX_WINDOWS_DIR}/check-msi.sh ${TALVEX_WINE_RUN} $<TARGET_FILE:wait_window>
        ${TALVEX_WINDOWS_PACKAGE_WINDOW})
    set(package_test_properties FIXTURES_REQUIRED wine TIMEOUT 300 RESOURCE_LOCK wine_input)
    # Once in each code page Wine takes from the locale. The installed
    # program's window must not come up in front of a window test's typing.
    foreach(locale C.UTF-8 ru_RU.UTF-8)
        add_test(NAME msi_install_${locale} COMMAND ${package_test} ${PROJECT_BINARY_DIR}/msi-test-${locale} ${TALVEX_MSI})
        set_tests_properties(msi_install_${locale} PROPERTIES ${package_test_properties}
                             ENVIRONMENT "TALVEX_WINE_LOCALE=${locale}")
    endforeach()

    # The next version, for the upgrade test only: the same program and
    # upgrade code, a new product code.
    math(EXPR next_patch "${PROJECT_VERSION_PATCH} + 1")
    set(next_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${next_patch})
    set(next_name talvex-${next_version}-${TALVEX_WINDOWS_ARCH})
    set(next_dir ${PROJECT_BINARY_DIR}/upgrade-test)
    set(next_msi ${next_dir}/${next_name}.msi)
    add_custom_command(OUTPUT ${next_msi} ${next_dir}/${next_name}.zip
        COMMAND ${CMAKE_COMMAND} ${package_arguments} -DVERSION=${next_version} -DNAME=${next_name}
                -DOUT=${next_dir} -P ${package_script}
        DEPENDS ${package_inputs} VERBATIM)
    add_custom_target(windows_upgrade_test_package ALL DEPENDS ${next_msi})
    add_test(NAME msi_upgrade COMMAND ${package_test} ${PROJECT_BINARY_DIR}/msi-test-upgrade ${TALVEX_MSI} ${next_msi})
    set_tests_properties(msi_upgrade PROPERTIES ${package_test_properties})

    # 64-bit Windows takes either package; whichever comes second replaces
    # the first. The 32-bit package comes from the win32 tree beside this one.
    if(TALVEX_WINDOWS_ARCH STREQUAL win64)
        set(TALVEX_WIN32_MSI ${PROJECT_BINARY_DIR}/../win32/packages/talvex-${PROJECT_VERSION}-win32.msi
            CACHE FILEPATH "The 32-bit MSI, for the test of both packages on one computer")
        add_test(NAME msi_win32_then_win64
                 COMMAND ${package_test} ${PROJECT_BINARY_DIR}/msi-test-32-64 ${TALVEX_WIN32_MSI} ${TALVEX_MSI})
        add_test(NAME msi_win64_then_win32
                 COMMAND ${package_test} ${PROJECT_BINARY_DIR}/msi-test-64-32 ${TALVEX_MSI} ${TALVEX_WIN32_MSI})
        set_tests_properties(msi_win32_then_win64 msi_win64_then_win32 PROPERTIES ${package_test_properties})
    endif()

    # Two package builds from the program as built give the same bytes.
    # The program's own build is reproducible too (no link time, see the
    # toolchain files), so it is not built twice here.
    add_test(NAME windows_packages_are_reproducible
             COMMAND ${PROJECT_SOURCE_DIR}/packaging/check-reproducible.sh ${PROJECT_BINARY_DIR}/reproducible
                     "talvex-*" ${CMAKE_COMMAND} ${package_arguments} -DVERSION=${PROJECT_VERSION}
                     -DNAME=${package_name} -P ${package_script} --)
    set_tests_properties(windows_packages_are_reproducible PROPERTIES TIMEOUT 300)
endif()
