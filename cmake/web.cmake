# The browser build: the game over the browser back end, a page with its
# script, its wasm and the files it loads (the desktop's two faces and their
# licence). Configured with the Emscripten toolchain (emcmake cmake). The
# page's files, and only they, go to page/, the folder a server serves.

include(cmake/webtext.cmake)

# Where the page's files put the two faces for the text to load.
set(page_plain_face /faces/plain.ttf)
set(page_bold_face /faces/bold.ttf)

add_subdirectory(platform)
add_subdirectory(platform/web)
add_subdirectory(maze)
add_subdirectory(gfx)
add_subdirectory(ranking)
add_subdirectory(game)
add_subdirectory(app)

add_executable(zem app/main.cpp tools/pagehook.cpp)
target_link_libraries(zem PRIVATE zemsettings app platform_web)
set(shell ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/shell.html)
set(page ${CMAKE_BINARY_DIR}/page)
set_target_properties(zem PROPERTIES OUTPUT_NAME index SUFFIX .html LINK_DEPENDS ${shell}
  RUNTIME_OUTPUT_DIRECTORY ${page})
target_link_options(zem PRIVATE
  "SHELL:--shell-file ${shell}"
  "SHELL:--preload-file ${ZEM_PLAIN_FACE}@${page_plain_face}"
  "SHELL:--preload-file ${ZEM_BOLD_FACE}@${page_bold_face}"
  -sALLOW_MEMORY_GROWTH=1
  # Debian's Emscripten comes without the HTML minifier.
  -sMINIFY_HTML=0
  -sENVIRONMENT=web)

# The faces' licence, served beside the page.
add_custom_command(OUTPUT ${page}/fonts/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page}/fonts
  COMMAND ${CMAKE_COMMAND} -E cat ${ZEM_FACES_LICENCE} > ${page}/fonts/LICENSE.txt
  DEPENDS ${ZEM_FACES_LICENCE})
add_custom_target(faceslicence ALL DEPENDS ${page}/fonts/LICENSE.txt)
