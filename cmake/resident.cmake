# What the program players run keeps resident. In the optimised builds it is
# optimised across its libraries at the link, with the code no one calls left
# out, and it carries the parts of the C++ library it uses, where the shared
# library would keep some 1.3 MB of pages resident, most of them bound at
# start-up. The libraries are built so that the tests link them as ever; the
# sanitizer builds keep the shared library their instrumentation expects.
if(NOT ZEM_SANITIZE AND NOT ZEM_SANITIZE_THREAD)
  target_compile_options(zemsettings INTERFACE
    "$<${optimised}:-flto=auto;-ffat-lto-objects;-ffunction-sections;-fdata-sections>")
  target_link_options(zem PRIVATE
    "$<${optimised}:-flto=auto;-static-libstdc++;-static-libgcc;LINKER:--gc-sections>")
  # Every other program links the objects' plain code: the tests and the
  # benchmarks link at the speed they did, and the instructions a benchmark
  # counts stay in the functions it counts them in.
  target_link_options(zemsettings INTERFACE
    "$<$<AND:${optimised},$<NOT:$<STREQUAL:$<TARGET_PROPERTY:NAME>,zem>>>:-fno-lto>")
endif()
