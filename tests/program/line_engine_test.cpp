// The line engine against a canvas that records every call. Expected random
// values come from a reference generator of the test's own.
#include "anim/line_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// state = state * 214013 + 2531011 (mod 2^32); the value is bits 16..30.
struct ReferenceRandom {
    uint32_t state;
    int Next() {
        // Unsigned 32-bit overflow does the reduction modulo 2^32. From state 1 the product and
        // sum give 2745024, and shifting that right by 16 gives 41, the first value expected for
        // seed 1.
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    // Velocity after a low wall or at the start: 2 to 11, so it is positive and cannot be zero.
    int Forward() { return Next() % 10 + 2; }
    // Velocity after a high wall: -12 to -3. The remainder is not negated, so a value ending in 0
    // gives -12 and one ending in 9 gives -3.
    int Backward() { return Next() % 10 - 12; }
};

struct Segment {
    int x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Segment& s) {
    return out << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}

const char* WallName(WallSound wWall) {
    switch (wWall) {
    case WallLeft: return "left";
    case WallRight: return "right";
    case WallTop: return "top";
    case WallBottom: return "bottom";
    }
    // Reached for a value outside the four enumerators; it keeps the function returning a
    // printable string in a failure message.
    return "?";
}

// The canvas and the expectations build their text with the same helpers, so a difference between
// two call lists is a difference in the calls and not in the formatting.
std::string Pen(int line, int red, int green, int blue) {
    return "pen " + std::to_string(line) + " " + std::to_string(red) + " " + std::to_string(green) +
           " " + std::to_string(blue);
}

std::string Coordinates(const Segment& s) {
    return std::to_string(s.x1) + " " + std::to_string(s.y1) + " " + std::to_string(s.x2) + " " +
           std::to_string(s.y2);
}

std::string Draw(int line, const Segment& s) {
    return "draw " + std::to_string(line) + " " + Coordinates(s);
}

std::string Erase(const Segment& s) {
    return "erase " + Coordinates(s);
}

std::string Wall(WallSound wWall) {
    return std::string("wall ") + WallName(wWall);
}

// Records every call, and keeps a model of the screen: a draw adds a copy,
// an erase wipes out every copy at exactly its coordinates.
class RecordingCanvas : public LineCanvas {
  public:
    void BeginFrame() override { calls.push_back("begin"); }
    void ReplacePen(INT nLine, BYTE bRed, BYTE bGreen, BYTE bBlue) override {
        calls.push_back(Pen(nLine, bRed, bGreen, bBlue));
    }
    void DrawSegment(INT nLine, INT x1, INT y1, INT x2, INT y2) override {
        Segment s{x1, y1, x2, y2};
        calls.push_back(Draw(nLine, s));
        draws.push_back(s);
        screen.push_back({nLine, s});
    }
    // Copies are matched by coordinates and not by line, as the call carries no line number. Two
    // lines at the same place would therefore vanish together, which is why the tests that count
    // copies keep their lines apart. Erasing coordinates where nothing was drawn changes nothing
    // in the model.
    void EraseSegment(INT x1, INT y1, INT x2, INT y2) override {
        Segment s{x1, y1, x2, y2};
        calls.push_back(Erase(s));
        erases.push_back(s);
        std::erase_if(screen, [&](const Copy& copy) { return copy.segment == s; });
    }
    void EndFrame() override { calls.push_back("end"); }
    void PlayWallSound(WallSound wWall) override { calls.push_back(Wall(wWall)); }

    int CopiesOf(int line) const {
        return static_cast<int>(std::count_if(screen.begin(), screen.end(),
                                              [&](const Copy& c) { return c.line == line; }));
    }
    // Forgets the calls of the last tick but leaves the screen model alone, so CopiesOf can count
    // a trail built up over many ticks.
    void ClearTick() {
        calls.clear();
        draws.clear();
        erases.clear();
    }

    struct Copy {
        int line;
        Segment segment;
    };
    std::vector<std::string> calls;
    std::vector<Segment> draws;
    std::vector<Segment> erases;
    std::vector<Copy> screen;
};

const INT kWidth = 640;
const INT kHeight = 480;
const INT kRoomy = 30000; // no bounces for thousands of ticks

// Puts a line at a start position (slot 0) with a velocity.
void Place(LineTrail& line, Segment at, int dx1, int dy1, int dx2, int dy2) {
    // The arguments are int and the fields are INT, so each value is narrowed here. Just slot 0 is
    // written; head and next keep what they had, so the line has to be one whose head is still at
    // slot 0.
    line.x1[0] = static_cast<INT>(at.x1);
    line.y1[0] = static_cast<INT>(at.y1);
    line.x2[0] = static_cast<INT>(at.x2);
    line.y2[0] = static_cast<INT>(at.y2);
    line.dx1 = static_cast<INT>(dx1);
    line.dy1 = static_cast<INT>(dy1);
    line.dx2 = static_cast<INT>(dx2);
    line.dy2 = static_cast<INT>(dy2);
}

// Three lines well inside the area, moving one pixel per tick.
LineEngine QuietEngine(std::array<int, 3> counts, std::array<COLOURMODE, 3> modes, WORD seed) {
    // Bypasses StartLines, so no random values are used up before the first tick and a test's
    // ReferenceRandom with the same seed starts in step with the engine.
    LineEngine engine{};
    for (int i = 0; i < 3; i++) {
        LineTrail& line = engine.aLine[i];
        line.count = static_cast<INT>(counts[i]);
        line.mode = modes[i];
        // Two of the colours exceed a byte, so a test can tell the stored word from the byte given
        // to the pen: 300 shows as 44, 65535 as 255.
        line.red = 300;
        line.green = 2;
        line.blue = 65535;
        // The offset i gives the three lines different coordinates, so their draws and erases can
        // be told apart.
        Place(line, {100 + i, 200 + i, 300 + i, 400 - i}, 1, 1, 1, 1);
    }
    SeedRandom(&engine.random, seed);
    return engine;
}

// The position the next tick will draw. After a step, head already points to the moved position
// and not to the one just drawn.
Segment HeadOf(const LineTrail& line) {
    return {line.x1[line.head], line.y1[line.head], line.x2[line.head], line.y2[line.head]};
}

// Coordinates are numbered 0 to 3 for x1, y1, x2, y2, the same order as in VelocityOf and in the
// engine's bounce tests. The local array holds pointers into the caller's line, so the returned
// pointer stays valid after the return and can be written through.
INT* CoordinateAt(LineTrail& line, int coordinate, int slot) {
    INT* rings[] = {line.x1, line.y1, line.x2, line.y2};
    return &rings[coordinate][slot];
}

INT* VelocityOf(LineTrail& line, int coordinate) {
    INT* velocities[] = {&line.dx1, &line.dy1, &line.dx2, &line.dy2};
    return velocities[coordinate];
}

TEST(SaverRandom, GivesTheKnownSequences) {
    struct Case {
        bool seeded;
        WORD seed;
        std::array<int, 3> values;
    };
    // A generator that was not seeded must behave as if seeded with 1, and not like seed 0, which
    // has a sequence of its own starting at 38.
    const Case cases[] = {
        {false, 0, {41, 18467, 6334}},
        {true, 1, {41, 18467, 6334}},
        {true, 0, {38, 7719, 21238}},
        {true, 0xFFFF, {17440, 23604, 14611}},
    };
    for (const Case& c : cases) {
        SaverRandom random{};
        if (c.seeded)
            SeedRandom(&random, c.seed);
        for (int expected : c.values)
            EXPECT_EQ(NextRandom(&random), expected) << "seed " << c.seed;
    }
}

TEST(StartLines, PlacesEveryLineThenGivesShiftingLinesTheirColours) {
    const std::array<COLOURMODE, 3> configurations[] = {
        {ColourFixed, ColourShifting, ColourRandom},
        {ColourShifting, ColourRandom, ColourShifting},
    };
    for (const auto& modes : configurations) {
        LineEngine engine{};
        for (int i = 0; i < 3; i++) {
            // A count of 0 turns a line off, yet it is placed like the others and takes its eight
            // values. Skipping it would shift the values of the lines after it.
            engine.aLine[i].count = static_cast<INT>(std::array{0, 5, 40}[i]);
            engine.aLine[i].mode = modes[i];
            engine.aLine[i].red = 300;
            engine.aLine[i].green = 400;
            engine.aLine[i].blue = 500;
        }
        StartLines(&engine, kWidth, kHeight, 4242);

        // The order of the checks is the order in which values are taken: eight for each line, and
        // then, in a second pass, three for each shifting line. The first configuration uses 27
        // values and the second 30. Merging the two loops would give every line after a shifting
        // one the wrong start.
        ReferenceRandom ref{4242};
        for (int i = 0; i < 3; i++) {
            const LineTrail& line = engine.aLine[i];
            SCOPED_TRACE("line " + std::to_string(i + 1));
            EXPECT_EQ(line.x1[0], ref.Next() % kWidth);
            EXPECT_EQ(line.y1[0], ref.Next() % kHeight);
            EXPECT_EQ(line.x2[0], ref.Next() % kWidth);
            EXPECT_EQ(line.y2[0], ref.Next() % kHeight);
            EXPECT_EQ(line.dx1, ref.Forward());
            EXPECT_EQ(line.dy1, ref.Forward());
            EXPECT_EQ(line.dx2, ref.Forward());
            EXPECT_EQ(line.dy2, ref.Forward());
            EXPECT_EQ(line.head, 0);
            EXPECT_EQ(line.next, 1);
            // The unused slots have to stay zero, because the first ticks erase them as segments
            // at (0, 0)-(0, 0) before the trail has filled its ring.
            for (int slot = 1; slot < TRAIL_SLOTS; slot++)
                EXPECT_TRUE(line.x1[slot] == 0 && line.y1[slot] == 0 && line.x2[slot] == 0 &&
                            line.y2[slot] == 0);
        }
        for (int i = 0; i < 3; i++) {
            const LineTrail& line = engine.aLine[i];
            SCOPED_TRACE("line " + std::to_string(i + 1));
            if (modes[i] == ColourShifting) {
                EXPECT_EQ(line.red, ref.Next() % 255);
                EXPECT_EQ(line.green, ref.Next() % 255);
                EXPECT_EQ(line.blue, ref.Next() % 255);
            } else {
                EXPECT_TRUE(line.red == 300 && line.green == 400 && line.blue == 500);
            }
        }
        // Both generators must now be at the same place; a value too many or too few in StartLines
        // would show here even if all the fields matched.
        EXPECT_EQ(NextRandom(&engine.random), ref.Next()) << "values were taken beyond the start";
    }
}

TEST(StartLines, ZeroSizeAreaPlacesOnTheEdge) {
    struct Case {
        INT width, height;
    };
    for (const Case& c : {Case{0, 0}, Case{0, kHeight}, Case{kWidth, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
        LineEngine engine{};
        StartLines(&engine, c.width, c.height, 7);
        ReferenceRandom ref{7};
        // Takes a value even when the range is zero, then ignores it. The engine must do the same:
        // avoiding the division by not asking for a value would shift all that follow.
        auto below = [&](int range) {
            int value = ref.Next();
            return range ? value % range : 0;
        };
        for (const LineTrail& line : engine.aLine) {
            EXPECT_EQ(line.x1[0], below(c.width));
            EXPECT_EQ(line.y1[0], below(c.height));
            EXPECT_EQ(line.x2[0], below(c.width));
            EXPECT_EQ(line.y2[0], below(c.height));
            EXPECT_EQ(line.dx1, ref.Forward());
            EXPECT_EQ(line.dy1, ref.Forward());
            EXPECT_EQ(line.dx2, ref.Forward());
            EXPECT_EQ(line.dy2, ref.Forward());
        }

        // Every point moved off the zero edge and turns back from it.
        RecordingCanvas canvas;
        // A point on a zero-size axis starts at 0 and moves by 2 to 11, which is past the limit of
        // 0 but no longer at or below zero. So the high wall alone fires and leaves a negative
        // velocity.
        StepLines(&engine, &canvas, c.width, c.height);
        for (const LineTrail& line : engine.aLine) {
            EXPECT_TRUE(c.width != 0 || (line.dx1 < 0 && line.dx2 < 0));
            EXPECT_TRUE(c.height != 0 || (line.dy1 < 0 && line.dy2 < 0));
        }
    }
}

TEST(StepLines, WholeTicksForCountsZeroOneAndForty) {
    LineEngine engine = QuietEngine({0, 1, 40}, {ColourFixed, ColourFixed, ColourFixed}, 1);
    const Segment empty{0, 0, 0, 0};
    const Segment line2{101, 201, 301, 399};
    const Segment line3{102, 202, 302, 398};
    auto moved = [](Segment s) { return Segment{s.x1 + 1, s.y1 + 1, s.x2 + 1, s.y2 + 1}; };
    RecordingCanvas canvas;

    StepLines(&engine, &canvas, kWidth, kHeight);
    // All lines are drawn before the first erase. In the first tick both erases hit unused slots
    // and carry zeros.
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"begin", Draw(2, line2), Draw(3, line3),
                                                      Erase(empty), Erase(empty), "end"}));

    canvas.ClearTick();
    StepLines(&engine, &canvas, kWidth, kHeight);
    EXPECT_EQ(canvas.calls,
              (std::vector<std::string>{"begin", Draw(2, moved(line2)), Draw(3, moved(line3)),
                                        Erase(line2), Erase(empty), "end"}));
    EXPECT_EQ(canvas.CopiesOf(1), 0);
    EXPECT_EQ(canvas.CopiesOf(2), 1);
    EXPECT_EQ(canvas.CopiesOf(3), 2);
}

TEST(StepLines, LineThatIsOffStillMovesAndBouncesWithinSlotZero) {
    LineEngine engine = QuietEngine({0, 0, 0}, {ColourRandom, ColourShifting, ColourFixed}, 55);
    Place(engine.aLine[0], {10, 200, 300, 400}, -4, 1, 1, 1);
    ReferenceRandom ref{55};
    RecordingCanvas canvas;

    // The first tick writes 10 - 4 = 6 to slot 1 and leaves slot 0 at 10. As head and next then
    // both stay at 0, each later tick reads and overwrites slot 0: 6, then 2, then -2, which hits
    // the left wall.
    const int expected_x1[] = {10, 6, 2}; // slot 0 after ticks 1, 2, 3
    for (int tick = 0; tick < 3; tick++) {
        canvas.ClearTick();
        StepLines(&engine, &canvas, kWidth, kHeight);
        EXPECT_EQ(canvas.calls, (std::vector<std::string>{"begin", "end"}));
        for (const LineTrail& line : engine.aLine)
            EXPECT_TRUE(line.head == 0 && line.next == 0);
        EXPECT_EQ(engine.aLine[0].x1[0], expected_x1[tick]);
    }
    EXPECT_EQ(engine.aLine[0].x1[1], 6) << "the first tick's position stays in slot 1";

    canvas.ClearTick();
    StepLines(&engine, &canvas, kWidth, kHeight);
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"begin", "end", Wall(WallLeft)}));
    EXPECT_EQ(engine.aLine[0].x1[0], -2);
    // The bounce gets the very first value of the seed, so the random and shifting colours of
    // lines that are off took none in four ticks.
    EXPECT_EQ(engine.aLine[0].dx1, ref.Forward());
}

TEST(StepLines, TrailKeepsTheNewestCopies) {
    for (int count : {1, 3, 40}) {
        SCOPED_TRACE("count " + std::to_string(count));
        LineEngine engine =
            QuietEngine({count, count, count}, {ColourFixed, ColourRandom, ColourShifting}, 9);
        RecordingCanvas canvas;
        // Drawn segments are kept for the whole run, so an erase can be compared with the draw
        // made count ticks earlier.
        std::vector<std::array<Segment, 3>> drawn; // per tick, per line

        for (int tick = 1; tick <= 100; tick++) {
            canvas.ClearTick();
            StepLines(&engine, &canvas, kRoomy, kRoomy);
            // These two stop the test before the indexing below could run past the end of the
            // vectors.
            ASSERT_EQ(canvas.draws.size(), 3u);
            ASSERT_EQ(canvas.erases.size(), 3u);
            drawn.push_back({canvas.draws[0], canvas.draws[1], canvas.draws[2]});
            for (int i = 0; i < 3; i++) {
                const LineTrail& line = engine.aLine[i];
                // With count 3, ticks 1 to 3 erase unused slots and tick 4 erases drawn[0], the
                // segment of tick 1. The draw comes first within a tick, so the model briefly
                // holds count + 1 copies and ends the tick with count.
                const Segment erased_expected =
                    tick > count ? drawn[tick - 1 - count][i] : Segment{0, 0, 0, 0};
                EXPECT_EQ(canvas.erases[i], erased_expected) << "tick " << tick;
                EXPECT_EQ(canvas.CopiesOf(i + 1), std::min(tick, count)) << "tick " << tick;
                // The ring has one slot more than the count: the extra one takes the new position,
                // which is not on the screen yet. A count of 40 therefore uses slots 0 to 40.
                EXPECT_EQ(line.next, (line.head + 1) % (count + 1));
                if (count == 1) {
                    EXPECT_EQ(line.head, tick % 2);
                }
            }
        }
    }
}

TEST(StepLines, BouncesAtZeroAndAtTheLimitWithoutClamping) {
    enum Bounce { None, Low, High };
    struct Case {
        int coordinate; // x1, y1, x2, y2
        int start, velocity;
        Bounce bounce;
    };
    // The test is on the position after the move: at or below 0 is low, at or above the limit is
    // high, so 630 + 9 = 639 passes and 630 + 10 = 640 bounces. Direction does not matter: -5 + 2
    // = -3 still bounces low while moving inwards. In the last row 32767 + 1 wraps to -32768 in
    // the 16-bit INT, so a point beyond the right edge hits the left wall.
    const Case cases[] = {
        {0, 5, -5, Low},    {0, 2, -1, None},   {0, 630, 9, None},  {0, 630, 10, High},
        {0, 650, 5, High},  {0, -5, 2, Low},    {1, 4, -4, Low},    {1, 470, 9, None},
        {1, 470, 10, High}, {2, 3, -3, Low},    {2, 639, 0, None},  {3, 480, 0, High},
        {3, 1, -1, Low},    {3, -300, -7, Low}, {2, 32767, 1, Low},
    };
    const WallSound low_walls[] = {WallLeft, WallTop, WallLeft, WallTop};
    const WallSound high_walls[] = {WallRight, WallBottom, WallRight, WallBottom};

    for (const Case& c : cases) {
        SCOPED_TRACE("coordinate " + std::to_string(c.coordinate) + " from " +
                     std::to_string(c.start) + " by " + std::to_string(c.velocity));
        LineEngine engine = QuietEngine({1, 0, 0}, {ColourFixed, ColourFixed, ColourFixed}, 99);
        LineTrail& line = engine.aLine[0];
        *CoordinateAt(line, c.coordinate, 0) = static_cast<INT>(c.start);
        *VelocityOf(line, c.coordinate) = static_cast<INT>(c.velocity);
        ReferenceRandom ref{99};
        RecordingCanvas canvas;

        StepLines(&engine, &canvas, kWidth, kHeight);

        // With one line on and fixed colours, the first four calls are begin, draw, erase and end;
        // what follows are the wall sounds. Changing the counts or the modes above changes this
        // offset.
        std::vector<std::string> walls(canvas.calls.begin() + 4, canvas.calls.end());
        int velocity = c.velocity;
        if (c.bounce == Low) {
            // A bounce replaces the velocity with a new random one instead of reversing its sign.
            velocity = ref.Forward();
            EXPECT_EQ(walls, std::vector<std::string>{Wall(low_walls[c.coordinate])});
        } else if (c.bounce == High) {
            velocity = ref.Backward();
            EXPECT_EQ(walls, std::vector<std::string>{Wall(high_walls[c.coordinate])});
        } else {
            EXPECT_TRUE(walls.empty());
        }
        EXPECT_EQ(*VelocityOf(line, c.coordinate), velocity);
        // The new position is kept as it is, even outside the area; the cast makes the expected
        // value wrap as the stored one does.
        EXPECT_EQ(*CoordinateAt(line, c.coordinate, line.head),
                  static_cast<INT>(c.start + c.velocity));
    }
}

TEST(StepLines, PointFarOutsideBouncesOnEveryTickUntilBackInside) {
    struct Case {
        int coordinate, start, velocity, limit;
        WallSound wall;
    };
    for (const Case& c :
         {Case{0, -100, -3, kWidth, WallLeft}, Case{3, 900, 5, kHeight, WallBottom}}) {
        LineEngine engine = QuietEngine({2, 0, 0}, {ColourFixed, ColourFixed, ColourFixed}, 3);
        LineTrail& line = engine.aLine[0];
        *CoordinateAt(line, c.coordinate, 0) = static_cast<INT>(c.start);
        *VelocityOf(line, c.coordinate) = static_cast<INT>(c.velocity);
        ReferenceRandom ref{3};
        RecordingCanvas canvas;

        int ticks_outside = 0;
        // Ends at the first tick that lands inside. The velocity is drawn anew on each tick
        // outside but points inwards, so the point does come back: from -103 at 2 to 11 a tick it
        // needs 10 to 52 more ticks, and from 905 at 3 to 12 a tick at most 142, below the bound
        // of 200.
        for (;;) {
            canvas.ClearTick();
            StepLines(&engine, &canvas, kWidth, kHeight);
            int position = *CoordinateAt(line, c.coordinate, line.head);
            std::vector<std::string> walls(canvas.calls.begin() + 4, canvas.calls.end());
            if (position > 0 && position < c.limit) {
                EXPECT_TRUE(walls.empty());
                break;
            }
            ticks_outside++;
            ASSERT_EQ(walls, std::vector<std::string>{Wall(c.wall)}) << "tick " << ticks_outside;
            EXPECT_EQ(*VelocityOf(line, c.coordinate),
                      c.wall == WallLeft ? ref.Forward() : ref.Backward());
            ASSERT_LT(ticks_outside, 200);
        }
        EXPECT_GT(ticks_outside, 5);
    }
}

TEST(StepLines, SeveralBouncesInOneTickReportInOrder) {
    LineEngine engine = QuietEngine({1, 0, 1}, {ColourFixed, ColourFixed, ColourFixed}, 21);
    engine.aLine[0].x1[0] = 0;
    engine.aLine[0].dx1 = 0;
    engine.aLine[0].y2[0] = kHeight - 1;
    engine.aLine[0].dy2 = 1;
    engine.aLine[1].y1[0] = 1;
    engine.aLine[1].dy1 = -1;
    engine.aLine[2].x2[0] = kWidth + 20;
    engine.aLine[2].dx2 = -20;
    ReferenceRandom ref{21};
    RecordingCanvas canvas;

    StepLines(&engine, &canvas, kWidth, kHeight);

    // Sounds come after the end of the frame, line by line and within a line in the order x1, y1,
    // x2, y2. The random velocities below are taken in that order too.
    EXPECT_EQ(std::vector<std::string>(canvas.calls.end() - 5, canvas.calls.end()),
              (std::vector<std::string>{"end", Wall(WallLeft), Wall(WallBottom), Wall(WallTop),
                                        Wall(WallRight)}));
    EXPECT_EQ(engine.aLine[0].dx1, ref.Forward());
    EXPECT_EQ(engine.aLine[0].dy2, ref.Backward());
    EXPECT_EQ(engine.aLine[1].dy1, ref.Forward());
    EXPECT_EQ(engine.aLine[2].dx2, ref.Backward());
}

TEST(StepLines, LimitOfZeroFiresBothTests) {
    LineEngine engine = QuietEngine({1, 0, 40}, {ColourFixed, ColourFixed, ColourFixed}, 12);
    for (LineTrail& line : engine.aLine)
        Place(line, {0, 0, 0, 0}, 0, 0, 0, 0);
    ReferenceRandom ref{12};
    RecordingCanvas canvas;

    StepLines(&engine, &canvas, 0, 0);

    std::vector<std::string> expected;
    for (int i = 0; i < 3; i++)
        for (WallSound wall :
             {WallLeft, WallRight, WallTop, WallBottom, WallLeft, WallRight, WallTop, WallBottom})
            expected.push_back(Wall(wall));
    // Two lines are on, so six calls come first: begin, two draws, two erases and end. Position 0
    // is both at or below zero and at or above the limit, which gives eight sounds for each line.
    EXPECT_EQ(std::vector<std::string>(canvas.calls.begin() + 6, canvas.calls.end()), expected);
    for (LineTrail& line : engine.aLine)
        for (int coordinate = 0; coordinate < 4; coordinate++) {
            // The low test takes a value and sets a forward velocity, then the high test takes
            // another and overwrites it. The first has to be drawn here and dropped to stay in
            // step.
            ref.Forward();
            EXPECT_EQ(*VelocityOf(line, coordinate), ref.Backward());
        }
}

TEST(StepLines, RandomColourTakesThreeValuesAsGreenRedBlue) {
    LineEngine engine = QuietEngine({2, 1, 0}, {ColourRandom, ColourFixed, ColourRandom}, 808);
    ReferenceRandom ref{808};
    RecordingCanvas canvas;

    for (int tick = 0; tick < 300; tick++) {
        canvas.ClearTick();
        StepLines(&engine, &canvas, kRoomy, kRoomy);
        // The first value is green, the second red and the third blue, so the pen below gets b, a,
        // c. The remainder by 255 means that 255 itself cannot occur.
        int a = ref.Next() % 255;
        int b = ref.Next() % 255;
        int c = ref.Next() % 255;
        std::vector<std::string> pens;
        std::copy_if(canvas.calls.begin(), canvas.calls.end(), std::back_inserter(pens),
                     [](const std::string& call) { return call.rfind("pen", 0) == 0; });
        ASSERT_EQ(pens, std::vector<std::string>{Pen(1, b, a, c)}) << "tick " << tick;
        ASSERT_EQ(canvas.calls[1], pens[0]) << "the pen comes before the line's draw";
    }
    for (const LineTrail& line : engine.aLine)
        EXPECT_TRUE(line.red == 300 && line.green == 2 && line.blue == 65535);
    EXPECT_EQ(NextRandom(&engine.random), ref.Next());
}

TEST(StepLines, ShiftingColourCreepsUpOneTickInFiftyPerRule) {
    LineEngine engine = QuietEngine({1, 0, 0}, {ColourShifting, ColourFixed, ColourFixed}, 5);
    LineTrail& line = engine.aLine[0];
    line.red = 10;
    line.green = 20;
    line.blue = 30;
    int red = 10, green = 20, blue = 30;
    int seen[4] = {};
    ReferenceRandom ref{5};
    RecordingCanvas canvas;

    for (int tick = 0; tick < 3000; tick++) {
        canvas.ClearTick();
        StepLines(&engine, &canvas, kRoomy, kRoomy);
        // One value decides the whole tick: 1 raises all three words, 2 green and blue, 3 blue
        // alone, and the other 47 nothing. Blue thus climbs about three times as fast as red. The
        // pen of the same tick already shows the raised colour.
        int k = ref.Next() % 50;
        red += k == 1;
        green += k == 1 || k == 2;
        blue += k == 1 || k == 2 || k == 3;
        if (k >= 1 && k <= 3)
            seen[k]++;
        ASSERT_EQ(canvas.calls[1], Pen(1, red & 255, green & 255, blue & 255)) << "tick " << tick;
        ASSERT_TRUE(line.red == red && line.green == green && line.blue == blue) << "tick " << tick;
    }
    // Guards the test itself: without a tick of each kind, the loop would have passed without
    // trying one of the rules.
    EXPECT_TRUE(seen[1] > 0 && seen[2] > 0 && seen[3] > 0);
}

TEST(StepLines, ShiftingWordsShowTheirLowByteAndWrap) {
    // A seed whose first value raises all three words.
    WORD seed = 0;
    // A new generator is built on each pass, so it is the first value of each seed that is tried,
    // the one the single step below will use.
    while (ReferenceRandom{seed}.Next() % 50 != 1)
        seed++;
    struct Case {
        std::array<WORD, 3> before, after;
        std::array<int, 3> pen;
    };
    // The word is raised first and its low byte shown afterwards: 1000 becomes 1001, which is 3 *
    // 256 + 233, so the pen gets 233. A shown 255 falls back to 0 while the word goes on to 256;
    // 65535 wraps to 0.
    const Case cases[] = {
        {{255, 255, 255}, {256, 256, 256}, {0, 0, 0}},
        {{65535, 511, 254}, {0, 512, 255}, {0, 0, 255}},
        {{300, 44, 1000}, {301, 45, 1001}, {45, 45, 233}},
    };
    for (const Case& c : cases) {
        LineEngine engine =
            QuietEngine({1, 0, 0}, {ColourShifting, ColourFixed, ColourFixed}, seed);
        LineTrail& line = engine.aLine[0];
        line.red = c.before[0];
        line.green = c.before[1];
        line.blue = c.before[2];
        RecordingCanvas canvas;

        StepLines(&engine, &canvas, kWidth, kHeight);

        EXPECT_EQ(canvas.calls[1], Pen(1, c.pen[0], c.pen[1], c.pen[2]));
        EXPECT_EQ((std::array<WORD, 3>{line.red, line.green, line.blue}), c.after);
    }
}

TEST(StepLines, RandomValuesGoToColoursThenBounces) {
    struct Case {
        std::array<COLOURMODE, 3> modes;
        std::array<int, 3> counts;
    };
    // In the third row the fixed line takes no value, the shifting line the first and the random
    // line the next three, so the bounces get values five to seven. In the last row all lines are
    // off, and the bounces start at the first value.
    const Case cases[] = {
        {{ColourRandom, ColourShifting, ColourFixed}, {3, 0, 3}},
        {{ColourShifting, ColourRandom, ColourRandom}, {3, 0, 3}},
        {{ColourFixed, ColourShifting, ColourRandom}, {40, 1, 2}},
        {{ColourRandom, ColourRandom, ColourRandom}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        LineEngine engine = QuietEngine(c.counts, c.modes, 31337);
        engine.aLine[0].x1[0] = 2; // reaches the left wall
        engine.aLine[0].dx1 = -2;
        engine.aLine[1].x2[0] = kWidth - 1;  // reaches the right wall
        engine.aLine[2].y2[0] = kHeight + 1; // reaches the bottom wall
        std::array<Segment, 3> heads;
        // Saved before the step, because the tick draws these positions and then moves head on.
        for (int i = 0; i < 3; i++)
            heads[i] = HeadOf(engine.aLine[i]);
        ReferenceRandom ref{31337};
        RecordingCanvas canvas;

        StepLines(&engine, &canvas, kWidth, kHeight);

        std::vector<std::string> expected{"begin"};
        for (int i = 0; i < 3; i++) {
            if (c.counts[i] == 0)
                continue;
            if (c.modes[i] == ColourRandom) {
                int a = ref.Next() % 255;
                int b = ref.Next() % 255;
                int blue = ref.Next() % 255;
                expected.push_back(Pen(i + 1, b, a, blue));
            } else if (c.modes[i] == ColourShifting) {
                int k = ref.Next() % 50;
                // From the start colours 300, 2 and 65535 the pen shows 44, 2 and 255, or 45, 3
                // and 0 when k is 1.
                expected.push_back(Pen(i + 1, (300 + (k == 1)) & 255, 2 + (k == 1 || k == 2),
                                       (65535 + (k >= 1 && k <= 3)) & 255));
            }
            expected.push_back(Draw(i + 1, heads[i]));
        }
        // A loop of its own, since the engine erases after it has drawn every line. This is the
        // first tick, so the erased slots are still zero.
        for (int i = 0; i < 3; i++)
            if (c.counts[i] != 0)
                expected.push_back(Erase({0, 0, 0, 0}));
        expected.insert(expected.end(), {"end", Wall(WallLeft), Wall(WallRight), Wall(WallBottom)});
        EXPECT_EQ(canvas.calls, expected);
        // The velocities are checked in the order of the walls, as each call takes the next value
        // from the reference.
        EXPECT_EQ(engine.aLine[0].dx1, ref.Forward());
        EXPECT_EQ(engine.aLine[1].dx2, ref.Backward());
        EXPECT_EQ(engine.aLine[2].dy2, ref.Backward());
        EXPECT_EQ(NextRandom(&engine.random), ref.Next());
    }
}

} // namespace
