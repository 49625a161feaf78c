# find_package(xcb): pkg-config's xcb, as PkgConfig::XCB (see WormPkgConfig.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/WormPkgConfig.cmake)
worm_pkg_config_package(xcb xcb XCB)
