#pragma once

namespace topple::render {

// Which GL a context speaks: the desktop's 3.3 core profile, or ES 3.0 (phones, WebGL2).
enum class GlFlavour { Core33, Es30 };

}  // namespace topple::render
