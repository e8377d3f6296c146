#include <cstdio>

int main() {
  std::fputs("Qorvel Photos: a janela ainda não foi construída nesta versão.\n", stderr);
  return 0;
}
