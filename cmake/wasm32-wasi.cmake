# Builds for WebAssembly with Debian's clang 14 and its wasi-libc and libc++ for wasm32-wasi
# (packages clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
# libclang-rt-14-dev-wasm32). Used by scripts/web: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake
set(CMAKE_SYSTEM_NAME WASI)
# cmake/Platform/WASI.cmake tells CMake what the system is.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(triple wasm32-wasi)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_AR llvm-ar-14 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-14 CACHE FILEPATH "")
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
# Debian puts wasi-libc's headers and libraries under /usr/include/wasm32-wasi and
# /usr/lib/wasm32-wasi, which clang finds from the sysroot /usr.
set(CMAKE_SYSROOT /usr)

# That libc++ is built without exceptions, and WASI has no threads.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections")

# Debian's hardening flags are for the desktop's ELF programs.
set(TOVRIN_HARDENING OFF CACHE BOOL "")
set(TOVRIN_TESTS OFF CACHE BOOL "")
set(TOVRIN_BENCH OFF CACHE BOOL "")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
