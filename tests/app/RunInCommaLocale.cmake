# Runs the program in the C locale and in de_DE.UTF-8, each below a fresh
# root, and compares what it prints. Called with PROGRAM and WORK.
execute_process(COMMAND locale -a OUTPUT_VARIABLE locales)
if(NOT locales MATCHES "de_DE\\.(utf8|UTF-8)")
  message("no locale with a decimal comma is installed (scripts/install-deps.sh makes one)")
  return()
endif()

function(run_in locale out)
  set(root "${WORK}/${locale}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                          "QUORVEL_ROOT=${root}" "LC_ALL=${locale}" "LANG=${locale}"
                          "${PROGRAM}" --run-sample
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE errors)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the program failed in ${locale} (${rc}): ${errors}")
  endif()
  # The last line names the saved document and copy, which lie below each run's own root.
  string(REPLACE "${root}" "<root>" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

run_in(C plain)
run_in(de_DE.UTF-8 comma)
if(NOT plain MATCHES "[0-9]\\.[0-9]")
  message(FATAL_ERROR "the report in the C locale has no decimal numbers")
endif()
if(NOT comma STREQUAL plain)
  file(WRITE "${WORK}/C.txt" "${plain}")
  file(WRITE "${WORK}/de_DE.txt" "${comma}")
  message(FATAL_ERROR "the report differs in de_DE.UTF-8; compare ${WORK}/C.txt and ${WORK}/de_DE.txt")
endif()
