# The browser build's back end, game and site, included at the end of the top-level
# CMakeLists.txt under emcmake (scripts/web.sh writes the site to build-web/site/).

# What only the desktop has: the suites that drive its executables, the examples.
foreach(target apps_tests)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endforeach()
foreach(src ${EXAMPLE_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
endforeach()

# The scenario runner under node: its trace is compared with the desktop runner's.
if(TARGET sortwell-sim)
  target_link_options(sortwell-sim PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
endif()

# SQLite is not built for wasm: the engine gets a SqliteStore that keeps its values in memory.
target_sources(sortwell_engine PRIVATE ${CMAKE_SOURCE_DIR}/engine/backend/web/SqliteStore.cpp)

# The browser back end: the desktop's GL renderers unchanged (WebGL 2 is GL ES 3.0) over the
# page's canvas, input, storage, sound and vibration.
file(GLOB_RECURSE WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backend/gl/*.cpp
     ${CMAKE_SOURCE_DIR}/engine/backend/web/*.cpp)
list(FILTER WEB_BACKEND_SOURCES EXCLUDE REGEX "/engine/backend/web/SqliteStore.cpp$")
add_library(sortwell_web_backend STATIC ${WEB_BACKEND_SOURCES})
target_link_libraries(sortwell_web_backend PUBLIC sortwell_engine PRIVATE sortwell_warnings)
target_include_directories(sortwell_web_backend SYSTEM PUBLIC ${SORTWELL_WEB_INCLUDE}/stb)

# The site: build-web/site/ holds index.html, sortwell.js, sortwell.wasm, the levels and the font
# subsets (content/, fonts/), the offline worker, the manifest and its icons. The page fetches the
# levels and fonts itself (web/app/SiteFiles): the game is linked without a file system, whose
# code would weigh more than the files.
set(SORTWELL_SITE ${CMAKE_BINARY_DIR}/site)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(SORTWELL_PYFTSUBSET pyftsubset REQUIRED)
set(SORTWELL_FONT_DIR /usr/share/fonts/truetype/dejavu)
file(GLOB_RECURSE SORTWELL_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.cpp ${CMAKE_SOURCE_DIR}/content/*.h
     ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/engine/ui/*.cpp ${CMAKE_SOURCE_DIR}/engine/ui/*.h)
set(SORTWELL_SITE_FONTS ${SORTWELL_SITE}/fonts/DejaVuSans.ttf ${SORTWELL_SITE}/fonts/DejaVuSans-Bold.ttf)
add_custom_command(
  OUTPUT ${SORTWELL_SITE_FONTS}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/tools/subset_fonts.py --pyftsubset ${SORTWELL_PYFTSUBSET}
          --out ${SORTWELL_SITE}/fonts ${SORTWELL_FONT_DIR}/DejaVuSans.ttf ${SORTWELL_FONT_DIR}/DejaVuSans-Bold.ttf
          --texts ${CMAKE_SOURCE_DIR}/content ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/engine/ui
  DEPENDS ${CMAKE_SOURCE_DIR}/web/tools/subset_fonts.py ${SORTWELL_TEXT_SOURCES}
  COMMENT "Font subsets for the site")
add_custom_command(
  OUTPUT ${SORTWELL_SITE}/content/levels.json
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/tools/pack_levels.py ${CMAKE_SOURCE_DIR}/content/levels.json
          ${SORTWELL_SITE}/content/levels.json
  DEPENDS ${CMAKE_SOURCE_DIR}/web/tools/pack_levels.py ${CMAKE_SOURCE_DIR}/content/levels.json
  COMMENT "The levels for the site")
add_custom_target(sortwell_site_data DEPENDS ${SORTWELL_SITE_FONTS} ${SORTWELL_SITE}/content/levels.json)

file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/app/*.cpp)
add_executable(sortwell-web ${WEB_APP_SOURCES})
target_link_libraries(sortwell-web PRIVATE sortwell_content sortwell_web_backend sortwell_warnings)
add_dependencies(sortwell-web sortwell_site_data)
set_target_properties(sortwell-web PROPERTIES OUTPUT_NAME sortwell RUNTIME_OUTPUT_DIRECTORY ${SORTWELL_SITE})
# The smaller allocator and the size passes at link: 4 KB of the gzipped wasm.
target_link_options(sortwell-web PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFILESYSTEM=0
  -sMALLOC=emmalloc -Oz -sEXPORTED_RUNTIME_METHODS=UTF8ToString -sINITIAL_MEMORY=8388608)
add_custom_command(TARGET sortwell-web POST_BUILD
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/tools/build_site.py --web ${CMAKE_SOURCE_DIR}/web --site ${SORTWELL_SITE}
  COMMENT "The site's page, offline worker, manifest and icons")

# The font subsets against the game's texts: every character it can show has a glyph in the
# faces the site ships.
if(SORTWELL_TESTS)
  add_executable(site_font_tests ${CMAKE_SOURCE_DIR}/tests/wasm/SiteFontsTest.cpp)
  target_link_libraries(site_font_tests PRIVATE sortwell_content sortwell_web_backend GTest::gtest GTest::gtest_main sortwell_warnings)
  target_include_directories(site_font_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(site_font_tests PRIVATE SORTWELL_SITE_DIR="${SORTWELL_SITE}" SORTWELL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_options(site_font_tests PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
  add_dependencies(site_font_tests sortwell_site_data)
  add_test(NAME wasm.site_fonts COMMAND ${SORTWELL_NODE} $<TARGET_FILE:site_font_tests>)
  set_tests_properties(wasm.site_fonts PROPERTIES LABELS wasm TIMEOUT 300)
endif()

# The wasm runner's traces against the desktop runner's (built by the desktop build in build/).
set(SORTWELL_NATIVE_SIM ${CMAKE_SOURCE_DIR}/build/bin/sortwell-sim CACHE FILEPATH "The desktop scenario runner the wasm one is compared with")
if(TARGET sortwell-sim)
  add_test(NAME wasm.trace_matches_desktop
           COMMAND ${CMAKE_SOURCE_DIR}/tests/wasm/compare-traces.sh ${SORTWELL_NATIVE_SIM} ${SORTWELL_NODE} $<TARGET_FILE:sortwell-sim>)
  set_tests_properties(wasm.trace_matches_desktop PROPERTIES LABELS wasm TIMEOUT 600)
endif()

# The browser tests: the built site in the system's Chromium at a phone viewport, driven by
# playwright-core from tests/web (npm ci there, pinned by its lock file; scripts/web.sh --test
# does it).
add_test(NAME web.site COMMAND ${SORTWELL_NODE} --test --test-timeout=240000 ${CMAKE_SOURCE_DIR}/tests/web/SiteTest.mjs
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
set_tests_properties(web.site PROPERTIES LABELS web TIMEOUT 300 ENVIRONMENT "SORTWELL_SITE=${SORTWELL_SITE}")
add_test(NAME web.tabs COMMAND ${SORTWELL_NODE} --test --test-timeout=240000 ${CMAKE_SOURCE_DIR}/tests/web/TabsTest.mjs
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
set_tests_properties(web.tabs PROPERTIES LABELS web TIMEOUT 300 ENVIRONMENT "SORTWELL_SITE=${SORTWELL_SITE}")

# The largest levels' screenshots against the desktop's pictures of them (built in build/).
set(SORTWELL_NATIVE_LEVELS ${CMAKE_SOURCE_DIR}/build/bin/sortwell-levels CACHE FILEPATH "The desktop level tool whose pictures the browser's are compared with")
add_test(NAME web.large_levels COMMAND ${SORTWELL_NODE} --test --test-timeout=240000 ${CMAKE_SOURCE_DIR}/tests/web/LargeLevelsTest.mjs
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
set_tests_properties(web.large_levels PROPERTIES LABELS web TIMEOUT 300 ENVIRONMENT
  "SORTWELL_SITE=${SORTWELL_SITE};SORTWELL_NATIVE_LEVELS=${SORTWELL_NATIVE_LEVELS};SORTWELL_LEVELS_FILE=${CMAKE_SOURCE_DIR}/content/levels.json")
