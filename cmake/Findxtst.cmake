# find_package(xtst): pkg-config's xtst, as PkgConfig::XTST (see WormPkgConfig.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/WormPkgConfig.cmake)
worm_pkg_config_package(xtst xtst XTST)
