#include "gameobjectfactory.h"
#include "helpstate.h"
#include "screenfixture.h"
#include "spritemanager.h"
#include "titlestate.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// The help and title screens as the arena leaves them: the factory's sprite manager,
// whose window the pictures draw into, is the arena's.
class PictureScreenTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        GameObjectFactory::getInstance()->setSpriteManager(&m_arena_sprites);
        manager.registerState("HelpState", std::make_shared<HelpState>(&manager, &game));
        manager.registerState("TitleState", std::make_shared<TitleState>(&manager, &game));
    }

    void TearDown() override
    {
        ScreenFixture::TearDown();
        GameObjectFactory::getInstance()->setSpriteManager(nullptr);
    }

    SpriteManager m_arena_sprites{&game.getWindow()};
};

TEST_F(PictureScreenTest, SelectCountsOnlyOnceMoreThanOneSecondHasPassed)
{
    for (const char* screen : {"HelpState", "TitleState"})
    {
        SCOPED_TRACE(screen);
        const int entries = arena->entries;
        enter(screen);
        frame(0.5f);
        setSpace(true);
        frame(0.5f); // Pressed with the timer at exactly 1.0: not tested
        setSpace(false);
        frame(0.f);
        EXPECT_EQ(arena->entries, entries);

        setSpace(true);
        frame(0.25f); // Requested...
        setSpace(false);
        frame(0.f); // ...and applied
        EXPECT_EQ(arena->entries, entries + 1);
    }
}

// The screens' assets in a folder of their own, with pictures of one opaque colour (the
// game's pictures leave a clear window for the text), entered as the working directory
// for as long as this lives.
class OpaquePictureAssets
{
public:
    static inline const sf::Color colour{20, 40, 120};

    OpaquePictureAssets()
        : m_previous(fs::current_path()),
          m_root(fs::path(testing::TempDir()) / ("opaque-pictures-" + std::to_string(getpid())))
    {
        const fs::path assets = m_root / "assets";
        fs::create_directories(m_root / "bin");
        fs::create_directories(assets);
        fs::copy_file("../assets/arial.ttf", assets / "arial.ttf");
        sf::Image picture;
        picture.create(1920, 1080, colour);
        picture.saveToFile((assets / "controller.png").string());
        fs::copy_file(assets / "controller.png", assets / "title.png");
        fs::current_path(m_root / "bin");
    }

    ~OpaquePictureAssets()
    {
        fs::current_path(m_previous);
        fs::remove_all(m_root);
    }

private:
    fs::path m_previous;
    fs::path m_root;
};

// The text is drawn first, so an opaque picture hides it. The picture stands 10 pixels
// left of the window: the window's last 10 columns stay black.
TEST_F(PictureScreenTest, ThePictureCoversTheText)
{
    OpaquePictureAssets assets;
    for (const char* screen : {"HelpState", "TitleState"})
    {
        SCOPED_TRACE(screen);
        enter(screen);
        const sf::Image shown = drawScreen();

        for (unsigned y = 0; y < 1080; ++y)
            for (unsigned x = 0; x < 1920; ++x)
                ASSERT_EQ(shown.getPixel(x, y),
                          x < 1910 ? OpaquePictureAssets::colour : sf::Color::Black)
                    << x << ", " << y;
    }
}

} // namespace
