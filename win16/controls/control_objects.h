// The C++ object behind each window of a control class, by handle. It is
// made at WM_NCCREATE and dropped after WM_NCDESTROY; a caller that holds
// the shared pointer keeps it alive through a message that destroys the
// window, so that the object can see that it is gone and stop.
#pragma once

#include <windows.h>

#include <memory>
#include <unordered_map>

namespace win16::controls {

template <class T> class ControlObjects {
  public:
    std::shared_ptr<T> find(HWND hwnd) const {
        auto it = objects_.find(hwnd);
        return it == objects_.end() ? nullptr : it->second;
    }
    // Replaces whatever a window of an ended session left under the handle.
    void add(HWND hwnd, std::shared_ptr<T> object) { objects_[hwnd] = std::move(object); }
    void remove(HWND hwnd, const T* object) {
        auto it = objects_.find(hwnd);
        if (it != objects_.end() && it->second.get() == object)
            objects_.erase(it);
    }

  private:
    std::unordered_map<HWND, std::shared_ptr<T>> objects_;
};

} // namespace win16::controls
