# SPDX-License-Identifier: MIT
# Writes the help pages as plain HTML into a fresh OUTPUT_DIR, for reading in
# a browser where no viewer for the compiled help is installed: the sources
# as they are (UTF-8), with the web addresses of this build filled in.

file(REMOVE_RECURSE "${OUTPUT_DIR}")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
foreach(name IN LISTS FILES)
  file(READ "${SOURCE_DIR}/${name}" text)
  string(REPLACE "@QUIMBRELL_SITE_URL@" "${SITE_URL}" text "${text}")
  string(REPLACE "@QUIMBRELL_FORUM_URL@" "${FORUM_URL}" text "${text}")
  file(WRITE "${OUTPUT_DIR}/${name}" "${text}")
endforeach()
file(TOUCH "${STAMP}")
