// A shared library opened when it is first needed, so that a run that never
// needs it never maps it (and what it maps in turn). It stays loaded for
// the rest of the process: its code may have left threads or handlers
// behind.
#pragma once

#include <string>

namespace win16 {

class SharedLibrary {
  public:
    // Opens the library by its file name (say "libasound.so.2"); on failure
    // loaded() is false and error() says why.
    explicit SharedLibrary(const char* name);

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // The function of that name, or null (and error() says so). F is the
    // function's pointer type: decltype(&function) from its header.
    template <class F> F function(const char* name) { return reinterpret_cast<F>(symbol(name)); }

  private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

} // namespace win16
