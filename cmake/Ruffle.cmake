# Ruffle plays the banner strip's Flash movies. scripts/setup installs it with npm; without it
# the client builds and runs as well, with an empty strip. Its runtime files go to ruffle/ beside
# bin/, in the build tree as in the install tree.
set(ZANDREL_RUFFLE_DIR "${PROJECT_SOURCE_DIR}/node_modules/@ruffle-rs/ruffle"
    CACHE PATH "Ruffle's self-hosted npm package; empty for a build without it")

file(REMOVE_RECURSE ${PROJECT_BINARY_DIR}/ruffle)
if(ZANDREL_RUFFLE_DIR AND EXISTS "${ZANDREL_RUFFLE_DIR}/ruffle.js")
  # npm ci rewrites the package: copy it again then.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZANDREL_RUFFLE_DIR}/package.json")
  file(COPY ${ZANDREL_RUFFLE_DIR}/ DESTINATION ${PROJECT_BINARY_DIR}/ruffle
       FILES_MATCHING PATTERN "*.js" PATTERN "*.wasm" PATTERN "LICENSE*" PATTERN "package.json")
  install(DIRECTORY ${PROJECT_BINARY_DIR}/ruffle/ DESTINATION ruffle)
  message(STATUS "Ruffle: ${ZANDREL_RUFFLE_DIR}")
else()
  message(STATUS "Ruffle not found (scripts/setup installs it): the banner strip stays empty")
endif()
