// A large picture decoded on a thread of its own, so that what the caller
// does with each row (scaling it, mostly) runs beside the decoding on
// another core instead of after it: the 3000 x 2000 meadow took its
// decoding and its scaling one after the other, 21 ms at 1920 x 1080
// (figures in docs/performance.md).
#pragma once

#include <functional>

#include "platform/platform.h"

namespace platform {

// Runs `decode`, which hands a picture's rows to the sink it is given, on a
// thread of its own, and gives those rows to `sink` here, on the calling
// thread, as they come, through a ring of a few rows. Throws what either
// side throws, once the thread has ended; where no thread can be had, it
// decodes here.
void decode_ahead(const std::function<void(RowSink&)>& decode, RowSink& sink);

}  // namespace platform
