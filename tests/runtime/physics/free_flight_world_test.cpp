#include <algorithm>
#include <cstdio>

#include "runtime/physics/physics_world.h"
#include "tests/runtime/physics/physics_fixture.h"

namespace vd::test {
namespace {

class FreeFlightWorldTest : public PhysicsTest {
  protected:
    static constexpr int kOffTable = 40;
    // Runs a small volley through colliders of every kind, with the world flying the dynamic
    // triggers itself or leaving them to Box2D, and writes down what each one saw and where
    // each flyer was, frame by frame.
    // Where a trigger in their way stands: the world's own flight senses only colliders on
    // the layers of the layer table.
    enum class Stray { None, OffTable, MovedOffTable };
    static std::vector<std::string> Volley(bool freeFlight, Stray stray = Stray::None) {
        runtime::Engine::Get().Reset();
        runtime::PhysicsWorld::Get().freeFlight = freeFlight;
        Physics2D::IgnoreLayerCollision(3, 3, true);
        std::vector<ContactLog*> logs;
        std::vector<Rigidbody2D*> flyers;
        // Standing still, moved by its transform, kinematic and moving, dynamic and solid.
        logs.push_back(Log(Box("wall", {4, 0}, {0.5f, 6})));
        BoxCollider2D* sliding = Box("sliding", {1, 2}, {1, 1}, 0, true);
        logs.push_back(Log(sliding));
        BoxCollider2D* kin = Box("kin", {2, -1}, {1, 1});
        Body(kin, RigidbodyType2D::Kinematic, 0)->setVelocity({0, 1});
        logs.push_back(Log(kin));
        BoxCollider2D* solid = Box("solid", {2.5f, 1}, {0.8f, 0.8f});
        Body(solid, RigidbodyType2D::Dynamic, 0)->setVelocity({-0.5f, 0});
        logs.push_back(Log(solid));
        // Flyers on a layer that ignores itself, turning or not, and one on a layer that
        // meets them.
        for (int i = 0; i < 6; ++i) {
            BoxCollider2D* a = Box("arrow" + std::to_string(i), {-3, 0.2f * static_cast<float>(i)},
                                   {0.6f, 0.1f}, 3, true);
            Rigidbody2D* rb = Body(a, RigidbodyType2D::Dynamic, 1.5f);
            rb->freezeRotation = i % 2 == 0;
            rb->setVelocity({8.0f + static_cast<float>(i), 3 - 0.7f * static_cast<float>(i)});
            if (i % 2) rb->setAngularVelocity(90);
            logs.push_back(Log(a));
            flyers.push_back(rb);
        }
        CircleCollider2D* ball = Circle("ball", {6, 0.5f}, 0.5f, 4);
        ball->isTrigger = true;
        Rigidbody2D* ballBody = Body(ball, RigidbodyType2D::Dynamic, 0);
        ballBody->setVelocity({-9, 0});
        logs.push_back(Log(ball));
        flyers.push_back(ballBody);

        GameObject* strayObject = nullptr;
        if (stray != Stray::None) {
            BoxCollider2D* s =
                Box("stray", {0.5f, 1}, {0.5f, 4}, stray == Stray::OffTable ? kOffTable : 0, true);
            logs.push_back(Log(s));
            strayObject = s->gameObject();
        }

        std::vector<std::string> seen;
        for (int frame = 0; frame < 90; ++frame) {
            // Before the flyers reach it.
            if (stray == Stray::MovedOffTable && frame == 10) strayObject->setLayer(kOffTable);
            sliding->transform().setPosition({1, 2 - 0.05f * static_cast<float>(frame), 0});
            Frames(1);
            const std::string at = std::to_string(frame) + " ";
            for (ContactLog* log : logs) {
                for (const std::string& e : log->events) seen.push_back(at + log->name() + " " + e);
                log->events.clear();
            }
            for (Rigidbody2D* rb : flyers) {
                const Vec2 p = rb->position();
                char line[128];
                std::snprintf(line, sizeof line, "%s %a %a %a", rb->name().c_str(), p.x, p.y,
                              rb->velocity().y);
                seen.push_back(at + line);
            }
        }
        runtime::PhysicsWorld::Get().freeFlight = true;
        return seen;
    }
};

TEST_F(FreeFlightWorldTest, TriggersFlyingFreeMeetWhatBox2DWouldHaveThemMeet) {
    for (Stray stray : {Stray::None, Stray::OffTable, Stray::MovedOffTable}) {
        SCOPED_TRACE(static_cast<int>(stray));
        const std::vector<std::string> box2d = Volley(false, stray);
        const std::vector<std::string> free = Volley(true, stray);
        const auto enters = std::count_if(box2d.begin(), box2d.end(), [](const std::string& s) {
            return s.find("enter:") != std::string::npos;
        });
        EXPECT_GT(enters, 20);  // the volley does meet things
        if (stray != Stray::None) {
            EXPECT_TRUE(std::any_of(box2d.begin(), box2d.end(), [](const std::string& s) {
                return s.find("stray enter:") != std::string::npos;
            }));
        }
        ASSERT_EQ(box2d.size(), free.size());
        for (size_t i = 0; i < box2d.size(); ++i) ASSERT_EQ(box2d[i], free[i]) << "line " << i;
    }
}

}  // namespace
}  // namespace vd::test
