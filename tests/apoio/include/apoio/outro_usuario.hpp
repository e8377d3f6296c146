#pragma once
// Permissions do not bind the superuser: a test run as root looks through the eyes of "nobody" while one of these
// lives, so that a folder or file made unreadable really cannot be read. Run by another user, it changes nothing.
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace apoio {

class ComoOutroUsuario {
 public:
  ComoOutroUsuario() : trocou_(::geteuid() == 0) {
    if (trocou_ && ::seteuid(NINGUEM) != 0) throw std::runtime_error("seteuid failed");
  }
  ~ComoOutroUsuario() {
    if (trocou_ && ::seteuid(0) != 0) std::abort();
  }
  ComoOutroUsuario(const ComoOutroUsuario&) = delete;
  ComoOutroUsuario& operator=(const ComoOutroUsuario&) = delete;

 private:
  static constexpr uid_t NINGUEM = 65534;
  bool trocou_;
};

}  // namespace apoio
