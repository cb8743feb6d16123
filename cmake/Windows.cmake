# tessera_windows_exports(target def_file): on Windows the target exports exactly the
# functions `def_file` names, undecorated (the __stdcall "@n" suffix is dropped), and no
# others: the ELF builds do the same with a version script.
function(tessera_windows_exports target def_file)
  target_sources(${target} PRIVATE ${def_file})
  target_link_options(${target} PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
endfunction()
