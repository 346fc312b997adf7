#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/FieldPlaces.h"
#include "core/ModeGame.h"
#include "platform/Math.h"

namespace hexpop {

// What a player sees of the field, and where a shot would go and what it would do. Pure geometry on
// a copy of the field: it never touches the scene or the random source.
class ShotPredictor {
public:
    static constexpr float kBallRadius = 0.3f;
    static constexpr float kBallHalf = 0.3f;      // a flying ball touches on a 0.6 square and a 0.3 circle
    static constexpr float kFieldBoxHalf = 0.25f; // a placed ball's box is 0.5 wide and turns with the field
    // A cell's box, searched for a stopped ball: 0.67 wide and 0.58 high (the pitch of the field),
    // turned with the field.
    static constexpr hx::Vec2 kCellHalf{0.335f, 0.29f};

    struct Slot {
        hx::Vec2 pos;
        std::string tag;      // empty: a free cell
        bool target = false;  // a ball that counts for the level's target
        bool rainbow = false; // a rainbow ball: it takes the shot's colour before the colour check
    };
    struct Obstacle {
        hx::Vec2 pos;
        float radius = 0;
    };
    struct Field {
        std::vector<Slot> slots; // row r, column c is entry c + 11 r
        // Round things a shot bounces off (the spiders sitting on their places).
        std::vector<Obstacle> obstacles;
        ModeGame mode = ModeGame::Vertical;
        float topWallY = FieldPlaces::TopBorderY; // world height of the top wall's centre (it moves with the field)
        float roundedTopY = 5.2f;                 // a round field's shots turn back down here, once
        float wallX = FieldPlaces::WallX;         // inner faces of the side walls at -wallX and +wallX
        float angle = 0;                          // the field's turn in degrees (a round field): the boxes of its
                                                  // cells and balls turn with it about their centres
        hx::Vec2 cellHalf = kCellHalf;            // half the size of a cell's box, as the field has it
    };
    struct Landing {
        int cell = -1;          // the cell the ball takes; -1: lost (no free cell, out below, swallowed)
        hx::Vec2 stop;          // where it came to rest before the snap
        int bounces = 0;        // side-wall bounces on the way
        bool swallowed = false; // it flew into a black hole
        float searched = 0;     // the radius of the search circle that found its cell (or gave up)
    };
    struct Outcome {
        int burst = 0;    // balls of the shot's colour that burst, the shot included
        int dropped = 0;  // balls left hanging that fall
        int targets = 0;  // of those, what counts for the mode
        int points = 0;   // what the burst scores (the points of the pots the falling balls reach are not foreseen)
        double value = 0; // the player's liking of the shot
    };

    // The field of the level scene as it is now (empty when there is none).
    static Field capture();

    // `topTurn`: on a round field the ball turns back down at the top only when it was released
    // above the middle of the screen (y > 0); released lower, it flies on past the top and is lost.
    static Landing predict(const Field& field, hx::Vec2 from, hx::Vec2 direction, bool topTurn = true);
    static Outcome evaluate(const Field& field, int cell, const std::string& color);
    // The field once a ball of `color` has taken `cell`: what bursts and what falls is gone, the ball
    // stays when it burst nothing. The field is not moved as the game then moves it.
    static Field resolve(const Field& field, int cell, const std::string& color);
    // The neighbouring cells of a cell (hex grid, odd rows shifted right).
    static std::vector<int> neighbours(const Field& field, int cell);

    // A boost ball shot along `direction`: the colour ball (1) bursts what lies around where it stops,
    // the fire ball (2) bursts the first nine balls it passes. What it gains, or -100 when it is lost.
    static Outcome predictBoost(const Field& field, hx::Vec2 from, hx::Vec2 direction, int boost, bool topTurn = true);

    // Whether a shot that took the path `corners` and `landing` on a field lands the same on a field
    // that differs from it only in the cells at `changed`: none of them lies near enough to the path
    // to be touched, or near enough to where it stopped to change which cell its search finds.
    static bool unaffected(const Landing& landing, const std::vector<hx::Vec2>& corners,
                           const std::vector<hx::Vec2>& changed);

    // A field made ready for many shots: what stays the same from one direction to the next (the
    // balls sorted into buckets, the free cells) is worked out once. The same answers as the
    // functions above; the field must outlive it and stay as it is.
    class Prepared {
    public:
        explicit Prepared(const Field& field);
        ~Prepared();
        Prepared(const Prepared&) = delete;
        Prepared& operator=(const Prepared&) = delete;
        // `corners`, when given, receives the path: where it starts, each turn, and where it ends.
        Landing predict(hx::Vec2 from, hx::Vec2 direction, bool topTurn = true,
                        std::vector<hx::Vec2>* corners = nullptr) const;
        Outcome predictBoost(hx::Vec2 from, hx::Vec2 direction, int boost, bool topTurn = true) const;
        Outcome evaluate(int cell, const std::string& color) const;
        Field resolve(int cell, const std::string& color) const;
        const Field& field() const { return field_; }

    private:
        struct Parts;
        const Field& field_;
        std::unique_ptr<Parts> parts_;
    };

private:
    // What still hangs once the `removed` balls are gone (from the top wall or the centre ball).
    static std::vector<char> hanging(const Field& field, const std::vector<std::string>& tags,
                                     const std::vector<char>& removed);
    static Outcome outcomeOf(const Field& field, const std::vector<char>& removed);
    static bool countsForGoal(const Field& field, int cell);
};

} // namespace hexpop
