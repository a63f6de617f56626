/*
 * Defines the build state and settings record the pipeline shares.
 */
#include "bankbuilder/build_state.h"

BuildState build_state;
BuildSettings build_settings;
