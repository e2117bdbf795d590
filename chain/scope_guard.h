#pragma once

#include <utility>

namespace quelm::chain {

// Runs a step when the scope ends, however it ends, unless dismissed first: what a repaint draws
// of its list also after a failure.
template <class Step> class ScopeGuard {
  public:
    explicit ScopeGuard(Step step) : step_(std::move(step)) {}
    ~ScopeGuard()
    {
        if (armed_) step_();
    }
    ScopeGuard(const ScopeGuard &) = delete;
    ScopeGuard &operator=(const ScopeGuard &) = delete;
    void dismiss() { armed_ = false; }

  private:
    Step step_;
    bool armed_ = true;
};

} // namespace quelm::chain
