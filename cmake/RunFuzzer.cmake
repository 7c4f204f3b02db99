# Fuzzes for SECONDS from a fresh copy of the seed corpus, so that what the
# fuzzer finds never lands in the source tree. A crash fails the test and
# leaves its input in the corpus folder's parent.
file(REMOVE_RECURSE ${CORPUS})
file(COPY ${SEEDS}/ DESTINATION ${CORPUS})
get_filename_component(out ${CORPUS} DIRECTORY)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -print_final_stats=1
          -artifact_prefix=${out}/ ${CORPUS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer failed (${rc})")
endif()
