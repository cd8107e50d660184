# Installs the bash completion of each tool that is built (zarn-preview is a
# script, not a target) where bash-completion looks for it, with the engine
# that the tools' files share.
install(FILES ${PROJECT_SOURCE_DIR}/completion/zarn-common
        DESTINATION share/bash-completion/completions)
foreach(tool zarn zarn-points zarn-check zarn-preview zarn-fit)
  if(EXISTS ${PROJECT_SOURCE_DIR}/completion/${tool}
     AND (TARGET ${tool} OR tool STREQUAL "zarn-preview"))
    install(FILES ${PROJECT_SOURCE_DIR}/completion/${tool}
            DESTINATION share/bash-completion/completions)
  endif()
endforeach()
