// BMP files, read as the game reads its pictures, its palette and its
// transparent colour (ReadBmpPicture): every layout the display loads,
// run-length coded ones (8 and 4 bits) included. A picture that reads must
// hold one index or colour for each of its pixels, and each pixel's colour is
// looked up as the display looks it up; one that does not read is left alone.

#include "FuzzTarget.h"

#include "common/graphics/BmpFile.h"

namespace
{

constexpr const char* kPath = "fuzz.bmp";

// Where the colours go, so that their look-ups are not left out.
volatile uint32_t g_nColourSink = 0;

} // namespace

int fuzz::TestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WriteFile(kPath, data, size);
    BmpPicture picture;
    picture.m_nWidth = -1;
    if (ReadBmpPicture(kPath, picture) != BmpResult::Ok)
    {
        fuzz::Require(picture.m_nWidth == -1 && picture.m_Indices.empty() && picture.m_Rgb.empty(),
                      "a file that does not read changed the picture");
        return 0;
    }
    fuzz::Require(picture.m_nWidth > 0 && picture.m_nHeight > 0, "a picture without pixels reads");
    fuzz::Require(picture.m_nColours >= 0 && picture.m_nColours <= 256, "a colour table of more than 256 entries");
    const std::size_t pixels = static_cast<std::size_t>(picture.m_nWidth) * static_cast<std::size_t>(picture.m_nHeight);
    if (picture.m_bIndexed)
    {
        fuzz::Require(picture.m_nBitCount == 1 || picture.m_nBitCount == 4 || picture.m_nBitCount == 8,
                      "an indexed picture of a depth the display does not take");
        fuzz::Require(picture.m_Indices.size() == pixels && picture.m_Rgb.empty(),
                      "an indexed picture without one index for each pixel");
    }
    else
    {
        fuzz::Require(picture.m_nBitCount == 24 || picture.m_nBitCount == 32,
                      "a picture of colours of a depth the display does not take");
        fuzz::Require(picture.m_Rgb.size() == pixels && picture.m_Indices.empty(),
                      "a picture of colours without one colour for each pixel");
    }
    uint32_t colours = 0;
    for (std::size_t i = 0; i < pixels; ++i)
    {
        colours ^= picture.Colour(i);
    }
    g_nColourSink = colours;
    return 0;
}
