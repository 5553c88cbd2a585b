# SPDX-License-Identifier: GPL-3.0-or-later
# Builds one architecture's MSI (wixl, msitools) and portable .zip,
# OUT/NAME.msi and OUT/NAME.zip, from the program as built:
#   cmake -DARCH=x86|x64 -DVERSION=… -DPROGRAM=….exe -DSTRIP=…-strip -DICON=….ico
#         -DSOURCE=talvex.wxs -DREADME=README.txt.in -DLICENCE=COPYING -DNAME=… -DEPOCH=…
#         -DTITLE=… (the display name)
#         -P build-packages.cmake [-- OUT]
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
# want), the package code with the bytes of what it carries too, the
# component codes stay for the product's life.
set(namespace 5a0d4f5e-3b1c-5f0e-9a51-7d1b2e6c8a40)
# Both architectures share it: a computer has one Talvex.
set(upgrade_code B92452BC-1797-42FD-9428-CD68E4ABF809)
foreach(arch x86 x64)
    string(UUID PRODUCT_CODE_${arch} NAMESPACE ${namespace} NAME "product ${arch} ${VERSION}" TYPE SHA1 UPPER)
endforeach()
set(product_code ${PRODUCT_CODE_${ARCH}})
string(UUID program_component NAMESPACE ${namespace} NAME "component ${ARCH} Program" TYPE SHA1 UPPER)
string(UUID documents_component NAMESPACE ${namespace} NAME "component ${ARCH} Documents" TYPE SHA1 UPPER)
string(UUID shortcut_component NAMESPACE ${namespace} NAME "component ${ARCH} StartMenuShortcut" TYPE SHA1 UPPER)

# The licence and the README, as Windows' Notepad reads them: CR LF, and
# the README in UTF-8 with its byte order mark (in the template), naming
# both architectures' product codes for removal.
file(READ ${LICENCE} licence)
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${stage}/Talvex/COPYING.txt "${licence}")
configure_file(${README} ${stage}/Talvex/README.txt @ONLY NEWLINE_STYLE CRLF)
set(documents Talvex/README.txt Talvex/COPYING.txt)
# The .zip keeps each file's mode, which would otherwise follow the umask
# and the mode the template had where it was unpacked.
file(CHMOD ${stage}/Talvex/talvex.exe
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
list(TRANSFORM documents PREPEND ${stage}/ OUTPUT_VARIABLE document_files)
file(CHMOD ${document_files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(contents_hash)
set(contents_size 0)
foreach(file Talvex/talvex.exe ${documents})
    file(SHA256 ${stage}/${file} hash)
    string(APPEND contents_hash ${hash})
    file(SIZE ${stage}/${file} size)
    math(EXPR contents_size "${contents_size} + ${size}")
endforeach()
# What Add/Remove Programs shows, in KB, rounded up.
math(EXPR contents_kb "(${contents_size} + 1023) / 1024")
string(UUID package_code NAMESPACE ${namespace} NAME "package ${ARCH} ${VERSION} ${contents_hash}" TYPE SHA1 UPPER)

file(COPY_FILE ${ICON} ${stage}/talvex.ico)
file(COPY_FILE ${SOURCE} ${stage}/talvex.wxs)
# Only ASCII comes through wixl; the database's code page is set after it.
file(WRITE ${stage}/_ForceCodepage.idt "\r\n\r\n1251\t_ForceCodepage\r\n")
execute_process(COMMAND date -u -d @${EPOCH} "+%Y-%m-%d %H:%M:%S" OUTPUT_VARIABLE build_time
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND touch -h -d @${EPOCH} ${stage}/Talvex/talvex.exe ${documents} ${stage}/Talvex ${stage}/talvex.ico
                WORKING_DIRECTORY ${stage}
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
            -D Arch=${ARCH} -D Version=${VERSION} -D Program=Talvex/talvex.exe -D Icon=talvex.ico -D Size=${contents_kb}
            -D ProductCode=${product_code} -D UpgradeCode=${upgrade_code}
            -D ProgramComponent=${program_component} -D DocumentsComponent=${documents_component}
            -D ShortcutComponent=${shortcut_component}
            talvex.wxs
    COMMAND_ERROR_IS_FATAL ANY)
# The Russian texts: the name in Add/Remove Programs and on the shortcut.
# The upgrade's range takes in this version too (features migrated, 1, and
# the maximum included, 512; a key column, so the row is replaced): the other architecture's package of the same
# version is replaced, not installed beside it.
set(name "${TITLE}")
set(summary "Тренажёр по единицам информации")
execute_process(
    WORKING_DIRECTORY ${stage}
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${stopped_clock}
            msibuild ${MSI} -i _ForceCodepage.idt
            -q "UPDATE `Property` SET `Value` = '${name}' WHERE `Property` = 'ProductName'"
            -q "INSERT INTO `Property` (`Property`, `Value`) VALUES ('ARPCOMMENTS', '${summary}')"
            -q "UPDATE `Shortcut` SET `Name` = 'Talvex|${name}', `Description` = '${summary}' WHERE `Shortcut` = 'StartMenuShortcut'"
            -q "DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'"
            -q "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES ('{${upgrade_code}}', '${VERSION}', 513, 'WIX_UPGRADE_DETECTED')"
            -q "UPDATE `LaunchCondition` SET `Description` = 'Уже установлена более новая версия программы «${name}».' WHERE `Condition` = 'NOT WIX_DOWNGRADE_DETECTED'"
            -s "Talvex ${VERSION}" "Talvex developers" "${template}" {${package_code}}
    COMMAND_ERROR_IS_FATAL ANY)

# The portable program: one folder, sorted, no extra attributes, times in UTC.
file(REMOVE ${ZIP})
execute_process(
    WORKING_DIRECTORY ${stage}
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -X -D ${ZIP} Talvex/talvex.exe ${documents}
    COMMAND_ERROR_IS_FATAL ANY)
