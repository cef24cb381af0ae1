#include "core/host_bridge.hpp"

#include "engine/base/per_run.hpp"
#include "support/engine_test.hpp"

namespace tamri {
namespace {

using testing::ElementsAre;
using Bridge = VornMessageManager;

class HostBridge : public EngineTest {
protected:
    HostBridge() {
        Bridge::outgoing.connect([this](const std::string& text) { sent.push_back(text); });
        Bridge::commands.connect([this](const MessageHandler& command) {
            if (command.name == "fail") throw Error("the target failed");
            taken.push_back(command.name + ":" + command.getData<std::string>());
        });
    }

    static void receive(const std::string& envelope) { Bridge::onRNMessage("@VornMessage@" + envelope); }

    std::vector<std::string> sent;
    std::vector<std::string> taken;
};

TEST_F(HostBridge, NumbersItsEventsAndMarksThoseThatAwaitAReply) {
    Bridge::SendMessageToRN(VornMessage{.name = "plain"});
    send_event("title", {{"a", "b"}});
    EXPECT_THAT(
        sent, ElementsAre("@VornMessage@{\n  \"id\": 1,\n  \"seq\": \"\",\n  \"name\": \"plain\",\n  \"data\": null\n}",
                          "@VornMessage@{\n  \"id\": 2,\n  \"seq\": \"start\",\n  \"name\": \"title\",\n"
                          "  \"data\": {\n    \"a\": \"b\"\n  }\n}"));
    EXPECT_TRUE(logged("message : 2"));
}

TEST_F(HostBridge, CallsBackWithTheIdAndThenWithOneReply) {
    std::vector<std::string> given;
    Bridge::SendMessageToRN(VornMessage{"ask", {}, [&](const Json& value) { given.push_back(json_text(value)); }});
    receive(R"({"id":2,"seq":"end","name":"ask","data":"stray"})");
    receive(R"({"id":1,"seq":"end","name":"ask","data":{"ok":true}})");
    receive(R"({"id":1,"seq":"end","name":"ask","data":"again"})");
    EXPECT_THAT(given, ElementsAre("1", R"({"ok":true})"));
    EXPECT_THAT(taken, ElementsAre());
}

TEST_F(HostBridge, GivesUpOnTheOldestOfManyUnansweredEvents) {
    constexpr int kEvents = 1000;
    std::vector<std::string> replies;
    const auto take = [&](const Json& value) {
        if (!value.is_number()) replies.push_back(json_text(value));  // not the id, told at sending
    };
    for (int event = 0; event < kEvents; ++event) Bridge::SendMessageToRN(VornMessage{"ask", {}, take});
    receive(R"({"id":1,"seq":"end","name":"ask","data":"first"})");
    receive(R"({"id":1000,"seq":"end","name":"ask","data":"last"})");
    EXPECT_THAT(replies, ElementsAre(R"("last")"));
}

TEST_F(HostBridge, ABadMessageEndsOnlyItself) {
    Bridge::onRNMessage(R"({"id":1,"seq":"","name":"bare","data":""})");
    for (const char* bad :
         {"", "[1]", "{\"id\":", R"({"seq":"","name":"a","data":""})", R"({"id":1,"seq":"","name":"a"})",
          R"({"id":1,"seq":"","name":"a","data":{}})", R"({"id":1,"seq":"","name":"fail","data":""})"}) {
        receive(bad);
    }
    receive(R"({"id":1,"seq":"","name":"good","data":"x@VornMessage@y"})");
    receive(R"({"id":1,"seq":null,"name":"number","data":7})");
    EXPECT_THAT(taken, ElementsAre("good:xy", "number:7"));
    EXPECT_TRUE(logged(R"(get react message :{"id":1,"seq":"","name":"good"})"));
    EXPECT_TRUE(logged("the target failed"));
}

TEST_F(HostBridge, StartsAfreshInTheNextRun) {
    send_event("first");
    PerRun::reset_all();
    EXPECT_EQ(Bridge::generateId(), 1);
    send_event("unheard");
    EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
}  // namespace tamri
