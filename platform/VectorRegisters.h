#pragma once
// Wide-vector code in libraries we call (the deflater's routines, and Qt's
// application, text and settings code) can return with the upper halves of
// the vector registers still in use. The plain SSE code that runs after it on
// the same thread, and on every thread started from it, then goes several
// times slower (a compilation's stem profiles by a factor of five) until
// something clears them. A thread that goes on to long numeric work after
// such calls clears them first.
namespace platform {

// Clears the upper halves of the vector registers (nothing where the
// processor has no wide vectors).
void ClearUpperVectorHalves();

// Whether the upper halves are in use: 1 or 0, or -1 where the processor
// does not tell.
int UpperVectorHalvesInUse();

}  // namespace platform
