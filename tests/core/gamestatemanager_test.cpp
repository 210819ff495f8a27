#include "diagnosticcapture.h"
#include "gamestate.h"
#include "gamestatemanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Journal = std::vector<std::string>;

// Writes every call it receives into a shared journal, e.g. "A.init", "B.update".
class JournalState : public GameState
{
public:
    JournalState(std::string name, Journal& journal)
        : GameState(nullptr, nullptr), m_name(std::move(name)), m_journal(journal)
    {
    }

    void init() override { m_journal.push_back(m_name + ".init"); }
    void exit() override { m_journal.push_back(m_name + ".exit"); }
    void update(float) override { m_journal.push_back(m_name + ".update"); }
    void draw() override { m_journal.push_back(m_name + ".draw"); }

private:
    std::string m_name;
    Journal& m_journal;
};

class GameStateManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"A", "B", "C"})
            manager.registerState(name, std::make_shared<JournalState>(name, journal));
    }

    // One frame as the game runs it: update, then draw.
    void frame()
    {
        manager.update(0.016f);
        manager.draw();
    }

    Journal journal;
    GameStateManager manager;
};

TEST_F(GameStateManagerTest, NothingHappensWithoutACurrentState)
{
    frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(GameStateManagerTest, RequestIsAppliedAtTheNextUpdateWithoutUpdatingTheNewState)
{
    manager.changeState("A");
    EXPECT_TRUE(journal.empty()) << "a request must wait for the next update";
    frame();
    EXPECT_EQ(journal, (Journal{"A.init", "A.draw"}));

    journal.clear();
    frame();
    manager.changeState("B");
    frame();
    frame();
    EXPECT_EQ(journal,
              (Journal{"A.update", "A.draw", "A.exit", "B.init", "B.draw", "B.update", "B.draw"}));
}

TEST_F(GameStateManagerTest, OnlyTheLastRequestOfAFrameIsApplied)
{
    manager.changeState("A");
    frame();
    journal.clear();
    manager.changeState("B");
    manager.changeState("C");
    frame();
    EXPECT_EQ(journal, (Journal{"A.exit", "C.init", "C.draw"}));
}

TEST_F(GameStateManagerTest, RequestForTheCurrentStateOnlyClearsTheRequest)
{
    manager.changeState("A");
    frame();
    journal.clear();
    manager.changeState("A");
    frame(); // the request is consumed: no exit, no init, and no update in this frame
    frame();
    EXPECT_EQ(journal, (Journal{"A.draw", "A.update", "A.draw"}));
}

TEST_F(GameStateManagerTest, ReEnteringAStateCallsItsInitAgain)
{
    manager.changeState("A");
    frame();
    manager.changeState("B");
    frame();
    manager.changeState("A");
    frame();
    EXPECT_EQ(journal, (Journal{"A.init", "A.draw", "A.exit", "B.init", "B.draw", "B.exit",
                                "A.init", "A.draw"}));
}

TEST_F(GameStateManagerTest, UnknownNameIsReportedAndLeavesTheCurrentStateRunning)
{
    manager.changeState("A");
    frame();
    journal.clear();

    DiagnosticCapture capture;
    manager.changeState("B");
    manager.changeState("Nowhere");
    EXPECT_EQ(capture.errors(), "engine/src/gamestatemanager Line: 16 State could not be found\n");
    EXPECT_EQ(capture.assertions(), (std::vector<std::string>{"state != nullptr"}));

    // The unknown name replaced the earlier request with an empty one.
    frame();
    EXPECT_EQ(journal, (Journal{"A.update", "A.draw"}));
}

TEST_F(GameStateManagerTest, FindStateAndReplacedRegistration)
{
    EXPECT_EQ(manager.findState("Nowhere"), nullptr);
    GameState* first = manager.findState("A");
    ASSERT_NE(first, nullptr);
    manager.registerState("A", std::make_shared<JournalState>("A2", journal));
    EXPECT_NE(manager.findState("A"), first);
    manager.changeState("A");
    frame();
    EXPECT_EQ(journal, (Journal{"A2.init", "A2.draw"}));
}

// The replaced state is the one running: it goes on (AddressSanitizer watches) until
// the next switch leaves it, and is released then.
TEST_F(GameStateManagerTest, ReplacingTheCurrentStateKeepsItUntilItIsLeft)
{
    auto original = std::make_shared<JournalState>("A", journal);
    std::weak_ptr<GameState> watched = original;
    manager.registerState("A", std::move(original));
    manager.changeState("A");
    frame();
    journal.clear();

    manager.registerState("A", std::make_shared<JournalState>("A2", journal));
    frame();
    EXPECT_FALSE(watched.expired());
    manager.changeState("A"); // The name now leads to the replacement
    frame();
    EXPECT_TRUE(watched.expired());
    frame();
    EXPECT_EQ(journal, (Journal{"A.update", "A.draw", "A.exit", "A2.init", "A2.draw", "A2.update",
                                "A2.draw"}));
}

// A request made by name goes to whatever is registered under the name when it is applied.
TEST_F(GameStateManagerTest, ReplacingThePendingStateEntersTheReplacement)
{
    manager.changeState("A");
    manager.registerState("A", std::make_shared<JournalState>("A2", journal));
    frame();
    EXPECT_EQ(journal, (Journal{"A2.init", "A2.draw"}));
}

} // namespace
