# kf_library(NAME DEPS...): a static library from every .cpp of the calling folder
# (and of its platform subfolder, when one exists), with src/ as include root.
function(kf_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${KF_PLATFORM})
    file(GLOB platform_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${KF_PLATFORM}/*.cpp)
    list(APPEND sources ${platform_sources})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include
                             ${PROJECT_SOURCE_DIR}/resources)
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
