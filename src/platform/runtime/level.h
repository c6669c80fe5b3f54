#pragma once
// How an operation of the platform came out. Levels are for the outcomes a procedure expects and
// acts on (a row not found, a take operation that leaves the window as it is, an INIT that ends
// the procedure); exceptions are for programming errors and for failures that end the run.
namespace dara {

enum class [[nodiscard]] Level : int {
  Benign = 0,  // succeeded; processing goes on
  Fatal = 3,   // failed: the procedure ends (INIT), the event loop stops, the database failed
  Notify = 5,  // nothing found, end of rows, a refused value; a take operation leaves the window unchanged
};

// The frame's names of the levels.
inline constexpr Level NivelBenigno = Level::Benign;
inline constexpr Level NivelFatal = Level::Fatal;
inline constexpr Level NivelAviso = Level::Notify;

}  // namespace dara
