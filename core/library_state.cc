// library_state.cc -- the one state of the loaded library.
#include "core/library_state.h"

namespace tessera::core {

LibraryState& State() {
  static LibraryState state;
  return state;
}

}  // namespace tessera::core
