#pragma once
// Pins the process's local time zone for one test and puts the old one back.
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace apoio {

class FusoFixo {
 public:
  explicit FusoFixo(const char* tz) {
    if (const char* v = ::getenv("TZ")) antigo_ = v;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~FusoFixo() {
    if (antigo_) {
      ::setenv("TZ", antigo_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  FusoFixo(const FusoFixo&) = delete;
  FusoFixo& operator=(const FusoFixo&) = delete;

 private:
  std::optional<std::string> antigo_;
};

}  // namespace apoio
