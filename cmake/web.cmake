# The browser build: the game over the browser back end, a page with its
# script, its wasm and the files it loads (the desktop's two faces, cut to
# the glyphs the page draws, and their licence), the icons and manifest that
# install it and the service worker that keeps it for playing offline.
# Configured with the Emscripten toolchain (emcmake cmake). The page's
# files, and only they, go to page/, the folder a server serves, each with
# its gzip and brotli copies.

include(cmake/webtext.cmake)

# The page is built for size: measured on the page's CPU while playing, -Oz
# costs nothing against -O2 and its wasm is the smallest (bench/page.mjs).
set(ZEM_PAGE_OPTIMISE -Oz CACHE STRING "The optimisation of the page's release build")
# Optimised across the whole program at the link, and with the small
# allocator: the wasm is some 4 KB lighter with brotli, the CPU while playing
# the same.
set(CMAKE_CXX_FLAGS_RELEASE "${ZEM_PAGE_OPTIMISE} -flto -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "${ZEM_PAGE_OPTIMISE} -flto -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-flto -sMALLOC=emmalloc")

# The desktop build's icon drawer, which draws the page's icons too.
set(ZEM_MKICON "" CACHE FILEPATH "The mkicon of a desktop build (tools/web-build.sh makes it)")
if(NOT EXISTS "${ZEM_MKICON}")
  message(FATAL_ERROR "ZEM_MKICON names no mkicon: build the page with bash tools/web-build.sh, which makes it")
endif()
find_program(ZEM_NODE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(page_tools ${CMAKE_CURRENT_SOURCE_DIR}/tools/webpage)
if(NOT EXISTS ${page_tools}/node_modules/terser)
  message(FATAL_ERROR "the page's minifier is missing: run bash tools/web-deps.sh")
endif()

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
add_dependencies(zem pagefaces)
set(shell ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/shell.html)
set(page ${CMAKE_BINARY_DIR}/page)
set_target_properties(zem PROPERTIES OUTPUT_NAME index SUFFIX .html
  LINK_DEPENDS "${shell};${ZEM_PAGE_PLAIN_FILE};${ZEM_PAGE_BOLD_FILE}"
  RUNTIME_OUTPUT_DIRECTORY ${page})
target_link_options(zem PRIVATE
  "SHELL:--shell-file ${shell}"
  "SHELL:--preload-file ${ZEM_PAGE_PLAIN_FILE}@${page_plain_face}"
  "SHELL:--preload-file ${ZEM_PAGE_BOLD_FILE}@${page_bold_face}"
  -sALLOW_MEMORY_GROWTH=1
  # Debian's Emscripten comes without the HTML minifier.
  -sMINIFY_HTML=0
  -sENVIRONMENT=web)
add_custom_command(TARGET zem POST_BUILD
  COMMAND ${ZEM_NODE} ${page_tools}/minify.mjs ${page}/index.js
  VERBATIM)

# The faces' licence, served beside the page.
add_custom_command(OUTPUT ${page}/fonts/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${page}/fonts
  COMMAND ${CMAKE_COMMAND} -E cat ${ZEM_FACES_LICENCE} > ${page}/fonts/LICENSE.txt
  DEPENDS ${ZEM_FACES_LICENCE})

# The manifest that installs the page, its icons (a maskable one among them)
# and the favicon.
set(page_files ${page}/fonts/LICENSE.txt ${page}/manifest.webmanifest)
add_custom_command(OUTPUT ${page}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/manifest.webmanifest ${page}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/manifest.webmanifest)
foreach(size 32 192 512)
  add_custom_command(OUTPUT ${page}/icon-${size}.png
    COMMAND ${ZEM_MKICON} ${size} ${page}/icon-${size}.png
    DEPENDS ${ZEM_MKICON})
  list(APPEND page_files ${page}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${page}/icon-maskable-512.png
  COMMAND ${ZEM_MKICON} --maskable 512 ${page}/icon-maskable-512.png
  DEPENDS ${ZEM_MKICON})
list(APPEND page_files ${page}/icon-maskable-512.png)
add_custom_target(pagefiles ALL DEPENDS ${page_files})

# Last, the service worker under the build's version and the compressed copies.
add_custom_target(pageseal ALL
  COMMAND ${ZEM_NODE} ${page_tools}/seal.mjs ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/serviceworker.js ${page}
  VERBATIM)
add_dependencies(pageseal zem pagefiles)
