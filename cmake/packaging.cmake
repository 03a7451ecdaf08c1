# What `cmake --install` puts where, and the Debian packages CPack makes of it:
#   cd build/release && cpack -G DEB
# The game looks for its pictures and sounds in ../share/tovrin/assets beside its own folder,
# so the program goes one folder below the prefix and the assets go to share/tovrin/assets.
# As Debian's games do, the programs and what describes them are one package (tovrin, the
# component "game") and the pictures, sounds and glyph atlas, the same on every architecture,
# another (tovrin-data, the component "data") that the first depends on.

# The version the program prints comes from the project, in one place.
set_source_files_properties(src/platform/command_line.cpp src/app/recorder.cpp
                            PROPERTIES COMPILE_DEFINITIONS
                            "TOVRIN_VERSION=\"${PROJECT_VERSION}\"")

# Debian keeps games in /usr/games; an install into a home folder may want bin instead.
set(TOVRIN_INSTALL_BINDIR "games" CACHE STRING "Folder below the prefix for the tovrin program")
if(NOT TOVRIN_INSTALL_BINDIR MATCHES "^[^/]+$")
  message(FATAL_ERROR "TOVRIN_INSTALL_BINDIR must be one folder name (the game finds its assets "
                      "in ../share/tovrin/assets), not '${TOVRIN_INSTALL_BINDIR}'")
endif()

# tovrin-replay, which plays back what `tovrin --record` wrote, goes in as a script that runs
# tovrin under that name: tovrin holds the replaying driver and runs it when so called, and finds
# the assets the same way. (A link would do as well, but CPack counts a link's target twice in the
# installed size.)
install(TARGETS tovrin RUNTIME DESTINATION ${TOVRIN_INSTALL_BINDIR} COMPONENT game)
install(PROGRAMS packaging/tovrin-replay DESTINATION ${TOVRIN_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY assets/ DESTINATION share/tovrin/assets COMPONENT data
        FILES_MATCHING PATTERN "*.pack" PATTERN "*.flac" PATTERN "*.atlas" PATTERN "icons" EXCLUDE)

set(TOVRIN_APP_ID io.github.tovrin.Tovrin)
install(FILES packaging/${TOVRIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
install(FILES packaging/${TOVRIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)

# Every size drawn into assets/icons goes to its own hicolor folder.
file(GLOB TOVRIN_ICONS CONFIGURE_DEPENDS assets/icons/tovrin-*.png)
foreach(icon ${TOVRIN_ICONS})
  get_filename_component(name ${icon} NAME_WE)
  if(name MATCHES "^tovrin-([0-9]+)$")
    set(size ${CMAKE_MATCH_1})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tovrin.png COMPONENT game)
  endif()
endforeach()

# The one place a packager names themself: the package's Maintainer field and the signature of
# the change log. The default names the project at a domain reserved never to exist, so that no
# one's mail is guessed at.
set(TOVRIN_MAINTAINER "Tovrin maintainers <tovrin@tovrin.invalid>"
    CACHE STRING "Maintainer named in the Debian package and its change log")
configure_file(packaging/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)

# Debian wants the manual pages and the change log compressed, without a time stamp so that
# builds are repeatable. This project is its own Debian packager (a native package), so the log
# is changelog.gz rather than changelog.Debian.gz.
find_program(GZIP gzip REQUIRED)
set(TOVRIN_DOCS)
foreach(doc packaging/tovrin.6 packaging/tovrin-replay.6 ${CMAKE_CURRENT_BINARY_DIR}/changelog)
  get_filename_component(name ${doc} NAME)
  get_filename_component(path ${doc} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
    COMMAND ${GZIP} -9nc ${path} > ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz
    DEPENDS ${path}
    VERBATIM)
  list(APPEND TOVRIN_DOCS ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(packaging_docs ALL DEPENDS ${TOVRIN_DOCS})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tovrin.6.gz ${CMAKE_CURRENT_BINARY_DIR}/tovrin-replay.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
# Each package carries the copyright file and the change log in its own doc folder.
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tovrin-data COMPONENT data)
# What lintian is told to let pass, each with its reason.
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME tovrin COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovrin)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME tovrin)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME tovrin-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
# The game draws nothing without its own version of the pictures and the glyph atlas.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "tovrin-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TOVRIN_MAINTAINER}")
# Each package's description, its synopsis the first line. (No CPACK_PACKAGE_DESCRIPTION_SUMMARY:
# CPack would put that one synopsis in front of both.)
string(CONCAT TOVRIN_DESCRIPTION
       "Tovrin is a small full-screen arcade and business game. You run a\n"
       "car-parking attendant service: twelve customers wait in line for the\n"
       "twelve cars on the lot. Pick the right car, drive it out along its row\n"
       "and up the road to its owner, and mind the street traffic, the policeman\n"
       "and the shuttle bus. Every incident is booked in the ledger, and the\n"
       "insurance coverage bought before each day decides what collisions cost.")
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "car-parking attendant arcade and business game\n${TOVRIN_DESCRIPTION}")
string(CONCAT CPACK_COMPONENT_DATA_DESCRIPTION
       "car-parking attendant arcade and business game - data\n${TOVRIN_DESCRIPTION}\n\n"
       "This package holds the game's pictures at every scale, its sounds and the\n"
       "glyph atlas its text is drawn from.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The installed programs are stripped through this variable; Debian's way leaves no compiler
# notes behind.
set(CMAKE_STRIP ${CMAKE_CURRENT_SOURCE_DIR}/packaging/strip)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
