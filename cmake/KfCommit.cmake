# cmake -DSOURCE=DIR -DOUTPUT=FILE -P KfCommit.cmake: writes FILE defining KF_COMMIT as the
# commit DIR is checked out at ("" outside a checkout), with "-modified" when tracked files
# differ from it. FILE is left alone when that does not change.
set(commit "")
execute_process(COMMAND git -C ${SOURCE} rev-parse --short=12 HEAD OUTPUT_VARIABLE head
                RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT failed)
  set(commit ${head})
  execute_process(COMMAND git -C ${SOURCE} status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE changes ERROR_QUIET)
  if(changes)
    string(APPEND commit "-modified")
  endif()
endif()
set(text "// The commit of this build (generated at build time; do not edit).\n#pragma once\n#define KF_COMMIT \"${commit}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
