#pragma once
// What a file's extension says about it: photo, video or neither, and whether the image decoders read it. Every
// rule of the engine that goes by a file's name reads this one table.
#include <string>
#include <string_view>

#include "fotos/modelo.hpp"

namespace fotos {

struct Extensao {
  std::string_view texto;  // lower case, without the dot
  TipoMidia tipo;
  bool decodificavel;  // JPEG, PNG, GIF, TIFF, BMP or WebP: hashed for similar photos and given thumbnails
};

inline constexpr Extensao EXTENSOES[] = {
    {"jpg", TipoMidia::foto, true},   {"jpe", TipoMidia::foto, true},    {"jpeg", TipoMidia::foto, true},
    {"png", TipoMidia::foto, true},   {"gif", TipoMidia::foto, true},    {"tif", TipoMidia::foto, true},
    {"tiff", TipoMidia::foto, true},  {"bmp", TipoMidia::foto, true},    {"webp", TipoMidia::foto, true},
    {"dng", TipoMidia::foto, false},  {"cr2", TipoMidia::foto, false},   {"cr3", TipoMidia::foto, false},
    {"nef", TipoMidia::foto, false},  {"arw", TipoMidia::foto, false},   {"raf", TipoMidia::foto, false},
    {"orf", TipoMidia::foto, false},  {"rw2", TipoMidia::foto, false},   {"heic", TipoMidia::foto, false},
    {"heif", TipoMidia::foto, false}, {"avif", TipoMidia::foto, false},  {"mp4", TipoMidia::video, false},
    {"mov", TipoMidia::video, false}, {"m4v", TipoMidia::video, false},  {"3gp", TipoMidia::video, false},
    {"avi", TipoMidia::video, false}, {"mkv", TipoMidia::video, false},  {"mts", TipoMidia::video, false},
    {"wmv", TipoMidia::video, false}, {"m2ts", TipoMidia::video, false}, {"webm", TipoMidia::video, false},
};

// The text after the last "." with full Unicode lower-casing; empty without ".".
[[nodiscard]] std::string extensao_minuscula(std::string_view nome);
// foto, video or outro for an extension already lower-cased (as extensao_minuscula gives it).
[[nodiscard]] TipoMidia tipo_da_extensao(std::string_view ext);
// foto, video or outro by extension.
[[nodiscard]] TipoMidia tipo_por_extensao(std::string_view nome);
// True when the extension is one the image decoders read (the content still decides the format).
[[nodiscard]] bool decodificavel(std::string_view nome);

}  // namespace fotos
