# SPDX-License-Identifier: GPL-3.0-or-later
# Builds one architecture's MSI (wixl, msitools) and portable .zip,
# OUT/NAME.msi and OUT/NAME.zip, from the program as built:
#   cmake -DARCH=x86|x64 -DVERSION=… -DPROGRAM=….exe -DSTRIP=…-strip -DICON=….ico
#         -DSOURCE=talvex.wxs -DNAME=… -DEPOCH=… -P build-packages.cmake [-- OUT]
# OUT is given either as -DOUT=… or after "--" (check-reproducible.sh's way).
# Byte for byte reproducible: the same input and EPOCH give the same files.
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(CMAKE_ARGV${i} STREQUAL "--" AND i LESS last)
        math(EXPR next "${i} + 1")
        set(OUT ${CMAKE_ARGV${next}})
    endif()
endforeach()
set(MSI ${OUT}/${NAME}.msi)
set(ZIP ${OUT}/${NAME}.zip)

# wixl finds sources relative to the .wxs only: it all goes into one folder,
# with fixed times (the cabinet keeps the file's).
set(stage ${OUT}/stage-${ARCH})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/Talvex)
# Shipped without symbols; the build tree keeps them.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH}
                        ${STRIP} -o ${stage}/Talvex/talvex.exe ${PROGRAM}
                COMMAND_ERROR_IS_FATAL ANY)

# The codes are name-based UUIDs: the product code changes with the
# version and architecture (each version a new product, as major upgrades
# want), the package code with the bytes of the program too, the component
# codes stay for the product's life.
file(SHA256 ${stage}/Talvex/talvex.exe program_hash)
set(namespace 5a0d4f5e-3b1c-5f0e-9a51-7d1b2e6c8a40)
string(UUID product_code NAMESPACE ${namespace} NAME "product ${ARCH} ${VERSION}" TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE ${namespace} NAME "package ${ARCH} ${VERSION} ${program_hash}" TYPE SHA1 UPPER)
string(UUID program_component NAMESPACE ${namespace} NAME "component ${ARCH} Program" TYPE SHA1 UPPER)
string(UUID shortcut_component NAMESPACE ${namespace} NAME "component ${ARCH} StartMenuShortcut" TYPE SHA1 UPPER)

file(COPY_FILE ${ICON} ${stage}/talvex.ico)
file(COPY_FILE ${SOURCE} ${stage}/talvex.wxs)
# Only ASCII comes through wixl; the database's code page is set after it.
file(WRITE ${stage}/_ForceCodepage.idt "\r\n\r\n1251\t_ForceCodepage\r\n")
execute_process(COMMAND date -u -d @${EPOCH} "+%Y-%m-%d %H:%M:%S" OUTPUT_VARIABLE build_time
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND touch -h -d @${EPOCH} ${stage}/Talvex/talvex.exe ${stage}/Talvex ${stage}/talvex.ico
                COMMAND_ERROR_IS_FATAL ANY)

if(ARCH STREQUAL x64)
    set(template "x64;1049")
else()
    set(template "Intel;1049")
endif()
# wixl and msibuild stamp the summary with the clock and wixl a random
# package code: the clock is stopped at EPOCH, the code replaced by ours.
set(stopped_clock faketime -f "${build_time}")
file(REMOVE ${MSI})
execute_process(
    WORKING_DIRECTORY ${stage}
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${stopped_clock}
            wixl --arch ${ARCH} -o ${MSI}
            -D Arch=${ARCH} -D Version=${VERSION} -D Program=Talvex/talvex.exe -D Icon=talvex.ico
            -D ProductCode=${product_code}
            -D ProgramComponent=${program_component} -D ShortcutComponent=${shortcut_component}
            talvex.wxs
    COMMAND_ERROR_IS_FATAL ANY)
# The Russian texts: the name in Add/Remove Programs and on the shortcut.
set(name "Тальвекс")
set(summary "Тренажёр по единицам информации")
execute_process(
    WORKING_DIRECTORY ${stage}
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${stopped_clock}
            msibuild ${MSI} -i _ForceCodepage.idt
            -q "UPDATE `Property` SET `Value` = '${name}' WHERE `Property` = 'ProductName'"
            -q "INSERT INTO `Property` (`Property`, `Value`) VALUES ('ARPCOMMENTS', '${summary}')"
            -q "UPDATE `Shortcut` SET `Name` = 'Talvex|${name}', `Description` = '${summary}' WHERE `Shortcut` = 'StartMenuShortcut'"
            -q "UPDATE `LaunchCondition` SET `Description` = 'Уже установлена более новая версия программы «${name}».' WHERE `Condition` = 'NOT WIX_DOWNGRADE_DETECTED'"
            -s "Talvex ${VERSION}" "Talvex developers" "${template}" {${package_code}}
    COMMAND_ERROR_IS_FATAL ANY)

# The portable program: one folder, sorted, no extra attributes, times in UTC.
file(REMOVE ${ZIP})
execute_process(
    WORKING_DIRECTORY ${stage}
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -X -D ${ZIP} Talvex/talvex.exe
    COMMAND_ERROR_IS_FATAL ANY)
