# The browser build's dependencies, included by the top-level CMakeLists.txt when configured with
# emcmake (scripts/web.sh). The toolchain only sees its own sysroot, and Debian's header-only
# packages live in the system include folder beside glibc's headers, which must not be seen by a
# wasm compile. So each package is reached through a folder of links to its own headers, and
# small find modules (cmake/web/) hand the same target names to the find_package calls that the
# desktop build makes.

set(SORTWELL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include-links)
file(MAKE_DIRECTORY ${SORTWELL_WEB_INCLUDE})
foreach(folder glm nlohmann stb CLI)
  if(EXISTS /usr/include/${folder})
    file(CREATE_LINK /usr/include/${folder} ${SORTWELL_WEB_INCLUDE}/${folder} SYMBOLIC)
  endif()
endforeach()
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/web)

# The executables that draw through SDL and EGL have no browser build; the page's game is
# web/app (cmake/WebSite.cmake).
set(SORTWELL_DESKTOP_ONLY_APPS sortwell sortwell-levels)

# Everything is built with wasm's own exceptions: about 245 KB smaller than exceptions done in
# JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

add_library(sortwell_web_headers INTERFACE)
target_include_directories(sortwell_web_headers SYSTEM INTERFACE ${SORTWELL_WEB_INCLUDE})

# GoogleTest from Debian's sources, built for wasm (no threads, no death tests there).
set(SORTWELL_GTEST_SOURCE /usr/src/googletest/googletest)
if(NOT EXISTS ${SORTWELL_GTEST_SOURCE}/src/gtest-all.cc)
  message(FATAL_ERROR "browser build: GoogleTest sources not found in ${SORTWELL_GTEST_SOURCE} (Debian's googletest package)")
endif()
add_library(sortwell_web_gtest STATIC ${SORTWELL_GTEST_SOURCE}/src/gtest-all.cc)
target_include_directories(sortwell_web_gtest SYSTEM PUBLIC ${SORTWELL_GTEST_SOURCE}/include PRIVATE ${SORTWELL_GTEST_SOURCE})
target_compile_definitions(sortwell_web_gtest PUBLIC GTEST_HAS_PTHREAD=0)
add_library(sortwell_web_gtest_main STATIC ${SORTWELL_GTEST_SOURCE}/src/gtest_main.cc)
target_link_libraries(sortwell_web_gtest_main PUBLIC sortwell_web_gtest)

# The test executables run under node and read the source tree's content files as they are.
find_program(SORTWELL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SORTWELL_NODE})
