# Checks the site addresses and derives everything that follows from the base address, so that
# nothing is typed twice. The UTF-16 length limit of the window class field is checked again at
# compile time (site_config.h), where UTF-16 units can be counted exactly.

function(zandrel_check_site_address var)
  set(value "${${var}}")
  if(NOT value MATCHES "^https?://[^/\"\\\\ \t\r\n]+/[^\"\\\\ \t\r\n]*$")
    message(FATAL_ERROR "${var} must be an absolute http or https address without spaces, quotes or "
                        "backslashes (got \"${value}\")")
  endif()
  if(NOT value MATCHES "/$")
    message(FATAL_ERROR "${var} must end in \"/\" (got \"${value}\")")
  endif()
endfunction()

# The demo and test builds point the client at the bundled demo site.
if(ZANDREL_DEMO_BUILD)
  set(ZANDREL_BASE_URL "http://127.0.0.1:${ZANDREL_DEMO_PORT}/" CACHE STRING
      "The site's home address; must end in /" FORCE)
endif()

zandrel_check_site_address(ZANDREL_BASE_URL)
zandrel_check_site_address(ZANDREL_PARTNER_A_URL)
zandrel_check_site_address(ZANDREL_PARTNER_B_URL)

string(LENGTH "${ZANDREL_BASE_URL}" _zandrel_base_bytes)
# Printable ASCII is one UTF-16 unit a byte; other text is counted by the compiler.
if(_zandrel_base_bytes GREATER 63 AND ZANDREL_BASE_URL MATCHES "^[ -~]*$")
  message(FATAL_ERROR "ZANDREL_BASE_URL is ${_zandrel_base_bytes} characters long; as the main "
                      "window's class name it may have at most 63 (got \"${ZANDREL_BASE_URL}\")")
endif()

if(WIN32)
  # On Windows the channel is the main window's class, named by the base address itself: every
  # copy of the client, older builds included, looks for that name.
  set(ZANDREL_INSTANCE_NAME "${ZANDREL_BASE_URL}")
else()
  # The instance socket's name: short, fixed for a given base address, safe as a file name.
  string(SHA256 _zandrel_base_hash "${ZANDREL_BASE_URL}")
  string(SUBSTRING "${_zandrel_base_hash}" 0 16 _zandrel_base_hash)
  set(ZANDREL_INSTANCE_NAME "zandrel-mini-${_zandrel_base_hash}")
endif()
