# The browser edition (included by CMakeLists.txt when building for wasm32-wasi): the game
# library without the desktop's files, and the web platform of src/web as one WebAssembly module
# that the page's JavaScript drives.

# The asset folder's search leans on <filesystem>, which WASI's C++ library lacks; the page
# fetches its pictures by URL. The files the game keeps go through storage: the page's own
# (src/web/page_storage.cpp) in the page, the POSIX one over WASI's C library in tovrin-script.
list(FILTER GAME_SOURCES EXCLUDE REGEX "/src/assets/asset_dir\\.cpp$")
set_property(TARGET tovrin_game PROPERTY SOURCES ${GAME_SOURCES})
# The recorder names the game's version in a recording, as the desktop's does.
set_source_files_properties(src/app/recorder.cpp PROPERTIES COMPILE_DEFINITIONS
                            "TOVRIN_VERSION=\"${PROJECT_VERSION}\"")

# The page's program: a WebAssembly module without a main, whose functions the page calls
# (src/web/main.cpp lists them). Memory starts large enough for the 1x and 2x pictures and grows
# from there.
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/web/*.cpp)
add_executable(tovrin_web ${WEB_SOURCES})
target_link_libraries(tovrin_web PRIVATE tovrin_game)
set_target_properties(tovrin_web PROPERTIES OUTPUT_NAME tovrin)
target_link_options(tovrin_web PRIVATE -mexec-model=reactor
                    -Wl,--initial-memory=67108864 -Wl,-z,stack-size=1048576 -Wl,--strip-debug)

# tovrin-script as a WASI program, which tests/web/wasi_scenarios.py runs under node: the game's
# logic and drawing compiled for WebAssembly, checked against every scenario and the native
# frames. Its files go through the POSIX storage over WASI's C library; the assets are mapped to
# /assets.
# node crashes when such a module's memory grows, so it starts with room for the 4x pictures.
file(GLOB SCRIPT_SOURCES CONFIGURE_DEPENDS tools/tovrin-script/*.cpp)
add_executable(tovrin-script ${SCRIPT_SOURCES})
target_link_libraries(tovrin-script PRIVATE tovrin_game)
target_include_directories(tovrin-script PRIVATE src)
target_link_options(tovrin-script PRIVATE -Wl,--initial-memory=536870912 -Wl,-z,stack-size=1048576)
