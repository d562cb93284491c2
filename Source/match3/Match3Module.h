#pragma once

// The match-3 floor registers through its field widget: Match3::RegisterTypes.
#include "match3/Match3.h"
