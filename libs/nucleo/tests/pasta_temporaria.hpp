#pragma once
// The shared temporary folder under the name these tests already use.
#include "apoio/pasta_temporaria.hpp"

namespace nucleo_teste {

using apoio::PastaTemporaria;

}  // namespace nucleo_teste
