# Replays one recorded session in a fresh folder: it must end where the session ended (its own
# checks say so) and print nothing. With -DBESIDE_A_BUSINESS=1 the folder first holds another
# player's business, which the replay (run in a private folder of its own) must leave byte for
# byte, with no file added; that private folder must be gone afterwards.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR} ${WORKDIR}/tmp)
set(business "5000\r\n50\r\n40\r\n2\r\n")
set(journal "when\tlocation\tday\n2026-12-01 10:00:00\t1\t39\n")
if(BESIDE_A_BUSINESS)
  file(WRITE ${WORKDIR}/bal.tvn "${business}")
  file(WRITE ${WORKDIR}/days.tsv "${journal}")
endif()
file(GLOB before RELATIVE ${WORKDIR} ${WORKDIR}/*)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${WORKDIR}/tmp ${REPLAY} ${RECORDING}
                WORKING_DIRECTORY ${WORKDIR}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "the replay exited ${rc}: ${out}${err}")
endif()
file(GLOB after RELATIVE ${WORKDIR} ${WORKDIR}/*)
if(NOT "${before}" STREQUAL "${after}")
  message(FATAL_ERROR "the replay changed the folder it ran from: ${before} became ${after}")
endif()
file(GLOB left ${WORKDIR}/tmp/*)
if(left)
  message(FATAL_ERROR "the replay left its private folder behind: ${left}")
endif()
if(BESIDE_A_BUSINESS)
  file(READ ${WORKDIR}/bal.tvn now_business)
  file(READ ${WORKDIR}/days.tsv now_journal)
  if(NOT now_business STREQUAL business OR NOT now_journal STREQUAL journal)
    message(FATAL_ERROR "the replay wrote over the business beside it: ${now_business}")
  endif()
endif()
