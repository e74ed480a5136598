# Where an installed engine goes: the saver maker on the path; the engine where screen-saver
# daemons look for their hacks, reached from the path too; the daemons' descriptions of it; a
# demonstration saver; the author's manual and the manual pages.
include(GNUInstallDirs)

set(SAVER_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(TARGETS saverpack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS saverengine RUNTIME DESTINATION ${SAVER_HACK_DIR})
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}\")
  file(CREATE_LINK \"${CMAKE_INSTALL_FULL_LIBEXECDIR}/xscreensaver/saverengine\"
       \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}/saverengine\" SYMBOLIC)")
install(FILES ${PROJECT_SOURCE_DIR}/data/xscreensaver/saverengine.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${PROJECT_SOURCE_DIR}/data/mate-screensaver/saverengine-demo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)

# The demonstration saver, made with the engine and saver maker of this build.
set(SAVER_DEMO_DIR ${CMAKE_BINARY_DIR}/demo-saver)
add_custom_command(OUTPUT ${SAVER_DEMO_DIR}/Demo.scr
  COMMAND $<TARGET_FILE:saverpack> demo -o ${SAVER_DEMO_DIR} --engine $<TARGET_FILE:saverengine>
  DEPENDS saverpack saverengine
  COMMENT "Making the demonstration saver")
add_custom_target(demo_saver ALL DEPENDS ${SAVER_DEMO_DIR}/Demo.scr)
install(FILES ${SAVER_DEMO_DIR}/Demo.scr DESTINATION ${CMAKE_INSTALL_DATADIR}/saverengine)

file(GLOB SAVER_MANUAL_PICTURES ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${PROJECT_SOURCE_DIR}/docs/authoring.md ${SAVER_MANUAL_PICTURES} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages, written in scdoc: built where scdoc is installed.
find_program(SCDOC scdoc)
if(SCDOC)
  set(pages)
  foreach(program saverengine saverpack)
    set(source ${PROJECT_SOURCE_DIR}/docs/man/${program}.1.scd)
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${SCDOC} < ${source} > ${page}
      DEPENDS ${source} VERBATIM)
    list(APPEND pages ${page})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
