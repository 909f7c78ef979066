#pragma once
// A screen that shows one tablet style takes it through this interface before its view loads.
#include <memory>

class ZHStyle;
class ZHStyleHolder { public: virtual ~ZHStyleHolder() = default;
  virtual void setStyle(std::shared_ptr<ZHStyle> style) = 0; };
