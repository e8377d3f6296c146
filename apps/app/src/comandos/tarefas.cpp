// Background jobs: one reply per job whatever happens to it, and readable descriptions of jobs that failed.
#include <atomic>
#include <exception>
#include <memory>

#include "internos.hpp"
#include "nucleo/frases.hpp"

namespace qorvel_photos_app {
namespace {

std::atomic<std::uint64_t> PROXIMA_TAREFA{1};

// In the user's language, as every other error the page shows; the fault's own text (often the system's, in
// English) goes along as the detail.
std::string descricao_falha(std::uint64_t numero, const char* mensagem) {
  nucleo::ArgumentosDaFrase args;
  args.adicionar("tarefa", std::to_string(numero));
  if (!mensagem || !*mensagem) return nucleo::traduzir_frase("erro-tarefa-sem-detalhe", &args);
  args.adicionar("detalhe", std::string(mensagem));
  return nucleo::traduzir_frase("erro-tarefa", &args);
}

std::string descricao_descartada(std::uint64_t numero) {
  nucleo::ArgumentosDaFrase args;
  args.adicionar("tarefa", std::to_string(numero));
  return nucleo::traduzir_frase("erro-tarefa-descartada", &args);
}

// The reply of one job. If the job is destroyed without having run (the runner dropped it, or could not take it),
// the destructor still answers, so the page's call never hangs.
class RespostaPendente {
 public:
  RespostaPendente(Responder responder, std::function<Resposta(std::string)> falha)
      : responder_(std::move(responder)), falha_(std::move(falha)), numero_(PROXIMA_TAREFA.fetch_add(1)) {}
  RespostaPendente(const RespostaPendente&) = delete;
  RespostaPendente& operator=(const RespostaPendente&) = delete;
  ~RespostaPendente() {
    if (!dada_.load()) dar(falha_(descricao_descartada(numero_)));
  }

  std::uint64_t numero() const { return numero_; }
  Resposta falha(const char* mensagem) const { return falha_(descricao_falha(numero_, mensagem)); }
  void dar(Resposta r) noexcept {
    if (dada_.exchange(true)) return;
    try {
      responder_(std::move(r));
    } catch (...) {
      // Whoever carries the reply failed; there is nobody left to tell.
    }
  }

 private:
  Responder responder_;
  std::function<Resposta(std::string)> falha_;
  std::uint64_t numero_;
  std::atomic<bool> dada_{false};
};

}  // namespace

void lancar_tarefa(const Servicos& servicos, Responder responder, std::function<Resposta()> corpo,
                   std::function<Resposta(std::string descricao)> falha) {
  auto pendente = std::make_shared<RespostaPendente>(std::move(responder), std::move(falha));
  auto trabalho = [pendente, corpo = std::move(corpo)]() noexcept {
    Resposta r;
    try {
      r = corpo();
    } catch (const std::exception& e) {
      r = pendente->falha(e.what());
    } catch (...) {
      r = pendente->falha(nullptr);
    }
    pendente->dar(std::move(r));
  };
  try {
    servicos.executar(std::move(trabalho));
  } catch (...) {
    // The runner refused the job; once the last copy of it is gone, the pending reply says so.
  }
}

Responder responder_ao_terminar(std::shared_ptr<Execucao> execucao, Responder responder) {
  return [execucao = std::move(execucao), responder = std::move(responder)](Resposta r) {
    execucao->terminar(r.ok, r.json);
    if (responder) responder(std::move(r));
  };
}

}  // namespace qorvel_photos_app
