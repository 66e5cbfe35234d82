// TstdUIParamsElement: the part of the element contract that every element answers straight from
// its state record: bounds, visibility and name are the record's fields, read and written with
// no side effect. An element whose writes do more (the drawing surface) overrides them.
#pragma once

#include "ui/stdUIContainer.h"

#include <memory>
#include <utility>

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

// An element that lives in a container and draws into the container's surface: image, button and
// label. Its picture is the record's Image; it paints through the container's graphics and
// presents through the container. Bounds are container coordinates.
template <class TParams>
class TstdUIContainerElement : public TstdUIParamsElement<TParams> {
 public:
  // Replaces the whole record; nothing is repainted.
  void SetParams(const TParams& params) { this->params_ = params; }

  std::shared_ptr<Gdiplus::Image> Image() const override { return this->params_.Image; }
  void SetImage(std::shared_ptr<Gdiplus::Image> image) override {
    this->params_.Image = std::move(image);
  }
  // The container's surface graphics; null without a container.
  Gdiplus::Graphics* Graphics() const override {
    return container_ ? container_->Graphics() : nullptr;
  }
  TRect GetRect() const override {
    const TParams& p = this->params_;
    return {p.Left, p.Top, p.Left + p.Width, p.Top + p.height};
  }
  bool IsMouseIn() const override {
    return CursorInRect(container_, this->params_.HostHandle, GetRect());
  }
  bool IsMouseOver() const override {
    return CursorOverElement(container_, this->params_.HostHandle, this);
  }
  // Presents the element's bounds (Refresh) or a rectangle (container coordinates) to the window.
  void Refresh() override {
    if (container_) container_->RectRefresh(GetRect());
  }
  void RectRefresh(const TRect& destRect) override {
    if (container_) container_->RectRefresh(destRect);
  }

 protected:
  // container: not owned; may be null (the element then draws and presents nothing).
  explicit TstdUIContainerElement(IstdUIContainer* container) : container_(container) {
    if (container_) this->params_.HostHandle = container_->Params().HostHandle;
  }

  IstdUIContainer* container_;  // not owned
};
