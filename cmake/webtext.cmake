# The page's text: the faces the desktop's font configuration finds first,
# which the page ships, and stb_truetype, which draws them. The page's build
# and the test that holds the page's text to the desktop's both take them
# from here.
set(ZEM_FACES_DIR /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF)
find_file(ZEM_PLAIN_FACE Roboto-Regular.ttf PATHS ${ZEM_FACES_DIR} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(ZEM_BOLD_FACE Roboto-Bold.ttf PATHS ${ZEM_FACES_DIR} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ZEM_FACES_LICENCE /usr/share/doc/fonts-roboto-unhinted/copyright /usr/share/common-licenses/Apache-2.0)
# stb_truetype from the system: its folder alone, not the system headers around it.
find_path(STB_INCLUDE_DIR stb_truetype.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The faces as the page ships them: only the glyphs it can draw, so that they
# load light. The page draws the game's texts and the names of the ranking,
# whose characters are bytes (the page's storage holds one a byte), so it
# keeps every character from U+0000 to U+00FF and the replacement character
# a byte that starts no UTF-8 character is drawn as; the face's sign for a
# missing glyph keeps its outline, as the whole face draws it. The tables of
# glyph substitutions and glyph classes go, as the page's rasteriser reads
# neither; the kerning stays.
set(ZEM_PAGE_CHARACTERS U+0000-00FF,U+FFFD)
find_program(ZEM_FACE_SUBSETTER pyftsubset NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZEM_FACE_SUBSETTER)
  message(FATAL_ERROR "pyftsubset not found: install fonttools")
endif()
set(ZEM_PAGE_PLAIN_FILE ${CMAKE_CURRENT_BINARY_DIR}/faces/plain.ttf)
set(ZEM_PAGE_BOLD_FILE ${CMAKE_CURRENT_BINARY_DIR}/faces/bold.ttf)
foreach(face PLAIN BOLD)
  add_custom_command(OUTPUT ${ZEM_PAGE_${face}_FILE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/faces
    COMMAND ${ZEM_FACE_SUBSETTER} ${ZEM_${face}_FACE} --unicodes=${ZEM_PAGE_CHARACTERS} --notdef-outline --drop-tables+=GSUB,GDEF
      --output-file=${ZEM_PAGE_${face}_FILE}
    DEPENDS ${ZEM_${face}_FACE}
    VERBATIM)
endforeach()
add_custom_target(pagefaces DEPENDS ${ZEM_PAGE_PLAIN_FILE} ${ZEM_PAGE_BOLD_FILE})
