# Links every entry of the demo data folder beside the program, whose folder is its home.
file(GLOB entries RELATIVE ${DATA} ${DATA}/*)
foreach(e IN LISTS entries)
  if(NOT EXISTS ${DEST}/${e} AND NOT IS_SYMLINK ${DEST}/${e})
    file(CREATE_LINK ${DATA}/${e} ${DEST}/${e} SYMBOLIC)
  endif()
endforeach()
