# The body of our find modules for libraries that pkg-config describes:
#   worm_pkg_config_package(<package> <module> <PREFIX>)
# looks for <module> QUIET through pkg-config, makes PkgConfig::<PREFIX>, and
# sets <package>_FOUND, so FeatureSummary can say what is missing and why.
macro(worm_pkg_config_package package module prefix)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
  endif()
  include(FindPackageHandleStandardArgs)
  find_package_handle_standard_args(${package}
    REQUIRED_VARS ${prefix}_LINK_LIBRARIES VERSION_VAR ${prefix}_VERSION)
endmacro()
