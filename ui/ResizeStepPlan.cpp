#include "ui/ResizeStepPlan.h"

#include <algorithm>

namespace {

TRect Shifted(const TRect& r, int32_t dx) { return {r.Left + dx, r.Top, r.Right + dx, r.Bottom}; }

bool SameRows(const TRect& a, const TRect& b) { return a.Top == b.Top && a.Bottom == b.Bottom; }

bool Shown(const TStepElement& e) { return e.VisibleBefore || e.VisibleAfter; }

// The plan that moves the surface's columns from movedFrom on. With strip, the columns between
// the kept elements' right ends and the moved part are composed again; without, the kept
// elements' content must end before the moved part at both widths, so that everything between
// them and it is made of columns that are all alike (repeated middle columns, transparency, the
// back colour) and moves unchanged.
TResizeStepPlan PlanFrom(const std::vector<TStepElement>& elements, int32_t widthBefore,
                         int32_t widthAfter, int32_t height, int32_t movedFrom,
                         int32_t elementsFrom, bool strip) {
  TResizeStepPlan plan;
  const int32_t dx = widthAfter - widthBefore;
  const int32_t movedTo = movedFrom + dx;
  // The first column that may change. Without a strip, a band that grows keeps its old pixels
  // up to the moved part's new place: they must all be alike there, none of a moved element.
  int32_t stripLeft = strip || dx < 0 ? std::min(movedFrom, movedTo)
                                      : std::min(movedTo, widthBefore);
  if (!strip && stripLeft > elementsFrom) return plan;
  for (const TStepElement& e : elements)
    if (strip && Shown(e) && e.Kind == TStepElement::KeptLeft && e.Before.Right != e.After.Right)
      stripLeft = std::min({stripLeft, e.Before.Right, e.After.Right});
  const TRect before{movedFrom, 0, widthBefore, height}, after{movedTo, 0, widthAfter, height};

  for (const TStepElement& e : elements) {
    if (!Shown(e)) continue;
    if (e.VisibleBefore != e.VisibleAfter) return plan;
    switch (e.Kind) {
      case TStepElement::Plain:
        if (e.After == e.Before) {
          // It stays, but its pixels in the moved part were carried along: compose again where
          // they landed and where it lies in the moved part's new place.
          const TRect carried =
              RectIntersection(Shifted(RectIntersection(e.Before, before), dx), after);
          const TRect over = RectIntersection(e.After, after);
          if (RectNotEmpty(carried)) plan.Compose.push_back(carried);
          if (RectNotEmpty(over) && over != carried) plan.Compose.push_back(over);
        } else if (dx == 0 || e.After != Shifted(e.Before, dx) || e.Before.Left < movedFrom) {
          return plan;
        }
        break;
      case TStepElement::Repeated: {
        const int32_t narrower = std::min(e.Before.Width(), e.After.Width());
        if (e.After.Left != e.Before.Left || !SameRows(e.Before, e.After) ||
            narrower < e.Head + e.Tail)
          return plan;
        if (e.After == e.Before) {
          // It stays (a line wider than the band): a moved middle column lands on a middle
          // column, which changes nothing; where its head or tail columns, or its ends, moved
          // or were landed on, it is composed again.
          const int32_t reach = dx < 0 ? -dx : dx;
          for (const TRect& ends :
               {TRect{e.Before.Left - reach, e.Before.Top, e.Before.Left + e.Head + reach,
                      e.Before.Bottom},
                TRect{e.Before.Right - e.Tail - reach, e.Before.Top, e.Before.Right + reach,
                      e.Before.Bottom}}) {
            const TRect part = RectIntersection(ends, after);
            if (RectNotEmpty(part)) plan.Compose.push_back(part);
          }
          break;
        }
        // Moved columns must be middle or tail ones.
        if (std::min(movedFrom, movedTo) - e.Before.Left < e.Head) return plan;
        if (e.After.Width() - e.Before.Width() != dx ||
            (dx != 0 && stripLeft - e.Before.Left > narrower - e.Tail)) {
          // Otherwise its tail moves with the edge, and the columns that stay lie before the
          // tail at either width.
          return plan;
        }
        break;
      }
      case TStepElement::KeptLeft:
        if (e.After.Left != e.Before.Left || !SameRows(e.Before, e.After)) return plan;
        // With a strip, it ends before the moved part; without, its content does, and neither
        // of its ends cuts into that content.
        if (strip ? e.Before.Right > movedFrom || e.After.Right > movedTo
                  : e.ContentRight < 0 ||
                        e.ContentRight > std::min({movedFrom, movedTo, e.Before.Right,
                                                   e.After.Right}))
          return plan;
        break;
    }
  }
  plan.Exact = true;
  plan.Dx = dx;
  if (movedFrom < widthBefore) plan.Moved = {movedFrom, 0, widthBefore, height};
  // Left of the moved elements' two places and of a tail's two places, what moved was all
  // alike: nothing changed there.
  int32_t changedFrom = strip ? stripLeft : std::min(elementsFrom, elementsFrom + dx);
  for (const TStepElement& e : elements)
    if (Shown(e) && e.Kind == TStepElement::Repeated && e.After != e.Before)
      changedFrom = std::min(changedFrom, e.Before.Left + std::min(e.Before.Width(),
                                                                   e.After.Width()) - e.Tail);
  plan.Changed = {changedFrom, 0, widthAfter, height};
  const TRect stripRect{stripLeft, 0, std::min(std::max(movedFrom, movedTo), widthAfter), height};
  if (strip && RectNotEmpty(stripRect)) plan.Compose.push_back(stripRect);
  // Grown by more than the moved part is wide: the new columns before its new place had no
  // pixels to keep.
  const TRect gained{widthBefore, 0, std::min(movedTo, widthAfter), height};
  if (!strip && RectNotEmpty(gained)) plan.Compose.push_back(gained);
  return plan;
}

}  // namespace

TResizeStepPlan PlanResizeStep(const std::vector<TStepElement>& elements, int32_t widthBefore,
                               int32_t widthAfter, int32_t height) {
  if (widthBefore <= 0 || widthAfter <= 0 || height <= 0) return TResizeStepPlan();
  const int32_t dx = widthAfter - widthBefore;
  // The moved part starts at the leftmost element that moved with the edge.
  int32_t movedFrom = widthBefore;
  for (const TStepElement& e : elements)
    if (Shown(e) && e.Kind == TStepElement::Plain && dx != 0 && e.After == Shifted(e.Before, dx))
      movedFrom = std::min(movedFrom, e.Before.Left);
  // Better: move everything from where the kept elements' content ends, and compose nothing
  // between them and the moved part.
  int32_t contentEnd = 0;
  bool known = true;
  for (const TStepElement& e : elements)
    if (Shown(e) && e.Kind == TStepElement::KeptLeft) {
      known = known && e.ContentRight >= 0;
      contentEnd = std::max(contentEnd, e.ContentRight);
    }
  const int32_t wideFrom = contentEnd + std::max(0, -dx);
  if (known && dx != 0 && wideFrom < movedFrom) {
    TResizeStepPlan wide =
        PlanFrom(elements, widthBefore, widthAfter, height, wideFrom, movedFrom, false);
    if (wide.Exact) return wide;
  }
  return PlanFrom(elements, widthBefore, widthAfter, height, movedFrom, movedFrom, true);
}
