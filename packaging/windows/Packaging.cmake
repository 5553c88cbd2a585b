# The Windows packages, one architecture per build tree: an MSI for schools
# (per-machine, Start menu, Add/Remove Programs, major upgrades) and a
# portable .zip, with a test that installs, starts and removes the MSI
# under Wine.
set(TALVEX_WINDOWS_PACKAGE_TARGET empty_window CACHE STRING
    "Target whose program the Windows packages carry as talvex.exe")
set(TALVEX_WINDOWS_PACKAGE_WINDOW_CLASS TalvexEmptyWindow CACHE STRING
    "Window class of the packaged program's main window, which the package test waits for")

find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
find_program(FAKETIME faketime REQUIRED)
find_program(ZIP_PROGRAM zip REQUIRED)

# Package times: SOURCE_DATE_EPOCH, else the last commit's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(TALVEX_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE TALVEX_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result)
    if(NOT git_result EQUAL 0)
        set(TALVEX_SOURCE_DATE_EPOCH 0)
    endif()
endif()

if(TALVEX_WINDOWS_ARCH STREQUAL win64)
    set(msi_arch x64)
else()
    set(msi_arch x86)
endif()
set(packages_dir ${PROJECT_BINARY_DIR}/packages)
set(package_name talvex-${PROJECT_VERSION}-${TALVEX_WINDOWS_ARCH})
set(TALVEX_MSI ${packages_dir}/${package_name}.msi)
set(TALVEX_ZIP ${packages_dir}/${package_name}.zip)
# Shipped without symbols; the build tree keeps them.
set(packaged_program ${packages_dir}/talvex.exe)
add_custom_command(OUTPUT ${packaged_program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packages_dir}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TALVEX_SOURCE_DATE_EPOCH}
            ${CMAKE_STRIP} -o ${packaged_program} $<TARGET_FILE:${TALVEX_WINDOWS_PACKAGE_TARGET}>
    DEPENDS ${TALVEX_WINDOWS_PACKAGE_TARGET} VERBATIM)
add_custom_command(OUTPUT ${TALVEX_MSI} ${TALVEX_ZIP}
    COMMAND ${CMAKE_COMMAND} -DARCH=${msi_arch} -DVERSION=${PROJECT_VERSION} -DPROGRAM=${packaged_program}
            -DICON=${TALVEX_WINDOWS_ICON} -DSOURCE=${TALVEX_WINDOWS_DIR}/talvex.wxs
            -DMSI=${TALVEX_MSI} -DZIP=${TALVEX_ZIP} -DEPOCH=${TALVEX_SOURCE_DATE_EPOCH}
            -P ${TALVEX_WINDOWS_DIR}/build-packages.cmake
    DEPENDS ${packaged_program} ${TALVEX_WINDOWS_ICON} ${TALVEX_WINDOWS_DIR}/talvex.wxs
            ${TALVEX_WINDOWS_DIR}/build-packages.cmake
    VERBATIM)
add_custom_target(windows_packages ALL DEPENDS ${TALVEX_MSI} ${TALVEX_ZIP})

if(TALVEX_BUILD_TESTS)
    # Installs, starts and removes the MSI in a copy of the prefix, once in
    # each code page Wine takes from the locale.
    foreach(locale C.UTF-8 ru_RU.UTF-8)
        add_test(NAME msi_install_${locale}
                 COMMAND ${TALVEX_WINDOWS_DIR}/check-msi.sh ${TALVEX_WINE_RUN} ${TALVEX_MSI}
                         $<TARGET_FILE:wait_window> ${TALVEX_WINDOWS_PACKAGE_WINDOW_CLASS}
                         ${PROJECT_BINARY_DIR}/msi-test-${locale})
        set_tests_properties(msi_install_${locale} PROPERTIES
            FIXTURES_REQUIRED wine TIMEOUT 300 ENVIRONMENT "TALVEX_WINE_LOCALE=${locale}")
    endforeach()
endif()
