#include "base/montagens.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace fotos {
namespace {

// The mount point is the fifth field; spaces, tabs, line breaks and backslashes in it come escaped.
TEST(Montagens, PontosDoMountinfoComEscapes) {
  const std::string_view texto =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 8:1 /home/ana/Destino /home/ana/Fotos\\040da\\040Ana/sub rw - ext4 /dev/sda1 rw\n"
      "41 22 0:50 / /media/usb\\134x\\011y rw,nosuid - vfat /dev/sdb1 rw\n"
      "linha cortada\n";
  EXPECT_EQ(pontos_de_montagem_de(texto),
            (std::vector<Caminho>{"/", "/home/ana/Fotos da Ana/sub", "/media/usb\\x\ty"}));
  EXPECT_TRUE(pontos_de_montagem_de("").empty());
  // This process always sees its root mounted.
  const auto daqui = pontos_de_montagem();
  EXPECT_NE(std::find(daqui.begin(), daqui.end(), Caminho("/")), daqui.end());
}

}  // namespace
}  // namespace fotos
