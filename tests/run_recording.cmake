# Replays one recorded session in a fresh folder: it must end where the session ended (its own
# checks say so) and print nothing.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
execute_process(COMMAND ${REPLAY} ${RECORDING} WORKING_DIRECTORY ${WORKDIR}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "the replay exited ${rc}: ${out}${err}")
endif()
