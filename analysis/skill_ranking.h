#pragma once

#include <vector>

namespace analysis {

// The study priority of every skill area (index 0 is area 1): the area with the most questions
// not answered right comes first, equal counts go to the lower area number. Every area gets a
// distinct priority from 1 to the number of areas.
std::vector<int> RankSkillAreas(const std::vector<int>& area_total,
                                const std::vector<int>& area_right);

}  // namespace analysis
