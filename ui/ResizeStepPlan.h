// One step of a window border drag, for a skinned container whose surface kept its pixels:
// which part of the composed surface can be moved sideways with the right edge, and which parts
// must be composed again, so that the result equals a full compose at the new size pixel for
// pixel. Pure code (container coordinates, no drawing).
//
// The idea: when the band grows or shrinks by dx, the elements anchored to its right edge move
// by dx together, a background stretched from repeated columns only moves its tail, and what lies
// left of them stays. Moving those pixels costs a row copy; drawing them again costs every element.
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <vector>

struct TStepElement {
  enum TKind {
    Plain,     // compared by its bounds: moved by dx, unchanged, or anything else
    Repeated,  // a picture of head columns, one middle column repeated, then tail columns
    KeptLeft,  // same left end; its pixels are kept, so only the part between its two right
               // ends changes (a surface cut narrower or wider, what it adds transparent)
  };
  TRect Before, After;  // container coordinates
  bool VisibleBefore = true, VisibleAfter = true;
  TKind Kind = Plain;
  int32_t Head = 0, Tail = 0;  // Repeated: columns at each end that are not the middle one
  // KeptLeft: from this column on (container coordinates) it is transparent at both widths;
  // -1: not known (its content may reach its right end).
  int32_t ContentRight = -1;
};

struct TResizeStepPlan {
  bool Exact = false;  // false: compose the whole surface instead
  TRect Moved;         // surface pixels to move by Dx (before the step's coordinates)
  int32_t Dx = 0;
  std::vector<TRect> Compose;  // then composed again (clipped to the surface)
  TRect Changed;  // every pixel that differs from the one at the same place before the step
};

// widthBefore/widthAfter: the surface's widths; height: its height, the same before and after.
// Where the KeptLeft elements' content is known to end before the moved elements, everything
// from there on moves (it is all repeated columns, transparency or back colour in between) and
// only unchanged elements lying where pixels moved are composed; otherwise the columns between
// the KeptLeft elements' ends and the moved elements are composed too.
// Elements are listed in any order. Exact only when every visible element is one of: moved by
// exactly dx; unchanged; a Repeated picture whose width changed by dx and whose head and tail lie
// outside the parts that stay and move, or that is unchanged and shows only middle columns where
// pixels move; or a KeptLeft element that ends left of the moved part.
TResizeStepPlan PlanResizeStep(const std::vector<TStepElement>& elements, int32_t widthBefore,
                               int32_t widthAfter, int32_t height);
