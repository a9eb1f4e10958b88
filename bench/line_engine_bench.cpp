// One tick of the line engine: three lines of 40 copies, one of each colour
// mode, against a canvas that does nothing.
#include "anim/line_engine.h"

#include <benchmark/benchmark.h>

namespace {

// Handing the arguments to DoNotOptimize keeps the compiler from dropping the work that computes
// them.
class NullCanvas : public LineCanvas {
  public:
    void BeginFrame() override {}
    void ReplacePen(INT nLine, BYTE bRed, BYTE bGreen, BYTE bBlue) override {
        benchmark::DoNotOptimize(nLine + bRed + bGreen + bBlue);
    }
    void DrawSegment(INT nLine, INT x1, INT y1, INT x2, INT y2) override {
        benchmark::DoNotOptimize(nLine + x1 + y1 + x2 + y2);
    }
    void EraseSegment(INT x1, INT y1, INT x2, INT y2) override {
        benchmark::DoNotOptimize(x1 + y1 + x2 + y2);
    }
    void EndFrame() override {}
    void PlayWallSound(WallSound wWall) override { benchmark::DoNotOptimize(wWall); }
};

void BM_StepLines(benchmark::State& state) {
    static LineEngine engine;
    const COLOURMODE modes[LINE_COUNT] = {ColourFixed, ColourRandom, ColourShifting};
    NullCanvas canvas;

    // The engine is static and the library may call this function several times, so each call
    // starts again from head 0, next 1 and zeroed positions.
    engine = LineEngine{};
    for (INT i = 0; i < LINE_COUNT; i++) {
        engine.aLine[i].count = MAX_COUNT;
        engine.aLine[i].mode = modes[i];
        engine.aLine[i].red = 255;
    }
    // Needs the modes set above, since only the shifting line gets new colour words here. The
    // fixed seed repeats the same motion on each call.
    StartLines(&engine, 640, 480, 1);
    for (auto _ : state) {
        StepLines(&engine, &canvas, 640, 480);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepLines);

} // namespace
