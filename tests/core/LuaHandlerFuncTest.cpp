/*
 * Sends messages to a LuaHandlerFunc and checks what the Lua function of that name receives. Run
 * defines MenuHandler, HandleMessage passes the message over, and the script leaves its findings
 * in globals that the test reads back. The name is resolved per message, so a handler may exist
 * before its function does. Errors end in the log and do not reach the sender.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LuaFixture.h"
#include "core/LuaHandlerFunc.h"
#include "core/Message.h"
#include "core/MessageManager.h"

namespace {

using LuaHandlerFuncTest = LuaFixture;

const std::string kTitle = "LUA: Ошибка вызова [MenuHandler]";

TEST_F(LuaHandlerFuncTest, EachMessageReachesTheNamedFunction) {
    Run("seen = '' function MenuHandler(m) seen = seen .. m:getPublisher() .. ':' .. m:getData() .. ':' .. "
        "m:getIntegerParam() .. ';' end");
    LuaHandlerFunc handler("MenuHandler");
    handler.HandleMessage(Message("Play", "press"));
    handler.HandleMessage(Message("Volume", 40));
    // Volume carries a number and no text, so its data part is empty: "Volume", "", 40. Play
    // carries text and no number, so its integer reads 0.
    EXPECT_EQ(Global("seen"), "Play:press:0;Volume::40;");
    EXPECT_EQ(lua_gettop(GetLuaState()), 0);
}

TEST_F(LuaHandlerFuncTest, UndefinedHandlerWritesOneEntryPerMessage) {
    LuaHandlerFunc handler("MenuHandler");
    handler.HandleMessage(Message("Play"));
    handler.HandleMessage(Message("Exit"));
    EXPECT_EQ(ErrorCount(kTitle), 2);
    // Defined later: the name is looked up anew for every message.
    Run("function MenuHandler(m) last = m:getPublisher() end");
    handler.HandleMessage(Message("Options"));
    EXPECT_EQ(Global("last"), "Options");
    EXPECT_EQ(ErrorCount(kTitle), 2);
}

TEST_F(LuaHandlerFuncTest, AFailingMessageDoesNotStopTheNextOne) {
    Run("handled = 0 function MenuHandler(m) if m:is('Bad') then error('bad message') end handled = handled + 1 end");
    LuaHandlerFunc handler("MenuHandler");
    handler.HandleMessage(Message("Bad"));
    handler.HandleMessage(Message("Good"));
    // The error is raised before the increment, so only Good is counted. A total of 1 shows that
    // the second message still arrived.
    EXPECT_EQ(Global("handled"), "1");
    EXPECT_EQ(ErrorCount(kTitle), 1);
    EXPECT_NE(ErrorText(kTitle).find("bad message"), std::string::npos);
}

TEST_F(LuaHandlerFuncTest, TheScriptGetsACopyOfItsOwn) {
    Run("function MenuHandler(m) kept = m end");
    {
        LuaHandlerFunc handler("MenuHandler");
        auto message = std::make_unique<Message>("Play", "press", 5);
        message->variables.setInt("level", 3);
        handler.HandleMessage(*message);
        // Changed after the call, and the message is destroyed at the end of this block. The kept
        // object must still read 3 then, which gives "Play" with 5 and 3 behind it.
        message->variables.setInt("level", 4);
    }
    Run("result = kept:getPublisher() .. kept:getIntegerParam() .. kept:getVariables():getInt('level')");
    EXPECT_EQ(Global("result"), "Play53");
}

TEST_F(LuaHandlerFuncTest, MessagesQueuedByTheHandlerWaitOnTheQueue) {
    Run("function MenuHandler(m) MessageManager:putMessage(Message('Echo', m:getPublisher())) end");
    LuaHandlerFunc handler("MenuHandler");
    handler.HandleMessage(Message("Play"));
    // The handler's own message stays queued until someone pops it; it is not delivered from
    // within HandleMessage.
    ASSERT_FALSE(Core::messageManager.IsEmpty());
    EXPECT_TRUE(Core::messageManager.PopMessage().is("Echo", "Play"));
}

TEST_F(LuaHandlerFuncTest, ThePlainHandlerDropsEverything) {
    Run("function MenuHandler(m) called = 1 end");
    std::unique_ptr<MessageFunc> plain = std::make_unique<MessageFunc>();
    // The base class is a handler that does nothing. Both objects are called through a MessageFunc
    // pointer, so the second half also shows that the call reaches the derived version.
    plain->HandleMessage(Message("Play"));
    EXPECT_EQ(Global("called"), "nil");
    std::unique_ptr<MessageFunc> script = std::make_unique<LuaHandlerFunc>("MenuHandler");
    script->HandleMessage(Message("Play"));
    EXPECT_EQ(Global("called"), "1");
}

}  // namespace
