# The browser build's tests: the headless engine, game and content suites, built for wasm and run
# under node (label `wasm`). Each executable is one test: discovering the cases one by one would
# start every suite under node once more at build time.
#
# Left out: the back-end suites (desktop GL and SDL), the store suite (SQLite and a forked
# process; the browser's store is tried in the browser tests), and the suites that drive the
# desktop executables from outside.
set(SORTWELL_WASM_SUITES "^(engine_[a-z]+_tests|game_[a-z]+_tests|content_tests)$")
set(SORTWELL_WASM_LEFT_OUT "^(engine_backend_tests|engine_store_tests)$")
# Single cases that need what wasm has not: saved values in an SQLite file across two worlds.
set(SORTWELL_WASM_SKIP_game_ui_tests "UISettingRunsTest.TheSwitchesComeBackAfterTheGameIsClosedAndOpenedAgain")

function(gtest_discover_tests target)
  if(NOT target MATCHES "${SORTWELL_WASM_SUITES}" OR target MATCHES "${SORTWELL_WASM_LEFT_OUT}")
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  # Node reads the source tree's files directly; compiling synchronously lets main start at once.
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
                      -sENVIRONMENT=node)
  set(filter)
  if(SORTWELL_WASM_SKIP_${target})
    string(REPLACE ";" ":" skipped "${SORTWELL_WASM_SKIP_${target}}")
    set(filter --gtest_filter=-${skipped})
  endif()
  add_test(NAME wasm.${target} COMMAND ${SORTWELL_NODE} $<TARGET_FILE:${target}> ${filter})
  set_tests_properties(wasm.${target} PROPERTIES LABELS wasm TIMEOUT 900)
  set_property(GLOBAL APPEND PROPERTY SORTWELL_WASM_TEST_TARGETS ${target})
endfunction()
