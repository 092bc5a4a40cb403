# The browser build: the game over the browser back end, a page with its
# script, its wasm (which holds the desktop's two faces, cut to the glyphs
# the page draws), the faces' licence, the icons and manifest that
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

add_subdirectory(platform)
add_subdirectory(platform/web)
add_subdirectory(maze)
add_subdirectory(gfx)
add_subdirectory(ranking)
add_subdirectory(game)
add_subdirectory(runs)
add_subdirectory(app)

add_executable(zem app/pagemain.cpp tools/pagehook.cpp)
target_link_libraries(zem PRIVATE zemsettings app platform_web)
set(shell ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/shell.html)
set(page ${CMAKE_BINARY_DIR}/page)
set_target_properties(zem PROPERTIES OUTPUT_NAME index SUFFIX .html
  LINK_DEPENDS ${shell}
  RUNTIME_OUTPUT_DIRECTORY ${page})
target_link_options(zem PRIVATE
  "SHELL:--shell-file ${shell}"
  -sALLOW_MEMORY_GROWTH=1
  # The page keeps its files in the browser's storage and its faces in its
  # program: it carries no file system of its own.
  -sFILESYSTEM=0
  # Nothing sets the runtime's options before it starts, every browser has a
  # TextDecoder, and the page asks for full screen only within a key's or a
  # tap's own handler: the script carries no code for the other cases.
  -sINCOMING_MODULE_JS_API=[]
  -sTEXTDECODER=2
  -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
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
add_custom_command(OUTPUT ${page}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/manifest.webmanifest ${page}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/manifest.webmanifest)
foreach(size 32 192 512)
  add_custom_command(OUTPUT ${page}/icon-${size}.png
    COMMAND ${ZEM_MKICON} ${size} ${page}/icon-${size}.png
    DEPENDS ${ZEM_MKICON})
endforeach()
add_custom_command(OUTPUT ${page}/icon-maskable-512.png
  COMMAND ${ZEM_MKICON} --maskable 512 ${page}/icon-maskable-512.png
  DEPENDS ${ZEM_MKICON})

# The page's files: those it starts and plays with (the page itself is "./")
# and the manifest's icons, which the browser asks for by itself on every
# visit, offline too; and those it shows only when asked (index.html by that
# name, the licence).
set(page_start index.js index.wasm manifest.webmanifest icon-32.png icon-192.png icon-512.png icon-maskable-512.png)
set(page_later index.html fonts/LICENSE.txt)
list(TRANSFORM page_start PREPEND ${page}/ OUTPUT_VARIABLE page_start_files)
list(TRANSFORM page_later PREPEND ${page}/ OUTPUT_VARIABLE page_later_files)

# Last, the service worker under the build's version and the compressed
# copies, made again only when a file of the page changes.
set(seal_stamp ${CMAKE_BINARY_DIR}/pageseal.stamp)
add_custom_command(OUTPUT ${seal_stamp}
  COMMAND ${ZEM_NODE} ${page_tools}/seal.mjs ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/serviceworker.js ${page}
    ${seal_stamp} ${page_start} --later ${page_later}
  DEPENDS ${page_start_files} ${page_later_files} ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/serviceworker.js
    ${page_tools}/seal.mjs zem
  VERBATIM)
add_custom_target(pageseal ALL DEPENDS ${seal_stamp})
