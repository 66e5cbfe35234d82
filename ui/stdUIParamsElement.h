// TstdUIParamsElement: the part of the element contract that every element answers straight from
// its state record: bounds, visibility and name are the record's fields, read and written with
// no side effect. An element whose writes do more (the drawing surface) overrides them.
#pragma once

#include "ui/stdUIContainer.h"

template <class TParams>
class TstdUIParamsElement : public TstdUIBase {
 public:
  const TParams& Params() const { return params_; }

  int32_t Top() const override { return params_.Top; }
  void SetTop(int32_t v) override { params_.Top = v; }
  int32_t Left() const override { return params_.Left; }
  void SetLeft(int32_t v) override { params_.Left = v; }
  int32_t Width() const override { return params_.Width; }
  void SetWidth(int32_t v) override { params_.Width = v; }
  int32_t Height() const override { return params_.height; }
  void SetHeight(int32_t v) override { params_.height = v; }
  bool Visible() const override { return params_.Visible; }
  void SetVisible(bool v) override { params_.Visible = v; }
  std::wstring Name() const override { return params_.Name; }
  void SetName(const std::wstring& name) override { params_.Name = name; }

 protected:
  TParams params_;  // the element's whole state
};
