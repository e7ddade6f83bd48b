/*
 * Backs host strings with the C heap, malloc and free, on this target.
 */
#include "boundary/HostMemory.h"

#include <cstdlib>

namespace ix::boundary {

char* AllocateHostBlock(std::size_t size) noexcept { return static_cast<char*>(std::malloc(size)); }

void FreeHostBlock(char* block) noexcept { std::free(block); }

} // namespace ix::boundary
