# GoogleTest built from Debian's sources for wasm (cmake/WebDependencies.cmake).
if(NOT TARGET GTest::gtest)
  add_library(GTest::gtest INTERFACE IMPORTED)
  target_link_libraries(GTest::gtest INTERFACE sortwell_web_gtest)
  add_library(GTest::gtest_main INTERFACE IMPORTED)
  target_link_libraries(GTest::gtest_main INTERFACE sortwell_web_gtest_main)
endif()
set(GTest_FOUND TRUE)
set(GTEST_FOUND TRUE)
