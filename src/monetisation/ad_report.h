// The "ads" section of the run report: the placement of the last ad shown
// and the last reward announced, null where there is none.
//   "ads": {"lastPlacement": "levelWon",
//           "lastReward": {"type": 0, "index": 0, "amount": 50}}
#pragma once

namespace engine {
class RunReport;
}

void RegisterAdReport(engine::RunReport& report);
