// Battlefields on real screens: on a wide phone and on a 4:3 tablet the
// battle's outermost pixel rows and columns show the battlefield (or the
// HUD), never the bare clear colour, and on every map each lane's road stands
// out from the ground beside it.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct ScreenCase {
    std::string name;
    std::string map;
    int width;
    int height;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// The clear colour a camera shows where nothing is drawn.
constexpr e2e::Pixel kClear{0x2E, 0x3B, 0x4E, 0xFF};
// Road against ground as a colour difference (CIELAB distance, which weighs
// lightness and hue as the eye does): grey cobbles on grey stone measure
// under 15, a road a player picks out at a glance 30 or more.
constexpr double kMinRoadDifference = 30.0;

// The catalogue level with the most lanes on this map: "F:L" and its lanes.
std::pair<std::string, int> LevelOnMap(const std::string& map) {
    std::ifstream in(std::string(GAME_CONTENT_DIR) + "/catalogue/factions.json");
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    std::pair<std::string, int> best{"", 0};
    const auto& factions = doc.value("Factions", nlohmann::json::array());
    for (std::size_t f = 0; f < factions.size(); ++f) {
        const auto& levels = factions[f].value("Levels", nlohmann::json::array());
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const int lanes = levels[l].value("Lanes", 0);
            if (levels[l].value("Map", "") == map && lanes > best.second) {
                best = {std::to_string(f) + ":" + std::to_string(l), lanes};
            }
        }
    }
    return best;
}

// World heights of the lane centres, as the battle lays them out over a view
// 10 units high: five lanes sit on the bottom edge, fewer are centred.
std::vector<double> LaneCentres(int lanes) {
    const double laneHeight = 1.5;
    const double stack = laneHeight * lanes;
    const double top = lanes == 5 ? -5.0 + stack : stack * 0.5;
    std::vector<double> centres;
    for (int i = 0; i < lanes; ++i) {
        centres.push_back(top - laneHeight * (i + 0.5));
    }
    return centres;
}

struct Lab {
    double l, a, b;
};

Lab ToLab(e2e::Pixel p) {
    auto linear = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(p.r), g = linear(p.g), b = linear(p.b);
    // sRGB to XYZ (D65), relative to the white point, then to L*a*b*.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

bool IsClear(e2e::Pixel p) {
    auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    return near(p.r, kClear.r) && near(p.g, kClear.g) && near(p.b, kClear.b);
}

class BattlefieldScreens : public ::testing::TestWithParam<ScreenCase> {
protected:
    testing_support::TempDir dir;

    // A battle on the case's map, shot a moment after it starts, before
    // units reach the middle.
    e2e::Image Shot(const std::string& level) {
        const ScreenCase& c = GetParam();
        e2e::WriteTextFile(dir / "look.json",
                           R"([{"at": 1.0, "screenshot": "shot.png"}, {"quit": true}])");
        const auto run =
            e2e::RunGame({"--headless", "--start-level", level, "--seed", "3", "--size",
                          std::to_string(c.width) + "x" + std::to_string(c.height), "--script",
                          "look.json", "--data-dir", (dir / "data").string()},
                         dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return e2e::Image(dir / "shot.png");
    }
};

TEST_P(BattlefieldScreens, EdgesShowTheFieldAndEveryRoadStandsOut) {
    const ScreenCase& c = GetParam();
    const auto [level, lanes] = LevelOnMap(c.map);
    ASSERT_FALSE(level.empty()) << "no level on " << c.map;
    const e2e::Image shot = Shot(level);
    ASSERT_EQ(shot.Width(), c.width);
    ASSERT_EQ(shot.Height(), c.height);

    int clear = 0;
    for (int x = 0; x < c.width; ++x) {
        clear += IsClear(shot.At(x, 0)) + IsClear(shot.At(x, c.height - 1));
    }
    for (int y = 0; y < c.height; ++y) {
        clear += IsClear(shot.At(0, y)) + IsClear(shot.At(c.width - 1, y));
    }
    EXPECT_EQ(clear, 0) << "edge pixels in the clear colour";

    // Median colour of the middle of the screen between two world heights.
    const double ppu = c.height / 10.0;
    auto median = [&](const std::vector<std::pair<double, double>>& bands) {
        std::vector<double> l, a, b;
        for (const auto& [from, to] : bands) {
            const int y0 = std::clamp(static_cast<int>(c.height / 2.0 - to * ppu), 0, c.height - 1);
            const int y1 =
                std::clamp(static_cast<int>(c.height / 2.0 - from * ppu), 0, c.height - 1);
            for (int y = y0; y <= y1; y += 2) {
                for (int x = c.width * 3 / 10; x < c.width * 7 / 10; x += 4) {
                    const Lab p = ToLab(shot.At(x, y));
                    l.push_back(p.l);
                    a.push_back(p.a);
                    b.push_back(p.b);
                }
            }
        }
        auto mid = [](std::vector<double>& v) {
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return v[v.size() / 2];
        };
        return Lab{mid(l), mid(a), mid(b)};
    };
    const std::vector<double> centres = LaneCentres(lanes);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const double y = centres[i];
        const Lab road = median({{y - 0.25, y + 0.25}});
        const Lab ground = median({{y + 0.62, y + 0.72}, {y - 0.72, y - 0.62}});
        const double difference =
            std::hypot(road.l - ground.l, road.a - ground.a, road.b - ground.b);
        EXPECT_GE(difference, kMinRoadDifference)
            << c.map << " lane " << i << ": road L " << road.l << ", ground L " << ground.l;
    }
}

std::vector<ScreenCase> Cases() {
    const std::vector<std::string> maps = {"HumanMountains",     "OrcMountains", "DwarfMountains",
                                           "DwarfMountainsSnow", "HumanCity",    "OrcCamp",
                                           "HumanCastle",        "HumanForest",  "DwarfCastle"};
    std::vector<ScreenCase> cases;
    for (const std::string& map : maps) {
        cases.push_back({map + "Wide", map, 2400, 1080});
        cases.push_back({map + "Tablet", map, 2048, 1536});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Maps, BattlefieldScreens, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
