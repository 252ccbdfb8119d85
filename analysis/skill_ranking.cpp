#include "analysis/skill_ranking.h"

namespace analysis {

std::vector<int> RankSkillAreas(const std::vector<int>& area_total,
                                const std::vector<int>& area_right) {
  const int areas = static_cast<int>(area_total.size());
  const auto not_right = [&](int a) { return area_total[a] - area_right[a]; };
  // The areas in the order of study: each goes after every area with as many not right or more,
  // so that among equal counts the lower area stays first.
  std::vector<int> order;
  order.reserve(area_total.size());
  for (int a = 0; a < areas; ++a) {
    auto at = order.end();
    while (at != order.begin() && not_right(*(at - 1)) < not_right(a)) --at;
    order.insert(at, a);
  }
  std::vector<int> priority(area_total.size());
  for (int rank = 0; rank < areas; ++rank) priority[order[rank]] = rank + 1;
  return priority;
}

}  // namespace analysis
