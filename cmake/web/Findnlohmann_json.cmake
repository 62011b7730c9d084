# Header-only, through the browser build's folder of links (cmake/WebDependencies.cmake).
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_link_libraries(nlohmann_json::nlohmann_json INTERFACE sortwell_web_headers)
endif()
set(nlohmann_json_FOUND TRUE)
