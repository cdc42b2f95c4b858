#pragma once
// The content of a prepared report as the bare writer's drawing calls: the
// same content on the same pages, with none of the report engine's work at
// print time: no design, no layout, no clipping, fonts by point size on the
// writer, each line one drawText at its baseline.
#include "bench/barewriter.h"
#include "desktop/report/report.h"

namespace calvetra::bench {

// What the prepared report's pages show, as drawing calls: every printed memo
// line as text at its baseline, every shape as a fill and a frame, every
// picture fitted in its box. Worked out ahead, so the reference times the
// drawing and writing alone.
BareContent bareContent(const report::PreparedReport &report);

}
