# find_package(x11): pkg-config's x11, as PkgConfig::X11 (see WormPkgConfig.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/WormPkgConfig.cmake)
worm_pkg_config_package(x11 x11 X11)
