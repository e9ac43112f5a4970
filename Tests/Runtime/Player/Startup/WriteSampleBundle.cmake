# The start-up cases' shared bundle: the sample's Data folder, written by the
# data writer into a folder emptied first (a bundle left by an interrupted
# run is never taken for a fresh one).
#   cmake -DWRITER=<data writer> -DCONTENT=<sample content> -DBUNDLE=<folder> -P WriteSampleBundle.cmake
foreach(variable WRITER CONTENT BUNDLE)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "WriteSampleBundle.cmake needs -D${variable}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${BUNDLE}")
file(MAKE_DIRECTORY "${BUNDLE}")
execute_process(COMMAND "${WRITER}" "${CONTENT}" "${BUNDLE}/Data"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  file(REMOVE_RECURSE "${BUNDLE}")
  message(FATAL_ERROR "the data writer could not build the sample (${result}):\n${output}")
endif()
