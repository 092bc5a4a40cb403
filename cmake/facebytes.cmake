# Writes the page's two faces into a source file as byte arrays, so that the
# page's program holds its text's faces and the page loads no file for them.
#
#   cmake -DPLAIN=plain.ttf -DBOLD=bold.ttf -DOUTPUT=faces.cpp -P facebytes.cmake
set(source "// Made by the build from the page's faces; not to be edited.\n#include \"platform/web/faces.h\"\n\nnamespace {\n")
foreach(face PLAIN BOLD)
  file(READ ${${face}} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(TOLOWER ${face} name)
  string(APPEND source "\nconstexpr unsigned char ${name}bytes[] = {${bytes}};\n")
endforeach()
string(APPEND source "\n}\n\nconst std::span<const unsigned char> pagefaces::plain { plainbytes };\nconst std::span<const unsigned char> pagefaces::bold { boldbytes };\n")
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
