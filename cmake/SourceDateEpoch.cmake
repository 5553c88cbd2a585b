# SPDX-License-Identifier: GPL-3.0-or-later
# Package times: the one time stamp packaging/source-date-epoch.sh gives,
# as TALVEX_SOURCE_DATE_EPOCH.
execute_process(COMMAND bash -c ". packaging/source-date-epoch.sh && echo \$SOURCE_DATE_EPOCH"
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE TALVEX_SOURCE_DATE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
