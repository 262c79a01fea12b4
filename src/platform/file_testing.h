// Tests only: making the safe save (WriteFileAtomically, platform/file.h) fail at each of its
// steps. The two implementations of the save ask SaveFailureInjected at every step; nothing
// else outside the tests includes this header.
#pragma once

namespace plat {

// The points at which WriteFileAtomically can fail, in the order it passes them.
enum class SaveStep { CreateTemp, Write, Flush, Close, Replace, Count };

// The next WriteFileAtomically fails at `step` as if the system had refused it (at Write after
// half of the bytes are written, as a full disk would).
void FailNextSaveAt(SaveStep step);

// For the implementations: true (once) when the test asked `step` to fail.
bool SaveFailureInjected(SaveStep step);

}  // namespace plat
