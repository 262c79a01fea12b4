# kf_tinyxml: TinyXML 2.6 for every target, always with TIXML_USE_STL (Debian builds its
# library so). Linux links Debian's libtinyxml; the Windows builds compile Debian's source
# package, unpacked by scripts/setup.d/20-tinyxml-source.sh, with the cross compiler.
if(TARGET kf_tinyxml)
  return()
endif()

if(WIN32)
  # The project's cache root (scripts/lib/cache.sh: KF_CACHE, /var/cache/keyforge by default).
  set(KF_CACHE /var/cache/keyforge CACHE PATH "the cache root that scripts/setup.sh fills")
  set(KF_TINYXML_SOURCE_DIR ${KF_CACHE}/tinyxml/source)
  if(NOT EXISTS ${KF_TINYXML_SOURCE_DIR}/tinyxml.cpp)
    message(FATAL_ERROR "TinyXML source not found in ${KF_TINYXML_SOURCE_DIR}: run scripts/setup.sh")
  endif()
  add_library(kf_tinyxml STATIC ${KF_TINYXML_SOURCE_DIR}/tinyxml.cpp
              ${KF_TINYXML_SOURCE_DIR}/tinyxmlparser.cpp ${KF_TINYXML_SOURCE_DIR}/tinyxmlerror.cpp)
  target_compile_options(kf_tinyxml PRIVATE -w)  # its own code, compiled as it is
  target_include_directories(kf_tinyxml SYSTEM PUBLIC ${KF_TINYXML_SOURCE_DIR})
  target_compile_definitions(kf_tinyxml PUBLIC TIXML_USE_STL)
else()
  find_path(KF_TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
  find_library(KF_TINYXML_LIBRARY tinyxml REQUIRED)
  add_library(kf_tinyxml INTERFACE)
  target_include_directories(kf_tinyxml SYSTEM INTERFACE ${KF_TINYXML_INCLUDE_DIR})
  target_link_libraries(kf_tinyxml INTERFACE ${KF_TINYXML_LIBRARY})
  target_compile_definitions(kf_tinyxml INTERFACE TIXML_USE_STL)
endif()
