// Scaling a picture down by area: each new pixel is the exact average of the part of the picture
// it covers, premultiplied channels weighted by how much of each old pixel lies in it. A
// high-quality reduction for the skin's scales (a larger set down to a DPI between two sets), with
// no ringing and no pixel read outside the given rectangle (a look of a strip never takes in its
// neighbour). Pure code: GDI+'s high-quality filters take over a second for the start window's
// picture under Wine, this a few milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>

// Scales the sourceWidth x sourceHeight premultiplied ARGB pixels at `source` (rows
// `sourceStride` pixels apart) into targetWidth x targetHeight at `target` (rows `targetStride`
// pixels apart). Only reduction: false, and nothing written, unless 1 <= targetWidth <=
// sourceWidth, 1 <= targetHeight <= sourceHeight, each stride at least its width, and the picture
// at most 16 million pixels (the skin's largest has 2.5 million).
bool ScaleDownByArea(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight,
                     size_t sourceStride, uint32_t* target, int32_t targetWidth,
                     int32_t targetHeight, size_t targetStride);
