#pragma once
// The interface font, compiled into the binary at build time (the browser
// build cannot read the system's font folder). The build turns the .ttf into
// a source file in the build tree (tools/embed_font.cmake) that defines these,
// and defines NW_EMBEDDED_FONT for the engine; without it the font is absent
// (logged) and text draws nothing.
#include <cstddef>

extern const unsigned char nw_embedded_font_data[];
extern const std::size_t nw_embedded_font_size;
