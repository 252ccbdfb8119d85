#pragma once

#include "analysis/section_data.h"

// The three sections the analysis programs score; each program is built with one of them.
namespace analysis::sections {

const SectionData& Verbal();
const SectionData& Math();
const SectionData& Tswe();

}  // namespace analysis::sections
