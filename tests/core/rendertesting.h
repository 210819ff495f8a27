#pragma once

// Helpers for the rendering tests: pictures made in memory or in a temporary file, and
// pixel comparison with a readable report of the first difference.

#include <SFML/Graphics.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace rendertesting
{

// A picture whose every pixel has its own colour, so a misplaced or mis-cropped draw shows.
inline sf::Image patternImage(unsigned width, unsigned height)
{
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(40 + 13 * x),
                                     static_cast<sf::Uint8>(40 + 29 * y),
                                     static_cast<sf::Uint8>(200 - 7 * (x + y))));
    return image;
}

// Saves `image` as a PNG under the system's temporary folder and removes it again.
class TemporaryPicture
{
public:
    TemporaryPicture(const sf::Image& image, const std::string& name)
        : m_path(testing::TempDir() + name + ".png")
    {
        image.saveToFile(m_path);
    }
    ~TemporaryPicture() { std::remove(m_path.c_str()); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// What the window shows right now (its back buffer, before display()).
inline sf::Image capture(const sf::RenderWindow& window)
{
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    return texture.copyToImage();
}

inline testing::AssertionResult sameImage(const sf::Image& actual, const sf::Image& expected)
{
    if (actual.getSize() != expected.getSize())
        return testing::AssertionFailure() << "sizes differ";
    for (unsigned y = 0; y < actual.getSize().y; ++y)
        for (unsigned x = 0; x < actual.getSize().x; ++x)
        {
            const sf::Color a = actual.getPixel(x, y);
            const sf::Color e = expected.getPixel(x, y);
            if (a != e)
            {
                std::ostringstream out;
                out << "first difference at (" << x << ", " << y << "): (" << int(a.r) << ", "
                    << int(a.g) << ", " << int(a.b) << ") instead of (" << int(e.r) << ", "
                    << int(e.g) << ", " << int(e.b) << ")";
                return testing::AssertionFailure() << out.str();
            }
        }
    return testing::AssertionSuccess();
}

} // namespace rendertesting
