#pragma once
// Wide-vector code in libraries we call (the deflater's routines, and Qt's
// text and settings code) can return with the upper halves of the vector
// registers still in use. The plain SSE code that runs after it on the same
// thread then goes several times slower (a compilation's stem profiles by a
// factor of five) until something clears them. Calls into such libraries on
// a thread that goes on to long numeric work are followed by this.
namespace platform {

// Clears the upper halves of the vector registers (nothing where the
// processor has no wide vectors).
void ClearUpperVectorHalves();

}  // namespace platform
