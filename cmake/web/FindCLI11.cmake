# Header-only, through the browser build's folder of links (cmake/WebDependencies.cmake).
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_link_libraries(CLI11::CLI11 INTERFACE sortwell_web_headers)
endif()
set(CLI11_FOUND TRUE)
