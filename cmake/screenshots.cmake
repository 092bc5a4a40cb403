# `cmake --build build --target screenshots` replays each script of
# tools/screenshots/ and keeps its picture in docs/ for the README.
foreach(name play ranking title)
  set(script ${PROJECT_SOURCE_DIR}/tools/screenshots/${name}.txt)
  list(APPEND screenshot_commands
    COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:zem-replay> -DSCRIPT=${script}
      -DPICTURE=${PROJECT_SOURCE_DIR}/docs/${name}.png -DSCRATCH=${PROJECT_BINARY_DIR}/screenshots/${name}
      -P ${PROJECT_SOURCE_DIR}/cmake/screenshot.cmake)
endforeach()
add_custom_target(screenshots ${screenshot_commands}
  DEPENDS zem-replay
  COMMENT "Replaying the README's pictures into docs/")

if(BUILD_TESTING)
  add_test(NAME screenshots_play_shows_frightened_monsters
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/play_picture.sh $<TARGET_FILE:zem-replay>
      ${PROJECT_SOURCE_DIR}/tools/screenshots/play.txt)
endif()
