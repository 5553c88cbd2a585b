# SPDX-License-Identifier: GPL-3.0-or-later
# The browser's tests: the pupil's scenarios compiled into a page of their
# own and driven by real input in headless Chromium, Firefox and WebKit,
# and the cases only a page has, against the page itself.

set(web_driver_dir ${CMAKE_CURRENT_SOURCE_DIR}/driver/web)
set(node_dir ${CMAKE_BINARY_DIR}/node)
set(node_stamp ${node_dir}/node_modules/.package-lock.json)
add_custom_command(OUTPUT ${node_stamp}
    COMMAND ${web_driver_dir}/install.sh ${node_dir}
    DEPENDS ${web_driver_dir}/package.json ${web_driver_dir}/package-lock.json
    COMMENT "Installing puppeteer-core into the build tree" VERBATIM)
add_custom_target(web_node_modules ALL DEPENDS ${node_stamp})
# The learning platform's side of SCORM 1.2 (scorm-again), which the
# package's test plays it against.
set(lms_node_dir ${CMAKE_BINARY_DIR}/lms-node)
set(lms_stamp ${lms_node_dir}/node_modules/.package-lock.json)
add_custom_command(OUTPUT ${lms_stamp}
    COMMAND ${web_driver_dir}/install.sh ${lms_node_dir} ${CMAKE_CURRENT_SOURCE_DIR}/web/lms
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/lms/package.json ${CMAKE_CURRENT_SOURCE_DIR}/web/lms/package-lock.json
    COMMENT "Installing scorm-again into the build tree" VERBATIM)
add_custom_target(lms_node_modules ALL DEPENDS ${lms_stamp})

if(TALVEX_WEB_EXCEPTIONS STREQUAL js)
    add_executable(window_tests ${shared_window_tests} driver/web/WebDriver.cpp)
    target_include_directories(window_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(window_tests PRIVATE talvex_window GTest::gtest talvex_compile_options)
    # The tests wait for their input while the page handles it: Asyncify, with
    # room for gtest's stack.
    target_link_options(window_tests PRIVATE ${TALVEX_WEB_LINK_OPTIONS} -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144
        -sASYNCIFY_IMPORTS=[talvex_driver_request,talvex_driver_settle]
        "-sINCOMING_MODULE_JS_API=[instantiateWasm,arguments]" "SHELL:--pre-js ${web_driver_dir}/arguments.js"
        "SHELL:--pre-js ${web_driver_dir}/outside.js"
        "SHELL:--js-library ${web_driver_dir}/driver.js")
    set_property(TARGET window_tests APPEND PROPERTY LINK_DEPENDS ${web_driver_dir}/driver.js ${web_driver_dir}/arguments.js
        ${web_driver_dir}/outside.js)
    talvex_web_page(TARGET window_tests OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/window_tests.html ${TALVEX_WEB_PAGE})
    set(window_tests_page ${CMAKE_CURRENT_BINARY_DIR}/window_tests.html)
    # Random pupils, played in the page by the same hands.
    add_executable(random_pupils random/random_pupils.cpp random/Session.cpp random/Screen.cpp driver/web/WebDriver.cpp)
    target_include_directories(random_pupils PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(random_pupils PRIVATE talvex_window GTest::gtest talvex_compile_options)
    get_target_property(driver_link_options window_tests LINK_OPTIONS)
    target_link_options(random_pupils PRIVATE ${driver_link_options})
    set_property(TARGET random_pupils APPEND PROPERTY LINK_DEPENDS ${web_driver_dir}/driver.js
        ${web_driver_dir}/arguments.js ${web_driver_dir}/outside.js)
    talvex_web_page(TARGET random_pupils OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/random_pupils.html ${TALVEX_WEB_PAGE})
    set(random_pupils_page ${CMAKE_CURRENT_BINARY_DIR}/random_pupils.html)
else()
    # The page's program throws WebAssembly's own exceptions, which Asyncify
    # cannot be combined with: the tests' page is built, libraries and all,
    # in a tree of its own with emscripten's.
    include(ExternalProject)
    # Under make, the inner build shares the outer one's jobs.
    set(build_js ${CMAKE_COMMAND} --build <BINARY_DIR> --target window_tests_page random_pupils_page)
    if(CMAKE_GENERATOR MATCHES "Makefiles")
        set(build_js $(MAKE) -C <BINARY_DIR> window_tests_page random_pupils_page)
    endif()
    string(REPLACE ";" "|" emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
    ExternalProject_Add(window_tests_js_exceptions
        LIST_SEPARATOR |
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${CMAKE_BINARY_DIR}/js-exceptions
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
                   -DCMAKE_CROSSCOMPILING_EMULATOR=${emulator} -DTALVEX_WEB_EXCEPTIONS=js
                   -DTALVEX_BUILD_TESTS=ON
        BUILD_COMMAND ${build_js}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON)
    set(window_tests_page ${CMAKE_BINARY_DIR}/js-exceptions/tests/window_tests.html)
    set(random_pupils_page ${CMAKE_BINARY_DIR}/js-exceptions/tests/random_pupils.html)
endif()

set(node_env "TALVEX_NODE_DIR=${node_dir}")
foreach(engine chromium firefox webkit)
    add_test(NAME web_scenarios_in_${engine}
             COMMAND node ${web_driver_dir}/run_scenarios.mjs ${window_tests_page} ${engine})
    set_tests_properties(web_scenarios_in_${engine} PROPERTIES TIMEOUT 600 ENVIRONMENT "${node_env}")
endforeach()

# Random pupils in each engine, in the designed layout and on a phone's
# screen, every step's screen judged against the recording back end's:
# as many sessions of 80 steps as about 20 s of each engine allows
# (Firefox's driver takes a tenth of a second a step, the others a
# hundredth).
foreach(run chromium:15 firefox:3 webkit:15 chromium-phone:10 firefox-phone:2 webkit-phone:10)
    string(REPLACE ":" ";" run ${run})
    list(GET run 0 engine)
    list(GET run 1 sessions)
    string(REPLACE "-" "_on_a_" name ${engine})
    add_test(NAME random_pupils_in_${name}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/random/judge.py
                     --reference "node --no-experimental-fetch $<TARGET_FILE:random_pupils_recorded>"
                     --backend "${engine}=node ${web_driver_dir}/run_scenarios.mjs ${random_pupils_page} ${engine}"
                     --seeds 1:${sessions} --steps 80 --shrink-seconds 60)
    set_tests_properties(random_pupils_in_${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "${node_env}")
endforeach()

# What only the page has, one table of cases in each engine: a case the
# engine's driver cannot carry out is reported skipped, with what it lacks.
foreach(engine chromium firefox webkit)
    add_test(NAME web_page_in_${engine} COMMAND node --test ${CMAKE_CURRENT_SOURCE_DIR}/web/page_test.mjs)
    set_tests_properties(web_page_in_${engine} PROPERTIES TIMEOUT 300
                         ENVIRONMENT "${node_env};TALVEX_PAGE=${PROJECT_BINARY_DIR}/talvex.html;TALVEX_ENGINE=${engine}")
endforeach()
add_test(NAME web_page_contrast COMMAND node --test ${CMAKE_CURRENT_SOURCE_DIR}/web/contrast_test.mjs)
set_tests_properties(web_page_contrast PROPERTIES TIMEOUT 300
                     ENVIRONMENT "${node_env};TALVEX_PAGE=${PROJECT_BINARY_DIR}/talvex.html")

# The SCORM 1.2 package: its manifest, and the package played on the
# platform's run time in each engine.
set(scorm_package ${PROJECT_BINARY_DIR}/talvex-${PROJECT_VERSION}-scorm12.zip)
add_test(NAME scorm_manifest COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/check-scorm-manifest.sh ${scorm_package})
foreach(engine chromium firefox webkit)
    add_test(NAME scorm_package_in_${engine}
             COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/web/scorm_test.mjs ${scorm_package} ${engine})
    set_tests_properties(scorm_package_in_${engine} PROPERTIES TIMEOUT 300
                         ENVIRONMENT "${node_env};TALVEX_LMS_NODE_DIR=${lms_node_dir}")
endforeach()

# Two builds from scratch, in two trees, must give the same bytes: the
# page and its SCORM package.
add_test(NAME web_page_is_reproducible
         COMMAND ${PROJECT_SOURCE_DIR}/packaging/check-reproducible.sh ${CMAKE_BINARY_DIR}/reproducible "talvex*"
                 ${CMAKE_CURRENT_SOURCE_DIR}/web/build-page.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(web_page_is_reproducible PROPERTIES TIMEOUT 600)
