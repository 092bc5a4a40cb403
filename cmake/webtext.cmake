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
