# Installs the library and its headers, for find_package(Yelt): Yelt::yelt, the header helpers in Yelt::support and,
# unless a real host was linked, Yelt::standin.
include(CMakePackageConfigHelpers)

set(headers ${CMAKE_INSTALL_INCLUDEDIR}/yelt)
set(package ${CMAKE_INSTALL_LIBDIR}/cmake/Yelt)
set(targets yelt yelt_support)

set_target_properties(yelt PROPERTIES INSTALL_RPATH $ORIGIN)
set_target_properties(yelt_support PROPERTIES EXPORT_NAME support)
install(DIRECTORY src/ DESTINATION ${headers} FILES_MATCHING PATTERN "*.h")

if(TARGET yelt_standin)
  list(APPEND targets yelt_standin)
  set_target_properties(yelt_standin PROPERTIES EXPORT_NAME standin)
  install(DIRECTORY standin DESTINATION ${headers} FILES_MATCHING PATTERN "*.h")
endif()

install(TARGETS ${targets} EXPORT Yelt INCLUDES DESTINATION ${headers})
install(EXPORT Yelt NAMESPACE Yelt:: FILE YeltConfig.cmake DESTINATION ${package})
write_basic_package_version_file(YeltConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/YeltConfigVersion.cmake DESTINATION ${package})
