# Takes one README picture: replays SCRIPT with a fresh ranking and keeps
# the window's picture at the script's last pulse as PICTURE.
#
#   cmake -DREPLAY=zem-replay -DSCRIPT=script.txt -DPICTURE=out.png -DSCRATCH=dir -P screenshot.cmake
file(STRINGS ${SCRIPT} endline REGEX "^[0-9]+ end$")
if(NOT endline)
  message(FATAL_ERROR "${SCRIPT} has no 'PULSE end' line: the picture is taken on that pulse")
endif()
string(REGEX REPLACE " end$" "" pulse "${endline}")

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/settings ${SCRATCH}/pictures)
# An empty settings folder, so every picture shows the default ranking.
set(ENV{XDG_CONFIG_HOME} ${SCRATCH}/settings)
execute_process(COMMAND ${REPLAY} --png ${SCRATCH}/pictures --png-at ${pulse} ${SCRIPT}
  OUTPUT_FILE ${SCRATCH}/replay.json
  RESULT_VARIABLE status)
file(GLOB pictures ${SCRATCH}/pictures/*.png)
list(LENGTH pictures count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "zem-replay on ${SCRIPT} failed (status ${status}, ${count} pictures)")
endif()
file(COPY_FILE ${pictures} ${PICTURE})
file(REMOVE_RECURSE ${SCRATCH})
