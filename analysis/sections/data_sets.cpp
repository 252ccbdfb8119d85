#include <stdexcept>
#include <string>
#include <string_view>

#include "analysis/sections/sections.h"

namespace analysis::sections {

const SectionData& DataSetOf(const course::Section& section) {
  const std::string_view program = section.program;
  if (program == course::kVerbal.program) return Verbal();
  if (program == course::kMath.program) return Math();
  if (program == course::kTswe.program) return Tswe();
  throw std::logic_error("no data set for the section " + std::string(section.name));
}

}  // namespace analysis::sections
