// The small text rules of the web show pages: character references for user texts, the page
// name of an image, link text for file names, colours as #RRGGBB, and the text colour that
// suits a page colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillet {

// User texts for the pages (declared ISO-8859-1): every character above 128 becomes "&#",
// its code point and ";" (é gives &#233;). The text is UTF-8; bytes that are not valid UTF-8
// are read as Windows-1252. Markup ("<", ">", "&") passes unchanged, so texts may carry HTML.
std::string encodeForPage(std::string_view text);

// Text that must reach the page as text, never as markup (file names): "&", "<", ">" and '"'
// as character references.
std::string escapeMarkup(std::string_view text);

// Every occurrence of what replaced by with, scanning left to right without rescanning what
// was just inserted.
std::string replaceAll(std::string_view text, std::string_view what, std::string_view with);

// CR LF (and a lone LF) as "<BR>".
std::string lineBreaksAsBr(std::string_view text);

// The image's file name without its last extension: "/x/beach.jpg" gives "beach".
std::string pageBaseName(std::string_view imagePath);
// The page of an image: its base name and ".htm".
std::string pageFileName(std::string_view imagePath);

// A file name as a relative link: bytes that a browser would not keep as they stand in a
// link (blanks, quotes, "#", "%", "&", "?", control and non-ASCII bytes) are written as %XX of
// their UTF-8 bytes. Plain names stay as they are.
std::string linkForFileName(std::string_view fileName);

// A colour of the COLORREF layout (red in the low byte) as "#RRGGBB", upper-case digits.
std::string colourText(std::uint32_t colorRef);
// "#RRGGBB" (either case) back to the COLORREF layout; false when the text is not of that form.
bool parseColourText(std::string_view text, std::uint32_t& colorRef);

// "#000000" (black) when the high digits of red, green and blue add up to more than 24,
// else "#FFFFFF". Only "0"-"9" and "A"-"F" count; anything else counts as 0.
std::string textColourFor(std::string_view backgroundColour);

} // namespace quillet
