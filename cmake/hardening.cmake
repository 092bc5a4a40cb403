# The distribution's hardening for the programs players run: position
# independent executables, and in the optimised builds fortified string and
# memory calls, a stack protector, and a read-only relocation table bound at
# start-up, all through the settings target every library, program and test
# links. The sanitizer builds keep their own instrumentation.
include(CheckPIESupported)
check_pie_supported()
set_target_properties(zemsettings PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)

set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
if(NOT ZEM_SANITIZE AND NOT ZEM_SANITIZE_THREAD)
  # A compiler may fortify by default at another level; ours is the one in force.
  target_compile_options(zemsettings INTERFACE
    "$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
  target_link_options(zemsettings INTERFACE "$<${optimised}:LINKER:-z,relro;LINKER:-z,now>")
endif()
