// The whole screen layer: video access, windows, output, keys, window move.
#pragma once

#include "screen/error_code.h"
#include "screen/fatal_error.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screen/window_move.h"
#include "screen/window_output.h"
#include "screen/window_table.h"
