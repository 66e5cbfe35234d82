// The list-view item record (LVITEMW) as another process of a given pointer size reads it, for
// asking the desktop shell's icon list for item texts from outside its process. Pure.
//
// Only the fields the list reads for LVM_GETITEMTEXTW are set: the text buffer's address (in the
// other process) and its capacity; everything else is zero.
//   32-bit layout, 60 bytes: pszText at bytes 20-23, cchTextMax at 24-27.
//   64-bit layout, 44 bytes: 4 bytes of alignment after stateMask, pszText at 24-31, cchTextMax
//   at 32-35, zeros up to byte 43.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> MakeListViewItemRecord(bool layout64, uint64_t textAddress, int32_t textChars);
