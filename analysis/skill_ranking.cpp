#include "analysis/skill_ranking.h"

#include <cstddef>

namespace analysis {

std::vector<int> RankSkillAreas(const std::vector<int>& area_total,
                                const std::vector<int>& area_right) {
  const std::size_t areas = area_total.size();
  std::vector<int> not_right(areas);
  for (std::size_t a = 0; a < areas; ++a) not_right[a] = area_total[a] - area_right[a];

  std::vector<int> priority(areas, 0);
  for (int rank = 1; rank <= static_cast<int>(areas); ++rank) {
    std::size_t best = areas;
    for (std::size_t a = 0; a < areas; ++a) {
      if (priority[a] != 0) continue;
      // Strictly larger only, so that among equal counts the lowest area stays chosen.
      if (best == areas || not_right[a] > not_right[best]) best = a;
    }
    priority[best] = rank;
  }
  return priority;
}

}  // namespace analysis
