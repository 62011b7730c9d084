# Header-only, through the browser build's folder of links (cmake/WebDependencies.cmake).
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  target_link_libraries(glm::glm INTERFACE sortwell_web_headers)
endif()
set(glm_FOUND TRUE)
