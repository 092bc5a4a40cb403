# The distribution's hardening for the programs players run: position
# independent executables everywhere, and in the optimised builds fortified
# string and memory calls, a stack protector, and a read-only relocation table
# bound at start-up. The sanitizer builds keep their own instrumentation.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(NOT ZEM_SANITIZE AND NOT ZEM_SANITIZE_THREAD)
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  # A compiler may fortify by default at another level; ours is the one in force.
  target_compile_options(zemsettings INTERFACE
    "$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
  target_link_options(zemsettings INTERFACE "$<${optimised}:LINKER:-z,relro;LINKER:-z,now>")
endif()
