// Debian's stb package carries these compiled for the native build only.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
// stb_vorbis has its code in the header unless told otherwise.
#include <stb_vorbis.h>
