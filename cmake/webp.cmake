# The WebP decoder (third_party/libwebp: libwebp 1.2.4's decoding half, with Debian's security
# fixes), compiled in on every platform: the pictures are stored as lossless WebP, and the
# desktop, the page and the WASI driver then read them with the same code.
enable_language(C)
if(TOVRIN_HARDENING)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get CFLAGS
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE TOVRIN_CFLAGS OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(CMAKE_C_FLAGS "${TOVRIN_CPPFLAGS} ${TOVRIN_CFLAGS} ${CMAKE_C_FLAGS}")
endif()
set(WEBP_DIR ${CMAKE_SOURCE_DIR}/third_party/libwebp)
file(GLOB WEBP_SOURCES CONFIGURE_DEPENDS ${WEBP_DIR}/src/*/*.c)
add_library(webpdec STATIC ${WEBP_SOURCES})
# Its files include each other from the top of its tree; the game includes <webp/decode.h>, as
# from the system's libwebp.
target_include_directories(webpdec PRIVATE ${WEBP_DIR})
target_include_directories(webpdec SYSTEM PUBLIC ${WEBP_DIR}/src)
# Its own code, kept as it was written: the project's warnings are not its concern. Optimized
# for size: its lossy decoder and vector paths come along unused, and the game reads a scale's
# pictures only once.
target_compile_options(webpdec PRIVATE -w -Os)
set_target_properties(webpdec PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE ON)
