/*
 * Runs a piece of work on a new thread whose stack has the requested size and blocks until it
 * ends, or gives the system's error text when that thread cannot be set up.
 */
#include "plataforma/pilha.hpp"

#include <cstring>

#include <pthread.h>

namespace plataforma {

nucleo::Resultado<nucleo::Nada, std::string> executar_com_pilha(std::size_t bytes, std::function<void()> trabalho) {
  pthread_attr_t atributos;
  if (const int e = pthread_attr_init(&atributos)) return nucleo::Falha{std::string(std::strerror(e))};
  int e = pthread_attr_setstacksize(&atributos, bytes);
  pthread_t thread{};
  if (e == 0) {
    e = pthread_create(
        &thread, &atributos,
        [](void* dados) -> void* {
          (*static_cast<std::function<void()>*>(dados))();
          return nullptr;
        },
        &trabalho);
  }
  pthread_attr_destroy(&atributos);
  if (e != 0) return nucleo::Falha{std::string(std::strerror(e))};
  pthread_setname_np(thread, "contexto");
  // The thread uses `trabalho` through its address, so it must finish before this call returns.
  pthread_join(thread, nullptr);
  return nucleo::Nada{};
}

}  // namespace plataforma
