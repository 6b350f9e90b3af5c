# soporte_programa: program folders written from scratch (tests/soporte/ProgramaPrueba.h) for
# the tests and the benchmark. It holds no test framework and no main, so the Qt tests and the
# benchmark link it beside their own. Included by tests/ and by bench/, whichever comes first.
if(NOT TARGET soporte_programa)
  add_library(soporte_programa STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ProgramaPrueba.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramaPrueba.h
  )
  target_link_libraries(soporte_programa PUBLIC ui data common PRIVATE PkgConfig::SODIUM)
  target_include_directories(soporte_programa PUBLIC ${PROJECT_SOURCE_DIR}/tests)
endif()
