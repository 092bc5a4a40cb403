# The settings every library, program and test of zem is built with, in one
# INTERFACE target they all link: the warnings and, when asked, the
# sanitizers. Nothing here is set for the whole folder.
add_library(zemsettings INTERFACE)
target_compile_options(zemsettings INTERFACE -Wall -Wextra)

option(ZEM_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(ZEM_SANITIZE)
  target_compile_options(zemsettings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zemsettings INTERFACE -fsanitize=address,undefined)
endif()

# A Debug build, and the thread sanitizer's, checks that every thread takes
# the program's locks in their order (platform/lockorder.h).
target_compile_definitions(zemsettings INTERFACE $<$<CONFIG:Debug>:ZEM_CHECK_LOCK_ORDER>)

# The thread sanitizer cannot be combined with the address one.
option(ZEM_SANITIZE_THREAD "Build with the thread sanitizer" OFF)
if(ZEM_SANITIZE_THREAD)
  if(ZEM_SANITIZE)
    message(FATAL_ERROR "ZEM_SANITIZE and ZEM_SANITIZE_THREAD exclude each other")
  endif()
  target_compile_options(zemsettings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_definitions(zemsettings INTERFACE ZEM_CHECK_LOCK_ORDER)
  target_link_options(zemsettings INTERFACE -fsanitize=thread)
endif()
