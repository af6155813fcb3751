# The product as scripts/package configures it, with Qt HttpServer and Qt Test hidden: it must
# configure without them, and neither the demo site nor a test may be among its targets.
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -P product_configuration.cmake
file(REMOVE_RECURSE "${BINARY_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BINARY_DIR}" -G Ninja
          -DZANDREL_BUILD_TESTS=OFF -DZANDREL_DEMO_BUILD=OFF
          -DCMAKE_DISABLE_FIND_PACKAGE_Qt6HttpServer=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON
  RESULT_VARIABLE configured OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "The product does not configure without Qt HttpServer and Qt Test:\n${output}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY_DIR}" --target help
                OUTPUT_VARIABLE targets RESULT_VARIABLE listed)
if(NOT listed EQUAL 0 OR NOT targets MATCHES "zandrel-mini-gui")
  message(FATAL_ERROR "The product's targets could not be listed:\n${targets}")
endif()
if(targets MATCHES "zandrel-demo-site|tst_")
  message(FATAL_ERROR "The product builds the demo site or tests:\n${targets}")
endif()
file(REMOVE_RECURSE "${BINARY_DIR}")
