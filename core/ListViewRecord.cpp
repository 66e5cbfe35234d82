/*
 * Writes the record byte by byte at fixed offsets, so its layout follows the pointer size asked
 * for and not that of this build.
 */
#include "core/ListViewRecord.h"

#include <cstddef>

namespace {

// Lowest byte first: 260 in 4 bytes becomes 04 01 00 00.
void Put(std::vector<uint8_t>& record, size_t offset, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; i++) record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> MakeListViewItemRecord(bool layout64, uint64_t textAddress, int32_t textChars) {
  std::vector<uint8_t> record(layout64 ? 44 : 60, 0);
  if (layout64) {
    Put(record, 24, textAddress, 8);
    Put(record, 32, static_cast<uint32_t>(textChars), 4);
  } else {
    Put(record, 20, textAddress & 0xFFFFFFFFu, 4);
    Put(record, 24, static_cast<uint32_t>(textChars), 4);
  }
  return record;
}
