#pragma once

#include <cstdint>
#include <vector>

#include "chara/psd/psdcompose.h"

class TFileRangeReader;
class TPsdFileLayer;

// Some pixels of one layer: Rows x Columns (layer coordinates, ascending,
// repeats allowed) of its four planes as the compositor reads them, one
// plane after the other, row by row.
struct TLayerSamples {
  std::vector<std::uint8_t> R, G, B, A;
};

// The samples at Rows x Columns of Layer, the same values its decoded
// planes hold there (LayerPlanes). A layer drawn before is sampled from the
// rows it keeps; one not read yet has only the rows asked for read when all
// its drawn channels are raw or PackBits, and is left unread; otherwise it
// is read whole from Source and kept. Raises what reading the layer raises.
TLayerSamples SampleLayer(TPsdFileLayer& Layer, TFileRangeReader& Source, const std::vector<int>& Rows,
                          const std::vector<int>& Columns);
