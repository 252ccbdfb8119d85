#include "tools/course_check/course_programs.h"

#include "velka/velka_settings.h"
#include "velkb/velkb_settings.h"

namespace course_check {

std::vector<CourseProgram> CoursePrograms() {
  return {
      {velkb::VelkbSettings(), 0},
      {velka::VelkaSettings(), velka::kScoreExamplePage},
  };
}

}  // namespace course_check
