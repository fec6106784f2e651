#pragma once

namespace topple::render {

// Debug builds ask GL for its error flags after each pass of a frame; release builds never ask,
// as each question is a round trip to the driver (in a browser, a call out of the module).
#ifdef NDEBUG
inline constexpr bool glErrorsChecked = false;
#else
inline constexpr bool glErrorsChecked = true;
#endif

// Clears every error flag the current context has raised and, if there was any, throws
// std::logic_error naming them and `where` ("after the shadow pass").
void throwOnGlErrors(const char* where);

// throwOnGlErrors in debug builds; nothing in release builds.
inline void checkGlErrors(const char* where) {
  if constexpr (glErrorsChecked) throwOnGlErrors(where);
}

}  // namespace topple::render
