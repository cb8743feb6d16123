# Install.cmake -- what `cmake --install` puts where: the programs into bin, CORE.DLL and the
# plug-ins we ship into lib/tessera (a node copies them into its home and plug-in folders),
# the manual pages into share/man.
include(GNUInstallDirs)
install(TARGETS tessera hatch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS core LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tessera
  RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/tessera)
foreach(plugin binkley vellum)
  if(TARGET ${plugin})
    install(TARGETS ${plugin} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tessera/plugins
      RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/tessera/plugins)
  endif()
endforeach()
install(FILES man/tessera.1 man/hatch.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES man/tessera.cfg.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
