#pragma once
// Runs a piece of a test in a child process with a time limit, for code that might block or run forever (a
// read that never ends must fail the test, not hang the whole suite).
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace apoio {

// The child's answer (true when `corpo` returned true), or nothing when it had not ended within `prazo`: it is
// then killed. Call it while the test has no other thread running.
inline std::optional<bool> em_processo_filho(const std::function<bool()>& corpo, std::chrono::milliseconds prazo) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    bool ok = false;
    try {
      ok = corpo();
    } catch (...) {
    }
    ::_exit(ok ? 0 : 1);
  }
  const auto fim = std::chrono::steady_clock::now() + prazo;
  for (;;) {
    int estado = 0;
    const pid_t r = ::waitpid(pid, &estado, WNOHANG);
    if (r == pid) return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    if (r < 0 || std::chrono::steady_clock::now() > fim) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &estado, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace apoio
