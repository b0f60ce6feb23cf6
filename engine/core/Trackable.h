// Base of everything a weak reference can point at (scene objects, components, assets).
// Each instance owns a life token; weak references read the token, so they see the
// instance's destruction without ever touching freed memory. A copy is a new identity.
#pragma once

#include <memory>

namespace engine {

struct LifeToken {
  bool alive = true;
};

class Trackable {
 public:
  Trackable() : token_(std::make_shared<LifeToken>()) {}
  Trackable(const Trackable&) : token_(std::make_shared<LifeToken>()) {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() { token_->alive = false; }

  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 private:
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
