/*
 * Turns a string into glyph quads in a mesh. Decode makes code points, Lines breaks them into
 * measured pieces, and AddText places the block and adds a quad per inked glyph, first for the
 * shadow, then for the text. Measuring is done in the atlas's unstretched pixels and the sideways
 * stretch comes in when quads are placed, so the wrap width is divided by it first. Here y grows
 * upwards: later lines have smaller y.
 */
#include "app/render/ui_text.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace render {
namespace {

// UTF-8 to code points; a malformed byte stands for itself, so bad text still shows something.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // A stray continuation byte, or a sequence cut off by the end of the text, goes out as one
    // code point; the test also keeps the reads below inside the text.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // The shift leaves the lead's payload bits. For the bytes C3 A9 the lead gives 3, then (3 <<
    // 6) | 0x29 = 0xE9.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = valid && (next >> 6) == 0x2;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(lead);
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

struct Line {
  std::u32string text;
  int width = 0;
};

// Must advance just as the pen in AddText does, or centred and right-aligned lines drift.
int Width(UiAtlas& atlas, int px, std::u32string_view text) {
  int width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i > 0) width += atlas.Kerning(px, text[i - 1], text[i]);
    width += atlas.GlyphOf(px, text[i]).advance;
  }
  return width;
}

// Breaks at '\n', then at the last space that keeps a line within `maxWidth`; a word longer than
// the width stands on its own line.
std::vector<Line> Lines(UiAtlas& atlas, int px, const std::u32string& text, float maxWidth) {
  std::vector<Line> lines;
  size_t start = 0;
  // With `<=`, empty text or a final '\n' still yields an empty line.
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    std::u32string_view paragraph(text.data() + start, end - start);
    while (true) {
      size_t cut = paragraph.size();
      if (static_cast<float>(Width(atlas, px, paragraph)) > maxWidth) {
        // Stopping at index 0 keeps `space - 1` from wrapping round, which would restart the
        // search at the end for ever.
        for (size_t space = paragraph.rfind(U' '); space != std::u32string_view::npos && space > 0;
             space = paragraph.rfind(U' ', space - 1)) {
          if (static_cast<float>(Width(atlas, px, paragraph.substr(0, space))) <= maxWidth) {
            cut = space;
            break;
          }
          cut = space;  // the first word alone, if nothing fits
        }
      }
      const std::u32string_view piece = paragraph.substr(0, cut);
      lines.push_back({std::u32string(piece), Width(atlas, px, piece)});
      if (cut >= paragraph.size()) break;
      // The space at the break belongs to neither line.
      paragraph.remove_prefix(cut + 1);
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace

void AddText(UiMesh& mesh, UiAtlas& atlas, const engine::Text& text, const engine::Rect& rect, glm::vec2 scale,
             glm::u8vec4 colour) {
  if (text.text.empty() || colour.w == 0 || !(scale.x > 0.0f) || !(scale.y > 0.0f)) return;
  const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale.y)), 1, 256);
  // The glyphs are drawn at the height's pixel size and stretched across by the rest.
  const float across = scale.x / scale.y;
  const FontMetrics metrics = atlas.Metrics(px);
  const std::vector<Line> lines = Lines(atlas, px, Decode(text.text), rect.Size().x / across);
  // Alignments count row by row: 5 gives column 2 and row 1, middle right.
  const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
  const float height =
      static_cast<float>((static_cast<int>(lines.size()) - 1) * metrics.lineSkip + metrics.ascent - metrics.descent);
  const float top = row == 0 ? rect.max.y : row == 1 ? rect.Center().y + height * 0.5f : rect.min.y + height;
  const int shadowOffset = std::max(1, px / 14);
  const glm::u8vec4 shadow{0, 0, 0, static_cast<std::uint8_t>(colour.w * 0.55f)};
  // The shadow pass covers the whole block first, so no shadow falls on a neighbouring glyph.
  for (int pass = 0; pass < 2; ++pass) {
    const glm::vec2 offset = pass == 0 ? glm::vec2{shadowOffset, -shadowOffset} : glm::vec2{0.0f};
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& line = lines[i];
      const float width = static_cast<float>(line.width) * across;
      const float left = column == 0 ? rect.min.x : column == 1 ? rect.Center().x - width * 0.5f : rect.max.x - width;
      // Rounding before the whole line skips are subtracted keeps the baselines evenly spaced.
      glm::vec2 pen{std::round(left), std::round(top - static_cast<float>(metrics.ascent)) -
                                          static_cast<float>(static_cast<int>(i) * metrics.lineSkip)};
      for (size_t k = 0; k < line.text.size(); ++k) {
        if (k > 0) pen.x += static_cast<float>(atlas.Kerning(px, line.text[k - 1], line.text[k])) * across;
        const Glyph& glyph = atlas.GlyphOf(px, line.text[k]);
        // A glyph without ink, such as a space, just moves the pen.
        if (glyph.size.x > 0) {
          const glm::vec2 topLeft =
              pen + glm::vec2(static_cast<float>(glyph.offset.x) * across, glyph.offset.y) + offset;
          const engine::Rect quad{{topLeft.x, topLeft.y - static_cast<float>(glyph.size.y)},
                                  {topLeft.x + static_cast<float>(glyph.size.x) * across, topLeft.y}};
          mesh.AddImage(quad, {glyph.uv}, pass == 0 ? shadow : colour);
        }
        pen.x += static_cast<float>(glyph.advance) * across;
      }
    }
  }
}

}  // namespace render
