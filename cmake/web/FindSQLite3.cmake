# The browser build keeps its saved values in the page's storage, not in SQLite: an empty target
# stands in so the engine links the same way on both platforms.
if(NOT TARGET SQLite::SQLite3)
  add_library(SQLite::SQLite3 INTERFACE IMPORTED)
endif()
set(SQLite3_FOUND TRUE)
