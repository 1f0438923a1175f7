# SPDX-License-Identifier: MIT
# Builds the help file: copies the sources into a fresh staging folder as
# Windows-1251, with the charset declarations and the web addresses of this
# build filled in, compiles them with chmcmd and puts the result at OUTPUT.
#
# Fails on any character that Windows-1251 cannot hold (write such signs as
# HTML entities: &omega; &le; &times; ...) and on every warning of the
# compiler, such as a link to a page that does not exist.

file(REMOVE_RECURSE "${STAGE_DIR}")
file(MAKE_DIRECTORY "${STAGE_DIR}")
foreach(name IN LISTS FILES)
  execute_process(
    COMMAND "${ICONV}" -f UTF-8 -t WINDOWS-1251 "${SOURCE_DIR}/${name}"
    OUTPUT_VARIABLE text
    ERROR_VARIABLE problem
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${name}: cannot be written in Windows-1251: ${problem}")
  endif()
  string(REPLACE "charset=utf-8" "charset=windows-1251" text "${text}")
  string(REPLACE "@QUIMBRELL_SITE_URL@" "${SITE_URL}" text "${text}")
  string(REPLACE "@QUIMBRELL_FORUM_URL@" "${FORUM_URL}" text "${text}")
  file(WRITE "${STAGE_DIR}/${name}" "${text}")
endforeach()

execute_process(
  COMMAND "${CHMCMD}" --verbosity 1 "${PROJECT_FILE}"
  WORKING_DIRECTORY "${STAGE_DIR}"
  OUTPUT_VARIABLE log
  ERROR_VARIABLE log
  RESULT_VARIABLE failed)
if(failed OR log MATCHES "Warning|Error|exception")
  message(FATAL_ERROR "chmcmd could not compile the help cleanly:\n${log}")
endif()

file(COPY_FILE "${STAGE_DIR}/${COMPILED_NAME}" "${OUTPUT}")
