/*
 * Holds the shared platform state, which starts from its member defaults.
 */
#include "base/sys/platform_state.hpp"

sPlatformState sPlatform;
