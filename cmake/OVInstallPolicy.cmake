# Part of the install script: writes the polkit action for glyphdrop with the path glyphdrop
# is installed to, so that pkexec finds the action for it. Expects OV_POLICY_TEMPLATE,
# OV_POLICY_NAME, OV_INSTALL_BINDIR and OV_INSTALL_DATADIR.
foreach(kind BINDIR DATADIR)
  if(IS_ABSOLUTE "${OV_INSTALL_${kind}}")
    set(dir_${kind} "${OV_INSTALL_${kind}}")
  else()
    set(dir_${kind} "${CMAKE_INSTALL_PREFIX}/${OV_INSTALL_${kind}}")
  endif()
endforeach()
set(glyphdrop "${dir_BINDIR}/glyphdrop")
# The path goes into XML text.
string(REPLACE "&" "&amp;" glyphdrop "${glyphdrop}")
string(REPLACE "<" "&lt;" glyphdrop "${glyphdrop}")
string(REPLACE ">" "&gt;" glyphdrop "${glyphdrop}")

file(READ "${OV_POLICY_TEMPLATE}" policy)
string(REPLACE "@OV_GLYPHDROP_PATH@" "${glyphdrop}" policy "${policy}")
# One staging file per destination, so that installs to two prefixes may run at once.
string(MD5 key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
get_filename_component(staging "${OV_POLICY_TEMPLATE}" DIRECTORY)
set(staged "${staging}/${key}/${OV_POLICY_NAME}")
file(WRITE "${staged}" "${policy}")
# polkitd runs as a user of its own: the action must be readable by all.
file(INSTALL DESTINATION "${dir_DATADIR}/polkit-1/actions" TYPE FILE
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  FILES "${staged}")
file(REMOVE_RECURSE "${staging}/${key}")
