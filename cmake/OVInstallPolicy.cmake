# Part of the install script: writes the polkit action for glyphdrop with the path glyphdrop
# is installed to, so that pkexec finds the action for it. Expects OV_POLICY_TEMPLATE,
# OV_POLICY_NAME, OV_INSTALL_BINDIR, OV_INSTALL_DATADIR, OV_POLKIT_ACTIONS_DIR (empty for
# <datadir>/polkit-1/actions; relative to the prefix unless absolute) and
# OV_POLKITD_ACTIONS_DIR, the folder polkitd reads.
function(ov_under_prefix out path)
  if(IS_ABSOLUTE "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${path}" PARENT_SCOPE)
  endif()
endfunction()
ov_under_prefix(dir_BINDIR "${OV_INSTALL_BINDIR}")
ov_under_prefix(dir_DATADIR "${OV_INSTALL_DATADIR}")
if(OV_POLKIT_ACTIONS_DIR)
  ov_under_prefix(actions "${OV_POLKIT_ACTIONS_DIR}")
else()
  set(actions "${dir_DATADIR}/polkit-1/actions")
endif()
cmake_path(NORMAL_PATH actions)
string(REGEX REPLACE "(.)/$" "\\1" actions "${actions}")

set(glyphdrop "${dir_BINDIR}/glyphdrop")
# The path goes into XML text.
string(REPLACE "&" "&amp;" glyphdrop "${glyphdrop}")
string(REPLACE "<" "&lt;" glyphdrop "${glyphdrop}")
string(REPLACE ">" "&gt;" glyphdrop "${glyphdrop}")

file(READ "${OV_POLICY_TEMPLATE}" policy)
string(REPLACE "@OV_GLYPHDROP_PATH@" "${glyphdrop}" policy "${policy}")
# One staging file per destination, so that installs to two prefixes may run at once.
string(MD5 key "$ENV{DESTDIR}${actions}")
get_filename_component(staging "${OV_POLICY_TEMPLATE}" DIRECTORY)
set(staged "${staging}/${key}/${OV_POLICY_NAME}")
file(WRITE "${staged}" "${policy}")
# polkitd runs as a user of its own: the action must be readable by all.
file(INSTALL DESTINATION "${actions}" TYPE FILE
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  FILES "${staged}")
file(REMOVE_RECURSE "${staging}/${key}")

# Anywhere else the action is never read, and pkexec asks with its plain prompt.
if(NOT actions STREQUAL OV_POLKITD_ACTIONS_DIR)
  message(STATUS "polkitd reads actions only from ${OV_POLKITD_ACTIONS_DIR}, not from "
    "${actions}: installing fonts for all users asks with pkexec's plain prompt. "
    "To have the action used, configure with -DOV_POLKIT_ACTIONS_DIR=${OV_POLKITD_ACTIONS_DIR} "
    "and install as root.")
endif()
