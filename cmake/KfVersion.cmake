# The project's version for the code: generated/ProjectVersion.h (the version, from project())
# and generated/ProjectCommit.h (the commit the build was made from, read from git at every
# build and rewritten only when it changes, so a new commit rebuilds only what includes it).
set(KF_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProjectVersion.h.in ${KF_GENERATED_DIR}/ProjectVersion.h
               @ONLY)
add_custom_target(
  kf_commit
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DOUTPUT=${KF_GENERATED_DIR}/ProjectCommit.h
          -P ${CMAKE_CURRENT_LIST_DIR}/KfCommit.cmake
  BYPRODUCTS ${KF_GENERATED_DIR}/ProjectCommit.h
  COMMENT "Reading the commit" VERBATIM)
