#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "nucleo/resultado.hpp"

namespace plataforma {

inline constexpr std::size_t PILHA_DO_CONTEXTO = 8 * 1024 * 1024;

// Runs `trabalho` on a new thread with a stack of `bytes` and waits for it to end. The error is the system's
// reason when the thread cannot be created; `trabalho` must catch what it throws.
nucleo::Resultado<nucleo::Nada, std::string> executar_com_pilha(std::size_t bytes, std::function<void()> trabalho);

}  // namespace plataforma
