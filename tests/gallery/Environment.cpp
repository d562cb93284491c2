/*
 * Sets up the shared whole-game environment for the gallery tests.
 */
#include "WholeGameEnvironment.h"

WHOLE_GAME_TEST_ENVIRONMENT();
